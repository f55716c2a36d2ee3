import { QuoteReadError, readQuote } from './quoteRecord';
import { type StoreMark, writtenSince } from './storeWrites';
import type { Quote, QuoteTombstone, RemoteChange } from './types';

// JSON text writes a lone surrogate as an escape, which the back end's reader refuses.
const LONE_SURROGATE = /\\u[dD][89a-fA-F]/;

// Same JSON values, numbers told apart as the store's writer tells them (0 and -0 differ).
function sameValue(a: unknown, b: unknown): boolean {
  if (typeof a !== 'object' || a === null || typeof b !== 'object' || b === null) {
    return Object.is(a, b);
  }
  if (Array.isArray(a) || Array.isArray(b)) {
    return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((x, i) => sameValue(x, b[i]));
  }
  const keys = Object.keys(a);
  return (
    keys.length === Object.keys(b).length &&
    keys.every((key) => Object.prototype.hasOwnProperty.call(b, key) && sameValue(a[key as keyof typeof a], b[key as keyof typeof b]))
  );
}

// The store compares timestamps byte by byte in UTF-8, which is the order of code points;
// UTF-16 units differ from it only between surrogates and the units above them.
function codePointOrder(a: string, b: string): number {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; i += 1) {
    const x = a.charCodeAt(i);
    const y = b.charCodeAt(i);
    if (x !== y) {
      const rank = (unit: number) => (unit >= 0xe000 ? unit - 0x800 : unit >= 0xd800 ? unit + 0x2000 : unit);
      return rank(x) - rank(y);
    }
  }
  return a.length - b.length;
}

// The quote that the store would read from a sync entry's data, when its reading is certain:
// data in the exact form the store's writer gives (every key of the record and no other, texts
// without lone surrogates), which the page's reader and the back end's read alike.
export function certainQuote(data: unknown): Quote | null {
  // The bridge carries JSON text, so the store receives what this text reads as.
  const text = JSON.stringify(data);
  if (text === undefined || LONE_SURROGATE.test(text)) {
    return null;
  }
  const sent: unknown = JSON.parse(text);
  let quote: Quote;
  try {
    quote = readQuote(sent);
  } catch (failure) {
    if (failure instanceof QuoteReadError) {
      return null;
    }
    throw failure;
  }
  return sameValue(quote, sent) ? quote : null;
}

// The desktop store as a sync exchange read it, before the backend's answer: it tells the
// entries of the answer that the store's newer-or-equal rule would leave without effect, so
// that they need no command. An entry whose id the page wrote since the reading is never
// skipped, nor one that the store might refuse: skipping keeps the result of applying every
// entry in turn, its failures included.
export class KnownStore {
  private readonly quotes = new Map<string, Quote>();
  private readonly tombstones = new Map<string, string>();

  constructor(
    quotes: readonly Quote[],
    tombstones: readonly QuoteTombstone[],
    private readonly mark: StoreMark,
  ) {
    for (const quote of quotes) {
      this.quotes.set(quote.id, quote);
    }
    for (const tombstone of tombstones) {
      this.tombstones.set(tombstone.id, tombstone.deletedAt);
    }
  }

  leavesUnchanged(change: RemoteChange): boolean {
    return change.kind === 'quote'
      ? this.keepsQuote(change.quote)
      : this.keepsAfterDeletion(change.id, change.deletedAt);
  }

  private keepsQuote(data: unknown): boolean {
    const incoming = certainQuote(data);
    if (!incoming || writtenSince(incoming.id, this.mark)) {
      return false;
    }
    const local = this.quotes.get(incoming.id);
    if (!local) {
      return false;
    }
    const order = codePointOrder(local.updatedAt, incoming.updatedAt);
    return order > 0 || (order === 0 && sameValue(local, incoming));
  }

  private keepsAfterDeletion(id: unknown, deletedAt: unknown): boolean {
    if (typeof id !== 'string' || typeof deletedAt !== 'string' || LONE_SURROGATE.test(JSON.stringify([id, deletedAt]))) {
      return false;
    }
    if (writtenSince(id, this.mark)) {
      return false;
    }
    const local = this.quotes.get(id);
    if (local) {
      return codePointOrder(local.updatedAt, deletedAt) > 0;
    }
    return this.tombstones.get(id) === deletedAt;
  }
}
