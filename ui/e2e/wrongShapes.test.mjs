import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';

const USER = { username: 'hala', display_name: 'Hala Nasser', role: 'user', temporary_password: 'hala-temp-1' };
const PASSWORD = 'hala-lasting-1';
const QUOTES_KEY = 'rudi-quote:quotes';

function quote(id, title) {
  return {
    id,
    title,
    code: `C-${id}`,
    currency: 'AED',
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
    sections: [{ id: 's', title: 'Lighting', items: [{ id: 'i', code: 'L1', item: 'Lamp', supplier: 'Lux', url: '', quantity: 2, price: 3 }] }],
  };
}

const good = quote('a-good', 'Good quote');
const { sections: _sections, ...withoutSections } = quote('bad', 'Bad');
const { createdAt: _createdAt, ...withoutCreatedAt } = quote('bad', 'Bad');
const withItem = (fields) => ({ ...quote('bad', 'Bad'), sections: [{ id: 's', title: 'S', items: [fields] }] });

// Quotes that the development backend keeps (it checks only the id and updatedAt) and hands to
// every client, but that are no quotes by the record's rules.
const WRONG_SHAPES = [
  ['without sections', withoutSections],
  ['without createdAt', withoutCreatedAt],
  ['with sections that are a text', { ...quote('bad', 'Bad'), sections: 'none' }],
  ['with a numeric title', { ...quote('bad', 'Bad'), title: 5 }],
  ['with a section without items', { ...quote('bad', 'Bad'), sections: [{ id: 's', title: 'S' }] }],
  ['with an item that is null', withItem(null)],
  ['with an item whose price is a text', withItem({ ...good.sections[0].items[0], price: '3' })],
  ['with an item whose code is null', withItem({ ...good.sections[0].items[0], code: null })],
];

// A second client of the same account, speaking to the backend directly; it also sets the
// account's permanent password.
async function otherClient(request, apiBaseUrl) {
  const login = await request.post(`${apiBaseUrl}/auth/login`, {
    data: { username: USER.username, password: USER.temporary_password, device: { device_label: 'e2e', app_version: '0' } },
  });
  const { access_token: token } = await login.json();
  const headers = { Authorization: `Bearer ${token}` };
  const change = await request.post(`${apiBaseUrl}/auth/change-password`, {
    headers,
    data: { current_password: USER.temporary_password, new_password: PASSWORD },
  });
  assert.equal(change.status(), 200);
  return async (quotes, deletedQuotes = []) => {
    const answer = await request.post(`${apiBaseUrl}/sync/quotes`, {
      headers,
      data: { quotes, deleted_quotes: deletedQuotes },
    });
    assert.equal(answer.status(), 200);
  };
}

async function syncNow(tab, state) {
  await tab.getByRole('button', { name: 'Sync Now' }).click();
  await tab.locator('.sidebar-status__line', { hasText: `| Sync: ${state}` }).waitFor();
}

function storedIds(tab) {
  return tab.evaluate((key) => (JSON.parse(localStorage.getItem(key) ?? '[]') ?? []).map((entry) => entry?.id), QUOTES_KEY);
}

async function rowCodes(tab) {
  return tab.locator('.quote-row__code').allTextContents();
}

async function signIn(tab) {
  await tab.getByPlaceholder('Enter username').fill(USER.username);
  await tab.getByPlaceholder('Enter password').fill(PASSWORD);
  await tab.getByRole('button', { name: 'Login' }).click();
  await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();
}

describe('wrong-shaped quotes in browser-only mode, in Chromium, against the development backend', () => {
  let opened;
  let tab;
  let push;

  before(async () => {
    opened = await openBrowserSite({ users: [USER] });
    push = await otherClient(opened.browser.context.request, opened.backend.apiBaseUrl);
    await push([good]);
    tab = await opened.browser.context.newPage();
    await tab.goto(opened.site.url);
    await signIn(tab);
    assert.deepEqual(await storedIds(tab), ['a-good']);
    await tab.getByRole('button', { name: 'Settings' }).click();
  });

  after(async () => {
    await opened?.close();
  });

  for (const [index, [name, shape]] of WRONG_SHAPES.entries()) {
    it(`fails the sync on a quote ${name}, stores nothing of it and keeps the page working`, async () => {
      // A deleted id stays deleted at the backend, so each case has an id of its own.
      const id = `bad-${index}`;
      await push([{ ...shape, id }]);
      await syncNow(tab, 'error');
      assert.deepEqual(await storedIds(tab), ['a-good']);
      await tab.getByRole('button', { name: 'Quotes' }).click();
      assert.deepEqual(await rowCodes(tab), ['C-a-good']);
      await tab.locator('.quote-row').first().click();
      assert.equal(await tab.getByLabel('Title').inputValue(), 'Good quote');

      await push([], [{ id, deletedAt: '2027-01-01T00:00:00.000Z' }]);
      await tab.getByRole('button', { name: 'Settings' }).click();
      await syncNow(tab, 'synced');
    });
  }

  it('leaves out stored entries that are no quotes, and the next write drops them', async () => {
    await tab.evaluate(
      ([key, kept]) =>
        localStorage.setItem(key, JSON.stringify([null, 5, 'text', { id: 'bare' }, { ...kept, sections: null }, kept])),
      [QUOTES_KEY, good],
    );
    await tab.getByTitle('Log out').click();
    await signIn(tab);
    assert.deepEqual(await rowCodes(tab), ['C-a-good']);
    assert.deepEqual(await storedIds(tab), ['a-good']);

    await tab.locator('.quote-sidebar .primary-action').click();
    await tab.locator('.sidebar-status__line', { hasText: 'Synced | Sync: synced' }).waitFor();
    assert.equal((await rowCodes(tab)).length, 2);
  });
});
