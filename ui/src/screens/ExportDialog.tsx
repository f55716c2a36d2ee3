import type { MouseEvent } from 'react';
import type { ExportKind } from '../controller/types';
import type { DocumentType } from '../services/types';

interface ExportDialogProps {
  exportKind: ExportKind;
  exportQuote: (documentType: DocumentType) => void;
  closeExportDialog: () => void;
}

export function ExportDialog({ exportKind, exportQuote, closeExportDialog }: ExportDialogProps) {
  // Only a press that starts on the backdrop itself closes the dialog; a press inside the
  // dialog that is released outside it does not.
  function closeOnBackdropPress(event: MouseEvent<HTMLDivElement>) {
    if (event.target === event.currentTarget) {
      closeExportDialog();
    }
  }

  return (
    <div className="export-dialog-backdrop" onMouseDown={closeOnBackdropPress}>
      <div className="export-dialog" role="dialog" aria-modal="true" aria-labelledby="export-dialog-title">
        <div className="settings-kicker">{`Export ${exportKind.toUpperCase()}`}</div>
        <h2 id="export-dialog-title">Choose document type</h2>
        <p>Indicative Quote includes costings. BOQ Advice contains quantities and product details only.</p>
        <div className="export-dialog-actions">
          <button type="button" className="ghost-action" onClick={() => exportQuote('indicative')}>
            Indicative Quote
          </button>
          <button type="button" className="save-action" onClick={() => exportQuote('boq')}>
            BOQ Advice
          </button>
          <button type="button" className="danger-link" onClick={closeExportDialog}>
            Cancel
          </button>
        </div>
      </div>
    </div>
  );
}
