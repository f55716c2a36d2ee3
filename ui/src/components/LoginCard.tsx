import { Eye, EyeOff, FileText, LoaderCircle, Lock } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import logoUrl from '../assets/rudi-logo-white.png';
import { loadLastUsername } from '../services/session';
import { AuthField } from './AuthField';

interface LoginCardProps {
  error: string | null;
  isBusy: boolean;
  onLogin: (username: string, password: string) => void;
}

export function LoginCard({ error, isBusy, onLogin }: LoginCardProps) {
  const [username, setUsername] = useState(loadLastUsername);
  const [password, setPassword] = useState('');
  const [showPassword, setShowPassword] = useState(false);

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    onLogin(username, password);
  }

  const eyeButton = (
    <button type="button" className="auth-eye" onClick={() => setShowPassword((shown) => !shown)}>
      {showPassword ? <EyeOff size={16} /> : <Eye size={16} />}
    </button>
  );

  return (
    <div className="auth-card">
      <img className="auth-logo" src={logoUrl} alt="RUDI" />
      <div className="auth-subtitle">QUOTE</div>
      <form className="auth-form" onSubmit={submit}>
        <AuthField label="Username" icon={FileText}>
          <input
            type="text"
            autoComplete="username"
            placeholder="Enter username"
            value={username}
            onChange={(event) => setUsername(event.target.value)}
          />
        </AuthField>
        <AuthField label="Password" icon={Lock} action={eyeButton}>
          <input
            type={showPassword ? 'text' : 'password'}
            autoComplete="current-password"
            placeholder="Enter password"
            value={password}
            onChange={(event) => setPassword(event.target.value)}
          />
        </AuthField>
        {error && <div className="auth-error">{error}</div>}
        <button type="submit" className="auth-submit" disabled={isBusy}>
          {isBusy && <LoaderCircle className="spin" size={15} />}
          Login
        </button>
      </form>
    </div>
  );
}
