import { EmptyEditor } from './EmptyEditor';
import { ExportDialog } from './ExportDialog';
import { QuoteEditor } from './QuoteEditor';
import { QuoteSidebar } from './QuoteSidebar';
import { SettingsScreen } from './SettingsScreen';
import { StatusBar } from './StatusBar';
import type { WorkspaceProps } from './workspaceProps';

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
        onChangePassword={props.handlePasswordChange}
        onLogout={props.handleLogout}
        onSync={props.runSync}
      />
    );
  }
  if (!activeQuote) {
    return <EmptyEditor onNewQuote={props.handleNewQuote} />;
  }
  return (
    <QuoteEditor
      quote={activeQuote}
      sectionCount={props.sectionCount}
      lineItemCount={props.lineItemCount}
      isQuoteBusy={props.isQuoteBusy}
      setExportKind={props.setExportKind}
      onSave={props.handleSaveQuote}
      onDelete={props.handleDeleteQuote}
      updateQuoteFields={props.updateQuoteFields}
      addSection={props.addSection}
      updateSection={props.updateSection}
      removeSection={props.removeSection}
      addLineItem={props.addLineItem}
      updateLineItem={props.updateLineItem}
      removeLineItem={props.removeLineItem}
      openExternalUrl={props.openExternalUrl}
    />
  );
}

export function Workspace(props: WorkspaceProps) {
  return (
    <div className="app-shell">
      <QuoteSidebar
        authSession={props.authSession}
        activeTab={props.activeTab}
        setActiveTab={props.setActiveTab}
        searchQuery={props.searchQuery}
        setSearchQuery={props.setSearchQuery}
        visibleQuotes={props.visibleQuotes}
        activeQuoteId={props.activeQuote?.id ?? null}
        statusText={props.statusText}
        syncState={props.syncState}
        isQuoteBusy={props.isQuoteBusy}
        onNewQuote={props.handleNewQuote}
        onOpenQuote={props.handleOpenQuote}
        onLogout={props.handleLogout}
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
          onChoose={props.handleExport}
          onClose={() => props.setExportKind(null)}
        />
      )}
    </div>
  );
}
