import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ApiError } from '../services/apiError';
import { API_BASE_URL, APP_VERSION } from '../services/constants';
import type { SyncState } from '../controller/types';
import type { AuthSession, User } from '../services/types';
import { fakeActions } from '../test/fakeActions';
import { deferred } from '../test/fakeBridge';
import { installFetch, json } from '../test/fakeFetch';
import { SettingsScreen } from './SettingsScreen';

const amira: User = { username: 'amira', display_name: 'Amira', role: 'user', must_change_password: false };
const admin: User = { username: 'root', display_name: 'Rana Admin', role: 'admin', must_change_password: false };

function sessionOf(user: User): AuthSession {
  return { access_token: 'tok', expires_at: null, user };
}

interface Options {
  user?: User;
  syncState?: SyncState;
  isBusy?: boolean;
  changePassword?: (currentPassword: string, newPassword: string) => Promise<void>;
}

function renderSettings({ user = amira, syncState = 'synced', isBusy = false, changePassword }: Options = {}) {
  const { accountActions } = fakeActions();
  if (changePassword) {
    accountActions.changePassword.mockImplementation(changePassword);
  }
  const view = render(
    <SettingsScreen
      account={{ authSession: sessionOf(user), isAuthBusy: isBusy }}
      statusLine={{ statusText: 'Synced', syncState }}
      accountActions={accountActions}
    />,
  );
  return { ...accountActions, ...view };
}

function facts(card: Element): [string, string][] {
  return [...card.querySelectorAll('.settings-facts > div')].map((fact) => [
    fact.querySelector('dt')?.textContent ?? '',
    fact.querySelector('dd')?.textContent ?? '',
  ]);
}

function cardTitled(title: string): HTMLElement {
  return screen.getByRole('heading', { name: title }).closest('.settings-card') as HTMLElement;
}

function field(label: string): HTMLInputElement {
  return screen.getByLabelText(label) as HTMLInputElement;
}

function type(label: string, value: string) {
  fireEvent.change(field(label), { target: { value } });
}

function messages(card: HTMLElement) {
  return {
    error: card.querySelector('.settings-error')?.textContent ?? null,
    notice: card.querySelector('.settings-success')?.textContent ?? null,
  };
}

