import { Eye, EyeOff, LoaderCircle } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { failureMessage } from '../services/apiError';
import { SettingsMessages } from './SettingsMessages';
import { PASSWORD_MISMATCH } from './passwordMismatch';

interface SettingsPasswordCardProps {
  isBusy: boolean;
  changePassword: (currentPassword: string, newPassword: string) => Promise<void>;
}

// The settings page's Change Password card, for a signed-in user; the sign-in gate's card for a
// temporary password is PasswordChangeCard.
export function SettingsPasswordCard({ isBusy, changePassword }: SettingsPasswordCardProps) {
  const [currentPassword, setCurrentPassword] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [confirmPassword, setConfirmPassword] = useState('');
  const [showPasswords, setShowPasswords] = useState(false);
  const [passwordError, setPasswordError] = useState<string | null>(null);
  const [passwordNotice, setPasswordNotice] = useState<string | null>(null);
  const [isChangingPassword, setIsChangingPassword] = useState(false);

  function typed(store: (text: string) => void) {
    return (text: string) => {
      store(text);
      setPasswordError(null);
    };
  }

  async function submitPasswordChange(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setPasswordError(null);
    setPasswordNotice(null);
    if (newPassword !== confirmPassword) {
      setPasswordError(PASSWORD_MISMATCH);
      return;
    }
    setIsChangingPassword(true);
    try {
      await changePassword(currentPassword, newPassword);
      setCurrentPassword('');
      setNewPassword('');
      setConfirmPassword('');
      setPasswordNotice('Password changed.');
    } catch (failure) {
      setPasswordError(failureMessage(failure, String(failure)));
    } finally {
      setIsChangingPassword(false);
    }
  }

  const fields: [caption: string, value: string, store: (text: string) => void, hint: string][] = [
    ['Current Password', currentPassword, typed(setCurrentPassword), 'current-password'],
    ['New Password', newPassword, typed(setNewPassword), 'new-password'],
    ['Confirm New Password', confirmPassword, typed(setConfirmPassword), 'new-password'],
  ];

  return (
    <section className="settings-card settings-card--wide">
      <div className="settings-card-title-row">
        <h3>Change Password</h3>
        <button
          type="button"
          className="settings-eye"
          onClick={() => setShowPasswords((shown) => !shown)}
        >
          {showPasswords ? <EyeOff size={16} /> : <Eye size={16} />}
        </button>
      </div>
      <form className="settings-form" onSubmit={(event) => void submitPasswordChange(event)}>
        {fields.map(([caption, value, store, hint]) => (
          <label key={caption}>
            <span>{caption}</span>
            <input
              type={showPasswords ? 'text' : 'password'}
              autoComplete={hint}
              value={value}
              onChange={(event) => store(event.target.value)}
            />
          </label>
        ))}
        <SettingsMessages error={passwordError} notice={passwordNotice} />
        <button type="submit" className="save-action settings-submit" disabled={isBusy || isChangingPassword}>
          {isChangingPassword && <LoaderCircle className="spin" size={15} />}
          Change Password
        </button>
      </form>
    </section>
  );
}
