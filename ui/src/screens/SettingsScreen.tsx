import { LoaderCircle, LogOut } from 'lucide-react';
import { APP_VERSION, BUILD_ID } from '../services/constants';
import type { AuthSession, User } from '../services/types';
import { SettingsPasswordCard } from '../components/SettingsPasswordCard';
import { CreateUserCard } from '../components/CreateUserCard';
import { SettingsFacts } from '../components/SettingsFacts';
import type { SyncState } from './workspaceProps';

interface SettingsScreenProps {
  authSession: AuthSession;
  user: User;
  backendStatus: string;
  syncState: SyncState;
  isBusy: boolean;
  onChangePassword: (currentPassword: string, newPassword: string) => Promise<void>;
  onLogout: () => void;
  onSync: () => void;
}

export function SettingsScreen({
  authSession,
  user,
  backendStatus,
  syncState,
  isBusy,
  onChangePassword,
  onLogout,
  onSync,
}: SettingsScreenProps) {
  const isSyncing = syncState === 'syncing';
  return (
    <div className="settings-screen">
      <header className="settings-header">
        <div>
          <div className="settings-kicker">Account</div>
          <h1>Settings</h1>
        </div>
        <button type="button" className="ghost-action" onClick={onLogout}>
          <LogOut size={16} />
          Logout
        </button>
      </header>
      <div className="settings-grid">
        <section className="settings-card">
          <h3>User</h3>
          <SettingsFacts
            facts={[
              ['Username', user.username || 'Offline'],
              ['Display Name', user.display_name || 'Unknown'],
              ['Role', user.role || 'Unknown'],
            ]}
          />
        </section>
        <section className="settings-card">
          <h3>App</h3>
          <SettingsFacts
            facts={[
              ['Version', `RUDI Quote ${APP_VERSION}`],
              ['Build', BUILD_ID],
              ['Backend', backendStatus],
              ['Sync', syncState],
            ]}
          />
          <button type="button" className="ghost-action settings-inline-action" disabled={isSyncing} onClick={onSync}>
            {isSyncing && <LoaderCircle className="spin" size={15} />}
            Sync Now
          </button>
        </section>
        <SettingsPasswordCard isBusy={isBusy} onChangePassword={onChangePassword} />
        {user.role === 'admin' && <CreateUserCard authSession={authSession} />}
      </div>
    </div>
  );
}
