import { useEffect, useMemo, useRef, useState } from 'react';
import { AuthScreen } from './screens/AuthScreen';
import { UpdateScreen, type UpdatePhase } from './screens/UpdateScreen';
import { Workspace } from './screens/Workspace';
import type { ActiveTab, ExportKind, SyncState } from './screens/workspaceProps';
import { failureMessage, isOfflineError } from './services/apiError';
import { authChangePassword, authLogin, authLogout } from './services/backendClient';
import {
  withLineItemFields,
  withNewLineItem,
  withNewSection,
  withoutLineItem,
  withoutSection,
  withQuoteFields,
  withSectionFields,
  type LineItemFields,
  type QuoteFields,
  type SectionFields,
} from './services/quoteEdits';
import {
  createQuote,
  deleteQuote,
  exportQuotePdf,
  exportQuoteXlsx,
  getQuote,
  listQuotes,
  saveQuote,
} from './services/quotes';
import { clearSession, loadInitialSession, saveSession } from './services/session';
import { syncQuotes } from './services/sync';
import type { AuthSession, DocumentType, Quote, QuoteSummary, UpdateDiagnostics, UpdateManifest } from './services/types';
import { applyUpdate, checkUpdateManifest, pendingDiagnostics } from './services/updates';

type AuthView = 'login' | 'change-password' | 'app';

const UPDATE_INSTALL_FAILED = 'Update install failed.';

function errorText(failure: unknown): string {
  return failureMessage(failure, String(failure));
}

function matchesSearch(summary: QuoteSummary, search: string): boolean {
  return `${summary.code} ${summary.title}`.toLowerCase().includes(search);
}

function withSchemeForLink(url: string): string {
  return /^https?:\/\//i.test(url) ? url : `https://${url}`;
}

