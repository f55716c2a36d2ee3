import { describe, expect, it, vi } from 'vitest';
import {
  formatDate,
  formatMoney,
  lineAmount,
  lineTotal,
  newId,
  newLineItem,
  newSection,
  nowIso,
  quoteGrandTotal,
  sectionTotal,
  toQuoteSummary,
} from './model';
import type { Quote } from './types';

function quoteWith(items: [unknown, unknown][][]): Quote {
  return {
    id: 'q1',
    title: 'Fit-out',
    code: 'A-12',
    currency: 'AED',
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-02T00:00:00.000Z',
    sections: items.map((section, s) => ({
      id: `s${s}`,
      title: `Section ${s}`,
      items: section.map(([quantity, price], i) => ({
        id: `i${s}-${i}`,
        item: 'thing',
        supplier: '',
        url: '',
        quantity: quantity as number,
        price: price as number,
      })),
    })),
  };
}

describe('nowIso', () => {
  it('is UTC with milliseconds and Z', () => {
    expect(nowIso()).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });
});

describe('newId', () => {
  it('is a lower-case UUID v4 when the page offers a generator', () => {
    expect(newId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('falls back to milliseconds, a hyphen and random hex digits', () => {
    vi.stubGlobal('crypto', {});
    vi.spyOn(Date, 'now').mockReturnValue(1700000000123);
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    expect(newId()).toBe('1700000000123-8');
  });
});

describe('amounts', () => {
  it.each([
    [2, 3, 6],
    [2.5, 10, 25],
    [3, 0.1, 0.30000000000000004],
    ['', 5, 0],
    [null, 5, 0],
    [undefined, 5, 0],
    [4, null, 0],
    ['2', '4', 8],
  ])('lineAmount(%j, %j) is %j', (quantity, price, expected) => {
    expect(lineAmount(quantity, price)).toBe(expected);
  });

  it('sums lines, sections and the quote from zero', () => {
    const quote = quoteWith([
      [
        [2, 3],
        [1, 4],
      ],
      [],
      [[5, 1]],
    ]);
    expect(lineTotal(quote.sections[0].items[1])).toBe(4);
    expect(sectionTotal(quote.sections[0])).toBe(10);
    expect(sectionTotal(quote.sections[1])).toBe(0);
    expect(quoteGrandTotal(quote)).toBe(15);
  });

  it('gives a positive zero for a quote without sections or with negative-zero lines', () => {
    expect(Object.is(quoteGrandTotal(quoteWith([])), 0)).toBe(true);
    expect(Object.is(quoteGrandTotal(quoteWith([[[-1, 0]]])), 0)).toBe(true);
  });

  it('summarises a quote', () => {
    expect(toQuoteSummary(quoteWith([[[2, 3]]]))).toEqual({
      id: 'q1',
      title: 'Fit-out',
      code: 'A-12',
      currency: 'AED',
      grandTotal: 6,
      updatedAt: '2026-01-02T00:00:00.000Z',
    });
  });
});

describe('new parts', () => {
  it('makes a titled empty section and a one-piece line item', () => {
    expect(newSection()).toEqual({ id: expect.any(String), title: 'New Section', items: [] });
    expect(newLineItem()).toEqual({
      id: expect.any(String),
      code: '',
      item: '',
      supplier: '',
      url: '',
      quantity: 1,
      price: 0,
    });
    expect(newSection().id).not.toBe(newSection().id);
  });
});

describe('formatMoney', () => {
  it.each([
    [1234.5, 'AED', 'AED 1,234.50'],
    [0.005, 'USD', 'USD 0.01'],
    [-12, 'AED', 'AED -12.00'],
    [undefined, 'AED', 'AED 0.00'],
    [null, 'AED', 'AED 0.00'],
    [Number.NaN, 'AED', 'AED 0.00'],
    [-0, 'AED', 'AED 0.00'],
    [-0.1 - 0.2 + 0.3, 'AED', 'AED 0.00'],
    [-0.004999, 'AED', 'AED 0.00'],
    [-0.005, 'AED', 'AED -0.01'],
    [5, '', ' 5.00'],
  ])('formatMoney(%j, %j) is %j', (amount, currency, expected) => {
    expect(formatMoney(amount as number, currency)).toBe(expected);
  });
});

describe('formatDate', () => {
  it.each(['2026-03-04T10:00:00.000Z', '2026-12-31T23:59:59+00:00', '1999-01-01', 'not a time', ''])(
    'shows %j as toLocaleDateString does',
    (stamp) => {
      expect(formatDate(stamp)).toBe(new Date(stamp).toLocaleDateString());
    },
  );
});
