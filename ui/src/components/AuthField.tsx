import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

interface AuthFieldProps {
  label: string;
  icon: LucideIcon;
  children: ReactNode;
  action?: ReactNode;
}

export function AuthField({ label, icon: Icon, children, action }: AuthFieldProps) {
  return (
    <label className="auth-field">
      <span>{label}</span>
      <span className="auth-field__shell">
        <Icon className="auth-field__icon" size={17} aria-hidden="true" />
        {children}
        {action}
      </span>
    </label>
  );
}
