import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { App } from './App';
import type { WorkspaceProps } from './screens/Workspace';
import type { Quote, UpdateManifest, User } from './services/types';
import { deferred, installBridge, installDesktop, type ApiRoute, type CommandHandler } from './test/fakeBridge';
import { installFetch, json } from './test/fakeFetch';
import { API_BASE_URL } from './services/constants';

// The workspace screens are drawn elsewhere; here a stand-in shows the controller's values and
// hands its props to the test, which calls the actions as the screens would.
const shown = vi.hoisted(() => ({ workspace: null as WorkspaceProps | null }));
vi.mock('./screens/Workspace', () => ({
  Workspace: (props: WorkspaceProps) => {
    shown.workspace = props;
    return (
      <div data-testid="workspace">
        <span data-testid="status">{props.statusLine.statusText}</span>
        <span data-testid="sync">{props.statusLine.syncState}</span>
      </div>
    );
  },
}));

function workspace(): WorkspaceProps {
  if (!shown.workspace) {
    throw new Error('the workspace is not shown');
  }
  return shown.workspace;
}

const amira: User = { username: 'amira', display_name: 'Amira', role: 'user', must_change_password: false };

const manifest: UpdateManifest = {
  appName: 'RUDI Quote',
  platform: 'windows',
  version: '0.2.0',
  buildCommit: 'abc1234',
  filename: 'rudi-quote-0.2.0-setup.exe',
  downloadUrl: 'https://example.invalid/setup.exe',
  sha256: 'cd'.repeat(32),
  size: 1,
  releaseNotes: null,
  mandatory: false,
};

function quote(id: string, fields: Partial<Quote> = {}): Quote {
  return {
    id,
    title: `Quote ${id}`,
    code: `C-${id}`,
    currency: 'AED',
    createdAt: '2026-01-01T00:00:00+00:00',
    updatedAt: '2026-01-01T00:00:00+00:00',
    sections: [],
    ...fields,
  };
}

function desktop(commands: Record<string, CommandHandler> = {}, api: Record<string, ApiRoute | undefined> = {}) {
  return installDesktop(amira, commands, api);
}

function typeInto(placeholder: string, value: string) {
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
}

async function signIn(username = 'amira', password = 'pw') {
  await screen.findByPlaceholderText('Enter username');
  typeInto('Enter username', username);
  typeInto('Enter password', password);
  fireEvent.click(screen.getByRole('button', { name: 'Login' }));
}

async function signedIn() {
  render(<App />);
  await signIn();
  await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
}

// A quote whose first section holds one item and whose second is empty.
function twoSections(first: string, second: string): Quote {
  return quote('q', {
    sections: [
      { id: 's1', title: first, items: [{ id: 'i1', code: '', item: 'a', supplier: '', url: '', quantity: 1, price: 2 }] },
      { id: 's2', title: second, items: [] },
    ],
  });
}

async function openedInWorkspace(open: Quote) {
  desktop({ get_quote: () => open });
  await signedIn();
  act(() => workspace().quoteActions.openQuote(open.id));
  await waitFor(() => expect(workspace().openQuote.quote).toBe(open));
}

// Answers the question the workspace shows, by the label of one of its choices.
function answerPrompt(label: string) {
  const choice = workspace().view.prompt?.choices.find((candidate) => candidate.label === label);
  if (!choice) {
    throw new Error(`no choice ${label} in ${JSON.stringify(workspace().view.prompt)}`);
  }
  act(() => choice.choose());
}

function commandNames(invoke: ReturnType<typeof installBridge>): string[] {
  return invoke.mock.calls.map(([name, args]) => (name === 'api_request' ? `api ${String(args?.path)}` : name));
}

