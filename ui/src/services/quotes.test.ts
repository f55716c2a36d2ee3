import { afterEach, describe, expect, it, vi } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import {
  applyRemoteChanges,
  applyRemoteDelete,
  applyRemoteQuote,
  createQuote,
  deleteQuote,
  exportQuotePdf,
  exportQuoteXlsx,
  getQuote,
  listAllQuotes,
  listDeletedQuotes,
  listQuotes,
  saveQuote,
} from './quotes';
import type { Quote, RemoteChange } from './types';

function quote(id: string, updatedAt: string, title = `Quote ${id}`): Quote {
  return {
    id,
    title,
    code: `C-${id}`,
    currency: 'AED',
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt,
    sections: [{ id: 's', title: 'S', items: [{ id: 'i', item: 'x', supplier: '', url: '', quantity: 2, price: 3 }] }],
  };
}

function stored(): Quote[] {
  return JSON.parse(localStorage.getItem('rudi-quote:quotes') ?? '[]');
}

function store(quotes: Quote[]) {
  localStorage.setItem('rudi-quote:quotes', JSON.stringify(quotes));
}

afterEach(() => {
  vi.useRealTimers();
});

describe('quote operations in the desktop window', () => {
  it('invoke exactly one command each, with the arguments of the command table', async () => {
    const q = quote('q1', '2026-01-01T00:00:00+00:00');
    const invoke = installBridge({
      list_quotes: () => [],
      create_quote: () => q,
      get_quote: () => q,
      save_quote: (args) => args?.quote,
      delete_quote: () => null,
      list_all_quotes: () => [q],
      list_deleted_quotes: () => [{ id: 'gone', deletedAt: 'x' }],
      apply_remote_quote: () => null,
      apply_remote_delete: () => null,
      export_quote_xlsx: () => '/home/u/A.xlsx',
      export_quote_pdf: () => '/home/u/A.pdf',
    });
    await listQuotes();
    await createQuote();
    await getQuote('q1');
    await deleteQuote('q1');
    await listAllQuotes();
    await listDeletedQuotes();
    await applyRemoteQuote(q);
    await applyRemoteDelete('q1', '2026-02-02T00:00:00Z');
    await expect(exportQuoteXlsx(q, 'boq')).resolves.toBe('/home/u/A.xlsx');
    await expect(exportQuotePdf(q, 'indicative')).resolves.toBe('/home/u/A.pdf');
    expect(invoke.mock.calls).toEqual([
      ['list_quotes', undefined],
      ['create_quote', undefined],
      ['get_quote', { id: 'q1' }],
      ['delete_quote', { id: 'q1' }],
      ['list_all_quotes', undefined],
      ['list_deleted_quotes', undefined],
      ['apply_remote_quote', { quote: q }, { series: expect.stringMatching(/^sync-/) }],
      ['apply_remote_delete', { id: 'q1', deletedAt: '2026-02-02T00:00:00Z' }, { series: expect.stringMatching(/^sync-/) }],
      ['export_quote_xlsx', { id: 'q1', documentType: 'boq' }],
      ['export_quote_pdf', { id: 'q1', documentType: 'indicative' }],
    ]);
    expect(localStorage.length).toBe(0);
  });

  it('saves a stamped copy and leaves the caller quote alone', async () => {
    vi.useFakeTimers({ now: new Date('2026-05-06T07:08:09.010Z'), toFake: ['Date'] });
    const invoke = installBridge({ save_quote: (args) => args?.quote });
    const q = quote('q1', 'old');
    const saved = await saveQuote(q);
    expect(saved.updatedAt).toBe('2026-05-06T07:08:09.010Z');
    expect(q.updatedAt).toBe('old');
    expect(invoke.mock.calls[0][1]).toEqual({ quote: { ...q, updatedAt: '2026-05-06T07:08:09.010Z' } });
  });

  it('passes command failures on unchanged', async () => {
    installBridge({
      get_quote: () => {
        throw 'Query returned no rows';
      },
      export_quote_pdf: () => {
        throw 'Export cancelled';
      },
    });
    await expect(getQuote('nope')).rejects.toBe('Query returned no rows');
    await expect(exportQuotePdf(quote('q', 'x'), 'boq')).rejects.toBe('Export cancelled');
  });
});

