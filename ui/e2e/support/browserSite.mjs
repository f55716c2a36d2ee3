import { join } from 'node:path';
import { startBackend } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildPageFor, UI_DIR } from './frontEnd.mjs';
import { serveDirectory } from './staticServer.mjs';

const BACKEND_SCRIPT = join(UI_DIR, '..', 'tests', 'backend', 'server.py');

// A development backend of its own with these users, the page built for it and served on
// localhost in browser-only mode, and a Chromium to look at it. `close` ends what was started,
// also when a later step failed.
export async function openBrowserSite(seedUsers, chromiumOptions) {
  const started = [];
  const close = async () => {
    for (const part of started.reverse()) await part();
  };
  try {
    const backend = await startBackend(BACKEND_SCRIPT, seedUsers);
    started.push(() => backend.stop());
    const page = await buildPageFor(backend.apiBaseUrl);
    started.push(() => page.remove());
    const site = await serveDirectory(page.outDir);
    started.push(() => site.close());
    const browser = await launchChromium(chromiumOptions);
    started.push(() => browser.close());
    return { backend, site, browser, close };
  } catch (error) {
    await close();
    throw error;
  }
}
