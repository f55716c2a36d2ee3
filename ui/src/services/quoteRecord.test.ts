import { describe, expect, it } from 'vitest';
import { QuoteReadError, readQuote } from './quoteRecord';

const item = { id: 'i1', code: 'L1', item: 'Lamp', supplier: 'Lux', url: 'https://x', quantity: 2.5, price: 10 };
const section = { id: 's1', title: 'Lighting', items: [item] };
const quote = {
  id: 'q1',
  title: 'Villa',
  code: 'VQ-1',
  currency: 'AED',
  createdAt: '2026-01-01T00:00:00Z',
  updatedAt: '2026-01-02T00:00:00Z',
  sections: [section],
};

function faultOf(value: unknown): string {
  try {
    readQuote(value);
  } catch (failure) {
    expect(failure).toBeInstanceOf(QuoteReadError);
    return (failure as Error).message;
  }
  throw new Error('the value was read as a quote');
}

describe('readQuote', () => {
  it('gives the object form with its keys in declaration order, without keys of its own', () => {
    const read = readQuote({ grandTotal: 9, ...Object.fromEntries(Object.entries(quote).reverse()) });
    expect(read).toEqual(quote);
    expect(Object.keys(read)).toEqual(['id', 'title', 'code', 'currency', 'createdAt', 'updatedAt', 'sections']);
    expect(read).not.toBe(quote);
  });

  it('reads a missing line item code as empty text, in its place', () => {
    const { code: _code, ...withoutCode } = item;
    const read = readQuote({ ...quote, sections: [{ ...section, items: [withoutCode] }] });
    expect(read.sections[0].items[0]).toEqual({ ...item, code: '' });
    expect(Object.keys(read.sections[0].items[0])).toEqual(['id', 'code', 'item', 'supplier', 'url', 'quantity', 'price']);
  });

  it('reads every record in the array form too', () => {
    const asArray = [
      'q1',
      'Villa',
      'VQ-1',
      'AED',
      '2026-01-01T00:00:00Z',
      '2026-01-02T00:00:00Z',
      [['s1', 'Lighting', [['i1', 'L1', 'Lamp', 'Lux', 'https://x', 2.5, 10]]]],
    ];
    expect(readQuote(asArray)).toEqual(quote);
  });

  it.each([
    ['a number', 5, 'invalid type: integer `5`, expected struct Quote'],
    ['a text', 'q1', 'invalid type: string "q1", expected struct Quote'],
    ['null', null, 'invalid type: null, expected struct Quote'],
    ['an object without id', { ...quote, id: undefined }, 'missing field `id`'],
    ['an object without sections', { ...quote, sections: undefined }, 'missing field `sections`'],
    ['a key spelled in another case', { ...quote, title: undefined, Title: 'x' }, 'missing field `title`'],
    ['neither title nor currency', { ...quote, title: undefined, currency: undefined }, 'missing field `title`'],
    ['a null title', { ...quote, title: null }, 'invalid type: null, expected a string'],
    ['a numeric updatedAt', { ...quote, updatedAt: 20260102 }, 'invalid type: integer `20260102`, expected a string'],
    ['sections that are an object', { ...quote, sections: {} }, 'invalid type: map, expected a sequence'],
    ['a section that is a text', { ...quote, sections: ['s'] }, 'invalid type: string "s", expected struct QuoteSection'],
    ['a section without items', { ...quote, sections: [{ id: 's', title: 't' }] }, 'missing field `items`'],
    ['a null item code', { ...quote, sections: [{ ...section, items: [{ ...item, code: null }] }] }, 'invalid type: null, expected a string'],
    ['a quantity as text', { ...quote, sections: [{ ...section, items: [{ ...item, quantity: '3' }] }] }, 'invalid type: string "3", expected f64'],
    ['a price beyond the double range', { ...quote, sections: [{ ...section, items: [{ ...item, price: JSON.parse('1e999') }] }] }, 'invalid type: floating point `Infinity`, expected f64'],
    ['an item that is a boolean', { ...quote, sections: [{ ...section, items: [true] }] }, 'invalid type: boolean `true`, expected struct LineItem'],
    ['six values', ['q1', 'Villa', 'VQ-1', 'AED', 'c', 'u'], 'invalid length 6, expected struct Quote with 7 elements'],
    ['eight values', ['q1', 'Villa', 'VQ-1', 'AED', 'c', 'u', [], 'x'], 'invalid length 8, expected fewer elements in array'],
    ['a one-value line item', { ...quote, sections: [{ ...section, items: [['i1']] }] }, 'invalid length 2, expected struct LineItem with 7 elements'],
  ])('refuses %s', (_, value, fault) => {
    expect(faultOf(value)).toBe(fault);
  });

  it('reports a wrong value before a missing field, in the order of the keys', () => {
    expect(faultOf({ updatedAt: 1, code: 2 })).toBe('invalid type: integer `2`, expected a string');
  });
});
