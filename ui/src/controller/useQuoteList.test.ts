import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { QuoteSummary } from '../services/types';
import { deferred, installBridge } from '../test/fakeBridge';
import { useQuoteList } from './useQuoteList';
import { useSession } from './useSession';

function summary(id: string, code: string, title: string): QuoteSummary {
  return { id, code, title, currency: 'AED', grandTotal: 0, updatedAt: 'u' };
}

const LISTED = [summary('a', 'VQ-1', 'Villa Fit-out'), summary('b', 'OFF-7', 'Office'), summary('c', '', '')];

// The list on a session of its own, in a desktop window whose store answers `list_quotes`.
function renderList(listQuotes: () => unknown = () => LISTED) {
  installBridge({ list_quotes: listQuotes });
  return renderHook(() => {
    const { session } = useSession();
    return { session, ...useQuoteList(session) };
  });
}

function visibleIds(list: { quoteList: { visibleQuotes: QuoteSummary[] } }): string[] {
  return list.quoteList.visibleQuotes.map((shown) => shown.id);
}

describe('useQuoteList', () => {
  it('filters the list by code and title, trimmed and without case', async () => {
    const { result } = renderList();
    await act(() => result.current.quoteListControl.refreshQuoteList());
    act(() => result.current.quoteListControl.searchQuotes('  FIT '));
    expect(visibleIds(result.current)).toEqual(['a']);
    act(() => result.current.quoteListControl.searchQuotes('1 vil'));
    expect(visibleIds(result.current)).toEqual(['a']);
    act(() => result.current.quoteListControl.searchQuotes('   '));
    expect(visibleIds(result.current)).toEqual(['a', 'b', 'c']);
    act(() => result.current.quoteListControl.searchQuotes('zzz'));
    expect(result.current.quoteList).toEqual({ searchQuery: 'zzz', visibleQuotes: [] });
  });

  it('drops a list that comes after the session that asked for it was signed out', async () => {
    const answer = deferred<QuoteSummary[]>();
    const { result } = renderList(() => answer.promise);
    let refresh: Promise<void> = Promise.resolve();
    act(() => {
      refresh = result.current.quoteListControl.refreshQuoteList();
    });
    act(() => {
      result.current.session.endSession();
    });
    await act(async () => {
      answer.resolve(LISTED);
      await refresh;
    });
    expect(visibleIds(result.current)).toEqual([]);
  });

  it('names a quote by its row until the list is cleared', async () => {
    const { result } = renderList();
    await act(() => result.current.quoteListControl.refreshQuoteList());
    expect(result.current.quoteListControl.listedQuote('b')).toEqual(LISTED[1]);
    expect(result.current.quoteListControl.listedQuote('other')).toBeUndefined();
    act(() => result.current.quoteListControl.clearQuoteList());
    expect(result.current.quoteListControl.listedQuote('b')).toBeUndefined();
    expect(visibleIds(result.current)).toEqual([]);
  });

  it('keeps its list and its control the same objects across renders that change neither', async () => {
    const { result, rerender } = renderList();
    await act(() => result.current.quoteListControl.refreshQuoteList());
    const before = result.current;
    rerender();
    expect(result.current.quoteList).toBe(before.quoteList);
    expect(result.current.quoteListControl).toBe(before.quoteListControl);
    act(() => result.current.quoteListControl.searchQuotes('vq'));
    expect(result.current.quoteList).not.toBe(before.quoteList);
    expect(result.current.quoteListControl).toBe(before.quoteListControl);
  });
});
