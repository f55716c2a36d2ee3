import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Prompt } from '../controller/prompt';
import { PromptDialog } from './PromptDialog';

describe('PromptDialog', () => {
  it('asks in the look of the export dialog and answers only by its choices', () => {
    const chosen: string[] = [];
    const choose = (label: string) => vi.fn(() => chosen.push(label));
    const prompt: Prompt = {
      kicker: 'Delete',
      question: 'Delete quote Q-DXB-2026-0147 – Al Noor Tower?',
      detail: 'The quote is removed here and, at the next sync, from the backend.',
      choices: [
        { label: 'Delete', tone: 'primary', choose: choose('Delete') },
        { label: 'Keep', tone: 'secondary', choose: choose('Keep') },
        { label: 'Cancel', tone: 'cancel', choose: choose('Cancel') },
      ],
    };
    const { container } = render(<PromptDialog prompt={prompt} />);
    const dialog = screen.getByRole('alertdialog', { name: 'Delete quote Q-DXB-2026-0147 – Al Noor Tower?' });
    expect([dialog.className, dialog.getAttribute('aria-modal')]).toEqual(['export-dialog', 'true']);
    expect(dialog.querySelector('.settings-kicker')?.textContent).toBe('Delete');
    expect(dialog.querySelector('p')?.textContent).toBe(prompt.detail);
    expect(
      [...container.querySelectorAll('.export-dialog-actions button')].map((button) => [button.className, button.textContent]),
    ).toEqual([
      ['save-action', 'Delete'],
      ['ghost-action', 'Keep'],
      ['danger-link', 'Cancel'],
    ]);
    fireEvent.mouseDown(container.querySelector('.export-dialog-backdrop')!);
    fireEvent.click(container.querySelector('.export-dialog-backdrop')!);
    expect(chosen).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Keep' }));
    expect(chosen).toEqual(['Keep']);
  });
});
