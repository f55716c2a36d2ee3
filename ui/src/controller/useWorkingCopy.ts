import { useCallback, useMemo, useState } from 'react';
import {
  withLineItemFields,
  withNewLineItem,
  withNewSection,
  withoutLineItem,
  withoutSection,
  withQuoteFields,
  withSectionFields,
} from '../services/quoteEdits';
import type { Quote } from '../services/types';
import type { EditorActions } from './types';
import { useLatest } from './useLatest';

function withSchemeForLink(url: string): string {
  return /^https?:\/\//i.test(url) ? url : `https://${url}`;
}

function openExternalUrl(url: string) {
  const trimmed = url.trim();
  if (trimmed === '') {
    return;
  }
  window.open(withSchemeForLink(trimmed), '_blank', 'noopener,noreferrer');
}

// Whether the working copy holds edits that the stored copy lacks. An edit always makes a new
// quote, so the same object means nothing changed; an edit that was typed back compares equal.
export function differsFromStored(open: Quote | null, stored: Quote | null): boolean {
  return open !== null && open !== stored && JSON.stringify(open) !== JSON.stringify(stored);
}

// The open quote's working copy, beside the copy that was last read from or written to the
// store. Every edit replaces the working copy by a new quote that shares what the edit left
// alone, so the sections and items that did not change keep their objects.
export function useWorkingCopy() {
  const [activeQuote, setActiveQuote] = useState<Quote | null>(null);
  const [storedQuote, setStoredQuote] = useState<Quote | null>(null);
  // Both copies as the screen shows them, for the actions that keep one identity.
  const shown = useLatest({ activeQuote, storedQuote });

  // A quote just read from or written to the store, or none: both copies become it.
  const showStoredQuote = useCallback((quote: Quote | null) => {
    setActiveQuote(quote);
    setStoredQuote(quote);
  }, []);

  // The stored copy becomes the saved quote; so does the working copy, unless it was edited
  // while the save ran: those edits stay on screen, unsaved.
  const keepSaved = useCallback((saved: Quote, sent: Quote) => {
    setStoredQuote(saved);
    setActiveQuote((open) => (open === sent ? saved : open));
  }, []);

  // A deleted quote leaves both copies, if it is the open one.
  const forgetQuote = useCallback((id: string) => {
    setActiveQuote((open) => (open?.id === id ? null : open));
    setStoredQuote((stored) => (stored?.id === id ? null : stored));
  }, []);

  const editorActions = useMemo<EditorActions>(() => {
    const edit = (change: (quote: Quote) => Quote) => setActiveQuote((open) => (open ? change(open) : open));
    return {
      updateQuoteFields: (fields) => edit((quote) => withQuoteFields(quote, fields)),
      addSection: () => edit(withNewSection),
      updateSection: (sectionId, fields) => edit((quote) => withSectionFields(quote, sectionId, fields)),
      removeSection: (sectionId) => edit((quote) => withoutSection(quote, sectionId)),
      addLineItem: (sectionId) => edit((quote) => withNewLineItem(quote, sectionId)),
      updateLineItem: (sectionId, itemId, fields) =>
        edit((quote) => withLineItemFields(quote, sectionId, itemId, fields)),
      removeLineItem: (sectionId, itemId) => edit((quote) => withoutLineItem(quote, sectionId, itemId)),
      openExternalUrl,
    };
  }, []);

  return { activeQuote, shown, showStoredQuote, keepSaved, forgetQuote, editorActions };
}

export type WorkingCopy = ReturnType<typeof useWorkingCopy>;
