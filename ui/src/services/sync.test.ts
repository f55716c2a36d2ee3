import { describe, expect, it } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import { installFetch, json } from '../test/fakeFetch';
import { ApiError } from './apiError';
import { API_BASE_URL } from './constants';
import { deleteQuote } from './quotes';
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

  it('stops at the first failing entry', async () => {
    const invoke = installBridge({
      list_all_quotes: () => [],
      list_deleted_quotes: () => [],
      api_request: () => ({
        status: 200,
        body: { quotes: [{ id: 'a', data: quote('a', '1') }, { id: 'b', data: { id: 'b' } }, { id: 'c', data: quote('c', '3') }] },
      }),
      apply_remote_quote: (args) => {
        if ((args?.quote as Quote).title === undefined) {
          throw 'invalid args `quote` for command `apply_remote_quote`: missing field `title`';
        }
        return null;
      },
    });
    await expect(syncQuotes(session)).rejects.toBe(
      'invalid args `quote` for command `apply_remote_quote`: missing field `title`',
    );
    expect(invoke.mock.calls.filter(([name]) => name === 'apply_remote_quote')).toHaveLength(2);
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
