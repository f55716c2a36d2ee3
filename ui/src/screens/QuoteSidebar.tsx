import { FileText, Plus, Search, Settings, SlidersHorizontal } from 'lucide-react';
import logoUrl from '../assets/rudi-logo-white.png';
import type { AuthSession, QuoteSummary } from '../services/types';
import { QuoteRow } from '../components/QuoteRow';
import { SidebarStatus } from '../components/SidebarStatus';
import type { ActiveTab, SyncState } from './workspaceProps';

interface QuoteSidebarProps {
  authSession: AuthSession;
  activeTab: ActiveTab;
  setActiveTab: (tab: ActiveTab) => void;
  searchQuery: string;
  setSearchQuery: (text: string) => void;
  visibleQuotes: QuoteSummary[];
  activeQuoteId: string | null;
  statusText: string;
  syncState: SyncState;
  isQuoteBusy: boolean;
  onNewQuote: () => void;
  onOpenQuote: (id: string) => void;
  onLogout: () => void;
}

function tabClass(isActive: boolean): string | undefined {
  return isActive ? 'is-active' : undefined;
}

export function QuoteSidebar({
  authSession,
  activeTab,
  setActiveTab,
  searchQuery,
  setSearchQuery,
  visibleQuotes,
  activeQuoteId,
  statusText,
  syncState,
  isQuoteBusy,
  onNewQuote,
  onOpenQuote,
  onLogout,
}: QuoteSidebarProps) {
  const { user } = authSession;
  const displayName = user.display_name || 'Offline';

  return (
    <aside className="quote-sidebar">
      <div className="brand-block">
        <img src={logoUrl} alt="RUDI" />
        <div className="brand-subtitle">QUOTE</div>
      </div>
      <button type="button" className="primary-action" disabled={isQuoteBusy} onClick={onNewQuote}>
        <Plus size={20} />
        New Quote
      </button>
      <nav className="sidebar-nav">
        <button type="button" className={tabClass(activeTab === 'quotes')} onClick={() => setActiveTab('quotes')}>
          <FileText size={16} />
          Quotes
        </button>
        <button type="button" className={tabClass(activeTab === 'settings')} onClick={() => setActiveTab('settings')}>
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
              onChange={(event) => setSearchQuery(event.target.value)}
            />
            <SlidersHorizontal size={16} aria-hidden="true" />
          </div>
          <div className="sidebar-label">Recent Quotes</div>
          <div className="quote-list">
            {visibleQuotes.map((summary) => (
              <QuoteRow key={summary.id} summary={summary} isOpen={summary.id === activeQuoteId} onOpen={onOpenQuote} />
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
      <SidebarStatus displayName={displayName} statusText={statusText} syncState={syncState} onLogout={onLogout} />
    </aside>
  );
}
