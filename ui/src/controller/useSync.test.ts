import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { AuthSession } from '../services/types';
import { deferred, installDesktop, type ApiRoute } from '../test/fakeBridge';
import type { QuoteListControl } from './useQuoteList';
import { useSession } from './useSession';
import { useSync } from './useSync';

const amira: AuthSession = {
  access_token: 'tok',
  expires_at: null,
  user: { username: 'amira', display_name: 'Amira', role: 'user', must_change_password: false },
};

// The synchronisation of a signed-in session in a desktop window whose backend answers the
// exchange by `route`; it keeps the texts it put on the status line.
function renderSync(route: ApiRoute | undefined) {
  const invoke = installDesktop(amira.user, {}, { '/sync/quotes': route });
  const statuses: string[] = [];
  const showStatus = (text: string) => void statuses.push(text);
  const quoteListControl: QuoteListControl = {
    refreshQuoteList: vi.fn(async () => undefined),
    listedQuote: vi.fn(),
    searchQuotes: vi.fn(),
    clearQuoteList: vi.fn(),
  };
  const view = renderHook(() => {
    const { session } = useSession();
    return { session, ...useSync(session, quoteListControl, showStatus) };
  });
  act(() => view.result.current.session.setAuthSession(amira));
  const exchanges = () => invoke.mock.calls.filter(([, args]) => args?.path === '/sync/quotes').length;
  return { ...view, statuses, refreshQuoteList: quoteListControl.refreshQuoteList, exchanges };
}

describe('useSync', () => {
  it.each([
    ['an answer', () => ({ status: 200, body: { quotes: [] } }), 'synced', 'Synced', 1],
    ['a refusal', () => ({ status: 401, body: { detail: 'Token expired' } }), 'error', 'Sync error', 0],
    ['no backend', undefined, 'offline', 'Offline mode', 0],
  ])('ends an exchange that meets %s as %s with the status %j', async (_, route, state, status, refreshes) => {
    const { result, statuses, refreshQuoteList } = renderSync(route);
    await act(() => result.current.syncControl.runSync());
    expect(result.current.syncState).toBe(state);
    expect(statuses).toEqual([status]);
    expect(refreshQuoteList).toHaveBeenCalledTimes(refreshes);
  });

  it('goes offline without an exchange once nobody is signed in', async () => {
    const { result, statuses, exchanges } = renderSync(() => ({ status: 200, body: { quotes: [] } }));
    await act(() => result.current.syncControl.runSync());
    expect(result.current.syncState).toBe('synced');
    act(() => {
      result.current.session.endSession();
    });
    await act(() => result.current.syncControl.runSync());
    expect(result.current.syncState).toBe('offline');
    expect(statuses).toEqual(['Synced']);
    expect(exchanges()).toBe(1);
  });

  it('changes nothing when an exchange ends after its session was signed out', async () => {
    const answer = deferred<unknown>();
    const { result, statuses } = renderSync(() => answer.promise);
    let sync: Promise<void> = Promise.resolve();
    act(() => {
      sync = result.current.syncControl.runSync();
    });
    expect(result.current.syncState).toBe('syncing');
    act(() => {
      result.current.session.endSession();
      result.current.syncControl.resetSyncState();
    });
    await act(async () => {
      answer.resolve({ status: 200, body: { quotes: [] } });
      await sync;
    });
    expect(result.current.syncState).toBe('offline');
    expect(statuses).toEqual([]);
  });
});
