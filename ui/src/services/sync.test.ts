import { describe, expect, it, vi } from 'vitest';
import { type CommandHandler, deferred, installBridge } from '../test/fakeBridge';
import { FakeDesktopStore } from '../test/fakeDesktopStore';
import { installFetch, json } from '../test/fakeFetch';
import { ApiError } from './apiError';
import { API_BASE_URL } from './constants';
import { KnownStore } from './knownStore';
import { createQuote, deleteQuote, saveQuote } from './quotes';
import { syncQuotes } from './sync';
import type { AuthSession, Quote } from './types';

const session: AuthSession = {
  access_token: 'tok-9',
  expires_at: null,
  user: { username: 'u', display_name: 'U', role: 'user', must_change_password: false },
};

function quote(id: string, updatedAt: string): Quote {
  return { id, title: id, code: id, currency: 'AED', createdAt: updatedAt, updatedAt, sections: [] };
}

describe('syncQuotes in the desktop window', () => {
  it('sends every quote and tombstone and applies the answer in order', async () => {
    const local = [quote('a', '2026-01-02T00:00:00+00:00')];
    const invoke = installBridge({
      list_all_quotes: () => local,
      list_deleted_quotes: () => [{ id: 'd1', deletedAt: '2026-01-01T00:00:00Z', extra: 1 }],
      api_request: () => ({
        status: 200,
        body: {
          quotes: [
            { id: 'x', deleted_at: '2026-01-03T00:00:00Z', data: quote('x', 'z') },
            { id: 'b', data: quote('b', '2026-01-04T00:00:00Z') },
            { id: 'skip' },
            { id: 'e', deleted_at: '', data: null },
            { id: 'c', deleted_at: null, data: quote('c', '2026-01-05T00:00:00Z') },
          ],
          server_time: 'ignored',
        },
      }),
      apply_remote_delete: () => null,
      apply_remote_quote: () => null,
    });
    await syncQuotes(session);
    const calls = invoke.mock.calls.map(([name, args]) => [name, args]);
    expect(calls.slice(0, 2).map(([name]) => name).sort()).toEqual(['list_all_quotes', 'list_deleted_quotes']);
    expect(calls[2]).toEqual([
      'api_request',
      {
        apiBaseUrl: API_BASE_URL,
        method: 'POST',
        path: '/sync/quotes',
        token: 'tok-9',
        body: { quotes: local, deleted_quotes: [{ id: 'd1', deletedAt: '2026-01-01T00:00:00Z' }] },
      },
    ]);
    expect(calls.slice(3)).toEqual([
      ['apply_remote_delete', { id: 'x', deletedAt: '2026-01-03T00:00:00Z' }],
      ['apply_remote_quote', { quote: quote('b', '2026-01-04T00:00:00Z') }],
      ['apply_remote_quote', { quote: quote('c', '2026-01-05T00:00:00Z') }],
    ]);
  });

  it('stops at the first failing entry, though the entries after it are on their way', async () => {
    const store = new FakeDesktopStore();
    const invoke = installModelDesktop([store], [[{ id: 'a', data: quote('a', '1') }, { id: 'b', data: { id: 'b' } }, { id: 'c', data: quote('c', '3') }]], () => 0);
    await expect(syncQuotes(session)).rejects.toBe('invalid args `quote` for command `apply_remote_quote`: missing field `title`');
    const applies = invoke.mock.calls.filter(([name]) => name === 'apply_remote_quote');
    expect(applies.map(([, args]) => (args?.quote as Quote).id)).toEqual(['a', 'b', 'c']);
    expect(new Set(applies.map(([, , options]) => options?.series)).size).toBe(1);
    expect(store.state().quotes.map((text) => (JSON.parse(text) as Quote).id)).toEqual(['a']);
  });

  it('stops an exchange at a store failure and leaves the next exchange to apply everything', async () => {
    const store = new FakeDesktopStore();
    const entries = Array.from({ length: 20 }, (_, n) => ({ id: `q${n}`, data: quote(`q${n}`, '2026-01-01T00:00:00.000Z') }));
    let faults = 1;
    installModelDesktop([store], [entries, entries], () => 0, (command, args) =>
      command === 'apply_remote_quote' && (args?.quote as Quote).id === 'q5' && faults-- > 0 ? 'database or disk is full' : undefined,
    );
    const stored = () => store.state().quotes.map((text) => (JSON.parse(text) as Quote).id).sort();
    await expect(syncQuotes(session)).rejects.toBe('database or disk is full');
    expect(stored()).toEqual(['q0', 'q1', 'q2', 'q3', 'q4']);
    await syncQuotes(session);
    expect(stored()).toEqual(entries.map(({ id }) => id).sort());
  });

  it('fails an answer without a quotes list', async () => {
    installBridge({
      list_all_quotes: () => [],
      list_deleted_quotes: () => [],
      api_request: () => ({ status: 200, body: {} }),
    });
    await expect(syncQuotes(session)).rejects.toBeInstanceOf(Error);
  });

  it('passes a 401 on as an ordinary failure', async () => {
    installBridge({
      list_all_quotes: () => [],
      list_deleted_quotes: () => [],
      api_request: () => ({ status: 401, body: { detail: 'Token expired' } }),
    });
    const failure = await syncQuotes(session).catch((caught: unknown) => caught);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message: 'Token expired', status: 401 });
  });
});