describe('the fallback store in browser-only mode', () => {
  it('creates quotes at the front with the UTC date in the code, also after local midnight east of UTC', async () => {
    vi.useFakeTimers({ now: new Date('2026-03-31T22:30:00.000Z'), toFake: ['Date'] });
    const zone = process.env.TZ;
    process.env.TZ = 'Asia/Dubai';
    store([quote('old', '2026-01-01T00:00:00.000Z')]);
    let created: Quote;
    try {
      expect(new Date().getDate()).toBe(1);
      created = await createQuote();
    } finally {
      if (zone === undefined) {
        delete process.env.TZ;
      } else {
        process.env.TZ = zone;
      }
    }
    expect(created).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      title: 'Untitled Quote',
      code: 'VQ-20260331',
      currency: 'AED',
      createdAt: '2026-03-31T22:30:00.000Z',
      updatedAt: '2026-03-31T22:30:00.000Z',
      sections: [],
    });
    expect(stored().map((q) => q.id)).toEqual([created.id, 'old']);
  });

  it('lists summaries latest first', async () => {
    store([
      quote('a', '2026-01-01T00:00:00.000Z'),
      quote('b', '2026-03-01T00:00:00.000Z'),
      quote('c', '2026-02-01T00:00:00.000Z'),
    ]);
    const summaries = await listQuotes();
    expect(summaries.map((s) => s.id)).toEqual(['b', 'c', 'a']);
    expect(summaries[0]).toEqual({
      id: 'b',
      title: 'Quote b',
      code: 'C-b',
      currency: 'AED',
      grandTotal: 6,
      updatedAt: '2026-03-01T00:00:00.000Z',
    });
  });

  it.each([[null], [''], ['{broken'], ['{"id":"a"}'], ['null']])(
    'reads the stored quote list %j as empty and keeps its text',
    async (text) => {
      if (text !== null) {
        localStorage.setItem('rudi-quote:quotes', text);
      }
      await expect(listAllQuotes()).resolves.toEqual([]);
      await expect(listQuotes()).resolves.toEqual([]);
      expect(localStorage.getItem('rudi-quote:quotes')).toBe(text);
    },
  );

  it('opens a stored quote and reports an unknown id', async () => {
    store([quote('a', 'x')]);
    await expect(getQuote('a')).resolves.toMatchObject({ id: 'a' });
    await expect(getQuote('zz')).rejects.toThrow('Quote not found');
  });

  it('saves in place, or at the front for a new id', async () => {
    store([quote('a', '1'), quote('b', '2')]);
    await saveQuote({ ...quote('b', '2'), title: 'Changed' });
    await saveQuote(quote('n', '3'));
    expect(stored().map((q) => [q.id, q.title])).toEqual([
      ['n', 'Quote n'],
      ['a', 'Quote a'],
      ['b', 'Changed'],
    ]);
  });

  it('deletes with one tombstone per id, also for an id it never had', async () => {
    vi.useFakeTimers({ now: new Date('2026-01-01T00:00:00.000Z'), toFake: ['Date'] });
    store([quote('a', '1'), quote('b', '2')]);
    await deleteQuote('a');
    vi.setSystemTime(new Date('2026-01-02T00:00:00.000Z'));
    await deleteQuote('ghost');
    vi.setSystemTime(new Date('2026-01-03T00:00:00.000Z'));
    await deleteQuote('a');
    expect(stored().map((q) => q.id)).toEqual(['b']);
    await expect(listDeletedQuotes()).resolves.toEqual([
      { id: 'ghost', deletedAt: '2026-01-02T00:00:00.000Z' },
      { id: 'a', deletedAt: '2026-01-03T00:00:00.000Z' },
    ]);
  });

  it.each([
    ['nope', SyntaxError],
    ['{"id":"a"}', Error],
  ])('fails on the tombstone list %j without deleting anything', async (text, kind) => {
    store([quote('a', '1')]);
    localStorage.setItem('rudi-quote:deleted-quotes', text);
    await expect(listDeletedQuotes()).rejects.toThrow(kind);
    await expect(deleteQuote('a')).rejects.toThrow(kind);
    expect(stored().map((q) => q.id)).toEqual(['a']);
    expect(localStorage.getItem('rudi-quote:deleted-quotes')).toBe(text);
  });

  it('takes a remote quote when it is newer or equal, by character order', async () => {
    store([quote('a', '2026-01-01T10:00:00.000Z', 'local a'), quote('b', '2026-01-01T10:00:00.000Z', 'local b')]);
    await applyRemoteQuote(quote('a', '2026-01-01T10:00:00.000Z', 'remote a'));
    await applyRemoteQuote(quote('b', '2026-01-01T10:00:00+00:00', 'remote b'));
    await applyRemoteQuote(quote('c', '2020-01-01T00:00:00Z', 'remote c'));
    expect(stored().map((q) => q.title)).toEqual(['remote c', 'remote a', 'local b']);
  });

  it('deletes a remote deletion only when the stored quote is not later', async () => {
    store([quote('a', '2026-01-05T00:00:00.000Z'), quote('b', '2026-01-01T00:00:00.000Z')]);
    await applyRemoteDelete('a', '2026-01-04T00:00:00.000Z');
    await applyRemoteDelete('b', '2026-01-01T00:00:00.000Z');
    await applyRemoteDelete('missing', '2030-01-01T00:00:00.000Z');
    expect(stored().map((q) => q.id)).toEqual(['a']);
    await expect(listDeletedQuotes()).resolves.toEqual([]);
  });

  it('leaves out stored entries that are no quotes, and keeps their text until the next write', async () => {
    const text = JSON.stringify([
      null,
      5,
      'a',
      { id: 'no-sections', title: 't', code: 'c', currency: 'AED', createdAt: 'c', updatedAt: 'u' },
      { ...quote('bad-item', '9'), sections: [{ id: 's', title: 'S', items: [{ id: 'i', price: '3' }] }] },
      quote('a', '2026-01-01T00:00:00.000Z'),
      ['arr', 'T', 'C', 'USD', 'c', '2026-02-01T00:00:00.000Z', []],
    ]);
    localStorage.setItem('rudi-quote:quotes', text);
    await expect(listQuotes()).resolves.toMatchObject([{ id: 'arr', currency: 'USD' }, { id: 'a', grandTotal: 6 }]);
    await expect(listAllQuotes()).resolves.toMatchObject([
      quote('a', '2026-01-01T00:00:00.000Z'),
      { id: 'arr', title: 'T', code: 'C', currency: 'USD', createdAt: 'c', updatedAt: '2026-02-01T00:00:00.000Z', sections: [] },
    ]);
    await expect(getQuote('no-sections')).rejects.toThrow('Quote not found');
    expect(localStorage.getItem('rudi-quote:quotes')).toBe(text);
    await saveQuote(quote('n', 'x'));
    expect(stored().map((q) => q.id)).toEqual(['n', 'a', 'arr']);
  });

  it('leaves out stored tombstones without a text id and time', async () => {
    const kept = { id: 'a', deletedAt: '2026-01-01T00:00:00.000Z' };
    localStorage.setItem('rudi-quote:deleted-quotes', JSON.stringify([null, 5, { id: 'b' }, { id: 1, deletedAt: 'x' }, kept]));
    await expect(listDeletedQuotes()).resolves.toEqual([kept]);
  });
});

