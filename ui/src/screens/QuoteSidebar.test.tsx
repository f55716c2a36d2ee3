import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { formatDate, formatMoney } from '../services/model';
import type { AuthSession, QuoteSummary } from '../services/types';
import { fakeActions } from '../test/fakeActions';
import { QuoteSidebar } from './QuoteSidebar';

const session: AuthSession = {
  access_token: 'tok',
  expires_at: null,
  user: { username: 'amira', display_name: 'Amira', role: 'user', must_change_password: false },
};

const summaries: QuoteSummary[] = [
  { id: 'a', code: 'A-12', title: 'Fit-out', currency: 'AED', grandTotal: 1234.5, updatedAt: '2026-03-04T10:00:00.000Z' },
  { id: 'b', code: '', title: '', currency: 'EUR', grandTotal: 0, updatedAt: '2026-01-02T00:00:00.000Z' },
];

function renderSidebar(props: Partial<Parameters<typeof QuoteSidebar>[0]> = {}) {
  const { quoteActions, viewActions, accountActions } = fakeActions();
  const view = render(
    <QuoteSidebar
      authSession={session}
      activeTab="quotes"
      quoteList={{ searchQuery: '', visibleQuotes: summaries }}
      activeQuoteId="a"
      statusLine={{ statusText: 'Synced', syncState: 'synced' }}
      isQuoteBusy={false}
      quoteActions={quoteActions}
      viewActions={viewActions}
      logOut={accountActions.logOut}
      {...props}
    />,
  );
  return { ...quoteActions, ...viewActions, ...accountActions, ...view };
}

function texts(container: HTMLElement, selector: string): string[] {
  return [...container.querySelectorAll(selector)].map((element) => element.textContent ?? '');
}