describe('syncQuotes in browser-only mode', () => {
  it('sends the fallback store and merges the answer into it', async () => {
    localStorage.setItem(
      'rudi-quote:quotes',
      JSON.stringify([quote('keep', '2026-02-01T00:00:00.000Z'), quote('old', '2026-01-01T00:00:00.000Z')]),
    );
    localStorage.setItem('rudi-quote:deleted-quotes', JSON.stringify([{ id: 'gone', deletedAt: '2026-01-09T00:00:00.000Z' }]));
    const sent = installFetch(API_BASE_URL, {
      'POST /sync/quotes': () =>
        json({
          quotes: [
            { id: 'old', deleted_at: '2026-01-02T00:00:00.000Z' },
            { id: 'new', data: quote('new', '2026-03-01T00:00:00.000Z') },
          ],
        }),
    });
    await syncQuotes(session);
    expect(sent[0].headers.get('Authorization')).toBe('Bearer tok-9');
    expect(JSON.parse(sent[0].body!)).toEqual({
      quotes: [quote('keep', '2026-02-01T00:00:00.000Z'), quote('old', '2026-01-01T00:00:00.000Z')],
      deleted_quotes: [{ id: 'gone', deletedAt: '2026-01-09T00:00:00.000Z' }],
    });
    expect(JSON.parse(localStorage.getItem('rudi-quote:quotes')!).map((q: Quote) => q.id)).toEqual(['new', 'keep']);
    expect(JSON.parse(localStorage.getItem('rudi-quote:deleted-quotes')!)).toHaveLength(1);
  });

  it('sends the tombstone of a quote deleted since, and keeps it afterwards', async () => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote('a', '2026-01-01T00:00:00.000Z')]));
    await deleteQuote('a');
    const sent = installFetch(API_BASE_URL, { 'POST /sync/quotes': () => json({ quotes: [] }) });
    await syncQuotes(session);
    const body = JSON.parse(sent[0].body!);
    expect(body.quotes).toEqual([]);
    expect(body.deleted_quotes).toEqual([{ id: 'a', deletedAt: expect.stringMatching(/Z$/) }]);
    expect(JSON.parse(localStorage.getItem('rudi-quote:deleted-quotes')!)).toEqual(body.deleted_quotes);
  });

  it.each([
    ['a number', 5],
    ['a text', 'quote'],
    ['an object without id', { title: 't', code: 'c', currency: 'AED', createdAt: 'c', updatedAt: 'u', sections: [] }],
    ['an object without sections', { id: 'x', title: 't', code: 'c', currency: 'AED', createdAt: 'c', updatedAt: 'u' }],
    ['a quote whose item has a text price', { ...quote('x', 'u'), sections: [{ id: 's', title: 'S', items: [{ id: 'i', item: '', supplier: '', url: '', quantity: 1, price: '2' }] }] }],
  ])('fails on data that is %s, storing it not and what follows not', async (_, data) => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote('local', '2026-01-01T00:00:00.000Z')]));
    installFetch(API_BASE_URL, {
      'POST /sync/quotes': () =>
        json({
          quotes: [
            null,
            7,
            { id: 'first', data: quote('first', '2026-03-01T00:00:00.000Z') },
            { id: 'wrong', data },
            { id: 'later', data: quote('later', '2026-03-01T00:00:00.000Z') },
          ],
        }),
    });
    await expect(syncQuotes(session)).rejects.toBeInstanceOf(Error);
    expect(JSON.parse(localStorage.getItem('rudi-quote:quotes')!).map((q: Quote) => q.id)).toEqual(['first', 'local']);
  });

  it('fails on a deletion whose id or time is no text, and applies one whose data is of no shape', async () => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote('a', '2026-01-01T00:00:00.000Z')]));
    const answers = [
      { quotes: [{ id: 'a', deleted_at: '2026-02-01T00:00:00.000Z', data: 'not a quote' }] },
      { quotes: [{ id: 3, deleted_at: '2026-02-01T00:00:00.000Z' }] },
      { quotes: [{ id: 'a', deleted_at: true }] },
    ];
    installFetch(API_BASE_URL, { 'POST /sync/quotes': () => json(answers.shift()) });
    await syncQuotes(session);
    expect(JSON.parse(localStorage.getItem('rudi-quote:quotes')!)).toEqual([]);
    await expect(syncQuotes(session)).rejects.toThrow('invalid type: integer `3`, expected a string');
    await expect(syncQuotes(session)).rejects.toThrow('invalid type: boolean `true`, expected a string');
  });

  it('fails with the broken tombstone list before anything is sent', async () => {
    localStorage.setItem('rudi-quote:deleted-quotes', '[oops');
    const sent = installFetch(API_BASE_URL, {});
    await expect(syncQuotes(session)).rejects.toBeInstanceOf(SyntaxError);
    expect(sent).toHaveLength(0);
  });
});

