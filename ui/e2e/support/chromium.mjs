import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Debian's Chromium with a new, empty profile folder that goes away with the browser.
// Playwright hides scroll bars by default; `scrollBars` keeps them, for screenshots of
// the real look.
export async function launchChromium({ scrollBars = false } = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'rudi-e2e-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_FLAGS,
    ignoreDefaultArgs: scrollBars ? ['--hide-scrollbars'] : [],
    acceptDownloads: true,
    timeout: 60_000,
  });
  context.setDefaultTimeout(60_000);
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
