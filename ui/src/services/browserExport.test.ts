import { describe, expect, it, vi } from 'vitest';
import {
  buildCsv,
  buildPrintHtml,
  downloadFile,
  downloadName,
  escapeHtml,
  exportFileName,
} from './browserExport';
import { exportQuotePdf, exportQuoteXlsx } from './quotes';
import type { LineItem, Quote } from './types';

function item(fields: Partial<LineItem>): LineItem {
  return { id: 'i', code: '', item: '', supplier: '', url: '', quantity: 1, price: 0, ...fields };
}

function quote(fields: Partial<Quote>): Quote {
  return {
    id: 'q1',
    title: 'Fit-out / Phase 2',
    code: 'A-12',
    currency: 'AED',
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
    sections: [],
    ...fields,
  };
}

const sample = quote({
  sections: [
    {
      id: 's1',
      title: 'Lighting',
      items: [
        item({ code: 'L1', item: 'Lamp, "warm"', supplier: 'Lux', url: 'lux.example/l1', quantity: 2.5, price: 10 }),
        item({ code: undefined, item: 'Cable\nreel', supplier: '', quantity: 3, price: 0.1 }),
      ],
    },
    { id: 's2', title: 'Empty', items: [] },
  ],
});

describe('file names', () => {
  it.each([
    [quote({}), 'indicative', 'A-12-Fit-out  Phase 2.csv'],
    [quote({}), 'boq', 'A-12-Fit-out  Phase 2 - BOQ Advice.csv'],
    [quote({ code: '', title: '' }), 'indicative', 'RUDI-Quote-Quote.csv'],
    [quote({ code: '///', title: 'ÄÖ' }), 'indicative', '-.csv'],
    [quote({ code: '  X_1.', title: 'Tab\there ' }), 'boq', 'X_1.-Tabhere - BOQ Advice.csv'],
  ] as const)('%#: %s', (q, type, expected) => {
    expect(downloadName(q, type)).toBe(expected);
  });

  it('keeps the joining hyphen as the base', () => {
    expect(exportFileName(quote({ code: '', title: '' }))).toBe('RUDI-Quote-Quote');
  });
});

describe('buildCsv', () => {
  it('writes the indicative columns with quoted cells and shortest numbers', () => {
    expect(buildCsv(sample, 'indicative')).toBe(
      [
        '"Section","Code","Item","Supplier","URL","Quantity","Price","Total"',
        '"Lighting","L1","Lamp, ""warm""","Lux","lux.example/l1","2.5","10","25"',
        '"Lighting","","Cable\nreel","","","3","0.1","0.30000000000000004"',
      ].join('\n'),
    );
  });

  it('writes the BOQ columns', () => {
    expect(buildCsv(sample, 'boq')).toBe(
      [
        '"Section","Code","Brand","Order Code","Description","Quantity"',
        '"Lighting","L1","Lux","-","Lamp, ""warm""","2.5"',
        '"Lighting","","","-","Cable\nreel","3"',
      ].join('\n'),
    );
  });

  it('gives the header row alone for a quote without sections', () => {
    expect(buildCsv(quote({}), 'boq')).toBe('"Section","Code","Brand","Order Code","Description","Quantity"');
  });
});

describe('escapeHtml', () => {
  it.each([
    ['a & b', 'a &amp; b'],
    ['<b>x</b>', '&lt;b&gt;x&lt;/b&gt;'],
    ['"q" \'s\'', '&quot;q&quot; \'s\''],
    ['&lt;', '&amp;lt;'],
    [undefined, ''],
    [null, ''],
    [2.5, '2.5'],
  ])('%j', (value, expected) => {
    expect(escapeHtml(value)).toBe(expected);
  });
});

function parsed(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}

