import type { WorkspaceProps } from './workspaceProps';

export function Workspace({ authSession, statusText, syncState }: WorkspaceProps) {
  return (
    <div className="app-shell">
      <div className="sidebar-status">
        <span className="status-dot" />
        <div>
          <div>{authSession.user.display_name || 'Offline'}</div>
          <div>{`${statusText} | Sync: ${syncState}`}</div>
        </div>
      </div>
    </div>
  );
}
