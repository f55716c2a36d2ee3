import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';
import { firstSignIn } from './support/firstSignIn.mjs';

const SEED_USERS = {
  users: [{ username: 'hala', display_name: 'Hala Nasser', role: 'user', temporary_password: 'hala-temp-1' }],
};

async function statusLine(tab) {
  return (await tab.locator('.sidebar-status__line').textContent()) ?? '';
}

async function waitStatus(tab, pattern) {
  await tab.waitForFunction(
    (source) => new RegExp(source).test(document.querySelector('.sidebar-status__line')?.textContent ?? ''),
    pattern.source,
  );
  return statusLine(tab);
}

async function storedTitles(tab) {
  return tab.evaluate(() => JSON.parse(localStorage.getItem('rudi-quote:quotes') ?? '[]').map((quote) => quote.title));
}

// Fills the rest of the origin's local storage, so that the next write of the quotes fails:
// pieces of halving size, each size as often as it fits.
async function fillLocalStorage(tab) {
  await tab.evaluate(() => {
    let index = 0;
    for (let size = 256 * 1024; size >= 1; size = Math.floor(size / 2)) {
      for (;;) {
        try {
          localStorage.setItem(`filler-${index}`, 'x'.repeat(size));
          index += 1;
        } catch {
          break;
        }
      }
    }
  });
}

async function emptyFiller(tab) {
  await tab.evaluate(() => {
    for (const key of Object.keys(localStorage).filter((name) => name.startsWith('filler-'))) {
      localStorage.removeItem(key);
    }
  });
}

describe('the workspace in browser-only mode never drops work silently', () => {
  let opened;
  let tab;

  before(async () => {
    opened = await openBrowserSite(SEED_USERS);
    tab = await firstSignIn(opened, 'hala', 'hala-temp-1', 'hala-lasting-1');
    for (const title of ['First quote', 'Second quote']) {
      await tab.locator('.quote-sidebar .primary-action').click();
      await tab.locator('.quote-editor').waitFor();
      await tab.getByLabel('Title').fill(title);
      await tab.getByRole('button', { name: 'Save', exact: true }).click();
      await tab.locator('.quote-row__title', { hasText: title }).waitFor();
    }
  });

  after(async () => {
    await opened?.close();
  });

  it('names a Save that a full local storage refuses and keeps the edits unsaved', async () => {
    await tab.getByLabel('Title').fill('Second quote, revised and extended twice over');
    await fillLocalStorage(tab);
    await tab.getByRole('button', { name: 'Save', exact: true }).click();
    assert.match(await waitStatus(tab, /^Save failed: .+ \| Sync: /), /^Save failed: .*quota/i);
    assert.equal(await tab.getByLabel('Title').inputValue(), 'Second quote, revised and extended twice over');
    assert.deepEqual((await storedTitles(tab)).sort(), ['First quote', 'Second quote']);

    await tab.locator('.quote-row__title', { hasText: 'First quote' }).click();
    const question = tab.getByRole('alertdialog');
    assert.match((await question.locator('h2').textContent()) ?? '', /^Save the changes to .+ – Second quote, revised and extended twice over\?$/);
    await emptyFiller(tab);
    await question.getByRole('button', { name: 'Save', exact: true }).click();
    await tab.waitForFunction(() => document.querySelectorAll('.meta-grid input')[1]?.value === 'First quote');
    assert.deepEqual((await storedTitles(tab)).sort(), ['First quote', 'Second quote, revised and extended twice over']);
  });

  it('asks before a deletion and before the page is left with unsaved edits', async () => {
    await tab.getByRole('button', { name: 'Delete Quote' }).click();
    const question = tab.getByRole('alertdialog');
    assert.match((await question.locator('h2').textContent()) ?? '', /^Delete quote VQ-\d+ – First quote\?$/);
    await question.getByRole('button', { name: 'Cancel' }).click();
    assert.equal(await tab.getByLabel('Title').inputValue(), 'First quote');

    const leaving = () =>
      tab.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      });
    assert.equal(await leaving(), false);
    await tab.getByLabel('Title').fill('First quote, not saved');
    assert.equal(await leaving(), true);
  });

  it('shows the dot of the sync state: green once synced, not when the backend is away', async () => {
    const dot = tab.locator('.status-dot');
    await tab.getByRole('button', { name: 'Save', exact: true }).click();
    await waitStatus(tab, /Sync: synced$/);
    assert.equal(await dot.evaluate((element) => getComputedStyle(element).backgroundColor), 'rgb(10, 223, 122)');
    await tab.route('**/sync/quotes', (route) => route.abort('connectionrefused'));
    await tab.getByRole('button', { name: 'Save', exact: true }).click();
    await waitStatus(tab, /Sync: offline$/);
    assert.notEqual(await dot.evaluate((element) => getComputedStyle(element).backgroundColor), 'rgb(10, 223, 122)');
    await tab.unroute('**/sync/quotes');
  });
});
