import type { Quote, QuoteSection } from '../services/types';

// The names that the questions give a quote and a section, as the quote list shows them.
export function quoteName(quote: Pick<Quote, 'code' | 'title'>): string {
  return `${quote.code || 'No code'} – ${quote.title || 'Untitled Quote'}`;
}

export function sectionName(section: QuoteSection): string {
  const count = section.items.length;
  return `${section.title || 'Untitled section'} and its ${count} ${count === 1 ? 'item' : 'items'}`;
}