export function App() {
  const [authSession, setAuthSessionState] = useState<AuthSession | null>(loadInitialSession);
  const [authView, setAuthView] = useState<AuthView>('login');
  const [authError, setAuthError] = useState<string | null>(null);
  const [isAuthBusy, setIsAuthBusy] = useState(false);
  const [quoteSummaries, setQuoteSummaries] = useState<QuoteSummary[]>([]);
  const [activeQuote, setActiveQuote] = useState<Quote | null>(null);
  const [searchQuery, setSearchQuery] = useState('');
  const [statusText, setStatusText] = useState('');
  const [isQuoteBusy, setIsQuoteBusy] = useState(false);
  const [activeTab, setActiveTab] = useState<ActiveTab>('quotes');
  const [syncState, setSyncState] = useState<SyncState>('offline');
  const [updatePhase, setUpdatePhase] = useState<UpdatePhase>('checking');
  const [updateManifest, setUpdateManifest] = useState<UpdateManifest | null>(null);
  const [updateError, setUpdateError] = useState<string | null>(null);
  const [updateDiagnostics, setUpdateDiagnostics] = useState<UpdateDiagnostics>(() => pendingDiagnostics('starting'));
  const [exportKind, setExportKind] = useState<ExportKind | null>(null);

  // Handlers that run past an await read the session as it is when they get there.
  const sessionRef = useRef<AuthSession | null>(authSession);
  function setAuthSession(session: AuthSession | null) {
    sessionRef.current = session;
    setAuthSessionState(session);
  }

  // A sign-out ends the session: what an exchange of it brings back later is dropped, so that a
  // late answer never reaches the signed-out page or the next sign-in.
  const signOutsRef = useRef(0);
  function sessionGuard(): () => boolean {
    const signOuts = signOutsRef.current;
    return () => signOuts === signOutsRef.current;
  }

  const visibleQuotes = useMemo(() => {
    const search = searchQuery.trim().toLowerCase();
    return search === '' ? quoteSummaries : quoteSummaries.filter((summary) => matchesSearch(summary, search));
  }, [searchQuery, quoteSummaries]);

  const sectionCount = activeQuote?.sections.length ?? 0;
  const lineItemCount = activeQuote?.sections.reduce((count, section) => count + section.items.length, 0) ?? 0;

  function showLogin() {
    setAuthSession(null);
    setAuthView('login');
  }

  async function runUpdateCheck() {
    setUpdatePhase('checking');
    setUpdateDiagnostics(pendingDiagnostics('checking'));
    try {
      const result = await checkUpdateManifest();
      if (result.manifest) {
        setUpdateDiagnostics(result.diagnostics);
        setUpdateManifest(result.manifest);
        setUpdatePhase('available');
        return;
      }
    } catch {
      // A failed check only closes the gate; the user signs in as usual.
    }
    setUpdatePhase('none');
    showLogin();
  }

  useEffect(() => {
    void runUpdateCheck();
  }, []);

  async function installUpdate() {
    if (!updateManifest) {
      return;
    }
    setUpdatePhase('installing');
    setUpdateError(null);
    try {
      await applyUpdate(updateManifest);
    } catch (failure) {
      setUpdateError(failureMessage(failure, UPDATE_INSTALL_FAILED));
      setUpdatePhase('error');
    }
  }

  function skipUpdate() {
    setUpdateManifest(null);
    setUpdatePhase('none');
    showLogin();
  }

  async function refreshQuoteList(isCurrent = sessionGuard()) {
    const summaries = await listQuotes();
    if (isCurrent()) {
      setQuoteSummaries(summaries);
    }
  }

  async function runSync(session: AuthSession | null = sessionRef.current) {
    if (!session) {
      setSyncState('offline');
      return;
    }
    const isCurrent = sessionGuard();
    setSyncState('syncing');
    try {
      await syncQuotes(session);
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

  function enterWorkspace(session: AuthSession) {
    setStatusText(`Signed in as ${session.user.display_name ?? ''}`);
    setAuthView('app');
    refreshQuoteList().catch(() => undefined);
    void runSync(session);
  }

  async function handleLogin(username: string, password: string) {
    setIsAuthBusy(true);
    setAuthError(null);
    try {
      const session = await authLogin(username, password);
      setAuthSession(session);
      saveSession(session);
      if (session.user.must_change_password) {
        setAuthView('change-password');
      } else {
        enterWorkspace(session);
      }
    } catch (failure) {
      setAuthError(errorText(failure));
    } finally {
      setIsAuthBusy(false);
    }
  }

  async function handleRequiredPasswordChange(currentPassword: string, newPassword: string) {
    const session = sessionRef.current;
    if (!session) {
      return;
    }
    setIsAuthBusy(true);
    setAuthError(null);
    try {
      const user = await authChangePassword(session, currentPassword, newPassword);
      const changed = { ...session, user };
      setAuthSession(changed);
      saveSession(changed);
      enterWorkspace(changed);
    } catch (failure) {
      setAuthError(errorText(failure));
    } finally {
      setIsAuthBusy(false);
    }
  }

  async function handlePasswordChange(currentPassword: string, newPassword: string) {
    const session = sessionRef.current;
    if (!session) {
      return;
    }
    const isCurrent = sessionGuard();
    const user = await authChangePassword(session, currentPassword, newPassword);
    if (!isCurrent()) {
      return;
    }
    const changed = { ...(sessionRef.current ?? session), user };
    setAuthSession(changed);
    saveSession(changed);
    setStatusText('Password changed');
  }

  function handleLogout() {
    const previous = sessionRef.current;
    signOutsRef.current += 1;
    clearSession();
    setAuthSession(null);
    setActiveQuote(null);
    setQuoteSummaries([]);
    setSyncState('offline');
    setActiveTab('quotes');
    setAuthView('login');
    if (previous) {
      authLogout(previous).catch(() => undefined);
    }
  }

  async function handleNewQuote() {
    setIsQuoteBusy(true);
    try {
      const quote = await createQuote();
      setActiveQuote(quote);
      await refreshQuoteList();
      setStatusText('Quote created');
      void runSync();
    } catch {
      // Failures of the quote commands leave the status line as it was.
    } finally {
      setIsQuoteBusy(false);
    }
  }

  async function handleOpenQuote(id: string) {
    setIsQuoteBusy(true);
    try {
      setActiveQuote(await getQuote(id));
      setStatusText('Quote opened');
    } catch {
      // The open quote stays as it was.
    } finally {
      setIsQuoteBusy(false);
    }
  }

  async function handleSaveQuote() {
    if (!activeQuote) {
      return;
    }
    setIsQuoteBusy(true);
    try {
      setActiveQuote(await saveQuote(activeQuote));
      await refreshQuoteList();
      setStatusText('Saved');
      void runSync();
    } catch {
      // Nothing was stored; the working copy keeps its edits.
    } finally {
      setIsQuoteBusy(false);
    }
  }

  async function handleDeleteQuote(id: string) {
    try {
      await deleteQuote(id);
      setActiveQuote((open) => (open?.id === id ? null : open));
      await refreshQuoteList();
      setStatusText('Quote deleted');
      void runSync();
    } catch {
      // The quote stays listed as it was.
    }
  }

  async function handleExport(documentType: DocumentType) {
    if (!activeQuote) {
      return;
    }
    const kind = exportKind;
    setExportKind(null);
    try {
      if (kind === 'xlsx') {
        setStatusText(`XLSX exported: ${await exportQuoteXlsx(activeQuote, documentType)}`);
      } else if (kind === 'pdf') {
        setStatusText(`PDF exported: ${await exportQuotePdf(activeQuote, documentType)}`);
      }
    } catch {
      // A cancelled or failed export leaves the status line as it was.
    }
  }

  function editActiveQuote(edit: (quote: Quote) => Quote) {
    setActiveQuote((open) => (open ? edit(open) : open));
  }

  function openExternalUrl(url: string) {
    const trimmed = url.trim();
    if (trimmed === '') {
      return;
    }
    window.open(withSchemeForLink(trimmed), '_blank', 'noopener,noreferrer');
  }

  if (updatePhase !== 'none') {
    return (
      <UpdateScreen
        phase={updatePhase}
        diagnostics={updateDiagnostics}
        manifest={updateManifest}
        error={updateError}
        onApply={() => void installUpdate()}
        onSkip={skipUpdate}
      />
    );
  }

  if (authView === 'login') {
    return (
      <AuthScreen
        mode="login"
        error={authError}
        isBusy={isAuthBusy}
        onLogin={(username, password) => void handleLogin(username, password)}
      />
    );
  }

  if (authView === 'change-password' || !authSession) {
    return (
      <AuthScreen
        mode="change-password"
        error={authError}
        isBusy={isAuthBusy}
        onChangePassword={(currentPassword, newPassword) =>
          void handleRequiredPasswordChange(currentPassword, newPassword)
        }
        user={authSession?.user.display_name || 'User'}
      />
    );
  }

  return (
    <Workspace
      authSession={authSession}
      activeTab={activeTab}
      setActiveTab={setActiveTab}
      searchQuery={searchQuery}
      setSearchQuery={setSearchQuery}
      quoteSummaries={quoteSummaries}
      visibleQuotes={visibleQuotes}
      activeQuote={activeQuote}
      sectionCount={sectionCount}
      lineItemCount={lineItemCount}
      statusText={statusText}
      syncState={syncState}
      isQuoteBusy={isQuoteBusy}
      isAuthBusy={isAuthBusy}
      exportKind={exportKind}
      setExportKind={setExportKind}
      handleNewQuote={() => void handleNewQuote()}
      handleOpenQuote={(id) => void handleOpenQuote(id)}
      handleSaveQuote={() => void handleSaveQuote()}
      handleDeleteQuote={(id) => void handleDeleteQuote(id)}
      handleExport={(documentType) => void handleExport(documentType)}
      updateQuoteFields={(fields: QuoteFields) => editActiveQuote((quote) => withQuoteFields(quote, fields))}
      addSection={() => editActiveQuote(withNewSection)}
      updateSection={(sectionId: string, fields: SectionFields) =>
        editActiveQuote((quote) => withSectionFields(quote, sectionId, fields))
      }
      removeSection={(sectionId) => editActiveQuote((quote) => withoutSection(quote, sectionId))}
      addLineItem={(sectionId) => editActiveQuote((quote) => withNewLineItem(quote, sectionId))}
      updateLineItem={(sectionId: string, itemId: string, fields: LineItemFields) =>
        editActiveQuote((quote) => withLineItemFields(quote, sectionId, itemId, fields))
      }
      removeLineItem={(sectionId, itemId) => editActiveQuote((quote) => withoutLineItem(quote, sectionId, itemId))}
      openExternalUrl={openExternalUrl}
      handlePasswordChange={handlePasswordChange}
      handleLogout={handleLogout}
      runSync={() => void runSync()}
    />
  );
}
