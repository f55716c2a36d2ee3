import type {
  AccountActions,
  AccountState,
  EditorActions,
  OpenQuoteState,
  QuoteActions,
  QuoteListState,
  StatusLineState,
  ViewActions,
  ViewState,
} from '../controller/types';
import { EmptyEditor } from './EmptyEditor';
import { ExportDialog } from './ExportDialog';
import { PromptDialog } from './PromptDialog';
import { QuoteEditor } from './QuoteEditor';
import { QuoteSidebar } from './QuoteSidebar';
import { SettingsScreen } from './SettingsScreen';
import { StatusBar } from './StatusBar';

export interface WorkspaceProps {
  account: AccountState;
  quoteList: QuoteListState;
  openQuote: OpenQuoteState;
  statusLine: StatusLineState;
  view: ViewState;
  quoteActions: QuoteActions;
  editorActions: EditorActions;
  viewActions: ViewActions;
  accountActions: AccountActions;
}

function EditorPanel({ account, openQuote, statusLine, view, quoteActions, editorActions, viewActions, accountActions }: WorkspaceProps) {
  if (view.activeTab === 'settings') {
    return <SettingsScreen account={account} statusLine={statusLine} accountActions={accountActions} />;
  }
  if (!openQuote.quote) {
    return <EmptyEditor createQuote={quoteActions.createQuote} />;
  }
  return (
    <QuoteEditor
      quote={openQuote.quote}
      isQuoteBusy={openQuote.isQuoteBusy}
      quoteActions={quoteActions}
      editorActions={editorActions}
      viewActions={viewActions}
    />
  );
}

export function Workspace(props: WorkspaceProps) {
  const { account, quoteList, openQuote, statusLine, view, quoteActions, viewActions, accountActions } = props;
  return (
    <div className="app-shell">
      <QuoteSidebar
        authSession={account.authSession}
        activeTab={view.activeTab}
        quoteList={quoteList}
        activeQuoteId={openQuote.quote?.id ?? null}
        statusLine={statusLine}
        isQuoteBusy={openQuote.isQuoteBusy}
        quoteActions={quoteActions}
        viewActions={viewActions}
        logOut={accountActions.logOut}
      />
      <main className="editor">
        <div className="editor-panel">
          <EditorPanel {...props} />
        </div>
      </main>
      <StatusBar />
      {view.exportKind && (
        <ExportDialog
          exportKind={view.exportKind}
          exportQuote={quoteActions.exportQuote}
          closeExportDialog={viewActions.closeExportDialog}
        />
      )}
      {view.prompt && <PromptDialog prompt={view.prompt} />}
    </div>
  );
}
