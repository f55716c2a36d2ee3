import { useEffect, useMemo, useRef, useState } from 'react';
import { isOfflineError } from '../services/apiError';
import { isDesktopShell } from '../services/bridge';
import * as quoteStore from '../services/quotes';
import { syncQuotes } from '../services/sync';
import type { AuthSession, DocumentType, Quote, QuoteSummary } from '../services/types';
import { EXPORT_CANCELLED, failedText, RefreshFailure } from './failedText';
import type { Prompt } from './prompt';
import { quoteName, sectionName } from './quoteNames';
import type { ActiveTab, EditorActions, ExportKind, QuoteActions, SyncState, ViewActions } from './types';
import { useLatest } from './useLatest';
import type { SessionControl } from './useSession';
import type { WorkspaceEntry } from './useSignIn';
import { differsFromStored, useWorkingCopy } from './useWorkingCopy';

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
  const [prompt, setPrompt] = useState<Prompt | null>(null);
  const { activeQuote, storedQuote, showStoredQuote, setActiveQuote, setStoredQuote, editorActions } =
    useWorkingCopy();
  const shown = useLatest({ activeQuote, storedQuote, exportKind, quoteSummaries });
  const closing = useRef(false);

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

    // New Quote, open and Save keep New Quote and Save disabled while they run. A failure stops
    // the steps after it and names itself on the status line; the open quote and its edits stay
    // as they were. The list refresh that follows a command fails under its own name.
    async function whileQuoteBusy(action: string, steps: () => Promise<void>): Promise<boolean> {
      setIsQuoteBusy(true);
      try {
        await steps();
        return true;
      } catch (failure) {
        setStatusText(failure instanceof RefreshFailure ? failure.text : failedText(action, failure));
        return false;
      } finally {
        setIsQuoteBusy(false);
      }
    }

    async function refreshAfterCommand() {
      try {
        await refreshQuoteList();
      } catch (failure) {
        throw new RefreshFailure(failure);
      }
    }

    // Runs an action that replaces the open quote once its edits are saved or given up; without
    // edits it runs at once.
    function unlessUnsaved(proceed: () => void) {
      const { activeQuote: open, storedQuote: stored } = shown.current;
      if (!open || !differsFromStored(open, stored)) {
        proceed();
        return;
      }
      setPrompt({
        kicker: 'Unsaved changes',
        question: `Save the changes to ${quoteName(open)}?`,
        detail: 'The edits of this quote are not saved yet.',
        choices: [
          {
            label: 'Discard',
            tone: 'secondary',
            choose: () => {
              setPrompt(null);
              proceed();
            },
          },
          {
            label: 'Save',
            tone: 'primary',
            choose: () => {
              setPrompt(null);
              void saveQuote().then((saved) => saved && proceed());
            },
          },
          { label: 'Stay', tone: 'cancel', choose: () => setPrompt(null) },
        ],
      });
    }

    function askFirst(question: string, detail: string, confirm: () => void) {
      setPrompt({
        kicker: 'Delete',
        question,
        detail,
        choices: [
          {
            label: 'Delete',
            tone: 'primary',
            choose: () => {
              setPrompt(null);
              confirm();
            },
          },
          { label: 'Cancel', tone: 'cancel', choose: () => setPrompt(null) },
        ],
      });
    }

    const createQuote = () =>
      whileQuoteBusy('New Quote', async () => {
        showStoredQuote(await quoteStore.createQuote());
        await refreshAfterCommand();
        setStatusText('Quote created');
        void runSync();
      });

    const openQuote = (id: string) =>
      whileQuoteBusy('Open', async () => {
        showStoredQuote(await quoteStore.getQuote(id));
        setStatusText('Quote opened');
      });

    // The stored copy becomes the saved quote; so does the working copy, unless it was edited
    // while the save ran: those edits stay on screen, unsaved.
    function keepSaved(saved: Quote, sent: Quote) {
      setStoredQuote(saved);
      setActiveQuote((open) => (open === sent ? saved : open));
    }

    // Tells whether the working copy is stored now; after a failure it keeps its edits.
    async function saveQuote(): Promise<boolean> {
      const open = shown.current.activeQuote;
      if (!open) {
        return false;
      }
      let stored = false;
      const finished = await whileQuoteBusy('Save', async () => {
        keepSaved(await quoteStore.saveQuote(open), open);
        stored = true;
        await refreshAfterCommand();
        setStatusText('Saved');
        void runSync();
      });
      return finished || stored;
    }

    async function deleteQuote(id: string) {
      try {
        await quoteStore.deleteQuote(id);
        setActiveQuote((open) => (open?.id === id ? null : open));
        setStoredQuote((stored) => (stored?.id === id ? null : stored));
        await refreshAfterCommand();
        setStatusText('Quote deleted');
        void runSync();
      } catch (failure) {
        setStatusText(failure instanceof RefreshFailure ? failure.text : failedText('Delete', failure));
      }
    }

    function confirmDeleteQuote(id: string) {
      const named = shown.current.activeQuote?.id === id ? shown.current.activeQuote : null;
      const listed = named ?? shown.current.quoteSummaries.find((summary) => summary.id === id);
      const question = `Delete quote ${listed ? quoteName(listed) : id}?`;
      askFirst(question, 'The quote is removed here and, at the next sync, from the backend.', () => void deleteQuote(id));
    }

    // The dialog closes before the export runs. Edits that are not stored yet are saved first,
    // so that the document holds what the editor shows; a failed save stops the export. That
    // save starts no synchronisation, whose status would hide the export's: the next one takes it.
    async function exportQuote(documentType: DocumentType) {
      const { activeQuote: open, storedQuote: stored, exportKind: kind } = shown.current;
      if (!open) {
        return;
      }
      setExportKind(null);
      if (differsFromStored(open, stored)) {
        const save = await quoteStore.saveQuote(open).then(
          (saved) => ({ saved }),
          (failure: unknown) => ({ failure }),
        );
        if ('failure' in save) {
          setStatusText(failedText('Export', save.failure));
          return;
        }
        keepSaved(save.saved, open);
        refreshQuoteList().catch((failure: unknown) => setStatusText(failedText('Refresh', failure)));
      }
      try {
        if (kind === 'xlsx') {
          setStatusText(`XLSX exported: ${await quoteStore.exportQuoteXlsx(open, documentType)}`);
        } else if (kind === 'pdf') {
          setStatusText(`PDF exported: ${await quoteStore.exportQuotePdf(open, documentType)}`);
        }
      } catch (failure) {
        // Cancelling the save dialog is the user's choice, not a failure.
        if (failure !== EXPORT_CANCELLED) {
          setStatusText(failedText('Export', failure));
        }
      }
    }

    const quoteActions: QuoteActions = {
      createQuote: () => unlessUnsaved(() => void createQuote()),
      openQuote: (id) => unlessUnsaved(() => void openQuote(id)),
      saveQuote: () => void saveQuote(),
      deleteQuote: confirmDeleteQuote,
      exportQuote: (documentType) => void exportQuote(documentType),
    };

    // Deleting a section that holds items asks first; an empty one goes at once.
    const guardedEditorActions: EditorActions = {
      ...editorActions,
      removeSection(sectionId) {
        const section = shown.current.activeQuote?.sections.find((candidate) => candidate.id === sectionId);
        if (!section || section.items.length === 0) {
          editorActions.removeSection(sectionId);
          return;
        }
        askFirst(`Delete section ${sectionName(section)}?`, 'The section and its items leave the working copy.', () =>
          editorActions.removeSection(sectionId),
        );
      },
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
        refreshQuoteList().catch((failure: unknown) => setStatusText(failedText('Refresh', failure)));
        void runSync(signedIn);
      },
      leaveWorkspace() {
        showStoredQuote(null);
        setPrompt(null);
        setQuoteSummaries([]);
        setSyncState('offline');
        setActiveTab('quotes');
      },
      showStatus: setStatusText,
    };

    return {
      quoteActions,
      editorActions: guardedEditorActions,
      viewActions,
      workspace,
      unlessUnsaved,
      closeWindowUnlessUnsaved: () =>
        unlessUnsaved(() => {
          closing.current = true;
          window.close();
        }),
      runSync: () => void runSync(),
    };
  }, [session, shown, editorActions, showStoredQuote, setActiveQuote, setStoredQuote]);

  // Closing the page with unsaved edits is held back. The desktop window's shell lets the page
  // decide: it declines the engine's question, and the page asks in its own dialog instead,
  // closing the window itself once the edits are saved or given up.
  const { closeWindowUnlessUnsaved } = actions;
  useEffect(() => {
    function holdUnsavedEdits(event: BeforeUnloadEvent) {
      const { activeQuote: open, storedQuote: stored } = shown.current;
      if (closing.current || !differsFromStored(open, stored)) {
        return;
      }
      // WebKit asks only for an event whose return value holds a text; the browser shows its
      // own words in place of it.
      event.preventDefault();
      event.returnValue = 'unsaved';
      if (isDesktopShell()) {
        setTimeout(closeWindowUnlessUnsaved);
      }
    }
    window.addEventListener('beforeunload', holdUnsavedEdits);
    return () => window.removeEventListener('beforeunload', holdUnsavedEdits);
  }, [shown, closeWindowUnlessUnsaved]);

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
    prompt,
    ...actions,
  };
}
