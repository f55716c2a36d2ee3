import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';
import { UI_DIR } from './support/frontEnd.mjs';
// Git-ignored: the pictures are for a person to look at, not compared by the test.
const SHOTS_DIR = join(UI_DIR, 'test-results', 'design');

const SIZES = [
  { width: 1440, height: 900 },
  { width: 1180, height: 720 },
];

const SEED_USERS = {
  users: [
    {
      username: 'lena',
      display_name: 'Lena Ortiz',
      email: 'lena@rudi.example',
      role: 'admin',
      temporary_password: 'temp-pass-1',
    },
  ],
};

const LONG_CODE = 'Q-2026-0042-MARINA-TOWER-NORTH-LOBBY-REFIT-PHASE-TWO';
const LONG_TITLE = 'Marina Tower North Lobby and Residential Corridors Lighting Refit, Phase Two';

function item(id, code, name, supplier, url, quantity, price) {
  return { id, code, item: name, supplier, url, quantity, price };
}

const OPEN_QUOTE = {
  id: 'q-open',
  title: LONG_TITLE,
  code: LONG_CODE,
  currency: 'AED',
  createdAt: '2026-03-01T08:00:00.000Z',
  updatedAt: '2026-03-09T08:00:00.000Z',
  sections: [
    {
      id: 's-lobby',
      title: 'Lobby Lighting',
      items: [
        item('i1', 'lx-201', 'Recessed downlight 12W', 'Lumen Co', 'lumen.example/lx-201', 24, 185.5),
        item('i2', 'lx-340', 'Linear pendant 1.2 m', 'Lumen Co', '', 6, 1240),
        item('i3', 'ch-9', 'Feature chandelier', 'Atelier Nord', 'https://atelier.example/ch-9', 1000000, 987654321.25),
      ],
    },
    {
      id: 's-corridor',
      title: 'Corridors',
      items: [item('i4', 'wl-12', 'Wall washer', 'Brightline', '', 40, 96)],
    },
  ],
};

// Enough older quotes that the list must scroll at both window sizes.
const OLDER_QUOTES = Array.from({ length: 24 }, (_, index) => ({
  id: `q-${index}`,
  title: `Villa ${index + 1} landscape lighting`,
  code: `VQ-2026-${String(index + 1).padStart(3, '0')}`,
  currency: 'AED',
  createdAt: '2026-01-01T08:00:00.000Z',
  updatedAt: `2026-02-${String(index + 1).padStart(2, '0')}T08:00:00.000Z`,
  sections: [{ id: `s-${index}`, title: 'Garden', items: [item(`i-${index}`, 'g1', 'Spike light', 'Lux', '', 4, 55)] }],
}));

// The workspace's line icons and their sizes in pixels.
const ICON_SIZES = [
  ['.quote-sidebar > .primary-action svg', 20],
  ['.sidebar-nav svg', 16],
  ['.search-shell svg:first-child', 17],
  ['.search-shell svg:last-child', 16],
  ['.quote-row__icon', 18],
  ['.sidebar-logout svg', 16],
  ['.header-actions svg', 17],
  ['.metric-icon svg', 21],
  ['.section-actions svg', 16],
  ['.url-field svg', 15],
  ['.item-grid > button svg', 15],
  ['.add-section svg', 18],
  ['.danger-link svg', 16],
];

// A colour as the computed style writes it, as [red, green, blue, alpha].
function parseColor(text) {
  const parts = text.match(/[\d.]+/g).map(Number);
  return [parts[0], parts[1], parts[2], parts[3] ?? 1];
}

// A design colour written as #rrggbb or #rrggbbaa.
function hexColor(hex) {
  const value = (index) => parseInt(hex.slice(index, index + 2), 16);
  return [value(1), value(3), value(5), hex.length > 7 ? value(7) / 255 : 1];
}

function assertColor(actual, expectedHex, what) {
  const [r, g, b, a] = parseColor(actual);
  const [er, eg, eb, ea] = hexColor(expectedHex);
  assert.ok(
    r === er && g === eg && b === eb && Math.abs(a - ea) < 0.01,
    `${what}: ${actual} is not ${expectedHex}`,
  );
}

