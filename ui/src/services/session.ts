import type { AuthSession } from './types';

const LAST_USERNAME_KEY = 'rudi-quote:last-username';
const AUTH_SESSION_KEY = 'rudi-quote:auth-session';

export function loadLastUsername(): string {
  return localStorage.getItem(LAST_USERNAME_KEY) ?? '';
}

export function saveLastUsername(name: string): void {
  const trimmed = name.trim();
  if (trimmed !== '') {
    localStorage.setItem(LAST_USERNAME_KEY, trimmed);
  }
}

export function saveSession(session: AuthSession): void {
  saveLastUsername(String(session.user?.username ?? ''));
}

export function clearSession(): void {
  localStorage.removeItem(AUTH_SESSION_KEY);
}

export function loadInitialSession(): AuthSession | null {
  return null;
}