describe('QuoteSidebar', () => {
  it('lists the rows with their code, title and money with the local date', () => {
    const { container } = renderSidebar();
    expect(container.querySelector('.brand-block img')?.getAttribute('alt')).toBe('RUDI');
    expect(container.querySelector('.brand-subtitle')?.textContent).toBe('QUOTE');
    expect(container.querySelector('.sidebar-label')?.textContent).toBe('Recent Quotes');
    expect(texts(container, '.quote-row__code')).toEqual(['A-12', 'No code']);
    expect(texts(container, '.quote-row__title')).toEqual(['Fit-out', 'Untitled Quote']);
    expect(texts(container, '.quote-row__meta')).toEqual([
      `${formatMoney(1234.5, 'AED')} \u00b7 ${formatDate('2026-03-04T10:00:00.000Z')}`,
      `EUR 0.00 \u00b7 ${formatDate('2026-01-02T00:00:00.000Z')}`,
    ]);
    const rows = container.querySelectorAll('.quote-row');
    expect([...rows].map((row) => row.classList.contains('is-active'))).toEqual([true, false]);
    expect(rows[1].querySelector('svg.quote-row__icon')).not.toBeNull();
    expect(container.querySelector('.empty-list')).toBeNull();
  });

  it('opens a row by its id, also one without code and title', () => {
    const { container, openQuote } = renderSidebar({ isQuoteBusy: true });
    const row = container.querySelectorAll<HTMLButtonElement>('.quote-row')[1];
    expect(row.disabled).toBe(false);
    fireEvent.click(row);
    expect(openQuote).toHaveBeenCalledWith('b');
  });

  it('shows "Recent Quotes" followed by "No quotes found." inside the list when nothing is visible', () => {
    const { container } = renderSidebar({ quoteList: { searchQuery: '', visibleQuotes: [] } });
    const label = container.querySelector('.sidebar-label')!;
    expect([label.textContent, label.nextElementSibling?.className, label.nextElementSibling?.textContent]).toEqual([
      'Recent Quotes',
      'quote-list',
      'No quotes found.',
    ]);
    expect(container.querySelector('.quote-list .empty-list')?.textContent).toBe('No quotes found.');
  });

  it('hands every change of the search text over as typed; Enter does nothing', () => {
    const { searchQuotes, openQuote, createQuote } = renderSidebar({ quoteList: { searchQuery: 'a-1', visibleQuotes: summaries } });
    const search = screen.getByPlaceholderText('Search code or title') as HTMLInputElement;
    expect(search.value).toBe('a-1');
    fireEvent.change(search, { target: { value: ' A-12 ' } });
    expect(searchQuotes).toHaveBeenCalledWith(' A-12 ');
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(openQuote).not.toHaveBeenCalled();
    expect(createQuote).not.toHaveBeenCalled();
  });

  it('marks the active tab and switches tabs', () => {
    const { showTab } = renderSidebar();
    const quotesTab = screen.getByRole('button', { name: 'Quotes' });
    const settingsTab = screen.getByRole('button', { name: 'Settings' });
    expect(quotesTab.classList.contains('is-active')).toBe(true);
    expect(settingsTab.classList.contains('is-active')).toBe(false);
    fireEvent.click(settingsTab);
    expect(showTab).toHaveBeenCalledWith('settings');
    fireEvent.click(quotesTab);
    expect(showTab).toHaveBeenLastCalledWith('quotes');
  });

  it('disables New Quote while a quote operation runs', () => {
    const { createQuote, rerender } = renderSidebar({ isQuoteBusy: true });
    const { quoteActions, viewActions, accountActions } = fakeActions();
    const newQuote = screen.getByRole('button', { name: 'New Quote' }) as HTMLButtonElement;
    expect(newQuote.disabled).toBe(true);
    expect(newQuote.className).toBe('primary-action');
    rerender(
      <QuoteSidebar
        authSession={session}
        activeTab="quotes"
        quoteList={{ searchQuery: '', visibleQuotes: [] }}
        activeQuoteId={null}
        statusLine={{ statusText: '', syncState: 'offline' }}
        isQuoteBusy={false}
        quoteActions={{ ...quoteActions, createQuote }}
        viewActions={viewActions}
        logOut={accountActions.logOut}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'New Quote' }));
    expect(createQuote).toHaveBeenCalledTimes(1);
  });

  it('shows the account summary in place of the list on the Settings tab', () => {
    const { container } = renderSidebar({ activeTab: 'settings' });
    expect(screen.getByRole('button', { name: 'Settings' }).classList.contains('is-active')).toBe(true);
    expect(screen.queryByPlaceholderText('Search code or title')).toBeNull();
    expect(container.querySelector('.quote-list')).toBeNull();
    expect(container.querySelector('.sidebar-label')).toBeNull();
    expect(texts(container, '.settings-sidebar-summary > *')).toEqual(['Signed in', 'Amira', 'amira']);
  });

  it('names a user without names "Offline" and "No user"', () => {
    const nameless = { ...session, user: { ...session.user, display_name: '', username: '' } };
    const { container } = renderSidebar({ activeTab: 'settings', authSession: nameless });
    expect(texts(container, '.settings-sidebar-summary > *')).toEqual(['Signed in', 'Offline', 'No user']);
    expect(container.querySelector('.sidebar-status')?.textContent).toContain('Offline');
  });

  it.each([
    ['Signed in as Amira', 'syncing' as const],
    ['Offline mode', 'offline' as const],
    ['Sync error', 'error' as const],
    ['Synced', 'synced' as const],
  ])('shows the status line "%s | Sync: %s" with the dot of that state', (statusText, syncState) => {
    const { container } = renderSidebar({ statusLine: { statusText, syncState } });
    const status = container.querySelector('.sidebar-status')!;
    expect(status.querySelector('.status-dot')?.className).toBe(`status-dot status-dot--${syncState}`);
    expect(status.querySelector('.sidebar-status__name')?.textContent).toBe('Amira');
    expect(status.querySelector('.sidebar-status__line')?.textContent).toBe(`${statusText} | Sync: ${syncState}`);
  });

  it('logs out from the door button with its tooltip', () => {
    const { logOut } = renderSidebar();
    const logout = screen.getByTitle('Log out');
    expect(logout.className).toBe('sidebar-logout');
    fireEvent.click(logout);
    expect(logOut).toHaveBeenCalledTimes(1);
  });
});
