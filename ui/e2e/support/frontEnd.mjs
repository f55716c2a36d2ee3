import { mkdtemp, rm } from 'node:fs/promises';
import { createServer as createNetServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, createServer } from 'vite';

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

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createNetServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The development server, for reaching the page's own modules from a test.
export async function startDevServer() {
  const server = await createServer({
    root: UI_DIR,
    logLevel: 'error',
    server: { host: '127.0.0.1', port: await freePort(), strictPort: false, hmr: false },
  });
  await server.listen();
  return { url: server.resolvedUrls.local[0], close: () => server.close() };
}
