import { describe, expect, it } from 'vitest';
import { clearSession, loadInitialSession, loadLastUsername, saveLastUsername, saveSession } from './session';
import type { AuthSession } from './types';

const session: AuthSession = {
  access_token: 'secret-token',
  expires_at: '2026-12-31T00:00:00Z',
  user: { username: '  amira ', display_name: 'Amira', role: 'user', must_change_password: false },
};

describe('session memory', () => {
  it('remembers the trimmed user name and nothing else', () => {
    saveSession(session);
    expect(loadLastUsername()).toBe('amira');
    expect(Object.keys(localStorage)).toEqual(['rudi-quote:last-username']);
    expect(JSON.stringify(localStorage)).not.toContain('secret-token');
  });

  it('keeps the earlier name when the new one is blank', () => {
    saveLastUsername('omar');
    saveLastUsername('   ');
    saveLastUsername('');
    expect(loadLastUsername()).toBe('omar');
  });

  it('gives an empty name when none was stored', () => {
    expect(loadLastUsername()).toBe('');
  });

  it('clears only the session entry and never restores a session', () => {
    localStorage.setItem('rudi-quote:auth-session', 'old');
    saveLastUsername('omar');
    clearSession();
    expect(localStorage.getItem('rudi-quote:auth-session')).toBeNull();
    expect(loadLastUsername()).toBe('omar');
    expect(loadInitialSession()).toBeNull();
  });
});
