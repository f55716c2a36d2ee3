import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { App } from '../App';
import { formatDate, lineTotal } from '../services/model';
import type { Quote, QuoteSummary, User } from '../services/types';
import { installDesktop, type ApiRoute, type CommandHandler } from '../test/fakeBridge';

// A line item row works out its total each time it is drawn, and a quote row of the list
// formats its date: the items handed to `lineTotal` are the rows that were drawn.
vi.mock('../services/model', async (importOriginal) => {
  const model = await importOriginal<typeof import('../services/model')>();
  return { ...model, lineTotal: vi.fn(model.lineTotal), formatDate: vi.fn(model.formatDate) };
});

const amira: User = { username: 'amira', display_name: 'Amira', role: 'user', must_change_password: false };

function summary(id: string, code: string, title: string, grandTotal = 0): QuoteSummary {
  return { id, code, title, currency: 'AED', grandTotal, updatedAt: '2026-02-01T00:00:00.000Z' };
}

function quoteOf(entry: QuoteSummary, price = 0): Quote {
  return {
    id: entry.id,
    code: entry.code,
    title: entry.title,
    currency: entry.currency,
    createdAt: entry.updatedAt,
    updatedAt: entry.updatedAt,
    sections: [
      { id: 's1', title: 'Main', items: [{ id: 'i1', code: '', item: 'Lamp', supplier: '', url: '', quantity: 1, price }] },
    ],
  };
}

const LISTED = [
  summary('a', 'VQ-1', 'Villa Fit-out', 10),
  summary('b', 'OFF-7', 'Office Tower'),
  summary('c', '', ''),
];

// The real workspace in a desktop window whose store lists LISTED and whose backend signs
// Amira in; commands and backend paths may be replaced.
function desktop(commands: Record<string, CommandHandler> = {}, api: Record<string, ApiRoute> = {}) {
  return installDesktop(
    amira,
    {
      list_quotes: () => LISTED,
      get_quote: (args) => quoteOf(LISTED.find((entry) => entry.id === args?.id)!, 10),
      ...commands,
    },
    api,
  );
}

async function signedIn() {
  const view = render(<App />);
  fireEvent.change(await screen.findByPlaceholderText('Enter username'), { target: { value: 'amira' } });
  fireEvent.change(screen.getByPlaceholderText('Enter password'), { target: { value: 'pw' } });
  fireEvent.click(button('Login'));
  await waitFor(() => expect(statusLine(view.container)).toBe('Synced | Sync: synced'));
  await waitFor(() => expect(view.container.querySelectorAll('.quote-row')).toHaveLength(LISTED.length));
  return view;
}

function statusLine(container: HTMLElement): string {
  return container.querySelector('.sidebar-status__line')?.textContent ?? '';
}

function rowCodes(container: HTMLElement): string[] {
  return [...container.querySelectorAll('.quote-row__code')].map((code) => code.textContent ?? '');
}

// Text queries instead of role queries: the whole workspace is a large tree for jsdom.
function button(name: string): HTMLButtonElement {
  return screen.getByText(name, { selector: 'button' }) as HTMLButtonElement;
}

function search(text: string) {
  fireEvent.change(screen.getByPlaceholderText('Search code or title'), { target: { value: text } });
}