async function style(locator, property, pseudo = null) {
  return locator.evaluate((element, [name, where]) => getComputedStyle(element, where).getPropertyValue(name), [
    property,
    pseudo,
  ]);
}

async function isCutWithEllipsis(locator) {
  return locator.evaluate((element) => {
    const look = getComputedStyle(element);
    return look.textOverflow === 'ellipsis' && look.whiteSpace === 'nowrap' && element.scrollWidth > element.clientWidth;
  });
}

async function box(locator) {
  const rect = await locator.evaluate((element) => element.getBoundingClientRect().toJSON());
  return rect;
}

// The left edge and width of every cell of every item grid row (header rows included), over
// all sections.
async function gridCells(tab) {
  return tab.locator('.quote-section .item-grid').evaluateAll((rows) =>
    rows.map((row) =>
      [...row.children].map((cell) => {
        const { left, width } = cell.getBoundingClientRect();
        return [Math.round(left * 100) / 100, Math.round(width * 100) / 100];
      }),
    ),
  );
}

// The fixed columns keep their widths, and the cells of every row of every section stand in
// the same columns.
async function assertGridAligned(tab, what) {
  const [first, ...others] = await gridCells(tab);
  assert.deepEqual(
    [0, 4, 5, 6, 7].map((column) => first[column][1]),
    [88, 104, 104, 118, 42],
    `${what}: fixed column widths`,
  );
  assert.ok(others.length > 0);
  for (const row of others) {
    assert.deepEqual(row, first, `${what}: columns aligned`);
  }
}

// For each element, in document order, whether it scrolls sideways.
async function scrollSideways(locator) {
  return locator.evaluateAll((elements) => elements.map((element) => element.scrollWidth > element.clientWidth));
}

// Every element of the locators lies inside the visible width of the list of sections.
async function assertInView(tab, locators, what) {
  const { left, right } = await tab.locator('.sections').evaluate((list) => {
    const { left: start } = list.getBoundingClientRect();
    return { left: start, right: start + list.clientWidth };
  });
  for (const locator of locators) {
    for (const control of await locator.all()) {
      const { x, width } = await box(control);
      assert.ok(x >= left && x + width <= right, `${what}: ${await control.evaluate((e) => e.outerHTML.slice(0, 80))}`);
    }
  }
}

async function shoot(tab, name) {
  for (const size of SIZES) {
    await tab.setViewportSize(size);
    await tab.mouse.move(0, 0);
    await tab.screenshot({ path: join(SHOTS_DIR, `${name}-${size.width}x${size.height}.png`) });
  }
  await tab.setViewportSize(SIZES[0]);
}

const MANIFEST = {
  version: '0.2.0',
  filename: 'RUDI-Quote-0.2.0-setup.exe',
  sha256: 'a3f1c9e07b5d42e8916c0d7f3b2a5e4c8d1f0a9b7c6e5d4f3a2b1c0d9e8f7a6b',
  url: 'https://updates.rudi.example/downloads/windows/stable/RUDI-Quote-0.2.0-setup.exe',
  releaseNotes: 'Faster exports and a clearer quote list.',
  mandatory: false,
};

// The window's page bridge, answering the update check as the desktop shell would; `hold`
// keeps the check waiting so that the checking phase stays on screen.
function installUpdateBridge({ manifest, hold }) {
  globalThis.__RUDI_BRIDGE__ = {
    invoke(command, args) {
      if (command !== 'check_update_manifest') {
        return Promise.reject(`Command ${command} not found`);
      }
      if (hold) {
        return new Promise(() => {});
      }
      return Promise.resolve({
        manifest,
        diagnostics: {
          apiBaseUrl: args.apiBaseUrl,
          currentVersion: args.currentVersion,
          requestUrl: `${args.apiBaseUrl}/updates/windows/latest?current_version=${args.currentVersion}`,
          httpStatus: 200,
          manifestVersion: manifest.version,
          decision: 'update_available',
        },
      });
    },
  };
}

