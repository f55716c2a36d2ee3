import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useLayoutEffect } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useWorkingCopy } from '../controller/useWorkingCopy';
import { formatMoney } from '../services/model';
import type { Quote } from '../services/types';
import { fakeActions } from '../test/fakeActions';
import { EmptyEditor } from './EmptyEditor';
import { QuoteEditor } from './QuoteEditor';

function sample(): Quote {
  return {
    id: 'q1',
    title: 'Fit-out',
    code: 'A-12',
    currency: 'AED',
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
    sections: [
      {
        id: 's1',
        title: 'Lighting',
        items: [
          { id: 'i1', code: 'L1', item: 'Lamp', supplier: 'Lux', url: 'lux.example', quantity: 2, price: 10 },
          { id: 'i2', item: 'Cable', supplier: '', url: '', quantity: 3, price: 1.5 },
        ],
      },
      { id: 's2', title: 'Empty', items: [] },
    ],
  };
}

// The editor on the controller's own working copy, keeping every copy it was shown with so
// that the test can compare them.
function EditorHarness({ initial, seen, actions, isQuoteBusy }: HarnessProps) {
  const { activeQuote, showStoredQuote, editorActions } = useWorkingCopy();
  useLayoutEffect(() => showStoredQuote(initial), [initial, showStoredQuote]);
  if (!activeQuote) {
    return null;
  }
  seen.push(activeQuote);
  return (
    <QuoteEditor
      quote={activeQuote}
      isQuoteBusy={isQuoteBusy}
      quoteActions={actions.quoteActions}
      editorActions={editorActions}
      viewActions={actions.viewActions}
    />
  );
}

interface HarnessProps {
  initial: Quote;
  seen: Quote[];
  actions: ReturnType<typeof fakeActions>;
  isQuoteBusy: boolean;
}

function renderEditor(initial = sample(), isQuoteBusy = false) {
  const seen: Quote[] = [];
  const actions = fakeActions();
  const view = render(<EditorHarness initial={initial} seen={seen} actions={actions} isQuoteBusy={isQuoteBusy} />);
  return { ...view, ...actions.quoteActions, ...actions.viewActions, seen, latest: () => seen[seen.length - 1] };
}

function metricValues(container: HTMLElement): string[] {
  return [...container.querySelectorAll('.metric-copy__value')].map((value) => value.textContent ?? '');
}

function field(label: string): HTMLInputElement {
  return screen.getByLabelText(label) as HTMLInputElement;
}

function cells(label: string): HTMLInputElement[] {
  return screen.getAllByLabelText(label) as HTMLInputElement[];
}

