import { LoaderCircle, Plus } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { failureMessage } from '../services/apiError';
import { adminCreateUser } from '../services/backendClient';
import type { AuthSession, User } from '../services/types';
import { SettingsMessages } from './SettingsMessages';

interface CreateUserCardProps {
  authSession: AuthSession;
}

// The backend's own display name when it sends one, which may differ from the one typed.
function shownName(created: unknown, sentName: string): string {
  const displayName = (created as Partial<User> | null)?.display_name;
  return typeof displayName === 'string' && displayName !== '' ? displayName : sentName;
}

// The field constraints are the web view's own: it blocks a submission that breaks one and
// shows its hint, so the card itself checks nothing.
export function CreateUserCard({ authSession }: CreateUserCardProps) {
  const [newUserName, setNewUserName] = useState('');
  const [newDisplayName, setNewDisplayName] = useState('');
  const [newUserEmail, setNewUserEmail] = useState('');
  const [newUserPassword, setNewUserPassword] = useState('');
  const [createUserError, setCreateUserError] = useState<string | null>(null);
  const [createUserNotice, setCreateUserNotice] = useState<string | null>(null);
  const [isCreatingUser, setIsCreatingUser] = useState(false);

  async function submitCreateUser(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setCreateUserError(null);
    setCreateUserNotice(null);
    setIsCreatingUser(true);
    try {
      const created = await adminCreateUser(authSession, {
        username: newUserName,
        display_name: newDisplayName,
        ...(newUserEmail === '' ? {} : { email: newUserEmail }),
        temporary_password: newUserPassword,
      });
      setNewUserName('');
      setNewDisplayName('');
      setNewUserEmail('');
      setNewUserPassword('');
      setCreateUserNotice(`${shownName(created, newUserName)} created. They must change their password at first login.`);
    } catch (failure) {
      setCreateUserError(failureMessage(failure, String(failure)));
    } finally {
      setIsCreatingUser(false);
    }
  }

  return (
    <section className="settings-card settings-card--wide">
      <div className="settings-card-title-row">
        <h3>Create User</h3>
      </div>
      <form className="settings-form" onSubmit={(event) => void submitCreateUser(event)}>
        <label>
          <span>Username</span>
          <input
            type="text"
            required
            autoComplete="off"
            value={newUserName}
            onChange={(event) => setNewUserName(event.target.value)}
          />
        </label>
        <label>
          <span>Display Name</span>
          <input
            type="text"
            required
            autoComplete="off"
            value={newDisplayName}
            onChange={(event) => setNewDisplayName(event.target.value)}
          />
        </label>
        <label>
          <span>Email (optional)</span>
          <input
            type="email"
            autoComplete="off"
            value={newUserEmail}
            onChange={(event) => setNewUserEmail(event.target.value)}
          />
        </label>
        <label>
          <span>Temporary Password</span>
          <input
            type="password"
            required
            minLength={8}
            autoComplete="new-password"
            value={newUserPassword}
            onChange={(event) => setNewUserPassword(event.target.value)}
          />
        </label>
        <SettingsMessages error={createUserError} notice={createUserNotice} />
        <button type="submit" className="save-action settings-submit" disabled={isCreatingUser}>
          {isCreatingUser ? <LoaderCircle className="spin" size={15} /> : <Plus size={15} />}
          Create User
        </button>
      </form>
    </section>
  );
}
