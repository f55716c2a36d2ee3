import { useMemo, useState } from 'react';
import * as quoteStore from '../services/quotes';
import type { DocumentType } from '../services/types';
import { EXPORT_CANCELLED, failedText } from './failedText';
import type { ExportKind } from './types';
import { useLatest } from './useLatest';
import type { QuoteListControl } from './useQuoteList';
import { differsFromStored, type WorkingCopy } from './useWorkingCopy';

// The export dialog and the export of the open quote that it starts.
export function useQuoteExport(
  workingCopy: WorkingCopy,
  quoteListControl: QuoteListControl,
  showStatus: (text: string) => void,
) {
  const [exportKind, setExportKind] = useState<ExportKind | null>(null);
  const chosenKind = useLatest(exportKind);
  const { shown, keepSaved } = workingCopy;

  const exportActions = useMemo(() => {
    // The dialog closes before the export runs. Edits that are not stored yet are saved first,
    // so that the document holds what the editor shows; a failed save stops the export. That
    // save starts no synchronisation, whose status would hide the export's: the next one takes it.
    async function exportQuote(documentType: DocumentType) {
      const { activeQuote: open, storedQuote: stored } = shown.current;
      const kind = chosenKind.current;
      if (!open) {
        return;
      }
      setExportKind(null);
      if (differsFromStored(open, stored)) {
        const save = await quoteStore.saveQuote(open).then(
          (saved) => ({ saved }),
          (failure: unknown) => ({ failure }),
        );
        if ('failure' in save) {
          showStatus(failedText('Export', save.failure));
          return;
        }
        keepSaved(save.saved, open);
        quoteListControl.refreshQuoteList().catch((failure: unknown) => showStatus(failedText('Refresh', failure)));
      }
      try {
        if (kind === 'xlsx') {
          showStatus(`XLSX exported: ${await quoteStore.exportQuoteXlsx(open, documentType)}`);
        } else if (kind === 'pdf') {
          showStatus(`PDF exported: ${await quoteStore.exportQuotePdf(open, documentType)}`);
        }
      } catch (failure) {
        // Cancelling the save dialog is the user's choice, not a failure.
        if (failure !== EXPORT_CANCELLED) {
          showStatus(failedText('Export', failure));
        }
      }
    }

    return {
      openExportDialog: setExportKind,
      closeExportDialog: () => setExportKind(null),
      exportQuote: (documentType: DocumentType) => void exportQuote(documentType),
    };
  }, [shown, chosenKind, keepSaved, quoteListControl, showStatus]);

  return { exportKind, exportActions };
}
