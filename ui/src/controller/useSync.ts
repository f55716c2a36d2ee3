import { useMemo, useState } from 'react';
import { isOfflineError } from '../services/apiError';
import { syncQuotes } from '../services/sync';
import type { AuthSession } from '../services/types';
import type { SyncState } from './types';
import type { QuoteListControl } from './useQuoteList';
import type { SessionControl } from './useSession';

// What the rest of the controller does with the synchronisation; it keeps its identity from
// render to render.
export interface SyncControl {
  // Exchanges the quotes with the backend for `current`, by default the session signed in now.
  runSync: (current?: AuthSession | null) => Promise<void>;
  resetSyncState: () => void;
}

// The synchronisation with the backend: its state, and its outcome on the status line. An
// exchange that ends after its session was signed out changes nothing.
export function useSync(
  session: SessionControl,
  quoteListControl: QuoteListControl,
  showStatus: (text: string) => void,
) {
  const [syncState, setSyncState] = useState<SyncState>('offline');

  const syncControl = useMemo<SyncControl>(
    () => ({
      async runSync(current = session.currentSession()) {
        if (!current) {
          setSyncState('offline');
          return;
        }
        const isCurrent = session.sessionGuard();
        setSyncState('syncing');
        try {
          await syncQuotes(current);
          await quoteListControl.refreshQuoteList(isCurrent);
          if (!isCurrent()) {
            return;
          }
          setSyncState('synced');
          showStatus('Synced');
        } catch (failure) {
          if (!isCurrent()) {
            return;
          }
          if (isOfflineError(failure)) {
            setSyncState('offline');
            showStatus('Offline mode');
          } else {
            setSyncState('error');
            showStatus('Sync error');
          }
        }
      },
      resetSyncState: () => setSyncState('offline'),
    }),
    [session, quoteListControl, showStatus],
  );

  return { syncState, syncControl };
}
