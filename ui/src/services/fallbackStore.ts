import { newId, nowIso, toQuoteSummary } from './model';
import type { Quote, QuoteSummary, QuoteTombstone } from './types';

const QUOTES_KEY = 'rudi-quote:quotes';
const DELETED_QUOTES_KEY = 'rudi-quote:deleted-quotes';

function readQuotes(): Quote[] {
  const text = localStorage.getItem(QUOTES_KEY);
  if (!text) {
    return [];
  }
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? (parsed as Quote[]) : [];
  } catch {
    return [];
  }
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
  return parsed as QuoteTombstone[];
}

function writeTombstones(tombstones: QuoteTombstone[]): void {
  localStorage.setItem(DELETED_QUOTES_KEY, JSON.stringify(tombstones));
}

function isNotNewer(stored: string | undefined, incoming: string | undefined): boolean {
  return (stored ?? '') <= (incoming ?? '');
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

export function applyRemoteStoredQuote(incoming: Quote): void {
  const quotes = readQuotes();
  const index = quotes.findIndex((stored) => stored.id === incoming.id);
  if (index === -1) {
    quotes.unshift(incoming);
  } else if (isNotNewer(quotes[index].updatedAt, incoming.updatedAt)) {
    quotes[index] = incoming;
  }
  writeQuotes(quotes);
}

export function applyRemoteStoredDelete(id: string, deletedAt: string): void {
  const quotes = readQuotes();
  const index = quotes.findIndex((stored) => stored.id === id);
  if (index !== -1 && isNotNewer(quotes[index].updatedAt, deletedAt)) {
    quotes.splice(index, 1);
    writeQuotes(quotes);
  }
}
