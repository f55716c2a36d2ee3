import type {
  AccountActions,
  ActiveTab,
  EditorActions,
  ExportKind,
  QuoteActions,
  SyncState,
  ViewActions,
} from '../controller/types';
import type { Prompt } from '../controller/prompt';
import type { AuthSession, Quote, QuoteSummary } from '../services/types';
import { EmptyEditor } from './EmptyEditor';
import { ExportDialog } from './ExportDialog';
import { PromptDialog } from './PromptDialog';
import { QuoteEditor } from './QuoteEditor';
import { QuoteSidebar } from './QuoteSidebar';
import { SettingsScreen } from './SettingsScreen';
import { StatusBar } from './StatusBar';

export interface WorkspaceProps {
  authSession: AuthSession;
  activeTab: ActiveTab;
  searchQuery: string;
  visibleQuotes: QuoteSummary[];
  activeQuote: Quote | null;
  sectionCount: number;
  lineItemCount: number;
  statusText: string;
  syncState: SyncState;
  isQuoteBusy: boolean;
  isAuthBusy: boolean;
  exportKind: ExportKind | null;
  prompt: Prompt | null;
  quoteActions: QuoteActions;
  editorActions: EditorActions;
  viewActions: ViewActions;
  accountActions: AccountActions;
}

function EditorPanel(props: WorkspaceProps) {
  const { authSession, activeTab, activeQuote } = props;
  if (activeTab === 'settings') {
    return (
      <SettingsScreen
        authSession={authSession}
        user={authSession.user}
        backendStatus={props.statusText}
        syncState={props.syncState}
        isBusy={props.isAuthBusy}
        accountActions={props.accountActions}
      />
    );
  }
  if (!activeQuote) {
    return <EmptyEditor createQuote={props.quoteActions.createQuote} />;
  }
  return (
    <QuoteEditor
      quote={activeQuote}
      sectionCount={props.sectionCount}
      lineItemCount={props.lineItemCount}
      isQuoteBusy={props.isQuoteBusy}
      quoteActions={props.quoteActions}
      editorActions={props.editorActions}
      viewActions={props.viewActions}
    />
  );
}

export function Workspace(props: WorkspaceProps) {
  return (
    <div className="app-shell">
      <QuoteSidebar
        authSession={props.authSession}
        activeTab={props.activeTab}
        searchQuery={props.searchQuery}
        visibleQuotes={props.visibleQuotes}
        activeQuoteId={props.activeQuote?.id ?? null}
        statusText={props.statusText}
        syncState={props.syncState}
        isQuoteBusy={props.isQuoteBusy}
        quoteActions={props.quoteActions}
        viewActions={props.viewActions}
        logOut={props.accountActions.logOut}
      />
      <main className="editor">
        <div className="editor-panel">
          <EditorPanel {...props} />
        </div>
      </main>
      <StatusBar />
      {props.exportKind && (
        <ExportDialog
          exportKind={props.exportKind}
          exportQuote={props.quoteActions.exportQuote}
          closeExportDialog={props.viewActions.closeExportDialog}
        />
      )}
      {props.prompt && <PromptDialog prompt={props.prompt} />}
    </div>
  );
}
