import { LogOut } from 'lucide-react';
import type { StatusLineState } from '../controller/types';

interface SidebarStatusProps {
  displayName: string;
  statusLine: StatusLineState;
  logOut: () => void;
}

export function SidebarStatus({ displayName, statusLine, logOut }: SidebarStatusProps) {
  const { statusText, syncState } = statusLine;
  return (
    <div className="sidebar-status">
      <span className={`status-dot status-dot--${syncState}`} />
      <div className="sidebar-status__text">
        <div className="sidebar-status__name">{displayName}</div>
        <div className="sidebar-status__line">{`${statusText} | Sync: ${syncState}`}</div>
      </div>
      <button type="button" className="sidebar-logout" title="Log out" onClick={logOut}>
        <LogOut size={16} />
      </button>
    </div>
  );
}
