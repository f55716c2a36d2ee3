import { useMemo, useState } from 'react';
import * as quoteStore from '../services/quotes';
import type { QuoteSummary } from '../services/types';
import type { QuoteListState } from './types';
import { useLatest } from './useLatest';
import type { SessionControl } from './useSession';

// What the rest of the controller does with the list; it keeps its identity from render to render.
export interface QuoteListControl {
  // Reads the list again and shows it while `isCurrent` holds: by default, while the session
  // that asked is still signed in.
  refreshQuoteList: (isCurrent?: () => boolean) => Promise<void>;
  // The row of a quote as the list shows it now.
  listedQuote: (id: string) => QuoteSummary | undefined;
  searchQuotes: (text: string) => void;
  clearQuoteList: () => void;
}

function matchesSearch(summary: QuoteSummary, search: string): boolean {
  return `${summary.code} ${summary.title}`.toLowerCase().includes(search);
}

// The summaries of the stored quotes, and the ones of them that the search text lets through.
export function useQuoteList(session: SessionControl) {
  const [quoteSummaries, setQuoteSummaries] = useState<QuoteSummary[]>([]);
  const [searchQuery, setSearchQuery] = useState('');
  const listed = useLatest(quoteSummaries);

  const quoteList = useMemo<QuoteListState>(() => {
    const search = searchQuery.trim().toLowerCase();
    const visibleQuotes =
      search === '' ? quoteSummaries : quoteSummaries.filter((summary) => matchesSearch(summary, search));
    return { searchQuery, visibleQuotes };
  }, [searchQuery, quoteSummaries]);

  const quoteListControl = useMemo<QuoteListControl>(
    () => ({
      async refreshQuoteList(isCurrent = session.sessionGuard()) {
        const summaries = await quoteStore.listQuotes();
        if (isCurrent()) {
          setQuoteSummaries(summaries);
        }
      },
      listedQuote: (id) => listed.current.find((summary) => summary.id === id),
      searchQuotes: setSearchQuery,
      clearQuoteList: () => setQuoteSummaries([]),
    }),
    [session, listed],
  );

  return { quoteList, quoteListControl };
}
