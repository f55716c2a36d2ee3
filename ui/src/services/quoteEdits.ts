import { newLineItem, newSection } from './model';
import type { LineItem, Quote, QuoteSection } from './types';

export type QuoteFields = Partial<Pick<Quote, 'code' | 'title' | 'currency'>>;
export type SectionFields = Partial<Pick<QuoteSection, 'title'>>;
export type LineItemFields = Partial<Omit<LineItem, 'id'>>;

function withSections(quote: Quote, sections: QuoteSection[]): Quote {
  return { ...quote, sections };
}

function withSection(quote: Quote, sectionId: string, change: (section: QuoteSection) => QuoteSection): Quote {
  return withSections(
    quote,
    quote.sections.map((section) => (section.id === sectionId ? change(section) : section)),
  );
}

export function withQuoteFields(quote: Quote, fields: QuoteFields): Quote {
  return { ...quote, ...fields };
}

export function withNewSection(quote: Quote): Quote {
  return withSections(quote, [...quote.sections, newSection()]);
}

export function withSectionFields(quote: Quote, sectionId: string, fields: SectionFields): Quote {
  return withSection(quote, sectionId, (section) => ({ ...section, ...fields }));
}

export function withoutSection(quote: Quote, sectionId: string): Quote {
  return withSections(
    quote,
    quote.sections.filter((section) => section.id !== sectionId),
  );
}

export function withNewLineItem(quote: Quote, sectionId: string): Quote {
  return withSection(quote, sectionId, (section) => ({ ...section, items: [...section.items, newLineItem()] }));
}

export function withLineItemFields(
  quote: Quote,
  sectionId: string,
  itemId: string,
  fields: LineItemFields,
): Quote {
  return withSection(quote, sectionId, (section) => ({
    ...section,
    items: section.items.map((item) => (item.id === itemId ? { ...item, ...fields } : item)),
  }));
}

export function withoutLineItem(quote: Quote, sectionId: string, itemId: string): Quote {
  return withSection(quote, sectionId, (section) => ({
    ...section,
    items: section.items.filter((item) => item.id !== itemId),
  }));
}
