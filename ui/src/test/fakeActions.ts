import { vi } from 'vitest';
import type { AccountActions, EditorActions, QuoteActions, ViewActions } from '../controller/types';

// The controller's action groups as mocks, for screens drawn without it.
export function fakeActions() {
  const quoteActions = {
    createQuote: vi.fn(),
    openQuote: vi.fn(),
    saveQuote: vi.fn(),
    deleteQuote: vi.fn(),
    exportQuote: vi.fn(),
  } satisfies QuoteActions;
  const viewActions = {
    showTab: vi.fn(),
    searchQuotes: vi.fn(),
    openExportDialog: vi.fn(),
    closeExportDialog: vi.fn(),
  } satisfies ViewActions;
  const editorActions = {
    updateQuoteFields: vi.fn(),
    addSection: vi.fn(),
    updateSection: vi.fn(),
    removeSection: vi.fn(),
    addLineItem: vi.fn(),
    updateLineItem: vi.fn(),
    removeLineItem: vi.fn(),
    openExternalUrl: vi.fn(),
  } satisfies EditorActions;
  const accountActions = {
    changePassword: vi.fn<AccountActions['changePassword']>(async () => undefined),
    logOut: vi.fn(),
    runSync: vi.fn(),
  } satisfies AccountActions;
  return { quoteActions, viewActions, editorActions, accountActions };
}