describe('the workspace with its controller', () => {
  it.each([
    ['', ['VQ-1', 'OFF-7', 'No code']],
    ['   ', ['VQ-1', 'OFF-7', 'No code']],
    ['fit', ['VQ-1']],
    ['  FIT-OUT ', ['VQ-1']],
    ['vq-1 villa', ['VQ-1']],
    ['1 vil', ['VQ-1']],
    ['o', ['VQ-1', 'OFF-7']],
    ['untitled', []],
    ['zzz', []],
  ])('the search %j lists %j', async (text, codes) => {
    desktop();
    const { container } = await signedIn();
    search(text);
    expect(rowCodes(container)).toEqual(codes);
    expect(container.querySelector('.empty-list') !== null).toBe(codes.length === 0);
  });

  it('shows the placeholder, then the open quote, and keeps it across the Settings tab', async () => {
    desktop();
    const { container } = await signedIn();
    expect(container.querySelector('.editor-panel .empty-editor h2')?.textContent).toBe('Create or open a quote');
    fireEvent.click(container.querySelectorAll('.quote-row')[2]);
    await waitFor(() => expect(statusLine(container)).toBe('Quote opened | Sync: synced'));
    expect(container.querySelectorAll('.quote-row')[2].classList.contains('is-active')).toBe(true);
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe('');
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Unsaved' } });
    fireEvent.click(button('Settings'));
    expect(container.querySelector('.settings-screen')).not.toBeNull();
    expect(container.querySelector('.quote-editor')).toBeNull();
    fireEvent.click(button('Quotes'));
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe('Unsaved');
    expect(container.querySelector('.status-bar .build-label')).not.toBeNull();
  });

  it('follows every keystroke in the editor while the row keeps its stored amount until Save', async () => {
    let listed = LISTED;
    const invoke = desktop({
      list_quotes: () => listed,
      save_quote: (args) => {
        const saved = args?.quote as Quote;
        listed = [{ ...summary(saved.id, saved.code, saved.title, 40), updatedAt: saved.updatedAt }, ...listed.slice(1)];
        return saved;
      },
    });
    const { container } = await signedIn();
    fireEvent.click(container.querySelectorAll('.quote-row')[0]);
    await screen.findByLabelText('Qty');
    const meta = () => container.querySelectorAll('.quote-row')[0].querySelector('.quote-row__meta')?.textContent;
    const stored = meta();
    expect(stored).toMatch(/^AED 10\.00 · /);
    fireEvent.change(screen.getByLabelText('Qty'), { target: { value: '4' } });
    expect(container.querySelector('.metric-card--total .metric-copy__value')?.textContent).toBe('AED 40.00');
    expect(container.querySelector('.section-total')?.textContent).toBe('AED 40.00');
    expect(meta()).toBe(stored);
    expect(invoke.mock.calls.some(([name]) => name === 'save_quote')).toBe(false);
    fireEvent.click(button('Save'));
    await waitFor(() => expect(meta()).toMatch(/^AED 40\.00 · /));
  });

  it('opens and closes the export dialog from the editor and exports the chosen type', async () => {
    const invoke = desktop({ export_quote_pdf: () => '/home/amira/VQ-1.pdf' });
    const { container } = await signedIn();
    fireEvent.click(container.querySelectorAll('.quote-row')[0]);
    fireEvent.click(await screen.findByText('XLSX', { selector: 'button' }));
    expect(document.querySelector('.export-dialog .settings-kicker')?.textContent).toBe('Export XLSX');
    fireEvent.mouseDown(container.querySelector('.export-dialog-backdrop')!);
    expect(document.querySelector('.export-dialog')).toBeNull();
    fireEvent.click(button('PDF'));
    fireEvent.click(button('Cancel'));
    expect(document.querySelector('.export-dialog')).toBeNull();
    fireEvent.click(button('PDF'));
    fireEvent.click(button('BOQ Advice'));
    expect(document.querySelector('.export-dialog')).toBeNull();
    await waitFor(() => expect(statusLine(container)).toBe('PDF exported: /home/amira/VQ-1.pdf | Sync: synced'));
    expect(invoke.mock.calls.find(([name]) => name === 'export_quote_pdf')?.[1]).toEqual({ id: 'a', documentType: 'boq' });
  });

  it('leaves the placeholder after deleting the open quote', async () => {
    let listed = LISTED;
    desktop({
      list_quotes: () => listed,
      delete_quote: (args) => {
        listed = listed.filter((entry) => entry.id !== args?.id);
        return null;
      },
    });
    const { container } = await signedIn();
    fireEvent.click(container.querySelectorAll('.quote-row')[1]);
    fireEvent.click(await screen.findByText('Delete Quote', { selector: 'button' }));
    const question = screen.getByRole('alertdialog');
    expect(question.querySelector('h2')?.textContent).toMatch(/^Delete quote .+ – .+\?$/);
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(container.querySelector('.empty-editor')).not.toBeNull());
    expect(screen.queryByRole('alertdialog')).toBeNull();
    await waitFor(() => expect(rowCodes(container)).toEqual(['VQ-1', 'No code']));
  });

  it('starts the settings page afresh each time the tab is opened', async () => {
    desktop();
    const { container } = await signedIn();
    fireEvent.click(button('Settings'));
    fireEvent.change(screen.getByLabelText('New Password'), { target: { value: 'one' } });
    fireEvent.click(container.querySelector('.settings-eye')!);
    fireEvent.click(button('Change Password'));
    expect(container.querySelector('.settings-error')).not.toBeNull();
    fireEvent.click(button('Quotes'));
    fireEvent.click(button('Settings'));
    const fresh = screen.getByLabelText('New Password') as HTMLInputElement;
    expect([fresh.value, fresh.type]).toEqual(['', 'password']);
    expect(container.querySelector('.settings-error')).toBeNull();
  });

  it('shows the changed user at once and the status "Password changed"', async () => {
    desktop({}, { '/auth/change-password': () => ({ status: 200, body: { ...amira, display_name: 'Amira Nasser' } }) });
    const { container } = await signedIn();
    fireEvent.click(button('Settings'));
    fireEvent.change(screen.getByLabelText('Current Password'), { target: { value: 'pw' } });
    fireEvent.change(screen.getByLabelText('New Password'), { target: { value: 'lasting-1' } });
    fireEvent.change(screen.getByLabelText('Confirm New Password'), { target: { value: 'lasting-1' } });
    fireEvent.click(button('Change Password'));
    expect(await screen.findByText('Password changed.')).toBeTruthy();
    const facts = [...container.querySelectorAll('.settings-facts dd')].map((value) => value.textContent);
    expect(facts[1]).toBe('Amira Nasser');
    expect(facts[5]).toBe('Password changed');
    expect(statusLine(container)).toBe('Password changed | Sync: synced');
    expect(container.querySelector('.settings-sidebar-summary')?.textContent).toContain('Amira Nasser');
  });

  it('runs a synchronisation from Sync Now and logs out from the settings header', async () => {
    const invoke = desktop();
    const { container } = await signedIn();
    fireEvent.click(button('Settings'));
    const exchanges = () => invoke.mock.calls.filter(([, args]) => args?.path === '/sync/quotes').length;
    expect(exchanges()).toBe(1);
    await act(async () => fireEvent.click(button('Sync Now')));
    await waitFor(() => expect(exchanges()).toBe(2));
    fireEvent.click(button('Logout'));
    expect(await screen.findByText('Login', { selector: 'button' })).toBeTruthy();
    expect(container.querySelector('.app-shell')).toBeNull();
  });
});

