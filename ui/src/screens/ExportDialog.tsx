import type { MouseEvent } from 'react';
import type { DocumentType } from '../services/types';
import type { ExportKind } from './workspaceProps';

interface ExportDialogProps {
  exportKind: ExportKind;
  onChoose: (documentType: DocumentType) => void;
  onClose: () => void;
}

export function ExportDialog({ exportKind, onChoose, onClose }: ExportDialogProps) {
  // Only a press that starts on the backdrop itself closes the dialog; a press inside the
  // dialog that is released outside it does not.
  function closeOnBackdropPress(event: MouseEvent<HTMLDivElement>) {
    if (event.target === event.currentTarget) {
      onClose();
    }
  }

  return (
    <div className="export-dialog-backdrop" onMouseDown={closeOnBackdropPress}>
      <div className="export-dialog" role="dialog" aria-modal="true" aria-labelledby="export-dialog-title">
        <div className="settings-kicker">{`Export ${exportKind.toUpperCase()}`}</div>
        <h2 id="export-dialog-title">Choose document type</h2>
        <p>Indicative Quote includes costings. BOQ Advice contains quantities and product details only.</p>
        <div className="export-dialog-actions">
          <button type="button" className="ghost-action" onClick={() => onChoose('indicative')}>
            Indicative Quote
          </button>
          <button type="button" className="save-action" onClick={() => onChoose('boq')}>
            BOQ Advice
          </button>
          <button type="button" className="danger-link" onClick={onClose}>
            Cancel
          </button>
        </div>
      </div>
    </div>
  );
}
