import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ExportDialog } from './ExportDialog';
import type { ExportKind } from './workspaceProps';

function renderDialog(exportKind: ExportKind = 'xlsx') {
  const onChoose = vi.fn();
  const onClose = vi.fn();
  const view = render(
    <div>
      <button type="button">outside</button>
      <ExportDialog exportKind={exportKind} onChoose={onChoose} onClose={onClose} />
    </div>,
  );
  return { onChoose, onClose, ...view };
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
    const { onChoose, onClose } = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Indicative Quote' }));
    expect(onChoose).toHaveBeenLastCalledWith('indicative');
    fireEvent.click(screen.getByRole('button', { name: 'BOQ Advice' }));
    expect(onChoose).toHaveBeenLastCalledWith('boq');
    expect(onClose).not.toHaveBeenCalled();
  });

  it('closes on Cancel and on a press on the backdrop', () => {
    const { onClose, onChoose, container } = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.mouseDown(container.querySelector('.export-dialog-backdrop')!);
    expect(onClose).toHaveBeenCalledTimes(2);
    expect(onChoose).not.toHaveBeenCalled();
  });

  it('stays open for a press inside the dialog released over the backdrop', () => {
    const { onClose, container } = renderDialog();
    const backdrop = container.querySelector('.export-dialog-backdrop')!;
    fireEvent.mouseDown(screen.getByRole('dialog'));
    fireEvent.mouseDown(screen.getByText('Choose document type'));
    fireEvent.mouseUp(backdrop);
    fireEvent.click(backdrop);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('moves no focus and ignores Escape', () => {
    const { onClose } = renderDialog();
    expect(document.activeElement).toBe(document.body);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
  });
});