// A small fixed-seed generator, so that a failing case can be run again.
function randomSource(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * below);
  };
}

function itemised(id: string, updatedAt: string, title = id): Quote {
  return {
    ...quote(id, updatedAt),
    title,
    sections: [{ id: 's', title: 'S', items: [{ id: 'i', code: 'K', item: 'Tap', supplier: 'G', url: '', quantity: 2, price: 1.5 }] }],
  };
}

// Answers each command at once from the model (and from a second one that also takes the
// skipped entries), settling the promise a few turns later, as the window's bridge does: the
// answer is given when the command runs and reaches the page later. Like the shell, it stops a
// series at its first failure; `storeFault` tells a command that fails before it runs, as on a
// full disk.
function installModelDesktop(
  stores: FakeDesktopStore[],
  answers: unknown[][],
  random: (below: number) => number,
  storeFault: (command: string, args: Record<string, unknown> | undefined) => string | undefined = () => undefined,
) {
  const settleLater = async (outcome: () => unknown) => {
    for (let turn = random(4); turn > 0; turn -= 1) {
      await Promise.resolve();
    }
    return outcome();
  };
  const commands = ['list_all_quotes', 'list_deleted_quotes', 'save_quote', 'create_quote', 'delete_quote', 'apply_remote_quote', 'apply_remote_delete'];
  const failedSeries = new Set<string>();
  const handlers: Record<string, CommandHandler> = {
    api_request: () => {
      const body = { quotes: answers.shift() ?? [] };
      return settleLater(() => ({ status: 200, body }));
    },
  };
  const outcomeOf = (command: string, args: Record<string, unknown> | undefined, series: string | undefined) => {
    if (series !== undefined && failedSeries.has(series)) {
      return [{ failure: 'Not run: an earlier call of its series failed' }];
    }
    const fault = storeFault(command, args);
    if (fault !== undefined) {
      return [{ failure: fault }];
    }
    return stores.map((store) => {
      try {
        return { value: store.run(command, args) };
      } catch (failure) {
        return { failure };
      }
    });
  };
  for (const command of commands) {
    handlers[command] = (args, options) => {
      const outcomes = outcomeOf(command, args, options?.series);
      if ('failure' in outcomes[0] && options?.series !== undefined) {
        failedSeries.add(options.series);
      }
      return settleLater(() => {
        if ('failure' in outcomes[0]) {
          throw outcomes[0].failure;
        }
        return outcomes[0].value;
      });
    };
  }
  return installBridge(handlers);
}

