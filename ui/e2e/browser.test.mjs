import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startBackend } from './support/backend.mjs';
import { launchChromium } from './support/chromium.mjs';
import { buildPageFor, startDevServer, UI_DIR } from './support/frontEnd.mjs';
import { serveDirectory } from './support/staticServer.mjs';

const BACKEND_SCRIPT = join(UI_DIR, '..', 'tests', 'backend', 'server.py');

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

describe('the built page in browser-only mode against the development backend', () => {
  let backend;
  let page;
  let site;
  let browser;

  before(async () => {
    backend = await startBackend(BACKEND_SCRIPT, SEED_USERS);
    page = await buildPageFor(backend.apiBaseUrl);
    site = await serveDirectory(page.outDir);
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
    await site?.close();
    await page?.remove();
    await backend?.stop();
  });

  it('closes the gate, changes the temporary password and signs in again with the new one', async () => {
    const tab = await browser.context.newPage();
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
    await tab.close();
  });
});

const QUOTE = {
  id: 'q-e2e',
  title: 'Fit-out / Phase 2',
  code: 'A-12',
  currency: 'AED',
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
  sections: [
    {
      id: 's1',
      title: 'Lighting <b>bold</b>',
      items: [{ id: 'i1', code: 'L1', item: 'Lamp, "warm"', supplier: 'Lux', url: '', quantity: 2.5, price: 10 }],
    },
  ],
};

// The exports are reached through the page's own service module, started by a click so the
// browser treats them as the user's action.
async function exportOnClick(tab, operation, documentType) {
  await tab.evaluate(
    ({ quote, operation, documentType }) => {
      const button = document.createElement('button');
      button.id = 'e2e-export';
      button.textContent = 'export';
      button.onclick = async () => {
        const quotes = await import('/src/services/quotes.ts');
        button.dataset.result = await quotes[operation](quote, documentType);
      };
      document.body.append(button);
    },
    { quote: QUOTE, operation, documentType },
  );
  await tab.click('#e2e-export');
}

describe('browser-only exports in Chromium', () => {
  let dev;
  let browser;

  before(async () => {
    dev = await startDevServer();
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
    await dev?.close();
  });

  it('downloads the comma-separated text under its workbook name', async () => {
    const tab = await browser.context.newPage();
    await tab.goto(dev.url);
    await tab.getByPlaceholder('Enter username').waitFor();
    const download = tab.waitForEvent('download');
    await exportOnClick(tab, 'exportQuoteXlsx', 'boq');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'A-12-Fit-out  Phase 2 - BOQ Advice.xlsx');
    assert.equal(
      await readFile(await file.path(), 'utf8'),
      '"Section","Code","Brand","Order Code","Description","Quantity"\n' +
        '"Lighting <b>bold</b>","L1","Lux","-","Lamp, ""warm""","2.5"',
    );
    await tab.waitForSelector('#e2e-export[data-result="Downloaded from browser"]');
    await tab.close();
  });

  it('opens the print view with the quote shown as text', async () => {
    const tab = await browser.context.newPage();
    await tab.goto(dev.url);
    await tab.getByPlaceholder('Enter username').waitFor();
    const popup = tab.waitForEvent('popup');
    await exportOnClick(tab, 'exportQuotePdf', 'indicative');
    const view = await popup;
    await view.waitForSelector('.grand');
    assert.equal(await view.title(), 'A-12');
    assert.equal(await view.textContent('h1'), 'Fit-out / Phase 2');
    assert.equal(await view.textContent('.bar'), 'Lighting <b>bold</b>');
    assert.equal(await view.textContent('.grand'), 'Grand Total: AED 25.00');
    await tab.waitForSelector('#e2e-export[data-result="Opened browser print view"]');
    await view.close();
    await tab.close();
  });
});
