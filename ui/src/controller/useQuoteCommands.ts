import { useMemo, useState } from 'react';
import * as quoteStore from '../services/quotes';
import { failedText, RefreshFailure } from './failedText';
import type { QuoteListControl } from './useQuoteList';
import type { SyncControl } from './useSync';
import type { WorkingCopy } from './useWorkingCopy';

// The status text of a failed command: the list refresh that follows a command fails under its
// own name.
function commandFailedText(action: string, failure: unknown): string {
  return failure instanceof RefreshFailure ? failure.text : failedText(action, failure);
}

// The store's commands on the open quote: New Quote, open, Save and delete. Each names its end
// on the status line; those that change the store refresh the list and start a synchronisation.
export function useQuoteCommands(
  workingCopy: WorkingCopy,
  quoteListControl: QuoteListControl,
  syncControl: SyncControl,
  showStatus: (text: string) => void,
) {
  const [isQuoteBusy, setIsQuoteBusy] = useState(false);
  const { shown, showStoredQuote, keepSaved, forgetQuote } = workingCopy;

  const quoteCommands = useMemo(() => {
    // New Quote, open and Save keep New Quote and Save disabled while they run. A failure stops
    // the steps after it and names itself on the status line; the open quote and its edits stay
    // as they were.
    async function whileQuoteBusy(action: string, steps: () => Promise<void>): Promise<boolean> {
      setIsQuoteBusy(true);
      try {
        await steps();
        return true;
      } catch (failure) {
        showStatus(commandFailedText(action, failure));
        return false;
      } finally {
        setIsQuoteBusy(false);
      }
    }

    async function refreshAfterCommand() {
      try {
        await quoteListControl.refreshQuoteList();
      } catch (failure) {
        throw new RefreshFailure(failure);
      }
    }

    return {
      createQuote: () =>
        whileQuoteBusy('New Quote', async () => {
          showStoredQuote(await quoteStore.createQuote());
          await refreshAfterCommand();
          showStatus('Quote created');
          void syncControl.runSync();
        }),

      openQuote: (id: string) =>
        whileQuoteBusy('Open', async () => {
          showStoredQuote(await quoteStore.getQuote(id));
          showStatus('Quote opened');
        }),

      // Tells whether the working copy is stored now; after a failure it keeps its edits.
      async saveQuote(): Promise<boolean> {
        const open = shown.current.activeQuote;
        if (!open) {
          return false;
        }
        let stored = false;
        const finished = await whileQuoteBusy('Save', async () => {
          keepSaved(await quoteStore.saveQuote(open), open);
          stored = true;
          await refreshAfterCommand();
          showStatus('Saved');
          void syncControl.runSync();
        });
        return finished || stored;
      },

      async deleteQuote(id: string) {
        try {
          await quoteStore.deleteQuote(id);
          forgetQuote(id);
          await refreshAfterCommand();
          showStatus('Quote deleted');
          void syncControl.runSync();
        } catch (failure) {
          showStatus(commandFailedText('Delete', failure));
        }
      },
    };
  }, [shown, showStoredQuote, keepSaved, forgetQuote, quoteListControl, syncControl, showStatus]);

  return { isQuoteBusy, quoteCommands };
}