describe('syncQuotes skips the entries that cannot change the desktop store', () => {
  const local = [itemised('a', '2026-01-02T00:00:00.000Z'), itemised('b', '2026-01-01T00:00:00+00:00')];
  const tombstones = [{ id: 'gone', deletedAt: '2026-01-01T00:00:00.000Z' }];

  it('sends no command when the answer holds what the store holds', async () => {
    const store = new FakeDesktopStore(local, tombstones);
    const writes = store.writes;
    installModelDesktop([store], [[
      ...local.map((q) => ({ id: q.id, data: q, updated_at: q.updatedAt })),
      { id: 'gone', deleted_at: '2026-01-01T00:00:00.000Z' },
      { id: 'a', data: itemised('a', '2026-01-01T00:00:00.000Z', 'older') },
      { id: 'a', deleted_at: '2026-01-01T00:00:00.000Z' },
    ]], () => 0);
    const invoke = globalThis.__RUDI_BRIDGE__!.invoke as ReturnType<typeof installBridge>;
    await syncQuotes(session);
    expect(invoke.mock.calls.map(([name]) => name).sort()).toEqual(['api_request', 'list_all_quotes', 'list_deleted_quotes']);
    expect(store.writes).toBe(writes);
  });

  const sameButWith = (change: (q: Record<string, unknown>) => unknown) => change(structuredClone(local[0]) as unknown as Record<string, unknown>);
  const withoutItemCode = sameButWith((q) => {
    delete (q as unknown as Quote).sections[0].items[0].code;
    return q;
  });
  it.each([
    ['a newer quote', { id: 'a', data: itemised('a', '2026-01-03T00:00:00.000Z') }],
    ['the same time with other data', { id: 'a', data: itemised('a', '2026-01-02T00:00:00.000Z', 'other') }],
    ['a quote unknown to the store', { id: 'n', data: itemised('n', '2026-01-01T00:00:00.000Z') }],
    ['the same quote without its item code', { id: 'a', data: withoutItemCode }],
    ['the same quote with a key of no record', { id: 'a', data: sameButWith((q) => ({ ...q, extra: 1 })) }],
    ['the same quote in the array form', { id: 'a', data: sameButWith((q) => Object.values(q)) }],
    ['an older quote that the store cannot read', { id: 'a', data: { ...itemised('a', '2026-01-01T00:00:00.000Z'), title: 5 } }],
    ['an older quote with a lone surrogate', { id: 'a', data: itemised('a', '2026-01-01T00:00:00.000Z', '\ud800') }],
    ['a deletion as late as the quote', { id: 'a', deleted_at: '2026-01-02T00:00:00.000Z' }],
    ['a deletion at another time than the recorded one', { id: 'gone', deleted_at: '2026-01-01T00:00:00+00:00' }],
    ['a deletion of an id never deleted', { id: 'never', deleted_at: '2026-01-01T00:00:00.000Z' }],
    ['a deletion with an id of no text', { id: 5, deleted_at: '2026-01-03T00:00:00.000Z' }],
  ])('sends %s', async (_, entry) => {
    const store = new FakeDesktopStore(local, tombstones);
    const invoke = installModelDesktop([store], [[entry]], () => 0);
    await syncQuotes(session).catch(() => undefined);
    expect(invoke.mock.calls.map(([name]) => name).filter((name) => name.startsWith('apply_remote'))).toHaveLength(1);
  });

  it.each([
    // In UTF-8, and so in the store, U+10000 sorts after U+FFFF; in UTF-16 units it sorts before.
    ['\uffff', '\u{10000}', true],
    ['\u{10000}', '\uffff', false],
  ])('compares times %j and %j by their code points', async (localTime, incomingTime, sent) => {
    const store = new FakeDesktopStore([itemised('t', localTime)]);
    const invoke = installModelDesktop([store], [[{ id: 't', data: itemised('t', incomingTime, 'remote') }]], () => 0);
    await syncQuotes(session);
    expect(invoke.mock.calls.some(([name]) => name === 'apply_remote_quote')).toBe(sent);
  });

  it('sends the entry of a quote that the user saves or deletes while the exchange runs', async () => {
    const store = new FakeDesktopStore(local, tombstones);
    const answer = deferred<unknown>();
    const invoke = installBridge({
      list_all_quotes: (args) => store.run('list_all_quotes', args),
      list_deleted_quotes: (args) => store.run('list_deleted_quotes', args),
      api_request: () => answer.promise,
      save_quote: (args) => store.run('save_quote', args),
      delete_quote: (args) => store.run('delete_quote', args),
      apply_remote_quote: (args) => store.run('apply_remote_quote', args),
      apply_remote_delete: (args) => store.run('apply_remote_delete', args),
    });
    const exchange = syncQuotes(session);
    await vi.waitFor(() => expect(invoke.mock.calls.some(([name]) => name === 'api_request')).toBe(true));
    await deleteQuote('a');
    await saveQuote({ ...local[1], title: 'edited' });
    answer.resolve({ status: 200, body: { quotes: local.map((q) => ({ id: q.id, data: q })) } });
    await exchange;
    expect(invoke.mock.calls.filter(([name]) => name === 'apply_remote_quote').map(([, args]) => (args?.quote as Quote).id)).toEqual(['a', 'b']);
    expect(store.state().quotes.map((text) => (JSON.parse(text) as Quote).title)).toEqual(['a', 'edited']);
  });

  it('ends with the store that applying every entry in turn gives, with failures and writes meanwhile', async () => {
    const random = randomSource(20);
    const some = <T,>(from: readonly T[]) => from[random(from.length)];
    const ids = ['a', 'b', 'c', 'd'];
    const times = [
      '2026-01-01T00:00:00.000Z',
      '2026-01-01T00:00:00+00:00',
      '2026-01-02T00:00:00.000Z',
      '2026-01-02T00:00:00\uffff',
      '2026-01-02T00:00:00\u{10000}',
    ];
    const titles = ['one', 'two'];
    let skipped = 0;
    for (let run = 0; run < 300; run += 1) {
      const startQuotes = ids.filter(() => random(3) > 0).map((id) => itemised(id, some(times), some(titles)));
      const startTombstones = ids.filter(() => random(3) === 0).map((id) => ({ id, deletedAt: some(times) }));
      const store = new FakeDesktopStore(startQuotes, startTombstones);
      const walk = new FakeDesktopStore(startQuotes, startTombstones);
      const entry = () => {
        const id = some(ids);
        const kept = startQuotes.find((q) => q.id === id);
        switch (random(9)) {
          case 0:
          case 1:
            return kept ? { id, data: structuredClone(kept) } : { id, data: itemised(id, some(times), some(titles)) };
          case 2:
          case 3:
            return { id, data: itemised(id, some(times), some(titles)) };
          case 4: {
            const stone = startTombstones.find((t) => t.id === id);
            return { id, deleted_at: stone && random(2) === 0 ? stone.deletedAt : some(times) };
          }
          case 5:
            return { id, data: { ...itemised(id, some(times)), title: random(2) === 0 ? 7 : '\udc00' } };
          case 6:
            return { id, data: Object.values(itemised(id, some(times), some(titles))) };
          case 7:
            return { id: random(2) === 0 ? 3 : id, deleted_at: random(2) === 0 ? true : some(times) };
          default:
            return { id };
        }
      };
      const answers = [Array.from({ length: random(8) }, entry), Array.from({ length: random(8) }, entry)];
      const scenario = JSON.stringify({ run, startQuotes, startTombstones, answers });
      installModelDesktop([store, walk], answers, random, (command) =>
        command.startsWith('apply_remote') && random(12) === 0 ? 'database or disk is full' : undefined,
      );

      const wrongSkips: string[] = [];
      const leavesUnchanged = KnownStore.prototype.leavesUnchanged;
      const spy = vi.spyOn(KnownStore.prototype, 'leavesUnchanged').mockImplementation(function (this: KnownStore, change) {
        const skip = leavesUnchanged.call(this, change);
        if (skip) {
          skipped += 1;
          const writes = walk.writes;
          try {
            if (change.kind === 'quote') {
              walk.run('apply_remote_quote', { quote: change.quote });
            } else {
              walk.run('apply_remote_delete', { id: change.id, deletedAt: change.deletedAt });
            }
          } catch (failure) {
            wrongSkips.push(`${JSON.stringify(change)} fails: ${String(failure)}`);
          }
          if (walk.writes !== writes) {
            wrongSkips.push(`${JSON.stringify(change)} writes`);
          }
        }
        return skip;
      });

      const later = async (step: () => Promise<unknown>) => {
        for (let turn = random(12); turn > 0; turn -= 1) {
          await Promise.resolve();
        }
        return step();
      };
      const userWrites = Array.from({ length: random(4) }, () => {
        const id = some(ids);
        switch (random(4)) {
          case 0:
            return later(() => deleteQuote(id));
          case 1:
            return later(() => createQuote());
          case 2:
            return later(() => syncQuotes(session));
          default:
            return later(() => saveQuote(itemised(id, some(times), 'saved')));
        }
      });
      await Promise.allSettled([syncQuotes(session), ...userWrites]);
      spy.mockRestore();
      expect(wrongSkips, scenario).toEqual([]);
      expect(store.state(), scenario).toEqual(walk.state());
    }
    expect(skipped).toBeGreaterThan(100);
  });
});