describe('buildPrintHtml', () => {
  const marked = quote({
    title: '<b>Bold</b>',
    code: 'C<i>1</i>',
    currency: '<u>AED</u>',
    sections: [
      {
        id: 's',
        title: '<script>x()</script>',
        items: [item({ item: '<em>i</em>', quantity: '<s>2</s>' as unknown as number, price: 5 })],
      },
    ],
  });

  it('shows markup of the quote as text in both layouts', () => {
    for (const type of ['indicative', 'boq'] as const) {
      const doc = parsed(buildPrintHtml(marked, type));
      expect(doc.querySelector('body b, body i, body u, body em, body s, body script')).toBeNull();
      expect(doc.body.textContent).toContain('<b>Bold</b>');
      expect(doc.body.textContent).toContain('<script>x()</script>');
    }
    const indicative = parsed(buildPrintHtml(marked, 'indicative'));
    expect(indicative.body.textContent).toContain('<u>AED</u> 0.00');
    expect(indicative.body.textContent).toContain('<s>2</s>');
  });

  it('lays out the indicative quote', () => {
    const doc = parsed(buildPrintHtml(sample, 'indicative'));
    expect(doc.title).toBe('A-12');
    expect(doc.querySelector('h1')?.textContent).toBe('Fit-out / Phase 2');
    expect(doc.querySelector('.meta')?.textContent).toBe('A-12 | AED');
    expect([...doc.querySelectorAll('.bar')].map((bar) => bar.textContent)).toEqual(['Lighting', 'Empty']);
    expect([...doc.querySelectorAll('table')[0].querySelectorAll('th')].map((th) => th.textContent)).toEqual([
      'Item',
      'Supplier',
      'URL',
      'Qty',
      'Price',
      'Total',
    ]);
    const firstRow = [...doc.querySelectorAll('tbody tr')[0].querySelectorAll('td')].map((td) => td.textContent);
    expect(firstRow).toEqual(['Lamp, "warm"', 'Lux', 'lux.example/l1', '2.5', 'AED 10.00', 'AED 25.00']);
    expect(doc.querySelector('.grand')?.textContent).toBe('Grand Total: AED 25.30');
    expect(doc.body.textContent).not.toContain('L1');
  });

  it('lays out the BOQ advice', () => {
    vi.useFakeTimers({ now: new Date('2026-07-08T23:59:00.000Z'), toFake: ['Date'] });
    const doc = parsed(buildPrintHtml(sample, 'boq'));
    vi.useRealTimers();
    expect(doc.title).toBe('Fit-out / Phase 2 - BOQ Advice');
    expect(doc.querySelector('.brand')?.textContent).toBe('RUDI');
    expect(doc.querySelector('h1')?.textContent).toBe('A-12 - Fit-out / Phase 2 - BOQ Advice');
    expect(doc.querySelector('.project')?.textContent).toBe('Project: A-12 | Generated: 2026-07-08');
    expect([...doc.querySelectorAll('.box')].map((box) => box.textContent)).toEqual([
      'TOTAL QUANTITY 5.5',
      'CATEGORIES 2',
    ]);
    expect([...doc.querySelectorAll('.bar')].map((bar) => bar.textContent)).toEqual([
      'Lighting5.5 units',
      'Empty0 units',
    ]);
    const rows = [...doc.querySelectorAll('tbody tr')].map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.textContent),
    );
    expect(rows).toEqual([
      ['L1', 'Lux', '-', 'Lamp, "warm"', '2.5'],
      ['-', '-', '-', 'Cable\nreel', '3'],
    ]);
    expect(doc.querySelector('style')?.textContent).toContain('size: A4 landscape');
  });

  it('shows the BOQ sums without binary rounding noise', () => {
    const noisy = quote({
      sections: [
        {
          id: 's',
          title: 'Cable',
          items: [2.5, 3, 12.345, -2].map((quantity) => item({ quantity })),
        },
        { id: 't', title: 'Trim', items: [0.1, 0.2].map((quantity) => item({ quantity })) },
      ],
    });
    const doc = parsed(buildPrintHtml(noisy, 'boq'));
    expect(doc.querySelector('.box')?.textContent).toBe('TOTAL QUANTITY 16.145');
    expect([...doc.querySelectorAll('.bar span')].map((span) => span.textContent)).toEqual([
      '15.845 units',
      '0.3 units',
    ]);
  });

  it('shows zero totals for a quote without sections', () => {
    const boq = parsed(buildPrintHtml(quote({}), 'boq'));
    expect([...boq.querySelectorAll('.box')].map((box) => box.textContent)).toEqual([
      'TOTAL QUANTITY 0',
      'CATEGORIES 0',
    ]);
    const indicative = parsed(buildPrintHtml(quote({}), 'indicative'));
    expect(indicative.querySelectorAll('table')).toHaveLength(0);
    expect(indicative.querySelector('.grand')?.textContent).toBe('Grand Total: AED 0.00');
  });
});

function stubObjectUrls(address: string) {
  const createObjectURL = vi.fn((_blob: Blob) => address);
  const revokeObjectURL = vi.fn();
  vi.stubGlobal(
    'URL',
    class extends URL {
      static createObjectURL = createObjectURL;
      static revokeObjectURL = revokeObjectURL;
    },
  );
  return { createObjectURL, revokeObjectURL };
}

function blobText(blob: Blob): Promise<string> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.readAsText(blob);
  });
}

describe('browser-only export operations', () => {
  it('downloads the CSV text as a .csv file of type text/csv and releases the address', async () => {
    const { createObjectURL, revokeObjectURL } = stubObjectUrls('blob:rudi/1');
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this);
    });
    await expect(exportQuoteXlsx(sample, 'boq')).resolves.toBe('Downloaded from browser');
    expect(clicked).toHaveLength(1);
    expect(clicked[0].download).toBe('A-12-Fit-out  Phase 2 - BOQ Advice.csv');
    expect(clicked[0].href).toBe('blob:rudi/1');
    expect(clicked[0].isConnected).toBe(false);
    const blob = createObjectURL.mock.calls[0][0];
    expect(blob.type).toBe('text/csv');
    expect(await blobText(blob)).toBe(buildCsv(sample, 'boq'));
    // The text reader drops a leading byte-order mark, so the byte count is what shows there is none.
    expect(blob.size).toBe(new TextEncoder().encode(buildCsv(sample, 'boq')).length);
    expect(revokeObjectURL).toHaveBeenCalledWith('blob:rudi/1');
  });

  it('writes the print view into a new window and prints it', async () => {
    const view = {
      document: { write: vi.fn(), close: vi.fn() },
      focus: vi.fn(),
      print: vi.fn(),
    };
    const open = vi.spyOn(window, 'open').mockReturnValue(view as unknown as Window);
    await expect(exportQuotePdf(sample, 'indicative')).resolves.toBe('Opened browser print view');
    expect(open).toHaveBeenCalledWith('', '_blank');
    expect(view.document.write).toHaveBeenCalledWith(buildPrintHtml(sample, 'indicative'));
    expect(view.document.close).toHaveBeenCalled();
    expect(view.focus).toHaveBeenCalled();
    expect(view.print).toHaveBeenCalled();
  });

  it('still reports the print view when the browser blocks the window', async () => {
    vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(exportQuotePdf(sample, 'boq')).resolves.toBe('Opened browser print view');
  });

  it('downloads any text', () => {
    const { createObjectURL } = stubObjectUrls('blob:x');
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => undefined);
    downloadFile('a.txt', 'hello', 'text/plain');
    expect(click).toHaveBeenCalledTimes(1);
    expect(createObjectURL.mock.calls[0][0].type).toBe('text/plain');
  });
});
