import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ExportDialog } from './ExportDialog';
import type { ExportKind } from '../controller/types';

function renderDialog(exportKind: ExportKind = 'xlsx') {
  const exportQuote = vi.fn();
  const closeExportDialog = vi.fn();
  const view = render(
    <div>
      <button type="button">outside</button>
      <ExportDialog exportKind={exportKind} exportQuote={exportQuote} closeExportDialog={closeExportDialog} />
    </div>,
  );
  return { exportQuote, closeExportDialog, ...view };
}

describe('ExportDialog', () => {
  it.each([
    ['xlsx' as const, 'Export XLSX'],
    ['pdf' as const, 'Export PDF'],
  ])('is a modal dialog labelled by its heading for %s', (kind, kicker) => {
    const { container } = renderDialog(kind);
    const dialog = screen.getByRole('dialog', { name: 'Choose document type' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(dialog.className).toBe('export-dialog');
    expect(dialog.querySelector('.settings-kicker')?.textContent).toBe(kicker);
    expect(dialog.querySelector('#export-dialog-title')?.textContent).toBe('Choose document type');
    expect(dialog.querySelector('p')?.textContent).toBe(
      'Indicative Quote includes costings. BOQ Advice contains quantities and product details only.',
    );
    expect(
      [...container.querySelectorAll('.export-dialog-actions button')].map((button) => [button.className, button.textContent]),
    ).toEqual([
      ['ghost-action', 'Indicative Quote'],
      ['save-action', 'BOQ Advice'],
      ['danger-link', 'Cancel'],
    ]);
  });

  it('hands the chosen document type to the export', () => {
    const { exportQuote, closeExportDialog } = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Indicative Quote' }));
    expect(exportQuote).toHaveBeenLastCalledWith('indicative');
    fireEvent.click(screen.getByRole('button', { name: 'BOQ Advice' }));
    expect(exportQuote).toHaveBeenLastCalledWith('boq');
    expect(closeExportDialog).not.toHaveBeenCalled();
  });

  it('closes on Cancel and on a press on the backdrop', () => {
    const { closeExportDialog, exportQuote, container } = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(closeExportDialog).toHaveBeenCalledTimes(1);
    fireEvent.mouseDown(container.querySelector('.export-dialog-backdrop')!);
    expect(closeExportDialog).toHaveBeenCalledTimes(2);
    expect(exportQuote).not.toHaveBeenCalled();
  });

  it('stays open for a press inside the dialog released over the backdrop', () => {
    const { closeExportDialog, container } = renderDialog();
    const backdrop = container.querySelector('.export-dialog-backdrop')!;
    fireEvent.mouseDown(screen.getByRole('dialog'));
    fireEvent.mouseDown(screen.getByText('Choose document type'));
    fireEvent.mouseUp(backdrop);
    fireEvent.click(backdrop);
    expect(closeExportDialog).not.toHaveBeenCalled();
  });

  it('moves no focus and ignores Escape', () => {
    const { closeExportDialog } = renderDialog();
    expect(document.activeElement).toBe(document.body);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(closeExportDialog).not.toHaveBeenCalled();
  });
});
