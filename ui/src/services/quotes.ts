import { invokeCommand, isDesktopShell } from './bridge';
import type { InvokeOptions } from './core';
import { downloadQuoteCsv, openPrintView } from './browserExport';
import * as fallback from './fallbackStore';
import { certainQuote, type KnownStore } from './knownStore';
import { newId, nowIso } from './model';
import { trackWrite } from './storeWrites';
import type { DocumentType, Quote, QuoteSummary, QuoteTombstone, RemoteChange } from './types';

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
    ? trackWrite(idOf(stamped.id), () => invokeCommand<Quote>('save_quote', { quote: stamped }))
    : fallback.saveStoredQuote(stamped);
}

export async function deleteQuote(id: string): Promise<void> {
  if (isDesktopShell()) {
    await trackWrite(id, () => invokeCommand<null>('delete_quote', { id }));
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
  await applyRemoteChanges([{ kind: 'quote', quote }]);
}

export async function applyRemoteDelete(id: string, deletedAt: string): Promise<void> {
  await applyRemoteChanges([{ kind: 'delete', id, deletedAt }]);
}

function idOf(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

// Applies on their way to the desktop store at once. The store runs them in the order sent and
// stops their series at the first failure, so the result is that of waiting for each answer;
// a few on their way hide the round trip, and a save sent meanwhile waits behind few.
const APPLIES_ON_THEIR_WAY = 8;

function applyRemoteChange(change: RemoteChange, options: InvokeOptions): Promise<null> {
  if (change.kind === 'quote') {
    const { quote } = change;
    return trackWrite(certainQuote(quote)?.id, () => invokeCommand<null>('apply_remote_quote', { quote }, options));
  }
  const { id, deletedAt } = change;
  return trackWrite(idOf(id), () => invokeCommand<null>('apply_remote_delete', { id, deletedAt }, options));
}

// The desktop store takes one command per change, in order, but none for a change that the
// store as a sync read it (`known`) shows to have no effect; the first failure, in order, is the
// result. The fallback store takes the whole answer at once, since each of its writes rewrites
// the whole list.
export async function applyRemoteChanges(changes: readonly RemoteChange[], known?: KnownStore): Promise<void> {
  if (!isDesktopShell()) {
    fallback.applyRemoteStoredChanges(changes);
    return;
  }
  const options = { series: `sync-${newId()}` };
  const onTheirWay: Promise<null>[] = [];
  const settleInOrder = async (count: number) => {
    for (const applied of onTheirWay.splice(0, count)) {
      await applied;
    }
  };
  for (const change of changes) {
    if (known?.leavesUnchanged(change)) {
      continue;
    }
    if (onTheirWay.length === APPLIES_ON_THEIR_WAY) {
      await settleInOrder(1);
    }
    const applied = applyRemoteChange(change, options);
    // After a failure the later calls answer that they did not run: only the first counts.
    applied.catch(() => undefined);
    onTheirWay.push(applied);
  }
  await settleInOrder(onTheirWay.length);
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
