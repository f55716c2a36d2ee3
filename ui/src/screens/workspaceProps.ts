import type { LineItemFields, QuoteFields, SectionFields } from '../services/quoteEdits';
import type { AuthSession, DocumentType, Quote, QuoteSummary } from '../services/types';

export type ActiveTab = 'quotes' | 'settings';
export type SyncState = 'offline' | 'syncing' | 'synced' | 'error';
export type ExportKind = 'xlsx' | 'pdf';

export interface WorkspaceProps {
  authSession: AuthSession;
  activeTab: ActiveTab;
  setActiveTab: (tab: ActiveTab) => void;
  searchQuery: string;
  setSearchQuery: (text: string) => void;
  quoteSummaries: QuoteSummary[];
  visibleQuotes: QuoteSummary[];
  activeQuote: Quote | null;
  sectionCount: number;
  lineItemCount: number;
  statusText: string;
  syncState: SyncState;
  isQuoteBusy: boolean;
  isAuthBusy: boolean;
  exportKind: ExportKind | null;
  setExportKind: (kind: ExportKind | null) => void;
  handleNewQuote: () => void;
  handleOpenQuote: (id: string) => void;
  handleSaveQuote: () => void;
  handleDeleteQuote: (id: string) => void;
  handleExport: (documentType: DocumentType) => void;
  updateQuoteFields: (fields: QuoteFields) => void;
  addSection: () => void;
  updateSection: (sectionId: string, fields: SectionFields) => void;
  removeSection: (sectionId: string) => void;
  addLineItem: (sectionId: string) => void;
  updateLineItem: (sectionId: string, itemId: string, fields: LineItemFields) => void;
  removeLineItem: (sectionId: string, itemId: string) => void;
  openExternalUrl: (url: string) => void;
  handlePasswordChange: (currentPassword: string, newPassword: string) => Promise<void>;
  handleLogout: () => void;
  runSync: () => void;
}
