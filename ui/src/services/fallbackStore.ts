import { newId, nowIso, toQuoteSummary } from './model';
import { QuoteReadError, readQuote, readText } from './quoteRecord';
import type { Quote, QuoteSummary, QuoteTombstone, RemoteChange } from './types';

const QUOTES_KEY = 'rudi-quote:quotes';
const DELETED_QUOTES_KEY = 'rudi-quote:deleted-quotes';

// A stored entry that is no quote would break every screen that shows it; it is left out.
function storedQuote(entry: unknown): Quote[] {
  try {
    return [readQuote(entry)];
  } catch (failure) {
    if (failure instanceof QuoteReadError) {
      return [];
    }
    throw failure;
  }
}

function readQuotes(): Quote[] {
  const text = localStorage.getItem(QUOTES_KEY);
  if (!text) {
    return [];
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  return Array.isArray(parsed) ? parsed.flatMap(storedQuote) : [];
}

function writeQuotes(quotes: Quote[]): void {
  localStorage.setItem(QUOTES_KEY, JSON.stringify(quotes));
}

function readTombstones(): QuoteTombstone[] {
  const text = localStorage.getItem(DELETED_QUOTES_KEY);
  if (!text) {
    return [];
  }
  const parsed: unknown = JSON.parse(text);
  if (!Array.isArray(parsed)) {
    throw new Error('The stored quote deletions are not a list.');
  }
  return parsed.filter(isTombstone);
}

// An entry without a text id and time could never be sent, and would fail every sync.
function isTombstone(entry: unknown): entry is QuoteTombstone {
  const { id, deletedAt } = (entry ?? {}) as Partial<Record<keyof QuoteTombstone, unknown>>;
  return typeof id === 'string' && typeof deletedAt === 'string';
}

function writeTombstones(tombstones: QuoteTombstone[]): void {
  localStorage.setItem(DELETED_QUOTES_KEY, JSON.stringify(tombstones));
}

// Timestamps compare as plain text, character code by character code, as the back end does.
function isNotNewer(stored: string, incoming: string): boolean {
  return stored <= incoming;
}

export function storedQuoteSummaries(): QuoteSummary[] {
  return readQuotes()
    .map(toQuoteSummary)
    .sort((a, b) => String(b.updatedAt ?? '').localeCompare(String(a.updatedAt ?? '')));
}

export function createStoredQuote(): Quote {
  const now = nowIso();
  const quote: Quote = {
    id: newId(),
    title: 'Untitled Quote',
    code: `VQ-${now.slice(0, 10).replaceAll('-', '')}`,
    currency: 'AED',
    createdAt: now,
    updatedAt: now,
    sections: [],
  };
  writeQuotes([quote, ...readQuotes()]);
  return quote;
}

export function getStoredQuote(id: string): Quote {
  const quote = readQuotes().find((stored) => stored.id === id);
  if (!quote) {
    throw new Error('Quote not found');
  }
  return quote;
}

export function saveStoredQuote(stamped: Quote): Quote {
  const quotes = readQuotes();
  const index = quotes.findIndex((stored) => stored.id === stamped.id);
  if (index === -1) {
    quotes.unshift(stamped);
  } else {
    quotes[index] = stamped;
  }
  writeQuotes(quotes);
  return stamped;
}

export function deleteStoredQuote(id: string): void {
  const tombstones = readTombstones().filter((tombstone) => tombstone.id !== id);
  tombstones.push({ id, deletedAt: nowIso() });
  writeQuotes(readQuotes().filter((stored) => stored.id !== id));
  writeTombstones(tombstones);
}

export function allStoredQuotes(): Quote[] {
  return readQuotes();
}

export function storedTombstones(): QuoteTombstone[] {
  return readTombstones();
}

interface Slot {
  quote: Quote;
  removed: boolean;
}

// The stored list being merged with a sync answer, in memory. Each id keeps its live places in
// list order, so that a change finds the first stored quote of its id at once; quotes new to
// the list go in front of it, the latest first.
class MergedList {
  private readonly stored: Slot[];
  private readonly added: Slot[] = [];
  private readonly liveById = new Map<string, Slot[]>();
  changed = false;

  constructor(quotes: Quote[]) {
    this.stored = quotes.map((quote) => ({ quote, removed: false }));
    for (const slot of this.stored) {
      const live = this.liveById.get(slot.quote.id);
      if (live) {
        live.push(slot);
      } else {
        this.liveById.set(slot.quote.id, [slot]);
      }
    }
  }

  takeQuote(incoming: Quote): void {
    const first = this.liveById.get(incoming.id)?.[0];
    if (!first) {
      const slot = { quote: incoming, removed: false };
      this.added.push(slot);
      this.liveById.set(incoming.id, [slot]);
      this.changed = true;
    } else if (isNotNewer(first.quote.updatedAt, incoming.updatedAt)) {
      first.quote = incoming;
      this.changed = true;
    }
  }

  takeDeletion(id: string, deletedAt: string): void {
    const live = this.liveById.get(id);
    const first = live?.[0];
    if (live && first && isNotNewer(first.quote.updatedAt, deletedAt)) {
      first.removed = true;
      live.shift();
      this.changed = true;
    }
  }

  quotes(): Quote[] {
    return [...this.added].reverse().concat(this.stored).flatMap((slot) => (slot.removed ? [] : [slot.quote]));
  }
}

// Applies a sync answer's changes in their order with one read and one write of the list, with
// the result that applying them one at a time gives: a quote whose id is not stored goes to the
// front, otherwise it replaces the first stored quote of its id unless that one is newer; a
// deletion removes the first stored quote of its id unless that one is newer. The first change
// that cannot be read ends the walk with its fault; the changes before it stay applied.
export function applyRemoteStoredChanges(changes: readonly RemoteChange[]): void {
  const list = new MergedList(readQuotes());
  try {
    for (const change of changes) {
      if (change.kind === 'quote') {
        list.takeQuote(readQuote(change.quote));
      } else {
        list.takeDeletion(readText(change.id), readText(change.deletedAt));
      }
    }
  } finally {
    if (list.changed) {
      writeQuotes(list.quotes());
    }
  }
}
