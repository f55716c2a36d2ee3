import { useMemo, useState } from 'react';
import { isOfflineError } from '../services/apiError';
import * as quoteStore from '../services/quotes';
import { syncQuotes } from '../services/sync';
import type { AuthSession, DocumentType, QuoteSummary } from '../services/types';
import type { ActiveTab, ExportKind, QuoteActions, SyncState, ViewActions } from './types';
import { useLatest } from './useLatest';
import type { SessionControl } from './useSession';
import type { WorkspaceEntry } from './useSignIn';
import { useWorkingCopy } from './useWorkingCopy';

function matchesSearch(summary: QuoteSummary, search: string): boolean {
  return `${summary.code} ${summary.title}`.toLowerCase().includes(search);
}

// The quote list, the open quote and its editor, the status line and the synchronisation.
export function useQuotes(session: SessionControl) {
  const [quoteSummaries, setQuoteSummaries] = useState<QuoteSummary[]>([]);
  const [searchQuery, setSearchQuery] = useState('');
  const [statusText, setStatusText] = useState('');
  const [isQuoteBusy, setIsQuoteBusy] = useState(false);
  const [activeTab, setActiveTab] = useState<ActiveTab>('quotes');
  const [syncState, setSyncState] = useState<SyncState>('offline');
  const [exportKind, setExportKind] = useState<ExportKind | null>(null);
  const { activeQuote, setActiveQuote, editorActions } = useWorkingCopy();
  const shown = useLatest({ activeQuote, exportKind });

  const visibleQuotes = useMemo(() => {
    const search = searchQuery.trim().toLowerCase();
    return search === '' ? quoteSummaries : quoteSummaries.filter((summary) => matchesSearch(summary, search));
  }, [searchQuery, quoteSummaries]);

  const sectionCount = activeQuote?.sections.length ?? 0;
  const lineItemCount = activeQuote?.sections.reduce((count, section) => count + section.items.length, 0) ?? 0;

  const actions = useMemo(() => {
    async function refreshQuoteList(isCurrent = session.sessionGuard()) {
      const summaries = await quoteStore.listQuotes();
      if (isCurrent()) {
        setQuoteSummaries(summaries);
      }
    }

    async function runSync(current: AuthSession | null = session.currentSession()) {
      if (!current) {
        setSyncState('offline');
        return;
      }
      const isCurrent = session.sessionGuard();
      setSyncState('syncing');
      try {
        await syncQuotes(current);
        await refreshQuoteList(isCurrent);
        if (!isCurrent()) {
          return;
        }
        setSyncState('synced');
        setStatusText('Synced');
      } catch (failure) {
        if (!isCurrent()) {
          return;
        }
        if (isOfflineError(failure)) {
          setSyncState('offline');
          setStatusText('Offline mode');
        } else {
          setSyncState('error');
          setStatusText('Sync error');
        }
      }
    }

    // New Quote, open and Save keep New Quote and Save disabled while they run; a failure leaves
    // the open quote, its edits and the status line as they were.
    async function whileQuoteBusy(steps: () => Promise<void>) {
      setIsQuoteBusy(true);
      try {
        await steps();
      } catch {
        // Nothing is shown.
      } finally {
        setIsQuoteBusy(false);
      }
    }

    const createQuote = () =>
      whileQuoteBusy(async () => {
        setActiveQuote(await quoteStore.createQuote());
        await refreshQuoteList();
        setStatusText('Quote created');
        void runSync();
      });

    const openQuote = (id: string) =>
      whileQuoteBusy(async () => {
        setActiveQuote(await quoteStore.getQuote(id));
        setStatusText('Quote opened');
      });

    async function saveQuote() {
      const open = shown.current.activeQuote;
      if (!open) {
        return;
      }
      await whileQuoteBusy(async () => {
        setActiveQuote(await quoteStore.saveQuote(open));
        await refreshQuoteList();
        setStatusText('Saved');
        void runSync();
      });
    }

    async function deleteQuote(id: string) {
      try {
        await quoteStore.deleteQuote(id);
        setActiveQuote((open) => (open?.id === id ? null : open));
        await refreshQuoteList();
        setStatusText('Quote deleted');
        void runSync();
      } catch {
        // The quote stays listed as it was.
      }
    }

    // The dialog closes before the export runs.
    async function exportQuote(documentType: DocumentType) {
      const { activeQuote: open, exportKind: kind } = shown.current;
      if (!open) {
        return;
      }
      setExportKind(null);
      try {
        if (kind === 'xlsx') {
          setStatusText(`XLSX exported: ${await quoteStore.exportQuoteXlsx(open, documentType)}`);
        } else if (kind === 'pdf') {
          setStatusText(`PDF exported: ${await quoteStore.exportQuotePdf(open, documentType)}`);
        }
      } catch {
        // A cancelled or failed export leaves the status line as it was.
      }
    }

    const quoteActions: QuoteActions = {
      createQuote: () => void createQuote(),
      openQuote: (id) => void openQuote(id),
      saveQuote: () => void saveQuote(),
      deleteQuote: (id) => void deleteQuote(id),
      exportQuote: (documentType) => void exportQuote(documentType),
    };

    const viewActions: ViewActions = {
      showTab: setActiveTab,
      searchQuotes: setSearchQuery,
      openExportDialog: setExportKind,
      closeExportDialog: () => setExportKind(null),
    };

    const workspace: WorkspaceEntry = {
      enterWorkspace(signedIn) {
        setStatusText(`Signed in as ${signedIn.user.display_name ?? ''}`);
        refreshQuoteList().catch(() => undefined);
        void runSync(signedIn);
      },
      leaveWorkspace() {
        setActiveQuote(null);
        setQuoteSummaries([]);
        setSyncState('offline');
        setActiveTab('quotes');
      },
      showStatus: setStatusText,
    };

    return { quoteActions, viewActions, workspace, runSync: () => void runSync() };
  }, [session, shown, setActiveQuote]);

  return {
    activeTab,
    searchQuery,
    visibleQuotes,
    activeQuote,
    sectionCount,
    lineItemCount,
    statusText,
    syncState,
    isQuoteBusy,
    exportKind,
    editorActions,
    ...actions,
  };
}
