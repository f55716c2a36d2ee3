import { invokeCommand, isDesktopShell } from './bridge';
import { downloadQuoteCsv, openPrintView } from './browserExport';
import * as fallback from './fallbackStore';
import { nowIso } from './model';
import type { DocumentType, Quote, QuoteSummary, QuoteTombstone } from './types';

export async function listQuotes(): Promise<QuoteSummary[]> {
  return isDesktopShell() ? invokeCommand<QuoteSummary[]>('list_quotes') : fallback.storedQuoteSummaries();
}

export async function createQuote(): Promise<Quote> {
  return isDesktopShell() ? invokeCommand<Quote>('create_quote') : fallback.createStoredQuote();
}

export async function getQuote(id: string): Promise<Quote> {
  return isDesktopShell() ? invokeCommand<Quote>('get_quote', { id }) : fallback.getStoredQuote(id);
}

export async function saveQuote(quote: Quote): Promise<Quote> {
  const stamped: Quote = { ...quote, updatedAt: nowIso() };
  return isDesktopShell()
    ? invokeCommand<Quote>('save_quote', { quote: stamped })
    : fallback.saveStoredQuote(stamped);
}

export async function deleteQuote(id: string): Promise<void> {
  if (isDesktopShell()) {
    await invokeCommand<null>('delete_quote', { id });
  } else {
    fallback.deleteStoredQuote(id);
  }
}

export async function listAllQuotes(): Promise<Quote[]> {
  return isDesktopShell() ? invokeCommand<Quote[]>('list_all_quotes') : fallback.allStoredQuotes();
}

export async function listDeletedQuotes(): Promise<QuoteTombstone[]> {
  return isDesktopShell()
    ? invokeCommand<QuoteTombstone[]>('list_deleted_quotes')
    : fallback.storedTombstones();
}

export async function applyRemoteQuote(quote: Quote): Promise<void> {
  if (isDesktopShell()) {
    await invokeCommand<null>('apply_remote_quote', { quote });
  } else {
    fallback.applyRemoteStoredQuote(quote);
  }
}

export async function applyRemoteDelete(id: string, deletedAt: string): Promise<void> {
  if (isDesktopShell()) {
    await invokeCommand<null>('apply_remote_delete', { id, deletedAt });
  } else {
    fallback.applyRemoteStoredDelete(id, deletedAt);
  }
}

export async function exportQuoteXlsx(quote: Quote, documentType: DocumentType): Promise<string> {
  return isDesktopShell()
    ? invokeCommand<string>('export_quote_xlsx', { id: quote.id, documentType })
    : downloadQuoteCsv(quote, documentType);
}

export async function exportQuotePdf(quote: Quote, documentType: DocumentType): Promise<string> {
  return isDesktopShell()
    ? invokeCommand<string>('export_quote_pdf', { id: quote.id, documentType })
    : openPrintView(quote, documentType);
}