describe('what an edit draws again', () => {
  const item = (id: string) => ({ id, code: '', item: id, supplier: '', url: '', quantity: 1, price: 2 });
  const open: Quote = {
    ...quoteOf(LISTED[0]),
    sections: [
      { id: 's1', title: 'One', items: [item('a1'), item('a2'), item('a3')] },
      { id: 's2', title: 'Two', items: [item('b1'), item('b2')] },
    ],
  };
  const field = (label: string, index: number) => screen.getAllByLabelText(label)[index];
  const meta = (label: string) => screen.getByLabelText(label);
  const type = (input: HTMLElement, value: string) => fireEvent.change(input, { target: { value } });
  const sectionTitle = (index: number) => document.querySelectorAll<HTMLInputElement>('.section-head input')[index];

  const openDialog = () => {
    fireEvent.click(button('XLSX'));
    expect(document.querySelector('.export-dialog')).not.toBeNull();
  };
  const newItem = expect.not.stringMatching(/^[ab]\d$/);

  it.each([
    ['typing in an item text', ['b1'], () => type(field('Item', 3), 'Wire')],
    ['typing a quantity', ['a2'], () => type(field('Qty', 1), '4')],
    ['typing in the quote title', [], () => type(meta('Title'), 'Tower')],
    ['typing in a section title', [], () => type(sectionTitle(1), 'Power')],
    ['adding an item', [newItem], () => fireEvent.click(screen.getAllByTitle('Add item')[0])],
    ['deleting an item', [], () => fireEvent.click(screen.getAllByTitle('Delete item')[0])],
    ['adding a section', [], () => fireEvent.click(button('Add Section'))],
    ['opening the export dialog', [], openDialog],
    ['changing the currency, which every row shows', ['a1', 'a2', 'a3', 'b1', 'b2'], () => type(meta('Currency'), 'EUR')],
  ])('%s draws the rows %j and no quote row of the list', async (_, drawn, edit) => {
    desktop({ get_quote: () => open });
    const { container } = await signedIn();
    fireEvent.click(container.querySelectorAll('.quote-row')[0]);
    await waitFor(() => expect(screen.getAllByLabelText('Qty')).toHaveLength(5));
    vi.mocked(lineTotal).mockClear();
    vi.mocked(formatDate).mockClear();
    edit();
    expect(vi.mocked(lineTotal).mock.calls.map(([row]) => row.id)).toEqual(drawn);
    expect(formatDate).not.toHaveBeenCalled();
  });

  it('draws no row when the export dialog closes', async () => {
    desktop({ get_quote: () => open });
    const { container } = await signedIn();
    fireEvent.click(container.querySelectorAll('.quote-row')[0]);
    fireEvent.click(await screen.findByText('PDF', { selector: 'button' }));
    vi.mocked(lineTotal).mockClear();
    fireEvent.click(button('Cancel'));
    expect(document.querySelector('.export-dialog')).toBeNull();
    expect(lineTotal).not.toHaveBeenCalled();
  });
});
