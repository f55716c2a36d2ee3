// How long signing in takes for an account of many quotes in browser-only mode (quotes in the
// page's local storage), in headless Chromium against the development backend.
//
//   node bench/browser_sync.mjs [--rounds R] [SIZE ...]
//
// SIZE is a number of quotes in the account (200 1000 2000 5000 unless given), each with one
// section of three line items: 5,000 of them make a stored list of 3.6 million characters,
// within Chromium's local-storage quota for one site (larger quotes reach it sooner, and the
// write then fails). For each size the page first sends that many quotes to the backend; then
// it is timed R times (3) from the press on Login to "Sync: synced" in the status line, once
// with an empty local store (every quote comes from the backend) and once with the store
// already holding them all (every quote goes both ways). Prints the medians in seconds, the
// part of them spent waiting for the backend's sync answer, and the size of the stored list.
// The page is built and served as the browser tests do, against a development backend of its
// own; run it from the repository root on a machine that is otherwise idle, after the front
// end's packages are installed (they are shared with ui/).
import { parseArgs } from 'node:util';
import { openBrowserSite } from '../ui/e2e/support/browserSite.mjs';

const USER = { username: 'bench', display_name: 'Bench User', role: 'user', temporary_password: 'bench-temp-1' };
const PASSWORD = 'bench-lasting-1';
const SYNC_TIMEOUT_MS = 600_000;

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { rounds: { type: 'string', default: '3' } },
});
const sizes = positionals.length > 0 ? positionals.map(Number) : [200, 1000, 2000, 5000];
const rounds = Number(values.rounds);

function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Quotes 0 to count - 1; the same number always gives the same quote, so a larger account
// holds the quotes of every smaller one.
function storeQuotes(tab, count) {
  return tab.evaluate((wanted) => {
    const item = (quote, section, line) => ({
      id: `item-${quote}-${section}-${line}`,
      code: `L${line}`,
      item: `Fitting ${line} of section ${section}`,
      supplier: 'Lux Trading',
      url: `https://shop.example/items/${quote}/${section}/${line}`,
      quantity: line + 1,
      price: 12.5 * (section + 1),
    });
    const quotes = Array.from({ length: wanted }, (_, quote) => ({
      id: `bench-quote-${quote}`,
      title: `Villa ${quote} fit-out`,
      code: `VQ-${String(quote).padStart(5, '0')}`,
      currency: 'AED',
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: new Date(Date.UTC(2026, 0, 1) + quote * 1000).toISOString(),
      sections: [0].map((section) => ({
        id: `section-${quote}-${section}`,
        title: `Section ${section}`,
        items: [0, 1, 2].map((line) => item(quote, section, line)),
      })),
    }));
    localStorage.setItem('rudi-quote:quotes', JSON.stringify(quotes));
  }, count);
}

async function storedList(tab) {
  return tab.evaluate(() => {
    const text = localStorage.getItem('rudi-quote:quotes') ?? '[]';
    return { count: JSON.parse(text).length, characters: text.length };
  });
}

// The seconds from sending the last sync request to the end of its answer: the backend's share.
function lastExchangeSeconds(tab) {
  return tab.evaluate(() => {
    const exchanges = performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('/sync/quotes'));
    const last = exchanges.at(-1);
    return last ? (last.responseEnd - last.startTime) / 1000 : Number.NaN;
  });
}

// Signs in from the login card and gives the seconds until the first exchange has ended, and
// the backend's share of them.
async function timedSignIn(tab, password) {
  await tab.getByPlaceholder('Enter username').fill(USER.username);
  await tab.getByPlaceholder('Enter password').fill(password);
  const started = performance.now();
  await tab.getByRole('button', { name: 'Login' }).click();
  const status = tab.locator('.sidebar-status__line');
  await status.filter({ hasText: /Sync: (synced|error|offline)$/ }).waitFor({ timeout: SYNC_TIMEOUT_MS });
  const seconds = (performance.now() - started) / 1000;
  const line = await status.textContent();
  if (!line.endsWith('Sync: synced')) {
    throw new Error(`the sign-in ended with "${line}"`);
  }
  return { seconds, backend: await lastExchangeSeconds(tab) };
}

async function signOut(tab) {
  await tab.locator('.sidebar-logout').click();
  await tab.getByPlaceholder('Enter password').waitFor();
}

async function setPermanentPassword(tab) {
  await tab.getByPlaceholder('Enter username').fill(USER.username);
  await tab.getByPlaceholder('Enter password').fill(USER.temporary_password);
  await tab.getByRole('button', { name: 'Login' }).click();
  await tab.getByPlaceholder('Temporary password').fill(USER.temporary_password);
  await tab.getByPlaceholder('At least 8 characters').fill(PASSWORD);
  await tab.getByPlaceholder('Repeat new password').fill(PASSWORD);
  await tab.getByRole('button', { name: 'Change Password' }).click();
  await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor({ timeout: SYNC_TIMEOUT_MS });
  await signOut(tab);
}

async function measure(tab, size) {
  await storeQuotes(tab, size);
  await timedSignIn(tab, PASSWORD);
  await signOut(tab);
  const fromBackend = [];
  const bothWays = [];
  for (let round = 0; round < rounds; round += 1) {
    await tab.evaluate(() => localStorage.removeItem('rudi-quote:quotes'));
    fromBackend.push(await timedSignIn(tab, PASSWORD));
    await signOut(tab);
    bothWays.push(await timedSignIn(tab, PASSWORD));
    await signOut(tab);
  }
  const medianOf = (timings, part) => median(timings.map((timing) => timing[part]));
  const stored = await storedList(tab);
  if (stored.count !== size) {
    throw new Error(`the local store holds ${stored.count} quotes, not ${size}`);
  }
  return {
    fromBackend: medianOf(fromBackend, 'seconds'),
    fromBackendWait: medianOf(fromBackend, 'backend'),
    bothWays: medianOf(bothWays, 'seconds'),
    bothWaysWait: medianOf(bothWays, 'backend'),
    characters: stored.characters,
  };
}

const opened = await openBrowserSite({ users: [USER] });
try {
  const tab = await opened.browser.context.newPage();
  await tab.setViewportSize({ width: 1440, height: 900 });
  await tab.goto(opened.site.url);
  await setPermanentPassword(tab);

  console.log(`Chromium ${opened.browser.context.browser()?.version() ?? ''}, browser-only mode, median of ${rounds}`);
  console.log('Login to "Sync: synced" in seconds, in brackets the wait for the backend\'s sync answer');
  console.log('quotes   empty local store   store holds them   stored list (million characters)');
  const timing = (seconds, wait) => `${seconds.toFixed(2)} (${wait.toFixed(2)})`.padStart(17);
  for (const size of sizes) {
    const result = await measure(tab, size);
    console.log(
      `${String(size).padStart(6)}   ${timing(result.fromBackend, result.fromBackendWait)}` +
        `  ${timing(result.bothWays, result.bothWaysWait)}   ${(result.characters / 1e6).toFixed(2).padStart(16)}`,
    );
  }
} finally {
  await opened.close();
}
