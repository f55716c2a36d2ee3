import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';

const SEED_USERS = {
  users: [
    {
      username: 'nadia',
      display_name: 'Nadia Haddad',
      email: 'nadia@rudi.example',
      role: 'user',
      temporary_password: 'temp-pass-1',
    },
  ],
};

// One signed-in tab is carried through the steps, as one user would work.
describe('the built page in browser-only mode, in Chromium, against the development backend', () => {
  let opened;
  let site;
  let browser;
  let tab;

  before(async () => {
    opened = await openBrowserSite(SEED_USERS);
    ({ site, browser } = opened);
    tab = await browser.context.newPage();
  });

  after(async () => {
    await opened?.close();
  });

  it('closes the gate, changes the temporary password and signs in again with the new one', async () => {
    await tab.goto(site.url);
    await tab.getByPlaceholder('Enter username').fill('nadia');
    await tab.getByPlaceholder('Enter password').fill('temp-pass-1');
    await tab.getByRole('button', { name: 'Login' }).click();

    await tab.getByText('Nadia Haddad, set a permanent password before opening RUDI Quote.').waitFor();
    await tab.getByPlaceholder('Temporary password').fill('temp-pass-1');
    await tab.getByPlaceholder('At least 8 characters').fill('lasting-pass-2');
    await tab.getByPlaceholder('Repeat new password').fill('lasting-pass-3');
    await tab.getByRole('button', { name: 'Change Password' }).click();
    await tab.getByText('New password and confirmation do not match.').waitFor();
    await tab.getByPlaceholder('Repeat new password').fill('lasting-pass-2');
    await tab.getByRole('button', { name: 'Change Password' }).click();
    await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();

    await tab.reload();
    assert.equal(await tab.getByPlaceholder('Enter username').inputValue(), 'nadia');
    await tab.getByPlaceholder('Enter password').fill('temp-pass-1');
    await tab.getByRole('button', { name: 'Login' }).click();
    await tab.locator('.auth-error').waitFor();
    await tab.getByPlaceholder('Enter password').fill('lasting-pass-2');
    await tab.getByRole('button', { name: 'Login' }).press('Enter');
    await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();
  });

  it('downloads the open quote, unsaved edits included, as a comma-separated .csv file of type text/csv', async () => {
    await tab.getByRole('button', { name: 'New Quote' }).first().click();
    await tab.getByLabel('Quote Code').fill('A-12');
    await tab.getByLabel('Title').fill('Fit-out / Phase 2');
    await tab.getByRole('button', { name: 'Add Section' }).click();
    await tab.locator('.section-head input').fill('Lighting <b>bold</b>');
    await tab.getByTitle('Add item').click();
    await tab.getByLabel('Code', { exact: true }).fill('L1');
    await tab.getByLabel('Item', { exact: true }).fill('Lamp, "warm"');
    await tab.getByLabel('Supplier', { exact: true }).fill('Lux');
    await tab.getByLabel('Qty', { exact: true }).fill('2.5');
    await tab.getByLabel('Price', { exact: true }).fill('10');

    // The download's media type is the type of the data object behind its address.
    await tab.evaluate(() => {
      const createObjectURL = URL.createObjectURL;
      window.downloadTypes = [];
      URL.createObjectURL = (object) => {
        window.downloadTypes.push(object.type);
        return createObjectURL.call(URL, object);
      };
    });
    await tab.getByRole('button', { name: 'XLSX' }).click();
    const download = tab.waitForEvent('download');
    await tab.getByRole('button', { name: 'BOQ Advice' }).click();
    const file = await download;
    assert.equal(file.suggestedFilename(), 'A-12-Fit-out  Phase 2 - BOQ Advice.csv');
    assert.deepEqual(await tab.evaluate(() => window.downloadTypes), ['text/csv']);
    assert.equal(
      await readFile(await file.path(), 'utf8'),
      '"Section","Code","Brand","Order Code","Description","Quantity"\n' +
        '"Lighting <b>bold</b>","L1","Lux","-","Lamp, ""warm""","2.5"',
    );
    await tab.locator('.sidebar-status', { hasText: 'XLSX exported: Downloaded from browser' }).waitFor();
  });

  it('opens the print view with the quote shown as text', async () => {
    await tab.getByRole('button', { name: 'PDF' }).click();
    const popup = tab.waitForEvent('popup');
    await tab.getByRole('button', { name: 'Indicative Quote' }).click();
    const view = await popup;
    await view.waitForSelector('.grand');
    assert.equal(await view.title(), 'A-12');
    assert.equal(await view.textContent('h1'), 'Fit-out / Phase 2');
    assert.equal(await view.textContent('.bar'), 'Lighting <b>bold</b>');
    assert.equal(await view.textContent('.grand'), 'Grand Total: AED 25.00');
    await tab.locator('.sidebar-status', { hasText: 'PDF exported: Opened browser print view' }).waitFor();
    await view.close();
  });
});
