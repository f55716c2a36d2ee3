import { LoginCard } from '../components/LoginCard';
import { PasswordChangeCard } from '../components/PasswordChangeCard';
import { APP_VERSION, BUILD_ID } from '../services/constants';

interface AuthScreenProps {
  mode: 'login' | 'change-password';
  error: string | null;
  isBusy?: boolean;
  onLogin?: (username: string, password: string) => void;
  onChangePassword?: (currentPassword: string, newPassword: string) => void;
  user?: string;
}

export function AuthScreen({ mode, error, isBusy = false, onLogin, onChangePassword, user }: AuthScreenProps) {
  return (
    <div className="auth-app">
      <div className="auth-root">
        {mode === 'login' ? (
          <LoginCard error={error} isBusy={isBusy} onLogin={(username, password) => onLogin?.(username, password)} />
        ) : (
          <PasswordChangeCard
            error={error}
            isBusy={isBusy}
            onChangePassword={(currentPassword, newPassword) => onChangePassword?.(currentPassword, newPassword)}
            user={user || 'User'}
          />
        )}
        <div className="auth-version">{`RUDI Quote ${APP_VERSION} | Build: ${BUILD_ID}`}</div>
      </div>
    </div>
  );
}
