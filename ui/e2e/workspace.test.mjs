import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';

const SEED_USERS = {
  users: [
    { username: 'omar', display_name: 'Omar Saleh', role: 'user', temporary_password: 'omar-temp-1' },
    { username: 'lina', display_name: 'Lina Aziz', role: 'user', temporary_password: 'lina-temp-1' },
    { username: 'rana', display_name: 'Rana Admin', role: 'admin', temporary_password: 'rana-temp-1' },
  ],
};

async function login(tab, username, password) {
  await tab.getByPlaceholder('Enter username').fill(username);
  await tab.getByPlaceholder('Enter password').fill(password);
  await tab.getByRole('button', { name: 'Login' }).click();
}

// Every seeded user starts with a temporary password and sets a permanent one first.
async function firstLogin(tab, username, temporary, permanent) {
  await login(tab, username, temporary);
  await tab.getByPlaceholder('Temporary password').fill(temporary);
  await tab.getByPlaceholder('At least 8 characters').fill(permanent);
  await tab.getByPlaceholder('Repeat new password').fill(permanent);
  await tab.getByRole('button', { name: 'Change Password' }).click();
  await synced(tab);
}

function synced(tab) {
  return tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();
}

async function statusLineIs(tab, text) {
  await tab.locator('.sidebar-status__line', { hasText: text }).waitFor();
}

async function textOf(locator) {
  return (await locator.textContent()) ?? '';
}

async function logout(tab) {
  await tab.getByTitle('Log out').click();
  await tab.getByRole('button', { name: 'Login' }).waitFor();
}

