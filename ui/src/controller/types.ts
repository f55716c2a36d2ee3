import type { LineItemFields, QuoteFields, SectionFields } from '../services/quoteEdits';
import type { AuthSession, DocumentType, Quote, QuoteSummary } from '../services/types';
import type { Prompt } from './prompt';

export type UpdatePhase = 'checking' | 'available' | 'installing' | 'error' | 'none';
export type AuthView = 'login' | 'change-password' | 'app';
export type ActiveTab = 'quotes' | 'settings';
export type SyncState = 'offline' | 'syncing' | 'synced' | 'error';
export type ExportKind = 'xlsx' | 'pdf';

// What the workspace shows, grouped by what it is about. A group is a new object only when one
// of its values changes, so that a memoised part that takes one is drawn again only then.

export interface AccountState {
  authSession: AuthSession;
  isAuthBusy: boolean;
}

export interface QuoteListState {
  searchQuery: string;
  visibleQuotes: QuoteSummary[];
}

// The open quote's working copy, and whether a command of the store runs on it.
export interface OpenQuoteState {
  quote: Quote | null;
  isQuoteBusy: boolean;
}

export interface StatusLineState {
  statusText: string;
  syncState: SyncState;
}

export interface ViewState {
  activeTab: ActiveTab;
  exportKind: ExportKind | null;
  prompt: Prompt | null;
}

// What the workspace asks of the controller, grouped by what it acts on. An action is named
// once, by a verb and its object, and keeps that name wherever it is passed on; a group keeps
// its identity from render to render, so a memoised part that takes one is drawn again only
// when its data changes.

export interface QuoteActions {
  createQuote: () => void;
  openQuote: (id: string) => void;
  saveQuote: () => void;
  deleteQuote: (id: string) => void;
  exportQuote: (documentType: DocumentType) => void;
}

// Edits of the open quote's working copy, and its items' product links.
export interface EditorActions {
  updateQuoteFields: (fields: QuoteFields) => void;
  addSection: () => void;
  updateSection: (sectionId: string, fields: SectionFields) => void;
  removeSection: (sectionId: string) => void;
  addLineItem: (sectionId: string) => void;
  updateLineItem: (sectionId: string, itemId: string, fields: LineItemFields) => void;
  removeLineItem: (sectionId: string, itemId: string) => void;
  openExternalUrl: (url: string) => void;
}

export interface ViewActions {
  showTab: (tab: ActiveTab) => void;
  searchQuotes: (text: string) => void;
  openExportDialog: (kind: ExportKind) => void;
  closeExportDialog: () => void;
}

export interface AccountActions {
  changePassword: (currentPassword: string, newPassword: string) => Promise<void>;
  logOut: () => void;
  runSync: () => void;
}