describe('SettingsScreen', () => {
  it('shows the header, the User and App facts, and logs out', () => {
    const { container, logOut } = renderSettings();
    expect(container.querySelector('.settings-header .settings-kicker')?.textContent).toBe('Account');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Settings');
    expect(facts(cardTitled('User'))).toEqual([
      ['Username', 'amira'],
      ['Display Name', 'Amira'],
      ['Role', 'user'],
    ]);
    const app = facts(cardTitled('App'));
    expect(app[0]).toEqual(['Version', `RUDI Quote ${APP_VERSION}`]);
    expect(app[1][0]).toBe('Build');
    expect(app[1][1]).toMatch(/^[0-9a-f]{7}$/);
    expect(app.slice(2)).toEqual([
      ['Backend', 'Synced'],
      ['Sync', 'synced'],
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Logout' }));
    expect(logOut).toHaveBeenCalledTimes(1);
  });

  it('shows missing user facts as "Offline" and "Unknown"', () => {
    renderSettings({ user: { username: '', must_change_password: false } as unknown as User });
    expect(facts(cardTitled('User'))).toEqual([
      ['Username', 'Offline'],
      ['Display Name', 'Unknown'],
      ['Role', 'Unknown'],
    ]);
  });

  it.each([
    ['offline' as const, false],
    ['synced' as const, false],
    ['error' as const, false],
    ['syncing' as const, true],
  ])('with sync state %s Sync Now is disabled and spinning: %s', (syncState, blocked) => {
    const { runSync } = renderSettings({ syncState });
    const sync = screen.getByRole('button', { name: 'Sync Now' }) as HTMLButtonElement;
    expect(sync.className).toBe('ghost-action settings-inline-action');
    expect(sync.disabled).toBe(blocked);
    expect(sync.querySelector('svg.spin') !== null).toBe(blocked);
    fireEvent.click(sync);
    expect(runSync).toHaveBeenCalledTimes(blocked ? 0 : 1);
  });

  it.each(['offline' as const, 'synced' as const, 'error' as const])(
    'Sync Now is usable again once the sync state turns from syncing to %s',
    (syncState) => {
      const { runSync, rerender } = renderSettings({ syncState: 'syncing' });
      const sync = screen.getByRole('button', { name: 'Sync Now' }) as HTMLButtonElement;
      expect(sync.disabled).toBe(true);
      rerender(
        <SettingsScreen
          account={{ authSession: sessionOf(amira), isAuthBusy: false }}
          statusLine={{ statusText: 'Synced', syncState }}
          accountActions={{ ...fakeActions().accountActions, runSync }}
        />,
      );
      expect(sync.disabled).toBe(false);
      expect(sync.querySelector('svg.spin')).toBeNull();
      fireEvent.click(sync);
      expect(runSync).toHaveBeenCalledTimes(1);
    },
  );

  it.each([
    ['user', 3],
    ['Admin', 3],
    ['admin ', 3],
    ['admin', 4],
  ])('a user with role %j sees %d cards', (role, count) => {
    const { container } = renderSettings({ user: { ...amira, role } });
    expect(container.querySelectorAll('.settings-grid > .settings-card')).toHaveLength(count);
    expect(screen.queryByRole('heading', { name: 'Create User' }) !== null).toBe(count === 4);
  });
});

describe('Change Password card', () => {
  const captions = ['Current Password', 'New Password', 'Confirm New Password'];

  it('hides the three fields until the eye shows them, without submitting', () => {
    const { changePassword } = renderSettings();
    const card = cardTitled('Change Password');
    expect(card.classList.contains('settings-card--wide')).toBe(true);
    expect(captions.map((caption) => [field(caption).type, field(caption).autocomplete])).toEqual([
      ['password', 'current-password'],
      ['password', 'new-password'],
      ['password', 'new-password'],
    ]);
    const eye = card.querySelector('.settings-eye') as HTMLButtonElement;
    expect(eye.type).toBe('button');
    expect(eye.querySelector('svg')?.classList.contains('lucide-eye')).toBe(true);
    fireEvent.click(eye);
    expect(captions.map((caption) => field(caption).type)).toEqual(['text', 'text', 'text']);
    expect(eye.querySelector('svg')?.classList.contains('lucide-eye-off')).toBe(true);
    fireEvent.click(eye);
    expect(captions.map((caption) => field(caption).type)).toEqual(['password', 'password', 'password']);
    expect(eye.querySelector('svg')?.classList.contains('lucide-eye')).toBe(true);
    expect(changePassword).not.toHaveBeenCalled();
  });

  it.each(captions)('sends nothing on a mismatch and drops the message once the user types into %s', (caption) => {
    const { changePassword } = renderSettings();
    const card = cardTitled('Change Password');
    type('New Password', 'lasting-1');
    type('Confirm New Password', 'lasting-2');
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(messages(card).error).toBe('New password and confirmation do not match.');
    expect(changePassword).not.toHaveBeenCalled();
    type(caption, `${field(caption).value}x`);
    expect(messages(card).error).toBeNull();
  });

  it('sends three empty fields as they are', async () => {
    const { changePassword } = renderSettings();
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    await waitFor(() => expect(changePassword).toHaveBeenCalledWith('', ''));
  });

  it('empties the fields after a success and keeps the notice while typing, until the next submission', async () => {
    const answer = deferred<void>();
    const { changePassword } = renderSettings({ changePassword: () => answer.promise });
    const card = cardTitled('Change Password');
    type('Current Password', 'old-pass');
    type('New Password', 'lasting-1');
    type('Confirm New Password', 'lasting-1');
    fireEvent.submit(card.querySelector('form')!);
    expect(changePassword).toHaveBeenCalledWith('old-pass', 'lasting-1');
    const submit = screen.getByRole('button', { name: 'Change Password' }) as HTMLButtonElement;
    expect(submit.className).toBe('save-action settings-submit');
    expect(submit.disabled).toBe(true);
    expect(submit.querySelector('svg.spin')).not.toBeNull();
    await act(async () => answer.resolve());
    expect(messages(card)).toEqual({ error: null, notice: 'Password changed.' });
    expect(captions.map((caption) => field(caption).value)).toEqual(['', '', '']);
    expect(submit.disabled).toBe(false);
    expect(submit.querySelector('svg.spin')).toBeNull();
    type('New Password', 'again');
    expect(messages(card).notice).toBe('Password changed.');
    fireEvent.click(submit);
    expect(messages(card)).toEqual({ error: 'New password and confirmation do not match.', notice: null });
  });

  it('shows the failure message and keeps the fields', async () => {
    renderSettings({
      changePassword: async () => {
        throw new ApiError('Current password is incorrect', 400);
      },
    });
    const card = cardTitled('Change Password');
    type('Current Password', 'wrong');
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    await waitFor(() => expect(messages(card).error).toBe('Current password is incorrect'));
    expect(field('Current Password').value).toBe('wrong');
  });

  it('shows no box for a failure with an empty message', async () => {
    renderSettings({
      changePassword: async () => {
        throw new ApiError('', 500);
      },
    });
    const card = cardTitled('Change Password');
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    await waitFor(() => expect((screen.getByRole('button', { name: 'Change Password' }) as HTMLButtonElement).disabled).toBe(false));
    expect(messages(card)).toEqual({ error: null, notice: null });
  });

  it('is disabled while a sign-in or forced change runs', () => {
    renderSettings({ isBusy: true });
    expect((screen.getByRole('button', { name: 'Change Password' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('Create User card', () => {
  function fill(username: string, displayName: string, email: string, password: string) {
    type('Username', username);
    type('Display Name', displayName);
    type('Email (optional)', email);
    type('Temporary Password', password);
  }

  function createUser() {
    fireEvent.click(screen.getByRole('button', { name: 'Create User' }));
  }

  it('carries the form constraints of the web view', () => {
    renderSettings({ user: admin });
    expect(cardTitled('Create User').classList.contains('settings-card--wide')).toBe(true);
    const inputs = ['Username', 'Display Name', 'Email (optional)', 'Temporary Password'].map(field);
    expect(inputs.map((input) => [input.type, input.required, input.minLength, input.autocomplete])).toEqual([
      ['text', true, -1, 'off'],
      ['text', true, -1, 'off'],
      ['email', false, -1, 'off'],
      ['password', true, 8, 'new-password'],
    ]);
    fireEvent.click(cardTitled('Change Password').querySelector('.settings-eye')!);
    expect(field('Temporary Password').type).toBe('password');
  });

  it('posts the request as typed, without email when it is empty, and names the returned user', async () => {
    const sent = installFetch(API_BASE_URL, {
      'POST /admin/users': () =>
        json({ username: '  sami ', display_name: 'Sami Y.', role: 'user', must_change_password: true }),
    });
    renderSettings({ user: admin });
    const card = cardTitled('Create User');
    fill('  sami ', 'Sami', '', 'temp-pass');
    const submit = screen.getByRole('button', { name: 'Create User' });
    expect(submit.querySelector('svg')).not.toBeNull();
    expect(submit.querySelector('svg.spin')).toBeNull();
    createUser();
    await waitFor(() =>
      expect(messages(card).notice).toBe('Sami Y. created. They must change their password at first login.'),
    );
    expect(sent).toHaveLength(1);
    expect(sent[0].headers.get('Authorization')).toBe('Bearer tok');
    expect(JSON.parse(sent[0].body!)).toEqual({ username: '  sami ', display_name: 'Sami', temporary_password: 'temp-pass' });
    expect(['Username', 'Display Name', 'Email (optional)', 'Temporary Password'].map((label) => field(label).value)).toEqual([
      '',
      '',
      '',
      '',
    ]);
  });

  it.each([
    ['without display name', { username: 'sami', role: 'user' }],
    ['with a null display name', { username: 'sami', display_name: null }],
    ['with an empty display name', { username: 'sami', display_name: '' }],
    ['with a display name that is no text', { username: 'sami', display_name: 7 }],
    ['that is null', null],
  ])('names a created user answered %s by the user name that was sent', async (_, answer) => {
    installFetch(API_BASE_URL, { 'POST /admin/users': () => json(answer, 201) });
    renderSettings({ user: admin });
    const card = cardTitled('Create User');
    fill('sami.y', 'Sami', '', 'temp-pass');
    createUser();
    await waitFor(() =>
      expect(messages(card).notice).toBe('sami.y created. They must change their password at first login.'),
    );
  });

  it('sends the email when given and shows the backend detail of a failure', async () => {
    const sent = installFetch(API_BASE_URL, {
      'POST /admin/users': () => json({ detail: 'Username already exists' }, 409),
    });
    renderSettings({ user: admin });
    const card = cardTitled('Create User');
    fill('sami', 'Sami', 'sami@rudi.example', 'temp-pass');
    createUser();
    await waitFor(() => expect(messages(card).error).toBe('Username already exists'));
    expect(JSON.parse(sent[0].body!).email).toBe('sami@rudi.example');
    expect(field('Username').value).toBe('sami');
    fill('sami2', 'Sami', 'sami@rudi.example', 'temp-pass');
    expect(messages(card).error).toBe('Username already exists');
  });

  it('spins and is disabled while the request runs', async () => {
    const answer = deferred<Response>();
    installFetch(API_BASE_URL, { 'POST /admin/users': () => answer.promise });
    renderSettings({ user: admin });
    fill('sami', 'Sami', '', 'temp-pass');
    createUser();
    const submit = screen.getByRole('button', { name: 'Create User' }) as HTMLButtonElement;
    await waitFor(() => expect(submit.disabled).toBe(true));
    expect(submit.querySelector('svg.spin')).not.toBeNull();
    expect((screen.getByRole('button', { name: 'Change Password' }) as HTMLButtonElement).disabled).toBe(false);
    await act(async () => answer.resolve(json({ display_name: 'Sami' })));
    await waitFor(() => expect(submit.disabled).toBe(false));
  });

  it.each([
    ['an empty user name', ['', 'Sami', '', 'temp-pass']],
    ['an empty display name', ['sami', '', '', 'temp-pass']],
    ['an e-mail of the wrong form', ['sami', 'Sami', 'not-an-address', 'temp-pass']],
    ['an empty temporary password', ['sami', 'Sami', '', '']],
  ])('lets the web view block %s', async (_case, values) => {
    const sent = installFetch(API_BASE_URL, { 'POST /admin/users': () => json({ display_name: 'x' }) });
    renderSettings({ user: admin });
    const [username, displayName, email, password] = values;
    fill(username, displayName, email, password);
    createUser();
    await act(async () => undefined);
    expect(sent).toHaveLength(0);
  });

  it('passes a user name of blanks as typed', async () => {
    const sent = installFetch(API_BASE_URL, { 'POST /admin/users': () => json({ display_name: 'Blank' }) });
    renderSettings({ user: admin });
    fill('   ', 'Blank', '', 'temp-pass');
    createUser();
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(JSON.parse(sent[0].body!).username).toBe('   ');
  });
});
