import { LoaderCircle, LogOut } from 'lucide-react';
import { CreateUserCard } from '../components/CreateUserCard';
import { FactList } from '../components/FactList';
import { SettingsPasswordCard } from '../components/SettingsPasswordCard';
import type { AccountActions, AccountState, StatusLineState } from '../controller/types';
import { APP_VERSION, BUILD_ID } from '../services/constants';

interface SettingsScreenProps {
  account: AccountState;
  statusLine: StatusLineState;
  accountActions: AccountActions;
}

export function SettingsScreen({ account, statusLine, accountActions }: SettingsScreenProps) {
  const { authSession, isAuthBusy } = account;
  const { user } = authSession;
  const { statusText, syncState } = statusLine;
  const isSyncing = syncState === 'syncing';
  return (
    <div className="settings-screen">
      <header className="settings-header">
        <div>
          <div className="settings-kicker">Account</div>
          <h1>Settings</h1>
        </div>
        <button type="button" className="ghost-action" onClick={accountActions.logOut}>
          <LogOut size={16} />
          Logout
        </button>
      </header>
      <div className="settings-grid">
        <section className="settings-card">
          <h3>User</h3>
          <FactList
            className="settings-facts"
            facts={[
              ['Username', user.username || 'Offline'],
              ['Display Name', user.display_name || 'Unknown'],
              ['Role', user.role || 'Unknown'],
            ]}
          />
        </section>
        <section className="settings-card">
          <h3>App</h3>
          <FactList
            className="settings-facts"
            facts={[
              ['Version', `RUDI Quote ${APP_VERSION}`],
              ['Build', BUILD_ID],
              ['Backend', statusText],
              ['Sync', syncState],
            ]}
          />
          <button type="button" className="ghost-action settings-inline-action" disabled={isSyncing} onClick={accountActions.runSync}>
            {isSyncing && <LoaderCircle className="spin" size={15} />}
            Sync Now
          </button>
        </section>
        <SettingsPasswordCard isBusy={isAuthBusy} changePassword={accountActions.changePassword} />
        {user.role === 'admin' && <CreateUserCard authSession={authSession} />}
      </div>
    </div>
  );
}