// The rules of the fallback store, applied one change at a time to a list in memory.
function oneByOne(start: Quote[], changes: RemoteChange[]): Quote[] {
  const list = [...start];
  for (const change of changes) {
    if (change.kind === 'quote') {
      const incoming = change.quote as Quote;
      const index = list.findIndex((q) => q.id === incoming.id);
      if (index === -1) {
        list.unshift(incoming);
      } else if (list[index].updatedAt <= incoming.updatedAt) {
        list[index] = incoming;
      }
    } else {
      const index = list.findIndex((q) => q.id === change.id);
      if (index !== -1 && list[index].updatedAt <= (change.deletedAt as string)) {
        list.splice(index, 1);
      }
    }
  }
  return list;
}

// A small fixed-seed generator, so that a failing case can be run again.
function randomSource(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * below);
  };
}

describe('applying a sync answer in browser-only mode', () => {
  const ids = ['a', 'b', 'c', 'd'];
  const times = ['2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00+00:00', '2026-01-02T00:00:00.000Z'];

  it('gives the list that applying the changes one at a time gives, with its duplicates and repeats', async () => {
    const random = randomSource(14);
    for (let run = 0; run < 400; run += 1) {
      let made = 0;
      const some = (from: string[]) => from[random(from.length)];
      const madeQuote = (source: string) => quote(some(ids), some(times), `${source} ${(made += 1)}`);
      const start = Array.from({ length: random(6) }, () => madeQuote('stored'));
      const changes: RemoteChange[] = Array.from({ length: random(10) }, () =>
        random(3) === 0
          ? { kind: 'delete', id: some(ids), deletedAt: some(times) }
          : { kind: 'quote', quote: madeQuote('remote') },
      );
      store(start);
      await applyRemoteChanges(changes);
      const expected = oneByOne(start, changes).map((q) => q.title);
      expect(stored().map((q) => q.title), JSON.stringify({ start, changes })).toEqual(expected);
    }
  });

  it('reads the list once and writes it once, however many changes the answer holds', async () => {
    store(ids.map((id) => quote(id, times[0])));
    const reads = vi.spyOn(Storage.prototype, 'getItem');
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    await applyRemoteChanges(
      Array.from({ length: 50 }, (_, n): RemoteChange => ({ kind: 'quote', quote: quote(`new-${n}`, times[2]) })),
    );
    expect(reads.mock.calls.filter(([key]) => key === 'rudi-quote:quotes')).toHaveLength(1);
    expect(writes.mock.calls.map(([key]) => key)).toEqual(['rudi-quote:quotes']);
    expect(stored()).toHaveLength(54);
  });

  it('writes nothing when no change takes effect', async () => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote('a', times[2])]));
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    await applyRemoteChanges([
      { kind: 'quote', quote: quote('a', times[0], 'older') },
      { kind: 'delete', id: 'a', deletedAt: times[0] },
      { kind: 'delete', id: 'zz', deletedAt: times[2] },
    ]);
    expect(writes).not.toHaveBeenCalled();
  });

  it.each([
    ['a quote that is a number', { kind: 'quote', quote: 5 }, 'invalid type: integer `5`, expected struct Quote'],
    ['a quote without sections', { kind: 'quote', quote: { ...quote('x', times[2]), sections: undefined } }, 'missing field `sections`'],
    ['a deletion with a numeric id', { kind: 'delete', id: 7, deletedAt: times[2] }, 'invalid type: integer `7`, expected a string'],
    ['a deletion with a numeric time', { kind: 'delete', id: 'a', deletedAt: 20260102 }, 'invalid type: integer `20260102`, expected a string'],
  ] as [string, RemoteChange, string][])(
    'stops at %s: the changes before it stay applied, it and those after are not stored',
    async (_, wrong, fault) => {
      store([quote('a', times[0])]);
      const changes: RemoteChange[] = [
        { kind: 'quote', quote: quote('before', times[2]) },
        wrong,
        { kind: 'quote', quote: quote('after', times[2]) },
      ];
      await expect(applyRemoteChanges(changes)).rejects.toThrow(fault);
      expect(stored().map((q) => q.id)).toEqual(['before', 'a']);
    },
  );
});

