import type { LineItem, Quote, QuoteSection, QuoteSummary } from './types';

export function nowIso(): string {
  return new Date().toISOString();
}

export function newId(): string {
  if (typeof globalThis.crypto?.randomUUID === 'function') {
    return globalThis.crypto.randomUUID();
  }
  return `${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

function amountOperand(value: unknown): number {
  return Number(value) || 0;
}

export function lineAmount(quantity: unknown, price: unknown): number {
  return amountOperand(quantity) * amountOperand(price);
}

export function lineTotal(item: LineItem): number {
  return lineAmount(item.quantity, item.price);
}

export function sectionTotal(section: QuoteSection): number {
  return (section.items ?? []).reduce((sum, item) => sum + lineTotal(item), 0);
}

export function quoteGrandTotal(quote: Quote): number {
  return (quote.sections ?? []).reduce(
    (sum, section) =>
      (section.items ?? []).reduce((inner, item) => inner + lineAmount(item.quantity, item.price), sum),
    0,
  );
}

export function toQuoteSummary(quote: Quote): QuoteSummary {
  return {
    id: quote.id,
    title: quote.title,
    code: quote.code,
    currency: quote.currency,
    grandTotal: quoteGrandTotal(quote),
    updatedAt: quote.updatedAt,
  };
}

export function newSection(): QuoteSection {
  return { id: newId(), title: 'New Section', items: [] };
}

export function newLineItem(): LineItem {
  return { id: newId(), code: '', item: '', supplier: '', url: '', quantity: 1, price: 0 };
}

// Half a cent is where two decimals stop showing zero: a sum such as -0.1 - 0.2 + 0.3, a tiny
// negative, would otherwise show as -0.00.
const SMALLEST_SHOWN_AMOUNT = 0.005;

// Made once: a number's toLocaleString builds the same format at every call, which costs
// WebKitGTK about forty times as long as using a ready one.
const moneyFormat = new Intl.NumberFormat(undefined, { minimumFractionDigits: 2, maximumFractionDigits: 2 });

export function formatMoney(amount: number | null | undefined, currency: string): string {
  const value = amount && Math.abs(amount) >= SMALLEST_SHOWN_AMOUNT ? amount : 0;
  return `${currency ?? ''} ${moneyFormat.format(value)}`;
}

// toLocaleDateString's own defaults (numeric year, month and day), made once for the same
// reason; a time that names no date reads "Invalid Date", which the ready format would throw on.
const dateFormat = new Intl.DateTimeFormat();

export function formatDate(timestamp: string): string {
  const date = new Date(timestamp);
  return Number.isNaN(date.getTime()) ? 'Invalid Date' : dateFormat.format(date);
}