describe('QuoteEditor', () => {
  it('shows the meta fields, the metric cards and the sections of the working copy', () => {
    const { container } = renderEditor();
    expect(field('Quote Code').value).toBe('A-12');
    expect(field('Title').value).toBe('Fit-out');
    expect(field('Currency').value).toBe('AED');
    expect(field('Title').placeholder).toBe('');
    expect(field('Title').maxLength).toBe(-1);
    expect([...container.querySelectorAll('.metric-copy__caption')].map((caption) => caption.textContent)).toEqual([
      'Sections',
      'Line Items',
      'Grand Total',
    ]);
    expect(metricValues(container)).toEqual(['2', '2', formatMoney(24.5, 'AED')]);
    expect([...container.querySelectorAll('.metric-copy__note')].map((note) => note.textContent)).toEqual([
      'Total sections',
      'Total line items',
      'Quote total',
    ]);
    expect(container.querySelectorAll('.metric-card')[2].classList.contains('metric-card--total')).toBe(true);
    const sections = container.querySelectorAll('.quote-section');
    expect(sections).toHaveLength(2);
    expect(sections[0].querySelector('.section-total')?.textContent).toBe('AED 24.50');
    expect(
      [...sections[0].querySelectorAll('.item-grid--head > *')].map((head) => head.textContent),
    ).toEqual(['Code', 'Item', 'Supplier', 'URL', 'Qty', 'Price', 'Total', '']);
    expect(sections[0].querySelector('.section-empty')).toBeNull();
    expect(sections[1].querySelector('.item-grid--head')).not.toBeNull();
    expect(sections[1].querySelector('.section-empty')?.textContent).toBe('No line items in this section.');
    expect(sections[1].querySelector('.section-total')?.textContent).toBe('AED 0.00');
  });

  it('shows each line item in its eight cells, a missing code as an empty field', () => {
    const { container } = renderEditor();
    expect(cells('Code').map((input) => input.value)).toEqual(['L1', '']);
    expect(cells('Code')[0].className).toBe('code-input');
    expect(cells('Item').map((input) => input.value)).toEqual(['Lamp', 'Cable']);
    expect(cells('Supplier').map((input) => input.value)).toEqual(['Lux', '']);
    expect(cells('URL').map((input) => input.value)).toEqual(['lux.example', '']);
    const quantity = cells('Qty')[0];
    expect([quantity.type, quantity.inputMode, quantity.value]).toEqual(['text', 'decimal', '2']);
    const price = cells('Price')[1];
    expect([price.type, price.inputMode, price.value]).toEqual(['text', 'decimal', '1.5']);
    const totals = container.querySelectorAll('output');
    expect([...totals].map((total) => [total.textContent, total.getAttribute('title')])).toEqual([
      ['AED 20.00', 'AED 20.00'],
      ['AED 4.50', 'AED 4.50'],
    ]);
    expect(container.querySelectorAll('.item-grid:not(.item-grid--head)')[0].children).toHaveLength(8);
  });

  it('reads an emptied quantity as 0, shows "0" and zeroes the line total', () => {
    const { container, latest } = renderEditor();
    fireEvent.change(cells('Qty')[0], { target: { value: '' } });
    expect(latest().sections[0].items[0].quantity).toBe(0);
    expect(cells('Qty')[0].value).toBe('0');
    expect(container.querySelectorAll('output')[0].textContent).toBe('AED 0.00');
    expect(metricValues(container)[2]).toBe('AED 4.50');
    fireEvent.change(cells('Qty')[0], { target: { value: '' } });
    expect(cells('Qty')[0].value).toBe('0');
  });

  it('keeps fractions, prices off the step and negative numbers as typed, and follows every keystroke', () => {
    const { container, latest } = renderEditor();
    fireEvent.change(cells('Qty')[0], { target: { value: '2.5' } });
    fireEvent.change(cells('Price')[0], { target: { value: '0.015' } });
    expect(latest().sections[0].items[0]).toMatchObject({ quantity: 2.5, price: 0.015 });
    fireEvent.change(cells('Qty')[1], { target: { value: '-3' } });
    expect(latest().sections[0].items[1].quantity).toBe(-3);
    expect(container.querySelectorAll('output')[1].textContent).toBe(formatMoney(-4.5, 'AED'));
    fireEvent.change(cells('Price')[0], { target: { value: '100' } });
    expect(container.querySelector('.section-total')?.textContent).toBe(formatMoney(250 - 4.5, 'AED'));
    expect(metricValues(container)[2]).toBe(formatMoney(245.5, 'AED'));
  });

  it.each([
    ['usd', 'USD'],
    ['eUr', 'EUR'],
    ['', ''],
  ])('stores the currency %j as %j, and every amount of the editor begins with it and a blank', (typed, stored) => {
    const { container, latest } = renderEditor();
    fireEvent.change(field('Currency'), { target: { value: typed } });
    expect(latest().currency).toBe(stored);
    expect(field('Currency').value).toBe(stored);
    const amounts = [
      metricValues(container)[2],
      ...[...container.querySelectorAll('.section-total, output')].map((amount) => amount.textContent ?? ''),
    ];
    expect(amounts).toEqual([
      `${stored} 24.50`,
      `${stored} 24.50`,
      `${stored} 20.00`,
      `${stored} 4.50`,
      `${stored} 0.00`,
    ]);
  });

  // What is typed where (the selection before it), with the text and the caret after it.
  it.each([
    ['a letter in the middle', 'AED', [1, 1], 'x', 'AXED', 2],
    ['over a selection', 'AED', [0, 1], 'u', 'UED', 1],
    ['a letter whose capital is longer', 'EUR', [1, 1], 'ß', 'ESSUR', 3],
  ])('keeps the currency caret where it was while typing %s', async (_, currency, [from, to], key, shown, at) => {
    const { latest } = renderEditor({ ...sample(), currency });
    await userEvent.type(field('Currency'), key, { initialSelectionStart: from, initialSelectionEnd: to });
    expect(latest().currency).toBe(shown);
    const { value, selectionStart, selectionEnd } = field('Currency');
    expect([value, selectionStart, selectionEnd]).toEqual([shown, at, at]);
  });

  it('stores the texts as typed, the item code too', () => {
    const { latest } = renderEditor();
    fireEvent.change(field('Quote Code'), { target: { value: ' b-7 ' } });
    fireEvent.change(field('Title'), { target: { value: 'New title' } });
    fireEvent.change(cells('Code')[1], { target: { value: 'c-2' } });
    fireEvent.change(cells('Item')[1], { target: { value: 'Wire' } });
    fireEvent.change(cells('Supplier')[1], { target: { value: 'Volt' } });
    fireEvent.change(cells('URL')[1], { target: { value: 'volt.example' } });
    fireEvent.change(document.querySelectorAll<HTMLInputElement>('.section-head input')[1], {
      target: { value: 'Power' },
    });
    expect(latest()).toMatchObject({ code: ' b-7 ', title: 'New title' });
    expect(latest().sections[0].items[1]).toMatchObject({ code: 'c-2', item: 'Wire', supplier: 'Volt', url: 'volt.example' });
    expect(latest().sections[1].title).toBe('Power');
  });

  it('replaces only the changed path of the working copy', () => {
    const { seen, latest } = renderEditor();
    const before = latest();
    const pristine = structuredClone(before);
    fireEvent.change(cells('Item')[1], { target: { value: 'Wire' } });
    const after = latest();
    expect(after).not.toBe(before);
    expect(after.sections[0]).not.toBe(before.sections[0]);
    expect(after.sections[0].items[1]).not.toBe(before.sections[0].items[1]);
    expect(after.sections[0].items[0]).toBe(before.sections[0].items[0]);
    expect(after.sections[1]).toBe(before.sections[1]);
    expect(before).toEqual(pristine);
    expect(seen[0]).toEqual(pristine);
  });

  it('gives the focus to the first field of an added item', () => {
    renderEditor();
    fireEvent.click(screen.getAllByTitle('Add item')[0]);
    const codes = cells('Code');
    expect(codes).toHaveLength(3);
    expect(document.activeElement).toBe(codes[2]);
    fireEvent.click(screen.getAllByTitle('Add item')[1]);
    expect(document.activeElement).toBe(cells('Code')[3]);
  });

  it('adds and removes items and sections in the working copy only', () => {
    const { container, latest, saveQuote } = renderEditor();
    const [addToFirst, addToSecond] = screen.getAllByTitle('Add item');
    fireEvent.click(addToSecond);
    expect(latest().sections[1].items).toEqual([
      { id: expect.any(String), code: '', item: '', supplier: '', url: '', quantity: 1, price: 0 },
    ]);
    expect(container.querySelectorAll('.quote-section')[1].querySelector('.section-empty')).toBeNull();
    fireEvent.click(addToFirst);
    expect(metricValues(container).slice(0, 2)).toEqual(['2', '4']);
    fireEvent.click(screen.getAllByTitle('Delete item')[0]);
    expect(latest().sections[0].items.map((item) => item.id)[0]).toBe('i2');
    fireEvent.click(screen.getByRole('button', { name: 'Add Section' }));
    expect(latest().sections.map((section) => section.title)).toEqual(['Lighting', 'Empty', 'New Section']);
    for (const remove of screen.getAllByTitle('Delete section')) {
      fireEvent.click(remove);
    }
    expect(container.querySelectorAll('.quote-section')).toHaveLength(0);
    expect(container.querySelector('.sections')?.textContent).toBe('Add Section');
    expect(metricValues(container)).toEqual(['0', '0', 'AED 0.00']);
    expect(saveQuote).not.toHaveBeenCalled();
  });

  it('shows 0, 0 and a zero grand total for a quote without sections', () => {
    const { container } = renderEditor({ ...sample(), sections: [], currency: 'EUR' });
    expect(metricValues(container)).toEqual(['0', '0', 'EUR 0.00']);
  });

  it('opens the export dialog, saves and deletes through its handlers', () => {
    const { openExportDialog, saveQuote, deleteQuote } = renderEditor();
    fireEvent.click(screen.getByRole('button', { name: 'XLSX' }));
    expect(openExportDialog).toHaveBeenLastCalledWith('xlsx');
    fireEvent.click(screen.getByRole('button', { name: 'PDF' }));
    expect(openExportDialog).toHaveBeenLastCalledWith('pdf');
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(saveQuote).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Delete Quote' }));
    expect(deleteQuote).toHaveBeenCalledWith('q1');
  });

  it('disables only Save while a quote operation runs', () => {
    renderEditor(sample(), true);
    expect((screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement).disabled).toBe(true);
    const others = ['XLSX', 'PDF', 'Add Section', 'Delete Quote'].map(
      (name) => screen.getByRole('button', { name }) as HTMLButtonElement,
    );
    expect(others.map((button) => button.disabled)).toEqual([false, false, false, false]);
    expect(field('Title').disabled).toBe(false);
  });

  it('opens an item link through the controller', () => {
    renderEditor();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    fireEvent.click(screen.getAllByTitle('Open URL')[0]);
    expect(open).toHaveBeenCalledWith('https://lux.example', '_blank', 'noopener,noreferrer');
  });

  it('has no keyboard shortcuts: Enter in a field changes nothing', () => {
    const { seen, saveQuote, openExportDialog } = renderEditor();
    const renders = seen.length;
    fireEvent.keyDown(field('Title'), { key: 'Enter' });
    fireEvent.keyDown(cells('Qty')[0], { key: 'Enter' });
    fireEvent.keyDown(field('Title'), { key: 's', ctrlKey: true });
    expect(seen).toHaveLength(renders);
    expect(saveQuote).not.toHaveBeenCalled();
    expect(openExportDialog).not.toHaveBeenCalled();
  });
});

describe('EmptyEditor', () => {
  it('offers its own New Quote, which is never disabled', () => {
    const createQuote = vi.fn();
    const { container } = render(<EmptyEditor createQuote={createQuote} />);
    expect(container.querySelector('.empty-editor h2')?.textContent).toBe('Create or open a quote');
    const newQuote = screen.getByRole('button', { name: 'New Quote' }) as HTMLButtonElement;
    expect([newQuote.className, newQuote.disabled]).toEqual(['primary-action', false]);
    fireEvent.click(newQuote);
    expect(createQuote).toHaveBeenCalledTimes(1);
  });
});
