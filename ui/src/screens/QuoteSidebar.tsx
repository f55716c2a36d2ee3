import { FileText, Plus, Search, Settings, SlidersHorizontal } from 'lucide-react';
import { memo } from 'react';
import logoUrl from '../assets/rudi-logo-white.png';
import { QuoteRow } from '../components/QuoteRow';
import { SidebarStatus } from '../components/SidebarStatus';
import type { ActiveTab, QuoteActions, QuoteListState, StatusLineState, ViewActions } from '../controller/types';
import type { AuthSession } from '../services/types';

interface QuoteSidebarProps {
  authSession: AuthSession;
  activeTab: ActiveTab;
  quoteList: QuoteListState;
  activeQuoteId: string | null;
  statusLine: StatusLineState;
  isQuoteBusy: boolean;
  quoteActions: QuoteActions;
  viewActions: ViewActions;
  logOut: () => void;
}

function tabClass(isActive: boolean): string | undefined {
  return isActive ? 'is-active' : undefined;
}

// Memoised: edits of the open quote leave the sidebar's props as they were.
export const QuoteSidebar = memo(function QuoteSidebar({
  authSession,
  activeTab,
  quoteList,
  activeQuoteId,
  statusLine,
  isQuoteBusy,
  quoteActions,
  viewActions,
  logOut,
}: QuoteSidebarProps) {
  const { user } = authSession;
  const { searchQuery, visibleQuotes } = quoteList;
  const displayName = user.display_name || 'Offline';

  return (
    <aside className="quote-sidebar">
      <div className="brand-block">
        <img src={logoUrl} alt="RUDI" />
        <div className="brand-subtitle">QUOTE</div>
      </div>
      <button type="button" className="primary-action" disabled={isQuoteBusy} onClick={quoteActions.createQuote}>
        <Plus size={20} />
        New Quote
      </button>
      <nav className="sidebar-nav">
        <button type="button" className={tabClass(activeTab === 'quotes')} onClick={() => viewActions.showTab('quotes')}>
          <FileText size={16} />
          Quotes
        </button>
        <button type="button" className={tabClass(activeTab === 'settings')} onClick={() => viewActions.showTab('settings')}>
          <Settings size={16} />
          Settings
        </button>
      </nav>
      {activeTab === 'quotes' ? (
        <>
          <div className="search-shell">
            <Search size={17} aria-hidden="true" />
            <input
              type="text"
              placeholder="Search code or title"
              value={searchQuery}
              onChange={(event) => viewActions.searchQuotes(event.target.value)}
            />
            <SlidersHorizontal size={16} aria-hidden="true" />
          </div>
          <div className="sidebar-label">Recent Quotes</div>
          <div className="quote-list">
            {visibleQuotes.map((summary) => (
              <QuoteRow
                key={summary.id}
                summary={summary}
                isOpen={summary.id === activeQuoteId}
                openQuote={quoteActions.openQuote}
              />
            ))}
            {visibleQuotes.length === 0 && <div className="empty-list">No quotes found.</div>}
          </div>
        </>
      ) : (
        <div className="settings-sidebar-summary">
          <span>Signed in</span>
          <strong>{displayName}</strong>
          <span>{user.username || 'No user'}</span>
        </div>
      )}
      <div className="sidebar-spacer" />
      <SidebarStatus displayName={displayName} statusLine={statusLine} logOut={logOut} />
    </aside>
  );
});
