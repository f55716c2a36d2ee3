import { LogOut } from 'lucide-react';
import type { SyncState } from '../controller/types';

interface SidebarStatusProps {
  displayName: string;
  statusText: string;
  syncState: SyncState;
  logOut: () => void;
}

export function SidebarStatus({ displayName, statusText, syncState, logOut }: SidebarStatusProps) {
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