describe('the visual design of every screen in Chromium', () => {
  let opened;
  let site;
  let browser;
  let tab;

  before(async () => {
    await mkdir(SHOTS_DIR, { recursive: true });
    opened = await openBrowserSite(SEED_USERS, { scrollBars: true });
    ({ site, browser } = opened);
    tab = await browser.context.newPage();
    await tab.setViewportSize(SIZES[0]);
  });

  after(async () => {
    await opened?.close();
  });

  it('draws the update screen while checking and with an offered update', async () => {
    const checking = await browser.context.newPage();
    await checking.addInitScript(installUpdateBridge, { manifest: MANIFEST, hold: true });
    await checking.goto(site.url);
    await checking.getByText('Checking for updates').waitFor();
    const ring = checking.locator('.update-card .spin');
    assert.equal(await style(ring, 'animation-name'), 'spin');
    assert.equal(await style(ring, 'animation-duration'), '0.75s');
    assert.equal(await style(ring, 'animation-iteration-count'), 'infinite');
    assert.equal(await style(ring, 'animation-timing-function'), 'linear');
    await shoot(checking, 'update-checking');
    await checking.close();

    const offered = await browser.context.newPage();
    await offered.addInitScript(installUpdateBridge, { manifest: MANIFEST, hold: false });
    await offered.setViewportSize(SIZES[0]);
    await offered.goto(site.url);
    await offered.getByText('RUDI Quote 0.2.0').waitFor();
    await shoot(offered, 'update-available');

    const card = await box(offered.locator('.update-card'));
    assert.ok(card.width <= 560, `the update card is ${card.width} wide`);
    const digest = offered.locator('.update-facts dd', { hasText: MANIFEST.sha256 });
    assert.ok((await box(digest)).height > 20, 'the digest wraps inside its fact');
    assert.equal(await digest.evaluate((element) => element.scrollWidth <= element.clientWidth), true);
    // In the smallest window the card is taller than the screen: it scrolls, from its top
    // down to its buttons.
    await offered.setViewportSize(SIZES[1]);
    const root = offered.locator('.update-root');
    assert.ok((await box(offered.locator('.update-card'))).y >= 0, 'the card starts on screen');
    await root.evaluate((element) => element.scrollTo(0, element.scrollHeight));
    const apply = await box(offered.getByRole('button', { name: 'Update Now' }));
    assert.ok(apply.y >= 0 && apply.y + apply.height <= SIZES[1].height, 'Update Now can be reached');
    await offered.setViewportSize(SIZES[0]);

    const logo = offered.locator('.update-card .auth-logo');
    assert.equal(await logo.getAttribute('alt'), 'RUDI');
    assert.equal((await box(logo)).width, 186);
    await offered.close();
  });

  it('draws the login card above the watermark and keeps the page 1180 wide', async () => {
    await tab.goto(site.url);
    await tab.getByPlaceholder('Enter username').waitFor();
    await shoot(tab, 'login');

    const root = tab.locator('.auth-root');
    assert.equal(await style(root, 'content', '::before'), '"RUDI"');
    assert.equal(await style(root, 'pointer-events', '::before'), 'none');
    assert.equal(await style(root, 'user-select', '::before'), 'none');
    assert.equal(await style(root, 'font-size', '::before'), '290px');
    assert.equal(await style(tab.locator('.auth-card'), 'z-index'), '1');
    assert.equal(await style(tab.locator('.auth-version'), 'z-index'), '1');
    // The topmost element at the card's centre is the card's own content, not the watermark.
    const card = await box(tab.locator('.auth-card'));
    const hit = await tab.evaluate(
      ([x, y]) => document.elementFromPoint(x, y)?.closest('.auth-card') !== null,
      [card.x + card.width / 2, card.y + card.height / 2],
    );
    assert.equal(hit, true);
    const version = await box(tab.locator('.auth-version'));
    assert.equal(
      await tab.evaluate(
        ([x, y]) => document.elementFromPoint(x, y)?.classList.contains('auth-version'),
        [version.x + version.width / 2, version.y + version.height / 2],
      ),
      true,
    );
    assert.equal(SIZES[0].height - (version.y + version.height), 24);
    // Every disabled button looks the same, whatever its kind.
    assert.deepEqual(
      await tab.evaluate(() => {
        const button = document.createElement('button');
        button.className = 'auth-submit';
        button.disabled = true;
        document.body.append(button);
        const look = getComputedStyle(button);
        const result = [look.opacity, look.cursor];
        button.remove();
        return result;
      }),
      ['0.58', 'default'],
    );

    const shell = tab.locator('.auth-field__shell').first();
    await tab.getByPlaceholder('Enter username').focus();
    assertColor(await style(shell, 'border-top-color'), '#ef263c85', 'focused sign-in field');
    assert.equal(await style(shell, 'box-shadow'), 'none');

    const logo = tab.locator('.auth-card .auth-logo');
    assert.equal(await logo.getAttribute('alt'), 'RUDI');
    assert.equal((await box(logo)).width, 186);
    assert.equal(await tab.locator('.auth-field__icon').first().getAttribute('width'), '17');

    await tab.setViewportSize({ width: 1000, height: 720 });
    assert.equal(await style(tab.locator('body'), 'min-width'), '1180px');
    assert.equal((await box(tab.locator('body'))).width, 1180);
    await tab.mouse.move(500, 360);
    await tab.mouse.wheel(400, 400);
    assert.equal(await tab.evaluate(() => window.scrollX + window.scrollY), 0, 'the page itself never scrolls');
    assert.equal(await tab.evaluate(() => document.documentElement.clientWidth), 1000, 'no scroll bar');
    await tab.setViewportSize(SIZES[0]);
  });

  it('draws the password change card and enters the workspace', async () => {
    await tab.evaluate(
      (quotes) => localStorage.setItem('rudi-quote:quotes', JSON.stringify(quotes)),
      [OPEN_QUOTE, ...OLDER_QUOTES],
    );
    await tab.getByPlaceholder('Enter username').fill('lena');
    await tab.getByPlaceholder('Enter password').fill('temp-pass-1');
    await tab.getByRole('button', { name: 'Login' }).click();
    await tab.getByText('Lena Ortiz, set a permanent password before opening RUDI Quote.').waitFor();
    await tab.getByPlaceholder('Temporary password').fill('temp-pass-1');
    await tab.getByPlaceholder('At least 8 characters').fill('lasting-pass-2');
    await tab.getByPlaceholder('Repeat new password').fill('lasting-pass-3');
    await tab.getByRole('button', { name: 'Change Password' }).click();
    await tab.locator('.auth-error').waitFor();
    await shoot(tab, 'password-change');

    await tab.getByPlaceholder('Repeat new password').fill('lasting-pass-2');
    await tab.getByRole('button', { name: 'Change Password' }).click();
    await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();
  });

  it('draws the workspace with an open quote of two sections', async () => {
    await tab.getByText('Create or open a quote').waitFor();
    await shoot(tab, 'workspace-empty');
    await tab.locator('.quote-row', { hasText: LONG_TITLE }).click();
    await tab.locator('.quote-section').nth(1).waitFor();
    await tab.locator('.sidebar-status', { hasText: 'Quote opened' }).waitFor();
    await shoot(tab, 'workspace');

    const row = tab.locator('.quote-row.is-active');
    assert.equal(await style(row, 'width', '::before'), '4px');
    assert.equal(await style(row, 'top', '::before'), '-1px');
    assert.equal(await style(row, 'left', '::before'), '-1px');
    assertColor(await style(row, 'background-color', '::before'), '#ef263c', 'open row bar');
    assertColor(await style(row, 'border-top-color'), '#ef263c80', 'open row line');

    assert.equal(await isCutWithEllipsis(row.locator('.quote-row__code')), true, 'long code');
    assert.equal(await isCutWithEllipsis(row.locator('.quote-row__title')), true, 'long title');
    const rowBox = await box(row);
    const icon = await box(row.locator('.quote-row__icon'));
    assert.equal(icon.width, 18);
    assert.ok(icon.x + icon.width <= rowBox.x + rowBox.width - 14, 'the row icon keeps its place');
    assert.equal(await isCutWithEllipsis(tab.locator('.metric-card--total .metric-copy__value')), true, 'grand total');
    const bigTotal = tab.locator('.line-total').nth(2);
    assert.equal(await isCutWithEllipsis(bigTotal), true, 'line total');
    assert.equal(await bigTotal.getAttribute('title'), await bigTotal.textContent());

    const logo = tab.locator('.brand-block img');
    assert.equal(await logo.getAttribute('alt'), 'RUDI');
    assert.equal(Math.round((await box(logo)).width), 185);
    assert.equal(await style(logo, 'opacity'), '0.96');

    for (const [selector, size] of ICON_SIZES) {
      const icons = tab.locator(selector);
      assert.ok((await icons.count()) > 0, selector);
      for (const icon of await icons.all()) {
        const drawn = await box(icon);
        assert.deepEqual([drawn.width, drawn.height], [size, size], selector);
        assert.deepEqual(
          await icon.evaluate((svg) =>
            ['viewBox', 'fill', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin'].map((name) =>
              svg.getAttribute(name),
            ),
          ),
          ['0 0 24 24', 'none', 'currentColor', '2', 'round', 'round'],
          selector,
        );
      }
    }

    // The item grid fits the standard window: no section and not the editor scrolls sideways.
    const scrollers = tab.locator('.editor, .sections, .quote-section');
    assert.deepEqual(await scrollSideways(scrollers), [false, false, false, false]);
    await assertGridAligned(tab, '1440 x 900');
    const firstSection = tab.locator('.quote-section').first();
    const sectionRight = (await box(firstSection)).x + (await box(firstSection)).width;
    const lastCell = await box(firstSection.getByTitle('Delete item').first());
    assert.ok(sectionRight - (lastCell.x + lastCell.width) >= 18 + 1, 'Delete item stands inside the padding');

    const sidebarTab = tab.locator('.sidebar-nav .is-active');
    assertColor(await style(sidebarTab, 'border-top-color'), '#ef263c80', 'active tab line');
    assertColor(await style(sidebarTab, 'color'), '#ffffff', 'active tab text');

    const title = tab.locator('.title-field input');
    await title.focus();
    assertColor(await style(title, 'border-top-color'), '#ef263c9e', 'focused editor field');
    assert.match(await style(title, 'box-shadow'), /^rgba\(239, 38, 60, 0\.08\) 0px 0px 0px 3px/);
    const urlField = tab.locator('.url-field').first();
    await urlField.locator('input').focus();
    assertColor(await style(urlField, 'border-top-color'), '#ef263c9e', 'focused address box');
    assert.match(await style(urlField, 'box-shadow'), /^rgba\(239, 38, 60, 0\.08\) 0px 0px 0px 3px/);
    assert.equal(await style(urlField.locator('input'), 'box-shadow'), 'none');
    const search = tab.getByPlaceholder('Search code or title');
    await search.focus();
    assert.equal(await style(search, 'box-shadow'), 'none');
    const sectionTitle = tab.locator('.section-head > input').first();
    await sectionTitle.focus();
    assert.equal(await style(sectionTitle, 'box-shadow'), 'none');

    const transitions = await tab.evaluate(() =>
      [...document.querySelectorAll('*')].filter((element) =>
        getComputedStyle(element).transitionDuration.split(',').some((duration) => parseFloat(duration) > 0),
      ).length,
    );
    assert.equal(transitions, 0, 'no element has a transition');
  });

  it('scrolls only the quote list and the editor column, at the smallest window', async () => {
    await tab.setViewportSize(SIZES[1]);
    const list = tab.locator('.quote-list');
    const fixedParts = ['.brand-block', '.quote-sidebar > .primary-action', '.sidebar-nav', '.search-shell', '.sidebar-status'];
    const before = await Promise.all(fixedParts.map((selector) => box(tab.locator(selector))));
    assert.ok(await list.evaluate((element) => element.scrollHeight > element.clientHeight), 'the list overflows');
    await list.evaluate((element) => element.scrollTo(0, element.scrollHeight));
    assert.ok(await list.evaluate((element) => element.scrollTop > 0), 'the list scrolls');
    const afterListScroll = await Promise.all(fixedParts.map((selector) => box(tab.locator(selector))));
    assert.deepEqual(afterListScroll, before);
    const status = afterListScroll.at(-1);
    assert.ok(status.y + status.height <= SIZES[1].height - 22, 'the status line stays above the status bar');

    const editor = tab.locator('.editor');
    assert.ok(await editor.evaluate((element) => element.scrollHeight > element.clientHeight), 'the editor overflows');
    await editor.evaluate((element) => element.scrollTo(0, element.scrollHeight));
    assert.ok(await editor.evaluate((element) => element.scrollTop > 0), 'the editor scrolls');
    assert.deepEqual(await Promise.all(fixedParts.map((selector) => box(tab.locator(selector)))), before);
    await editor.evaluate((element) => element.scrollTo(0, 0));

    // Too narrow for fields and actions side by side: the actions take their own row.
    const currency = await box(tab.locator('.currency-field'));
    const xlsx = await box(tab.getByRole('button', { name: 'XLSX' }));
    assert.ok(xlsx.y >= currency.y + currency.height, 'the actions sit below the fields');
    // Too narrow for the item grid: the sections scroll sideways together, as one list, so
    // that the columns of all of them stay aligned. The section heads and Add Section stay in
    // view; the grid's first columns are in view at the start and its last ones at the end.
    const sections = tab.locator('.sections');
    const scrollers = tab.locator('.editor, .sections, .quote-section');
    assert.deepEqual(await scrollSideways(scrollers), [false, true, false, false]);
    const stayInView = [
      tab.locator('.section-head input, .section-head button, .section-total'),
      tab.getByRole('button', { name: 'Add Section' }),
    ];
    const gridStart = tab.locator('.item-grid [aria-label=Code], .item-grid [aria-label=Item]');
    const gridEnd = tab.locator('.item-grid [aria-label=Price], .item-grid > output, .item-grid > button');
    await assertGridAligned(tab, '1180 x 720');
    await assertInView(tab, [...stayInView, gridStart], 'at the start');
    await sections.evaluate((element) => element.scrollTo(element.scrollWidth, 0));
    assert.ok(await sections.evaluate((element) => element.scrollLeft > 0));
    await assertGridAligned(tab, 'scrolled sideways');
    await assertInView(tab, [...stayInView, gridEnd], 'at the end');
    // The heads cover the visible part of their sections exactly.
    const visible = await box(sections);
    const heads = await tab
      .locator('.section-head')
      .evaluateAll((found) => found.map((head) => head.getBoundingClientRect().toJSON()));
    for (const head of heads) {
      assert.deepEqual([head.x, head.x + head.width], [visible.x - 1, visible.x + visible.width - 1]);
    }
    await tab.screenshot({ path: join(SHOTS_DIR, 'workspace-scrolled-1180x720.png') });
    await sections.evaluate((element) => element.scrollTo(0, 0));

    const statusBar = await box(tab.locator('.status-bar'));
    assert.equal(statusBar.y + statusBar.height, SIZES[1].height);
    assert.equal(await tab.evaluate(() => document.scrollingElement.scrollTop), 0);
    await editor.evaluate((element) => element.scrollTo(0, 0));
    await list.evaluate((element) => element.scrollTo(0, 0));
  });

  it('draws the export dialog over the workspace', async () => {
    await tab.getByRole('button', { name: 'XLSX' }).click();
    await tab.getByRole('dialog', { name: 'Choose document type' }).waitFor();
    await shoot(tab, 'export-dialog');
    assert.equal(await style(tab.locator('.export-dialog-backdrop'), 'z-index'), '100');
    assert.ok((await box(tab.locator('.export-dialog'))).width <= 520);

    const download = tab.waitForEvent('download');
    await tab.getByRole('button', { name: 'Indicative Quote' }).click();
    await download;
    const line = tab.locator('.sidebar-status__line', { hasText: 'XLSX exported: Downloaded from browser' });
    await line.waitFor();
    assert.equal(await isCutWithEllipsis(line), true, 'long status line');
    const lineBox = await box(line);
    const logout = await box(tab.locator('.sidebar-logout'));
    assert.ok(lineBox.x + lineBox.width <= logout.x, 'a long status line stays left of the log-out button');
    assert.equal((await box(tab.locator('.quote-sidebar'))).width, 350);
  });

  it('draws the settings page', async () => {
    await tab.getByRole('button', { name: 'Settings' }).click();
    await tab.getByText('Create User', { exact: true }).first().waitFor();
    await shoot(tab, 'settings');

    const eye = tab.locator('.settings-eye');
    await eye.hover();
    assertColor(await style(eye, 'border-top-color'), '#ef263c80', 'hovered eye button');
    const field = tab.locator('.settings-form input').first();
    await field.focus();
    assertColor(await style(field, 'border-top-color'), '#ef263c9e', 'focused settings field');
    const wide = await box(tab.locator('.settings-card--wide').first());
    assert.ok(wide.width <= 620);
  });
});
