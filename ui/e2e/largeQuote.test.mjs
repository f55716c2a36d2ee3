import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';

const USER = { username: 'omar', display_name: 'Omar Saleh', role: 'user', temporary_password: 'omar-temp-1' };
const LONG_SECTION = 1500;
const SHORT_SECTION = 5;

const item = (section, index) => ({
  id: `${section}-${index}`,
  code: `BQ-${String(index + 1).padStart(4, '0')}`,
  item: `${section} item ${index + 1}`,
  supplier: 'Lumen Trading LLC',
  url: '',
  quantity: 1,
  price: 1,
});

const LARGE_QUOTE = {
  id: 'q-large',
  title: 'Tower B fit-out',
  code: 'TB-100',
  currency: 'AED',
  createdAt: '2026-03-01T08:00:00.000Z',
  updatedAt: '2026-03-01T08:00:00.000Z',
  sections: [
    { id: 's-long', title: 'Lighting', items: Array.from({ length: LONG_SECTION }, (_, index) => item('long', index)) },
    { id: 's-short', title: 'Extras', items: Array.from({ length: SHORT_SECTION }, (_, index) => item('short', index)) },
  ],
};

// The Item fields drawn in a section, and which of them lie on screen.
function drawnItems(section) {
  return section.evaluate((element) =>
    [...element.querySelectorAll('input[aria-label="Item"]')].map((input) => {
      const box = input.getBoundingClientRect();
      return { value: input.value, onScreen: box.bottom > 0 && box.top < innerHeight };
    }),
  );
}

function focusedValue(tab) {
  return tab.evaluate(() => document.activeElement?.value);
}

describe('a quote of thousands of line items', () => {
  let opened;
  let tab;
  let editor;
  let longSection;

  before(async () => {
    opened = await openBrowserSite({ users: [USER] });
    tab = await opened.browser.context.newPage();
    await tab.setViewportSize({ width: 1440, height: 900 });
    await tab.goto(opened.site.url);
    await tab.evaluate((quote) => localStorage.setItem('rudi-quote:quotes', JSON.stringify([quote])), LARGE_QUOTE);
    await tab.getByPlaceholder('Enter username').fill(USER.username);
    await tab.getByPlaceholder('Enter password').fill(USER.temporary_password);
    await tab.getByRole('button', { name: 'Login' }).click();
    await tab.getByPlaceholder('Temporary password').fill(USER.temporary_password);
    await tab.getByPlaceholder('At least 8 characters').fill('omar-lasting-1');
    await tab.getByPlaceholder('Repeat new password').fill('omar-lasting-1');
    await tab.getByRole('button', { name: 'Change Password' }).click();
    await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();
    await tab.locator('.quote-row__code').getByText('TB-100', { exact: true }).click();
    editor = tab.locator('.editor');
    longSection = tab.locator('.quote-section').first();
    await longSection.locator('input[aria-label="Item"]').first().waitFor();
  });

  after(async () => {
    await opened?.close();
  });

  it('draws the rows on screen and near it, in a list as high as all of them, without a sideways scroll bar', async () => {
    const drawn = await drawnItems(longSection);
    assert.ok(drawn.length > 0 && drawn.length < 40, `${drawn.length} rows drawn`);
    assert.deepEqual(
      drawn.map((row) => row.value),
      drawn.map((_, index) => `long item ${index + 1}`),
    );
    const list = await longSection.locator('.item-rows').evaluate((rows) => ({
      height: rows.getBoundingClientRect().height,
      row: rows.firstElementChild.getBoundingClientRect().height,
    }));
    assert.equal(list.height, list.row * LONG_SECTION);
    const sideways = await tab.locator('.sections').evaluate((sections) => sections.scrollWidth - sections.clientWidth);
    assert.equal(sideways, 0);
  });

  it('draws the last rows once scrolled to them, and no longer the first', async () => {
    await editor.evaluate((scroller) => {
      const rows = scroller.querySelector('.quote-section .item-rows');
      scroller.scrollTop += rows.getBoundingClientRect().bottom - scroller.getBoundingClientRect().bottom;
    });
    await tab.waitForFunction(
      (wanted) => [...document.querySelectorAll('input[aria-label="Item"]')].some((input) => input.value === wanted),
      `long item ${LONG_SECTION}`,
    );
    const drawn = await drawnItems(longSection);
    assert.ok(drawn.length < 40, `${drawn.length} rows drawn`);
    assert.ok(drawn.some((row) => row.value === `long item ${LONG_SECTION}` && row.onScreen));
    assert.ok(!drawn.some((row) => row.value === 'long item 1'));
    await editor.evaluate((scroller) => {
      scroller.scrollTop = 0;
    });
    await tab.waitForFunction(() => document.querySelector('input[aria-label="Item"]')?.value === 'long item 1');
  });

  it('keeps the row being typed into while the user scrolls away from it', async () => {
    const firstQuantity = longSection.getByLabel('Qty').first();
    await firstQuantity.click();
    await firstQuantity.press('ControlOrMeta+a');
    await editor.evaluate((scroller) => {
      scroller.scrollTop = scroller.scrollHeight / 2;
    });
    // Once scrolled away, only the focused first row and the one beside it stay drawn.
    await tab.waitForFunction(
      () => ![...document.querySelectorAll('input[aria-label="Item"]')].some((input) => input.value === 'long item 3'),
    );
    await tab.keyboard.type('40');
    const total = await longSection.locator('.section-total').textContent();
    assert.equal(total, `AED ${(LONG_SECTION - 1 + 40).toLocaleString('en-US')}.00`);
    await editor.evaluate((scroller) => {
      scroller.scrollTop = 0;
    });
    assert.equal(await longSection.getByLabel('Qty').first().inputValue(), '40');
  });

  // A busy machine may handle many keys before it paints a frame and tells the page of the
  // scrolling that the focus caused: the scroll events are held back here for the whole walk.
  it('moves Tab on into rows that were not drawn when it started, before any scroll event', async () => {
    const rows = 40;
    await longSection.getByLabel('Code').first().focus();
    const stopsPerRow = await longSection
      .locator('.item-row')
      .first()
      .evaluate((row) => row.querySelectorAll('input, button').length);
    await tab.evaluate(() => {
      window.holdScrollEvents = (event) => event.stopImmediatePropagation();
      window.addEventListener('scroll', window.holdScrollEvents, { capture: true });
    });
    for (let press = 0; press < rows * stopsPerRow; press += 1) {
      await tab.keyboard.press('Tab');
    }
    const focused = await focusedValue(tab);
    await tab.evaluate(() => window.removeEventListener('scroll', window.holdScrollEvents, { capture: true }));
    assert.equal(focused, `BQ-${String(rows + 1).padStart(4, '0')}`);
  });

  it('draws the rows of a section that moves up when a long section above it goes', async () => {
    await editor.evaluate((scroller) => {
      scroller.scrollTop = 0;
    });
    await longSection.getByTitle('Delete section').click();
    await tab.getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
    await tab.locator('.quote-section').nth(1).waitFor({ state: 'detached' });
    const drawn = await drawnItems(tab.locator('.quote-section').first());
    assert.deepEqual(
      drawn.map((row) => row.value),
      Array.from({ length: SHORT_SECTION }, (_, index) => `short item ${index + 1}`),
    );
    assert.ok(drawn.every((row) => row.onScreen));
  });
});
