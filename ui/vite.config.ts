import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

const apiBaseUrl = process.env.VITE_RUDI_API_BASE_URL || 'http://127.0.0.1:8765/api';

// The page's version is package.json's, for every build and test run; the CMake build fails when
// it is not the version in project().
const appVersion: string = JSON.parse(
  readFileSync(new URL('./package.json', import.meta.url), 'utf8'),
).version;

function builtRevision(): string {
  try {
    return execFileSync('git', ['rev-parse', 'HEAD'], { encoding: 'utf8' }).trim().slice(0, 7);
  } catch {
    return '0000000';
  }
}

const embeddedAssets = [
  /^index\.html$/,
  /^assets\/index-[\w-]+\.js$/,
  /^assets\/core-[\w-]+\.js$/,
  /^assets\/index-[\w-]+\.css$/,
  /^assets\/rudi-logo-white-[\w-]+\.png$/,
];

function exactlyTheEmbeddedAssets(): Plugin {
  return {
    name: 'exactly-the-embedded-assets',
    enforce: 'post',
    writeBundle(_options, bundle) {
      const files = Object.keys(bundle).sort();
      const fits =
        files.length === embeddedAssets.length &&
        embeddedAssets.every((pattern) => files.filter((file) => pattern.test(file)).length === 1);
      if (!fits) {
        this.error(`the build must yield exactly the five embedded assets, got: ${files.join(', ')}`);
      }
    },
  };
}

export default defineConfig({
  define: {
    __RUDI_API_BASE_URL__: JSON.stringify(apiBaseUrl),
    __RUDI_APP_VERSION__: JSON.stringify(appVersion),
    __RUDI_BUILD_ID__: JSON.stringify(builtRevision()),
    __RUDI_BUILD_TIME__: JSON.stringify(new Date().toISOString()),
  },
  esbuild: { jsx: 'automatic' },
  publicDir: false,
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    assetsInlineLimit: 0,
    sourcemap: false,
    modulePreload: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
  plugins: [exactlyTheEmbeddedAssets()],
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
    restoreMocks: true,
    unstubGlobals: true,
    testTimeout: 120_000,
  },
});