describe('the quote workspace and the settings page in browser-only mode', () => {
  let opened;
  let site;
  let browser;

  before(async () => {
    opened = await openBrowserSite(SEED_USERS);
    ({ site, browser } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('creates a quote, edits sections and items with live totals, saves, searches and deletes it', async () => {
    const tab = await browser.context.newPage();
    await tab.goto(site.url);
    await firstLogin(tab, 'omar', 'omar-temp-1', 'omar-lasting-1');
    await tab.getByRole('heading', { name: 'Create or open a quote' }).waitFor();
    assert.equal(await textOf(tab.locator('.quote-list')), 'No quotes found.');

    await tab.locator('.quote-sidebar .primary-action').click();
    await statusLineIs(tab, 'Synced | Sync: synced');
    await tab.locator('.quote-editor').waitFor();
    await tab.getByLabel('Quote Code').fill('VQ-77');
    await tab.getByLabel('Title').fill('Villa Fit-out');
    await tab.getByLabel('Currency').fill('usd');
    assert.equal(await tab.getByLabel('Currency').inputValue(), 'USD');

    const grandTotal = tab.locator('.metric-card--total .metric-copy__value');
    const metricValues = tab.locator('.metric-copy__value');
    const sectionsBefore = Number(await textOf(metricValues.nth(0)));
    await tab.getByRole('button', { name: 'Add Section' }).click();
    await tab.getByRole('button', { name: 'Add Section' }).click();
    assert.equal(Number(await textOf(metricValues.nth(0))), sectionsBefore + 2);
    const sections = tab.locator('.quote-section');
    const lighting = sections.nth(sectionsBefore);
    await lighting.locator('.section-head input').fill('Lighting');
    await lighting.getByTitle('Add item').click();
    await lighting.getByTitle('Add item').click();
    assert.equal(await textOf(metricValues.nth(1)), '2');
    await lighting.getByLabel('Item').first().fill('Pendant lamp');
    await lighting.getByLabel('Qty').first().fill('4');
    assert.equal(await textOf(grandTotal), 'USD 0.00');

    // Every keystroke in the price field updates the line, the section and the grand total.
    const price = lighting.getByLabel('Price').first();
    await price.click();
    await price.press('ControlOrMeta+a');
    for (const [key, total] of [
      ['1', 'USD 4.00'],
      ['2', 'USD 48.00'],
      ['5', 'USD 500.00'],
      ['.', 'USD 500.00'],
      ['5', 'USD 502.00'],
    ]) {
      await price.press(key);
      assert.equal(await textOf(grandTotal), total);
    }
    assert.equal(await textOf(lighting.locator('output').first()), 'USD 502.00');
    assert.equal(await textOf(lighting.locator('.section-total')), 'USD 502.00');
    await lighting.getByLabel('Qty').nth(1).fill('');
    assert.equal(await lighting.getByLabel('Qty').nth(1).inputValue(), '0');
    await lighting.getByTitle('Delete item').nth(1).click();
    await sections.last().getByTitle('Delete section').click();
    assert.equal(await textOf(metricValues.nth(0)), String(sectionsBefore + 1));

    // The list shows the stored quote until Save.
    const row = tab.locator('.quote-row.is-active');
    assert.match(await textOf(row.locator('.quote-row__code')), /^VQ-\d{8}$/);
    assert.match(await textOf(row.locator('.quote-row__meta')), /^AED 0\.00 · /);
    await tab.getByRole('button', { name: 'Save' }).click();
    await statusLineIs(tab, 'Synced | Sync: synced');
    assert.equal(await textOf(row.locator('.quote-row__code')), 'VQ-77');
    assert.equal(await textOf(row.locator('.quote-row__title')), 'Villa Fit-out');
    assert.match(await textOf(row.locator('.quote-row__meta')), /^USD 502\.00 · /);
    assert.equal(await tab.locator('.quote-row').first().getAttribute('class'), 'quote-row is-active');

    await tab.locator('.quote-sidebar .primary-action').click();
    await tab.locator('.quote-row').nth(1).waitFor();
    await tab.getByPlaceholder('Search code or title').fill('  77 VILLA ');
    assert.equal(await tab.locator('.quote-row').count(), 1);
    await tab.getByPlaceholder('Search code or title').fill('no such quote');
    assert.equal(await textOf(tab.locator('.quote-list')), 'No quotes found.');
    await tab.getByPlaceholder('Search code or title').fill('fit-out');
    await tab.locator('.quote-row').first().click();
    await statusLineIs(tab, 'Quote opened');
    assert.equal(await tab.getByLabel('Title').inputValue(), 'Villa Fit-out');

    await tab.getByRole('button', { name: 'XLSX' }).click();
    await tab.getByRole('dialog', { name: 'Choose document type' }).waitFor();
    await tab.locator('.export-dialog-backdrop').click({ position: { x: 5, y: 5 } });
    assert.equal(await tab.locator('.export-dialog').count(), 0);

    await tab.getByRole('button', { name: 'Delete Quote' }).click();
    const question = tab.getByRole('alertdialog', { name: 'Delete quote VQ-77 – Villa Fit-out?' });
    await question.getByRole('button', { name: 'Delete' }).click();
    await statusLineIs(tab, 'Synced | Sync: synced');
    await tab.getByRole('heading', { name: 'Create or open a quote' }).waitFor();
    assert.equal(await textOf(tab.locator('.quote-list')), 'No quotes found.');
    await tab.getByPlaceholder('Search code or title').fill('');
    assert.equal(await tab.locator('.quote-row').count(), 1);
    await tab.close();
  });

  it('changes the password on the settings page', async () => {
    const tab = await browser.context.newPage();
    await tab.goto(site.url);
    await firstLogin(tab, 'lina', 'lina-temp-1', 'lina-lasting-1');
    await tab.getByRole('button', { name: 'Settings' }).click();
    assert.equal(await tab.locator('.settings-card').count(), 3);
    const card = tab.locator('.settings-card', { hasText: 'Change Password' });

    await tab.getByLabel('Current Password').fill('not-her-password');
    await tab.getByLabel('New Password', { exact: true }).fill('lina-lasting-2');
    await tab.getByLabel('Confirm New Password').fill('lina-lasting-3');
    await tab.getByLabel('Confirm New Password').press('Enter');
    assert.equal(await textOf(card.locator('.settings-error')), 'New password and confirmation do not match.');
    await tab.getByLabel('Confirm New Password').fill('lina-lasting-2');
    assert.equal(await card.locator('.settings-error').count(), 0);
    await card.getByRole('button', { name: 'Change Password' }).click();
    await card.locator('.settings-error').waitFor();

    await tab.getByLabel('Current Password').fill('lina-lasting-1');
    await card.getByRole('button', { name: 'Change Password' }).click();
    await card.locator('.settings-success', { hasText: 'Password changed.' }).waitFor();
    assert.equal(await tab.getByLabel('Current Password').inputValue(), '');
    await statusLineIs(tab, 'Password changed | Sync: synced');

    await logout(tab);
    await login(tab, 'lina', 'lina-lasting-1');
    await tab.locator('.auth-error').waitFor();
    await login(tab, 'lina', 'lina-lasting-2');
    await synced(tab);
    await tab.close();
  });

  it('lets an admin create a user who must change the password at first login', async () => {
    const tab = await browser.context.newPage();
    await tab.goto(site.url);
    await firstLogin(tab, 'rana', 'rana-temp-1', 'rana-lasting-1');
    await tab.getByRole('button', { name: 'Settings' }).click();
    const card = tab.locator('.settings-card', { hasText: 'Create User' });
    const requests = [];
    tab.on('request', (request) => {
      if (request.url().endsWith('/admin/users')) {
        requests.push(JSON.parse(request.postData() ?? 'null'));
      }
    });

    await card.getByLabel('Username').fill('sami');
    await card.getByLabel('Display Name').fill('Sami Youssef');
    await card.getByLabel('Temporary Password').fill('7-chars');
    await card.getByRole('button', { name: 'Create User' }).click();
    assert.equal(await card.getByLabel('Temporary Password').evaluate((input) => input.validity.tooShort), true);
    await card.getByLabel('Email (optional)').fill('not-an-address');
    await card.getByLabel('Temporary Password').fill('sami-temp-1');
    await card.getByRole('button', { name: 'Create User' }).click();
    assert.equal(await card.getByLabel('Email (optional)').evaluate((input) => input.validity.typeMismatch), true);
    assert.deepEqual(requests, []);

    await card.getByLabel('Email (optional)').fill('');
    await card.getByRole('button', { name: 'Create User' }).click();
    await card
      .locator('.settings-success', { hasText: 'Sami Youssef created. They must change their password at first login.' })
      .waitFor();
    assert.deepEqual(requests, [{ username: 'sami', display_name: 'Sami Youssef', temporary_password: 'sami-temp-1' }]);
    assert.equal(await card.getByLabel('Username').inputValue(), '');

    await logout(tab);
    await login(tab, 'sami', 'sami-temp-1');
    await tab.getByText('Sami Youssef, set a permanent password before opening RUDI Quote.').waitFor();
    await tab.getByPlaceholder('Temporary password').fill('sami-temp-1');
    await tab.getByPlaceholder('At least 8 characters').fill('sami-lasting-1');
    await tab.getByPlaceholder('Repeat new password').fill('sami-lasting-1');
    await tab.getByRole('button', { name: 'Change Password' }).click();
    await synced(tab);
    await tab.getByRole('button', { name: 'Settings' }).click();
    assert.equal(await tab.locator('.settings-card').count(), 3);
    await tab.close();
  });
});
