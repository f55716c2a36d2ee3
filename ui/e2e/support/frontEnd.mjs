import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

export const UI_DIR = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The base URL is compiled into the page, so each run builds its own copy for its backend.
export async function buildPageFor(apiBaseUrl) {
  const outDir = await mkdtemp(join(tmpdir(), 'rudi-e2e-dist-'));
  const previous = process.env.VITE_RUDI_API_BASE_URL;
  process.env.VITE_RUDI_API_BASE_URL = apiBaseUrl;
  try {
    await build({ root: UI_DIR, logLevel: 'error', build: { outDir, emptyOutDir: true } });
  } finally {
    if (previous === undefined) {
      delete process.env.VITE_RUDI_API_BASE_URL;
    } else {
      process.env.VITE_RUDI_API_BASE_URL = previous;
    }
  }
  return { outDir, remove: () => rm(outDir, { recursive: true, force: true }) };
}
