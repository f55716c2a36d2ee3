import { LoaderCircle, Lock } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import logoUrl from '../assets/rudi-logo-white.png';
import { AuthField } from './AuthField';
import { PASSWORD_MISMATCH } from './passwordMismatch';

interface PasswordChangeCardProps {
  error: string | null;
  isBusy: boolean;
  onChangePassword: (currentPassword: string, newPassword: string) => void;
  user: string;
}

// The sign-in gate's card that replaces a temporary password before the workspace opens; the
// settings page has its own, SettingsPasswordCard.
export function PasswordChangeCard({ error, isBusy, onChangePassword, user }: PasswordChangeCardProps) {
  const [currentPassword, setCurrentPassword] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [confirmPassword, setConfirmPassword] = useState('');
  const [ownError, setOwnError] = useState<string | null>(null);

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (newPassword !== confirmPassword) {
      setOwnError(PASSWORD_MISMATCH);
      return;
    }
    setOwnError(null);
    onChangePassword(currentPassword, newPassword);
  }

  const shownError = ownError ?? error;

  return (
    <div className="auth-card">
      <img className="auth-logo" src={logoUrl} alt="RUDI" />
      <div className="auth-subtitle">PASSWORD CHANGE</div>
      <p className="auth-copy">{`${user}, set a permanent password before opening RUDI Quote.`}</p>
      <form className="auth-form" onSubmit={submit}>
        <AuthField label="Current Password" icon={Lock}>
          <input
            type="password"
            autoComplete="current-password"
            placeholder="Temporary password"
            value={currentPassword}
            onChange={(event) => setCurrentPassword(event.target.value)}
          />
        </AuthField>
        <AuthField label="New Password" icon={Lock}>
          <input
            type="password"
            autoComplete="new-password"
            placeholder="At least 8 characters"
            value={newPassword}
            onChange={(event) => {
              setNewPassword(event.target.value);
              setOwnError(null);
            }}
          />
        </AuthField>
        <AuthField label="Confirm New Password" icon={Lock}>
          <input
            type="password"
            autoComplete="new-password"
            placeholder="Repeat new password"
            value={confirmPassword}
            onChange={(event) => {
              setConfirmPassword(event.target.value);
              setOwnError(null);
            }}
          />
        </AuthField>
        {shownError && <div className="auth-error">{shownError}</div>}
        <button type="submit" className="auth-submit" disabled={isBusy}>
          {isBusy && <LoaderCircle className="spin" size={15} />}
          Change Password
        </button>
      </form>
    </div>
  );
}
