import { useMemo, useState } from 'react';
import { failedText } from './failedText';
import type { ActiveTab, StatusLineState, ViewActions, ViewState } from './types';
import { useOpenQuote } from './useOpenQuote';
import { useQuoteList } from './useQuoteList';
import type { SessionControl } from './useSession';
import type { WorkspaceEntry } from './useSignIn';
import { useSync } from './useSync';

// The workspace's state and actions: the quote list, the synchronisation, the open quote, the
// status line and the tab; and what signing in and out does to them.
export function useWorkspace(session: SessionControl) {
  const [statusText, setStatusText] = useState('');
  const [activeTab, setActiveTab] = useState<ActiveTab>('quotes');
  const { quoteList, quoteListControl } = useQuoteList(session);
  const { syncState, syncControl } = useSync(session, quoteListControl, setStatusText);
  const { openQuote, exportKind, prompt, exportActions, quoteActions, editorActions, unlessUnsaved, closeQuote } =
    useOpenQuote(quoteListControl, syncControl, setStatusText);

  const statusLine = useMemo<StatusLineState>(() => ({ statusText, syncState }), [statusText, syncState]);
  const view = useMemo<ViewState>(() => ({ activeTab, exportKind, prompt }), [activeTab, exportKind, prompt]);

  const viewActions = useMemo<ViewActions>(
    () => ({
      showTab: setActiveTab,
      searchQuotes: quoteListControl.searchQuotes,
      openExportDialog: exportActions.openExportDialog,
      closeExportDialog: exportActions.closeExportDialog,
    }),
    [quoteListControl, exportActions],
  );

  const entry = useMemo<WorkspaceEntry>(
    () => ({
      enterWorkspace(signedIn) {
        setStatusText(`Signed in as ${signedIn.user.display_name ?? ''}`);
        quoteListControl.refreshQuoteList().catch((failure: unknown) => setStatusText(failedText('Refresh', failure)));
        void syncControl.runSync(signedIn);
      },
      leaveWorkspace() {
        closeQuote();
        quoteListControl.clearQuoteList();
        syncControl.resetSyncState();
        setActiveTab('quotes');
      },
      showStatus: setStatusText,
    }),
    [quoteListControl, syncControl, closeQuote],
  );

  return {
    quoteList,
    openQuote,
    statusLine,
    view,
    quoteActions,
    editorActions,
    viewActions,
    entry,
    unlessUnsaved,
    syncControl,
  };
}
