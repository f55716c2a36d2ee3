// How the quote editor keeps up with quotes of many line items, in headless Chromium, in
// browser-only mode (quotes in the page's local storage).
//
//   node bench/editor_typing.mjs [--keys K] [--opens O] [--dialogs D] [SIZE ...]
//
// SIZE is a number of line items in one section (10 100 1000 3000 unless given); K keys are
// typed into the quote's Title field (36), each quote is opened O times (3) and the export
// dialog D times (5). Prints, per size, the median time from an input event to the next frame
// (and the page's own work in it) and of opening the quote and the export dialog, in milliseconds (editor_probe.js says how
// each clock runs). The page is built and served as the browser tests do, against a
// development backend of its own; run it from the repository root on a machine that is
// otherwise idle, after the front end's packages are installed (they are shared with ui/).
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { openBrowserSite } from '../ui/e2e/support/browserSite.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const PROBE = await readFile(join(HERE, 'editor_probe.js'), 'utf8');
const TYPED = ' and corridor lighting refit, phase two';
const USER = { username: 'bench', display_name: 'Bench User', role: 'user', temporary_password: 'bench-temp-1' };

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    keys: { type: 'string', default: '36' },
    opens: { type: 'string', default: '3' },
    dialogs: { type: 'string', default: '5' },
  },
});
const sizes = positionals.length > 0 ? positionals.map(Number) : [10, 100, 1000, 3000];
const keyCount = Number(values.keys);

function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function keysToType() {
  return Array.from({ length: keyCount }, (_, index) => TYPED[index % TYPED.length]);
}

// Waits until the probe holds `count` entries of `list` and gives them.
async function entries(tab, list, count) {
  await tab.waitForFunction(([name, wanted]) => window.__editorBench[name].length >= wanted, [list, count]);
  return tab.evaluate((name) => window.__editorBench[name], list);
}

async function openQuote(tab, size) {
  const [title, code] = await tab.evaluate(
    (items) => [window.__editorBench.quoteTitle(items), window.__editorBench.quoteCode(items)],
    size,
  );
  const before = await tab.evaluate(() => window.__editorBench.timings.length);
  await tab.evaluate(([wanted, items]) => window.__editorBench.expectQuote('.quote-row', wanted, items), [title, size]);
  await tab.locator('.quote-row__code').getByText(code, { exact: true }).click();
  return (await entries(tab, 'timings', before + 1)).at(-1);
}

async function measure(tab, size) {
  const opens = [];
  for (let round = 0; round < Number(values.opens); round += 1) {
    await openQuote(tab, 1);
    opens.push(await openQuote(tab, size));
  }

  const title = tab.locator('.title-field input');
  await title.click();
  await title.press('End');
  const keysBefore = await tab.evaluate(() => window.__editorBench.keys.length);
  let typed = 0;
  for (const key of keysToType()) {
    await tab.keyboard.press(key === ' ' ? 'Space' : key);
    typed += 1;
    await entries(tab, 'keys', keysBefore + typed);
  }
  const keys = (await tab.evaluate(() => window.__editorBench.keys)).slice(keysBefore);
  const keyWork = (await tab.evaluate(() => window.__editorBench.keyWork)).slice(keysBefore);

  const dialogs = [];
  for (let round = 0; round < Number(values.dialogs); round += 1) {
    const before = await tab.evaluate(() => window.__editorBench.timings.length);
    await tab.evaluate(() => window.__editorBench.expectDialog('.header-actions .ghost-action'));
    await tab.getByRole('button', { name: 'XLSX' }).click();
    dialogs.push((await entries(tab, 'timings', before + 1)).at(-1));
    await tab.getByRole('button', { name: 'Cancel' }).click();
    await tab.locator('.export-dialog').waitFor({ state: 'detached' });
  }
  return { size, key: median(keys), keyMax: Math.max(...keys), keyWork: median(keyWork), open: median(opens), dialog: median(dialogs) };
}

const opened = await openBrowserSite({ users: [USER] });
try {
  const tab = await opened.browser.context.newPage();
  // A click waits until the page takes it, which at thousands of items is long.
  tab.setDefaultTimeout(600_000);
  await tab.setViewportSize({ width: 1440, height: 900 });
  await tab.goto(opened.site.url);
  await tab.evaluate(PROBE);
  await tab.evaluate((wanted) => {
    localStorage.setItem('rudi-quote:quotes', JSON.stringify(window.__editorBench.quotesOf(wanted)));
  }, sizes);
  await tab.getByPlaceholder('Enter username').fill(USER.username);
  await tab.getByPlaceholder('Enter password').fill(USER.temporary_password);
  await tab.getByRole('button', { name: 'Login' }).click();
  await tab.getByPlaceholder('Temporary password').fill(USER.temporary_password);
  await tab.getByPlaceholder('At least 8 characters').fill('bench-lasting-1');
  await tab.getByPlaceholder('Repeat new password').fill('bench-lasting-1');
  await tab.getByRole('button', { name: 'Change Password' }).click();
  await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();

  console.log(`Chromium ${opened.browser.context.browser()?.version() ?? ''}, browser-only mode, 1440 x 900`);
  console.log('items   per key (median, max, page work)   open quote   open export dialog   (ms)');
  for (const size of sizes) {
    const { key, keyMax, keyWork, open, dialog } = await measure(tab, size);
    console.log(
      `${String(size).padStart(5)}   ${key.toFixed(1).padStart(8)} ${keyMax.toFixed(1).padStart(8)} ${keyWork.toFixed(1).padStart(8)}        ` +
        `${open.toFixed(0).padStart(7)}      ${dialog.toFixed(1).padStart(8)}`,
    );
  }
} finally {
  await opened.close();
}