describe('update gate', () => {
  it('closes at once outside the desktop window and shows the login card', async () => {
    render(<App />);
    expect(await screen.findByRole('button', { name: 'Login' })).toBeTruthy();
    expect(screen.queryByText('Checking for updates')).toBeNull();
  });

  it('shows the check while it runs, with its pending diagnostics', async () => {
    const check = deferred<unknown>();
    desktop({ check_update_manifest: () => check.promise });
    render(<App />);
    expect(screen.getByText('Checking for updates')).toBeTruthy();
    expect(screen.getByText('checking')).toBeTruthy();
    expect(screen.getByText(`${API_BASE_URL}`)).toBeTruthy();
    expect(screen.getAllByText('Pending')).toHaveLength(2);
    expect(screen.getByText('Disabled')).toBeTruthy();
    await act(async () => check.resolve({ manifest: null, diagnostics: {} }));
    expect(await screen.findByRole('button', { name: 'Login' })).toBeTruthy();
  });

  it('offers an update with its facts and lets the user skip it', async () => {
    desktop({
      check_update_manifest: () => ({
        manifest,
        diagnostics: {
          apiBaseUrl: API_BASE_URL,
          currentVersion: '0.1.14',
          requestUrl: 'x',
          httpStatus: 200,
          manifestVersion: '0.2.0',
          decision: 'update_available',
        },
      }),
    });
    render(<App />);
    expect(await screen.findByText('RUDI Quote 0.2.0')).toBeTruthy();
    expect(screen.getByText('Install rudi-quote-0.2.0-setup.exe')).toBeTruthy();
    expect(screen.getByText('cd'.repeat(32))).toBeTruthy();
    expect(screen.getByText('update_available')).toBeTruthy();
    expect(screen.getByText('200')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Skip' }));
    expect(await screen.findByRole('button', { name: 'Login' })).toBeTruthy();
  });

  it('shows no Skip for a mandatory update, and the release notes', async () => {
    desktop({
      check_update_manifest: () => ({
        manifest: { ...manifest, mandatory: true, releaseNotes: 'Faster exports' },
        diagnostics: {},
      }),
    });
    render(<App />);
    expect(await screen.findByText('Faster exports')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Skip' })).toBeNull();
  });

  it('reports a failed install and lets the user try again', async () => {
    let attempts = 0;
    desktop({
      check_update_manifest: () => ({ manifest, diagnostics: {} }),
      apply_update: () => {
        attempts += 1;
        throw 'Update hash mismatch: expected a, got b';
      },
    });
    render(<App />);
    fireEvent.click(await screen.findByRole('button', { name: 'Update Now' }));
    expect(await screen.findByText('Update install failed.')).toBeTruthy();
    const again = screen.getByRole('button', { name: 'Update Now' }) as HTMLButtonElement;
    expect(again.disabled).toBe(false);
    expect((screen.getByRole('button', { name: 'Skip' }) as HTMLButtonElement).disabled).toBe(false);
    fireEvent.click(again);
    await waitFor(() => expect(attempts).toBe(2));
  });

  it('stays at Installing once the installer has been started', async () => {
    const apply = vi.fn(() => null);
    desktop({ check_update_manifest: () => ({ manifest, diagnostics: {} }), apply_update: apply });
    render(<App />);
    fireEvent.click(await screen.findByRole('button', { name: 'Update Now' }));
    await waitFor(() => expect(apply).toHaveBeenCalledWith({ manifest }));
    const installing = await screen.findByRole('button', { name: 'Installing' });
    expect((installing as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Skip' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => undefined);
    expect(screen.getByRole('button', { name: 'Installing' })).toBeTruthy();
  });

  it('closes silently when the check fails', async () => {
    desktop({
      check_update_manifest: () => {
        throw 'Update check failed with HTTP 500 Internal Server Error';
      },
    });
    render(<App />);
    expect(await screen.findByRole('button', { name: 'Login' })).toBeTruthy();
    expect(screen.queryByText(/Update check failed/)).toBeNull();
  });
});

describe('sign-in', () => {
  it('enters the workspace, refreshes the list and synchronises once', async () => {
    const sync = deferred<unknown>();
    const invoke = desktop({}, { '/sync/quotes': () => sync.promise });
    render(<App />);
    await signIn('  Amira  ', 'secret');
    expect(await screen.findByTestId('workspace')).toBeTruthy();
    expect(screen.getByTestId('status').textContent).toBe('Signed in as Amira');
    expect(screen.getByTestId('sync').textContent).toBe('syncing');
    const login = invoke.mock.calls.find(([, args]) => args?.path === '/auth/login')?.[1];
    expect(login?.body).toMatchObject({ username: '  Amira  ', password: 'secret' });
    await act(async () => sync.resolve({ status: 200, body: { quotes: [] } }));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(screen.getByTestId('sync').textContent).toBe('synced');
    // The remembered name is the answer's, not the typed one.
    expect(localStorage.getItem('rudi-quote:last-username')).toBe('amira');
    expect(commandNames(invoke).filter((name) => name === 'api /sync/quotes')).toHaveLength(1);
  });

  it('greets a user without display name with the bare sign-in text', async () => {
    desktop(
      {},
      {
        '/auth/login': () => ({
          status: 200,
          body: { access_token: 'tok', expires_at: null, user: { username: 'x', must_change_password: false } },
        }),
        '/sync/quotes': () => deferred<unknown>().promise,
      },
    );
    render(<App />);
    await signIn();
    expect(await screen.findByTestId('workspace')).toBeTruthy();
    expect(screen.getByTestId('status').textContent).toBe('Signed in as ');
  });

  it('shows the own error of a sign-in answer without user', async () => {
    desktop({}, { '/auth/login': () => ({ status: 200, body: { access_token: 'tok' } }) });
    render(<App />);
    await signIn();
    expect(await screen.findByText('The sign-in answer holds no user.')).toBeTruthy();
    expect(screen.queryByTestId('workspace')).toBeNull();
  });

  it('shows the backend detail of a failed sign-in and enables the button again', async () => {
    desktop({}, { '/auth/login': () => ({ status: 401, body: { detail: 'Invalid username or password' } }) });
    render(<App />);
    await signIn();
    expect(await screen.findByText('Invalid username or password')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Login' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('shows the unreachable text when the backend cannot be reached', async () => {
    desktop({}, { '/auth/login': undefined });
    render(<App />);
    await signIn();
    expect(
      await screen.findByText(
        'Could not reach RUDI Quote backend at 127.0.0.1. Check internet connection or VPN/firewall.',
      ),
    ).toBeTruthy();
  });

  it('disables the submit button while the request runs', async () => {
    const login = deferred<unknown>();
    desktop({}, { '/auth/login': () => login.promise });
    render(<App />);
    await signIn();
    await waitFor(() => expect((screen.getByRole('button', { name: 'Login' }) as HTMLButtonElement).disabled).toBe(true));
    await act(async () => login.resolve({ status: 500, body: null }));
    expect(await screen.findByText('Request failed')).toBeTruthy();
  });
});

describe('forced password change', () => {
  const temporary = { ...amira, must_change_password: true };

  it('holds back the workspace until a permanent password is set', async () => {
    const invoke = desktop(
      {},
      {
        '/auth/login': () => ({ status: 200, body: { access_token: 'tok', expires_at: 'e', user: temporary } }),
        '/auth/change-password': () => ({ status: 200, body: { ...amira, display_name: 'Amira K' } }),
      },
    );
    render(<App />);
    await signIn();
    expect(await screen.findByText('Amira, set a permanent password before opening RUDI Quote.')).toBeTruthy();
    expect(commandNames(invoke)).not.toContain('list_quotes');
    expect(commandNames(invoke)).not.toContain('api /sync/quotes');

    typeInto('Temporary password', 'temp');
    typeInto('At least 8 characters', 'permanent-1');
    typeInto('Repeat new password', 'permanent-2');
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(await screen.findByText('New password and confirmation do not match.')).toBeTruthy();
    expect(commandNames(invoke)).not.toContain('api /auth/change-password');

    typeInto('Repeat new password', 'permanent-1');
    expect(screen.queryByText('New password and confirmation do not match.')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(await screen.findByTestId('workspace')).toBeTruthy();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    const change = invoke.mock.calls.find(([, args]) => args?.path === '/auth/change-password')?.[1];
    expect(change).toMatchObject({ token: 'tok', body: { current_password: 'temp', new_password: 'permanent-1' } });
    expect(commandNames(invoke).filter((name) => name === 'api /sync/quotes')).toHaveLength(1);
    expect(workspace().account.authSession).toEqual({ access_token: 'tok', expires_at: 'e', user: { ...amira, display_name: 'Amira K' } });
  });

  it('names a user without display name "User" and shows a failed change', async () => {
    desktop(
      {},
      {
        '/auth/login': () => ({
          status: 200,
          body: { access_token: 'tok', expires_at: null, user: { username: 'x', must_change_password: true } },
        }),
        '/auth/change-password': () => ({ status: 400, body: { detail: 'Password too short' } }),
      },
    );
    render(<App />);
    await signIn();
    expect(await screen.findByText('User, set a permanent password before opening RUDI Quote.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(await screen.findByText('Password too short')).toBeTruthy();
  });
});

describe('synchronisation', () => {
  it.each([
    [{ status: 401, body: { detail: 'Token expired' } }, 'Sync error', 'error'],
    [{ status: 200, body: { nothing: true } }, 'Sync error', 'error'],
    [undefined, 'Offline mode', 'offline'],
  ])('a failed exchange (%j) shows %j', async (answer, status, state) => {
    desktop({}, { '/sync/quotes': answer === undefined ? (undefined) : () => answer });
    render(<App />);
    await signIn();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe(status));
    expect(screen.getByTestId('sync').textContent).toBe(state);
    expect(workspace().account.authSession.access_token).toBe('tok');
  });

  it('lets the last exchange to end set the status', async () => {
    const answers = [deferred<unknown>(), deferred<unknown>()];
    let exchange = 0;
    desktop({}, { '/sync/quotes': () => (exchange < 1 ? (exchange++, { status: 200, body: { quotes: [] } }) : answers[exchange++ - 1].promise) });
    render(<App />);
    await signIn();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    act(() => workspace().accountActions.runSync());
    act(() => workspace().accountActions.runSync());
    await waitFor(() => expect(exchange).toBe(3));
    await act(async () => answers[1].resolve({ status: 200, body: { quotes: [] } }));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    await act(async () => answers[0].resolve({ status: 401, body: { detail: 'expired' } }));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Sync error'));
  });

  it('runs in browser-only mode against the backend with the fallback store', async () => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote('local')]));
    const sent = installFetch(API_BASE_URL, {
      'POST /auth/login': () => json({ access_token: 'tok', expires_at: null, user: amira }),
      'POST /sync/quotes': () => json({ quotes: [{ id: 'remote', data: quote('remote', { updatedAt: '2027-01-01T00:00:00.000Z' }) }] }),
    });
    render(<App />);
    await signIn();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(workspace().quoteList.visibleQuotes.map((summary) => summary.id)).toEqual(['remote', 'local']);
    expect(JSON.parse(sent[1].body!).quotes.map((q: Quote) => q.id)).toEqual(['local']);
  });
});

describe('wrong-shaped data in browser-only mode', () => {
  it('keeps the page working when the stored list and the sync answer hold things that are no quotes', async () => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([null, { id: 'bare' }, 7, quote('local')]));
    const answers = [
      { quotes: [{ id: 'bad', data: { id: 'bad', updatedAt: '2027-01-01T00:00:00.000Z' } }] },
      { quotes: [{ id: 'fine', data: quote('fine') }] },
    ];
    const sent = installFetch(API_BASE_URL, {
      'POST /auth/login': () => json({ access_token: 'tok', expires_at: null, user: amira }),
      'POST /sync/quotes': () => json(answers.shift()),
    });
    render(<App />);
    await signIn();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Sync error'));
    expect(workspace().quoteList.visibleQuotes.map((summary) => summary.id)).toEqual(['local']);
    act(() => workspace().quoteActions.openQuote('local'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('local'));
    act(() => workspace().quoteActions.openQuote('bare'));
    await waitFor(() => expect(workspace().openQuote.isQuoteBusy).toBe(false));
    expect(workspace().openQuote.quote?.id).toBe('local');

    act(() => workspace().accountActions.runSync());
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(JSON.parse(sent[2].body!).quotes.map((q: Quote) => q.id)).toEqual(['local']);
    expect(workspace().quoteList.visibleQuotes.map((summary) => summary.id).sort()).toEqual(['fine', 'local']);
  });
});

describe('sign-out', () => {
  it('shows the login card prefilled, drops the quotes and keeps the search text', async () => {
    let listed = 'a';
    desktop(
      {
        list_quotes: () => [{ id: listed, title: 'Fit-out', code: 'X', currency: 'AED', grandTotal: 0, updatedAt: 'u' }],
        get_quote: () => quote('a'),
      },
      { '/auth/logout': undefined },
    );
    await signedIn();
    act(() => workspace().viewActions.searchQuotes('  Fit '));
    act(() => workspace().viewActions.showTab('settings'));
    act(() => workspace().quoteActions.openQuote('a'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('a'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Unsaved' }));
    act(() => workspace().accountActions.logOut());
    expect(workspace().view.prompt?.question).toBe('Save the changes to C-a – Unsaved?');
    answerPrompt('Discard');
    const username = (await screen.findByPlaceholderText('Enter username')) as HTMLInputElement;
    expect(username.value).toBe('amira');
    listed = 'b';
    await signIn();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(workspace().quoteList.visibleQuotes.map((summary) => summary.id)).toEqual(['b']);
    expect(workspace().quoteList.searchQuery).toBe('  Fit ');
    expect(workspace().view.activeTab).toBe('quotes');
    expect(workspace().openQuote.quote).toBeNull();
  });
});

describe('answers that come after a sign-out', () => {
  const bilal: User = { username: 'bilal', display_name: 'Bilal', role: 'user', must_change_password: false };
  const signInAs = (args: Record<string, unknown>) => {
    const user = (args.body as { username: string }).username === 'bilal' ? bilal : amira;
    return { status: 200, body: { access_token: `tok-${user.username}`, expires_at: null, user } };
  };
  const summary = (id: string) => ({ id, title: id, code: id, currency: 'AED', grandTotal: 0, updatedAt: 'u' });

  // Each exchange waits for the test to answer it.
  function heldSyncs() {
    const held: ReturnType<typeof deferred<unknown>>[] = [];
    const route = () => {
      const answer = deferred<unknown>();
      held.push(answer);
      return answer.promise;
    };
    return { held, route };
  }

  it('drops a sync of the earlier session that ends while signed out', async () => {
    const syncs = heldSyncs();
    const lists: ReturnType<typeof deferred<unknown>>[] = [];
    desktop(
      {
        list_quotes: () => {
          const list = deferred<unknown>();
          lists.push(list);
          return list.promise;
        },
      },
      { '/auth/login': signInAs, '/sync/quotes': syncs.route },
    );
    render(<App />);
    await signIn('amira');
    await waitFor(() => expect(syncs.held).toHaveLength(1));
    act(() => workspace().accountActions.logOut());
    await act(async () => syncs.held[0].resolve({ status: 401, body: { detail: 'Invalid or expired token' } }));
    await act(async () => lists.forEach((list) => list.resolve([summary('earlier')])));

    await signIn('bilal');
    await waitFor(() => expect(syncs.held).toHaveLength(2));
    expect(workspace().account.authSession.user).toEqual(bilal);
    expect(workspace().quoteList.visibleQuotes).toEqual([]);
    expect(screen.getByTestId('sync').textContent).toBe('syncing');
    expect(screen.getByTestId('status').textContent).toBe('Signed in as Bilal');

    await act(async () => syncs.held[1].resolve({ status: 200, body: { quotes: [] } }));
    await act(async () => lists.slice(-2).forEach((list) => list.resolve([summary('now')])));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(workspace().quoteList.visibleQuotes.map((listed) => listed.id)).toEqual(['now']);
  });

  it.each([
    ['a failure', { status: 401, body: { detail: 'Invalid or expired token' } }],
    ['the backend out of reach', new Error('relay down')],
    ['a success', { status: 200, body: { quotes: [] } }],
  ])('leaves the next session as it is when a sync of the earlier one ends with %s', async (_, answer) => {
    const syncs = heldSyncs();
    let listed = 'earlier';
    desktop(
      { list_quotes: () => [summary(listed)] },
      { '/auth/login': signInAs, '/sync/quotes': syncs.route },
    );
    render(<App />);
    await signIn('amira');
    await waitFor(() => expect(syncs.held).toHaveLength(1));
    act(() => workspace().accountActions.logOut());
    listed = 'now';
    await signIn('bilal');
    await waitFor(() => expect(syncs.held).toHaveLength(2));
    await act(async () => syncs.held[1].resolve({ status: 200, body: { quotes: [] } }));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));

    listed = 'stale';
    await act(async () =>
      answer instanceof Error ? syncs.held[0].reject(answer) : syncs.held[0].resolve(answer),
    );
    expect(screen.getByTestId('status').textContent).toBe('Synced');
    expect(screen.getByTestId('sync').textContent).toBe('synced');
    expect(workspace().quoteList.visibleQuotes.map((shown) => shown.id)).toEqual(['now']);
  });

  it('never puts the earlier session back when its password change is answered late', async () => {
    const change = deferred<unknown>();
    desktop({}, { '/auth/login': signInAs, '/auth/change-password': () => change.promise, '/auth/logout': undefined });
    await signedIn();
    let settled = false;
    act(() => {
      void workspace()
        .accountActions.changePassword('pw', 'new-password')
        .finally(() => (settled = true));
    });
    act(() => workspace().accountActions.logOut());
    await signIn('bilal');
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));

    await act(async () => change.resolve({ status: 200, body: { ...amira, display_name: 'Amira N' } }));
    await waitFor(() => expect(settled).toBe(true));
    expect(workspace().account.authSession).toEqual({ access_token: 'tok-bilal', expires_at: null, user: bilal });
    expect(screen.getByTestId('status').textContent).toBe('Synced');
    expect(localStorage.getItem('rudi-quote:last-username')).toBe('bilal');
  });
});

describe('workspace actions', () => {
  it('create, open, save and delete set their status and start a sync', async () => {
    const created = quote('new');
    const saved: Quote[] = [];
    const invoke = desktop({
      create_quote: () => created,
      get_quote: (args) => quote(String(args?.id)),
      save_quote: (args) => {
        saved.push(args?.quote as Quote);
        return args?.quote;
      },
      delete_quote: () => null,
    });
    await signedIn();

    act(() => workspace().viewActions.showTab('settings'));
    act(() => workspace().quoteActions.createQuote());
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('new'));
    expect(workspace().view.activeTab).toBe('settings');
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(commandNames(invoke).filter((name) => name === 'api /sync/quotes')).toHaveLength(2);

    act(() => workspace().editorActions.updateQuoteFields({ title: 'Never saved' }));
    act(() => workspace().quoteActions.openQuote('b'));
    answerPrompt('Discard');
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Quote opened'));
    expect(workspace().openQuote.quote).toEqual(quote('b'));

    act(() => workspace().editorActions.updateQuoteFields({ title: 'Edited' }));
    act(() => workspace().quoteActions.saveQuote());
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Synced'));
    expect(saved[0]).toMatchObject({ id: 'b', title: 'Edited' });
    expect(saved[0].updatedAt).toMatch(/Z$/);
    expect(workspace().openQuote.quote).toEqual(saved[0]);

    act(() => workspace().quoteActions.deleteQuote('other'));
    answerPrompt('Delete');
    await waitFor(() => expect(commandNames(invoke).filter((name) => name === 'delete_quote')).toHaveLength(1));
    expect(workspace().openQuote.quote?.id).toBe('b');
    act(() => workspace().quoteActions.deleteQuote('b'));
    expect(workspace().view.prompt?.question).toBe('Delete quote C-b – Edited?');
    answerPrompt('Delete');
    await waitFor(() => expect(workspace().openQuote.quote).toBeNull());
    expect(commandNames(invoke).filter((name) => name === 'api /sync/quotes')).toHaveLength(5);
  });

  it('hands the workspace the same action groups at every render', async () => {
    desktop({ get_quote: () => quote('q') });
    await signedIn();
    const first = workspace();
    act(() => first.quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Edited' }));
    act(() => workspace().viewActions.openExportDialog('pdf'));
    const later = workspace();
    expect(later).not.toBe(first);
    for (const group of ['quoteActions', 'editorActions', 'viewActions', 'accountActions'] as const) {
      expect(later[group]).toBe(first[group]);
    }
  });

  it('hands the workspace the same account, list, status line and view while the open quote is edited', async () => {
    desktop({ get_quote: () => quote('q') });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Quote opened'));
    await waitFor(() => expect(workspace().openQuote.isQuoteBusy).toBe(false));
    const before = workspace();
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Edited' }));
    const after = workspace();
    expect(after.openQuote.quote?.title).toBe('Edited');
    for (const group of ['account', 'quoteList', 'statusLine', 'view'] as const) {
      expect(after[group]).toBe(before[group]);
    }
  });

  it('shows each status text at the end of its action', async () => {
    const open = deferred<Quote>();
    desktop({ get_quote: () => open.promise, save_quote: (args) => args?.quote });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    expect(workspace().openQuote.isQuoteBusy).toBe(true);
    expect(screen.getByTestId('status').textContent).toBe('Synced');
    await act(async () => open.resolve(quote('q')));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Quote opened'));
    expect(workspace().openQuote.isQuoteBusy).toBe(false);
  });

  it('exports through the dialog choice and closes the dialog first', async () => {
    const invoke = desktop({
      get_quote: () => quote('q'),
      export_quote_xlsx: () => '/home/amira/C-q.xlsx',
      export_quote_pdf: () => {
        throw 'Export cancelled';
      },
    });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().viewActions.openExportDialog('xlsx'));
    expect(workspace().view.exportKind).toBe('xlsx');
    act(() => workspace().quoteActions.exportQuote('boq'));
    expect(workspace().view.exportKind).toBeNull();
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('XLSX exported: /home/amira/C-q.xlsx'));
    expect(invoke.mock.calls.find(([name]) => name === 'export_quote_xlsx')?.[1]).toEqual({ id: 'q', documentType: 'boq' });

    act(() => workspace().viewActions.openExportDialog('pdf'));
    act(() => workspace().quoteActions.exportQuote('indicative'));
    await waitFor(() => expect(commandNames(invoke)).toContain('export_quote_pdf'));
    await act(async () => undefined);
    expect(screen.getByTestId('status').textContent).toBe('XLSX exported: /home/amira/C-q.xlsx');
    expect(workspace().view.exportKind).toBeNull();
    expect(commandNames(invoke)).not.toContain('save_quote');
  });

  it('saves unsaved edits before a desktop export, and stops the export when that save fails', async () => {
    let storeLocked = true;
    const invoke = desktop({
      get_quote: () => quote('q'),
      save_quote: (args) => {
        if (storeLocked) {
          throw 'database is locked';
        }
        return args?.quote;
      },
      export_quote_pdf: () => '/home/amira/C-q.pdf',
    });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Typed just now' }));

    act(() => workspace().viewActions.openExportDialog('pdf'));
    act(() => workspace().quoteActions.exportQuote('indicative'));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Export failed: database is locked'));
    expect(commandNames(invoke)).not.toContain('export_quote_pdf');
    expect(workspace().openQuote.quote?.title).toBe('Typed just now');

    storeLocked = false;
    act(() => workspace().viewActions.openExportDialog('pdf'));
    act(() => workspace().quoteActions.exportQuote('indicative'));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('PDF exported: /home/amira/C-q.pdf'));
    const names = commandNames(invoke);
    expect(names.lastIndexOf('save_quote')).toBeLessThan(names.indexOf('export_quote_pdf'));
    expect(invoke.mock.calls.filter(([name]) => name === 'save_quote').at(-1)?.[1]).toMatchObject({
      quote: { title: 'Typed just now' },
    });

    act(() => workspace().quoteActions.openQuote('other'));
    expect(workspace().view.prompt).toBeNull();
  });

  it('exports the working copy with its unsaved edits outside the desktop window', async () => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote('q', { title: 'Stored' })]));
    installFetch(API_BASE_URL, {
      'POST /auth/login': () => json({ access_token: 'tok', expires_at: null, user: amira }),
      'POST /sync/quotes': () => json({ quotes: [] }),
    });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Edited' }));

    vi.stubGlobal(
      'URL',
      class extends URL {
        static createObjectURL = () => 'blob:rudi/q';
        static revokeObjectURL = () => undefined;
      },
    );
    const downloads: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push(this.download);
    });
    act(() => workspace().viewActions.openExportDialog('xlsx'));
    act(() => workspace().quoteActions.exportQuote('indicative'));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('XLSX exported: Downloaded from browser'));
    expect(downloads).toEqual(['C-q-Edited.csv']);

    const write = vi.fn();
    const view = { document: { write, close: vi.fn() }, focus: vi.fn(), print: vi.fn() };
    vi.spyOn(window, 'open').mockReturnValue(view as unknown as Window);
    act(() => workspace().viewActions.openExportDialog('pdf'));
    act(() => workspace().quoteActions.exportQuote('boq'));
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('PDF exported: Opened browser print view'));
    expect(write.mock.calls[0][0]).toContain('<title>Edited - BOQ Advice</title>');
  });

  it.each([
    ['create_quote', 'database is locked', 'New Quote failed: database is locked', () => workspace().quoteActions.createQuote()],
    ['get_quote', 'Query returned no rows', 'Open failed: Query returned no rows', () => workspace().quoteActions.openQuote('gone')],
    ['list_quotes', 'disk I/O error', 'Refresh failed: disk I/O error', () => workspace().quoteActions.createQuote()],
    ['export_quote_xlsx', 'Permission denied (os error 13)', 'Export failed: Permission denied (os error 13)', () =>
      workspace().quoteActions.exportQuote('indicative'),
    ],
  ])('names a failed %s on the status line with its message', async (failing, message, status, act_) => {
    let signedInYet = false;
    desktop({
      create_quote: () => quote('new'),
      get_quote: () => quote('q'),
      list_quotes: () => [],
      export_quote_xlsx: () => '/x.xlsx',
      [failing]: () => {
        if (failing === 'list_quotes' && !signedInYet) {
          return [];
        }
        throw message;
      },
    });
    await signedIn();
    signedInYet = true;
    if (failing === 'export_quote_xlsx') {
      act(() => workspace().quoteActions.openQuote('q'));
      await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
      act(() => workspace().viewActions.openExportDialog('xlsx'));
    }
    act(act_);
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe(status));
    expect(workspace().openQuote.isQuoteBusy).toBe(false);
  });

  it('keeps the edits of a failed save unsaved, and a later save stores them', async () => {
    const saved: Quote[] = [];
    let storeLocked = true;
    desktop({
      get_quote: (args) => quote(String(args?.id)),
      save_quote: (args) => {
        if (storeLocked) {
          throw 'database is locked';
        }
        saved.push(args?.quote as Quote);
        return args?.quote;
      },
    });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'New title' }));
    act(() => workspace().quoteActions.saveQuote());
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Save failed: database is locked'));
    expect(workspace().openQuote.quote?.title).toBe('New title');
    expect(workspace().openQuote.isQuoteBusy).toBe(false);

    act(() => workspace().quoteActions.openQuote('other'));
    expect(workspace().view.prompt?.question).toBe('Save the changes to C-q – New title?');
    answerPrompt('Save');
    await waitFor(() => expect(screen.getByTestId('status').textContent).toBe('Save failed: database is locked'));
    expect(workspace().openQuote.quote?.id).toBe('q');

    storeLocked = false;
    act(() => workspace().quoteActions.openQuote('other'));
    answerPrompt('Save');
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('other'));
    expect(saved.map((entry) => entry.title)).toEqual(['New title']);
  });

  it('keeps the edits typed while a save runs, as unsaved', async () => {
    const answer = deferred<Quote>();
    desktop({ get_quote: () => quote('q'), save_quote: () => answer.promise });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Sent' }));
    act(() => workspace().quoteActions.saveQuote());
    act(() => workspace().editorActions.updateQuoteFields({ code: 'Typed meanwhile' }));
    await act(async () => answer.resolve(quote('q', { title: 'Sent', updatedAt: '2026-02-01T00:00:00.000Z' })));
    await waitFor(() => expect(workspace().openQuote.isQuoteBusy).toBe(false));
    expect(workspace().openQuote.quote).toMatchObject({ title: 'Sent', code: 'Typed meanwhile' });
    act(() => workspace().quoteActions.openQuote('other'));
    expect(workspace().view.prompt?.question).toBe('Save the changes to Typed meanwhile – Sent?');
  });

  it('asks before New Quote replaces unsaved edits, and stays when told to', async () => {
    const invoke = desktop({ get_quote: () => quote('q'), create_quote: () => quote('new') });
    await signedIn();
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Changed' }));
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Quote q' }));
    act(() => workspace().quoteActions.createQuote());
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('new'));

    act(() => workspace().editorActions.updateQuoteFields({ code: 'Q-7' }));
    act(() => workspace().quoteActions.createQuote());
    expect(workspace().view.prompt?.choices.map((choice) => [choice.label, choice.tone])).toEqual([
      ['Discard', 'secondary'],
      ['Save', 'primary'],
      ['Stay', 'cancel'],
    ]);
    answerPrompt('Stay');
    expect(workspace().view.prompt).toBeNull();
    expect(workspace().openQuote.quote?.code).toBe('Q-7');
    expect(commandNames(invoke).filter((name) => name === 'create_quote')).toHaveLength(1);
  });

  it('holds back closing the page only while there are unsaved edits', async () => {
    desktop({ get_quote: () => quote('q') });
    await signedIn();
    const closing = () => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(closing()).toBe(false);
    act(() => workspace().quoteActions.openQuote('q'));
    await waitFor(() => expect(workspace().openQuote.quote?.id).toBe('q'));
    expect(closing()).toBe(false);
    act(() => workspace().editorActions.updateQuoteFields({ title: 'Unsaved' }));
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined);
    expect(closing()).toBe(true);
    await waitFor(() => expect(workspace().view.prompt?.kicker).toBe('Unsaved changes'));
    answerPrompt('Discard');
    expect(close).toHaveBeenCalledTimes(1);
    expect(closing()).toBe(false);
  });

  it('asks before deleting a section that holds items, not an empty one', async () => {
    const open = twoSections('Lighting', 'Empty');
    await openedInWorkspace(open);
    act(() => workspace().editorActions.removeSection('s2'));
    expect(workspace().view.prompt).toBeNull();
    expect(workspace().openQuote.quote?.sections.map((section) => section.id)).toEqual(['s1']);
    act(() => workspace().editorActions.removeSection('s1'));
    expect(workspace().view.prompt?.question).toBe('Delete section Lighting and its 1 item?');
    answerPrompt('Cancel');
    expect(workspace().openQuote.quote?.sections).toHaveLength(1);
    act(() => workspace().editorActions.removeSection('s1'));
    answerPrompt('Delete');
    expect(workspace().openQuote.quote?.sections).toEqual([]);
    act(() => workspace().editorActions.removeLineItem('s1', 'i1'));
    expect(workspace().view.prompt).toBeNull();
  });

  it('edits the working copy by new objects and shares the untouched parts', async () => {
    const open = twoSections('One', 'Two');
    await openedInWorkspace(open);

    act(() => workspace().editorActions.updateLineItem('s1', 'i1', { quantity: 3 }));
    let edited = workspace().openQuote.quote!;
    expect(edited).not.toBe(open);
    expect(edited.sections[0].items[0]).toMatchObject({ quantity: 3, price: 2 });
    expect(edited.sections[1]).toBe(open.sections[1]);
    expect(open.sections[0].items[0].quantity).toBe(1);

    act(() => workspace().editorActions.addSection());
    act(() => workspace().editorActions.addLineItem('s2'));
    act(() => workspace().editorActions.updateSection('s2', { title: 'Renamed' }));
    edited = workspace().openQuote.quote!;
    expect(edited.sections.map((section) => section.title)).toEqual(['One', 'Renamed', 'New Section']);
    expect(edited.sections[1].items[0]).toMatchObject({ quantity: 1, price: 0, item: '' });
    expect(edited.sections).toHaveLength(3);
    expect(edited.sections.reduce((count, section) => count + section.items.length, 0)).toBe(2);

    act(() => workspace().editorActions.removeLineItem('s1', 'i1'));
    act(() => workspace().editorActions.removeSection('s2'));
    answerPrompt('Delete');
    edited = workspace().openQuote.quote!;
    expect(edited.sections.map((section) => section.id)).toEqual(['s1', edited.sections[1].id]);
    expect(edited.sections[0].items).toEqual([]);
    expect(screen.getByTestId('status').textContent).toBe('Quote opened');
  });

  it('changes the password from the settings and passes failures back', async () => {
    desktop(
      {},
      {
        '/auth/change-password': (args) =>
          (args.body as { new_password: string }).new_password === 'bad'
            ? { status: 400, body: { detail: 'Too weak' } }
            : { status: 200, body: { ...amira, display_name: 'Amira N' } },
      },
    );
    await signedIn();
    await expect(workspace().accountActions.changePassword('pw', 'bad')).rejects.toMatchObject({ message: 'Too weak' });
    expect(screen.getByTestId('status').textContent).toBe('Synced');
    await act(() => workspace().accountActions.changePassword('pw', 'good-pass'));
    expect(screen.getByTestId('status').textContent).toBe('Password changed');
    expect(workspace().account.authSession.user.display_name).toBe('Amira N');
    expect(workspace().account.authSession.access_token).toBe('tok');
  });

  it.each([
    ['  example.com/item ', 'https://example.com/item'],
    ['HTTP://EXAMPLE.COM', 'HTTP://EXAMPLE.COM'],
    ['HTTPS://Shop.Example/X', 'HTTPS://Shop.Example/X'],
    ['https://shop.example/x', 'https://shop.example/x'],
    ['ftp://files.example', 'https://ftp://files.example'],
  ])('opens the product link %j as %j', async (url, opened) => {
    desktop();
    await signedIn();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    workspace().editorActions.openExternalUrl(url);
    expect(open).toHaveBeenCalledWith(opened, '_blank', 'noopener,noreferrer');
  });

  it('opens nothing for a link of spaces', async () => {
    desktop();
    await signedIn();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    workspace().editorActions.openExternalUrl('   ');
    expect(open).not.toHaveBeenCalled();
  });
});
