import { describe, expect, it } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import { API_BASE_URL, APP_VERSION } from './constants';
import type { UpdateManifest } from './types';
import { applyUpdate, checkUpdateManifest, getApiBaseUrl } from './updates';

const manifest: UpdateManifest = {
  appName: 'RUDI Quote',
  platform: 'windows',
  version: '0.2.0',
  buildCommit: 'abc1234',
  filename: 'rudi-quote-0.2.0.exe',
  downloadUrl: 'https://example.invalid/rudi.exe',
  sha256: 'ab'.repeat(32),
  size: 10,
  releaseNotes: null,
  mandatory: false,
};

describe('update client', () => {
  it('asks the back end in the desktop window', async () => {
    const answer = { manifest, diagnostics: { decision: 'update_available' } };
    const invoke = installBridge({ check_update_manifest: () => answer, apply_update: () => null });
    await expect(checkUpdateManifest()).resolves.toEqual(answer);
    await expect(applyUpdate(manifest)).resolves.toBeUndefined();
    expect(invoke.mock.calls).toEqual([
      ['check_update_manifest', { apiBaseUrl: API_BASE_URL, currentVersion: APP_VERSION }],
      ['apply_update', { manifest }],
    ]);
  });

  it('passes install failures on as their text', async () => {
    installBridge({
      apply_update: () => {
        throw 'Update hash mismatch: expected aa, got bb';
      },
    });
    await expect(applyUpdate(manifest)).rejects.toBe('Update hash mismatch: expected aa, got bb');
  });

  it('answers at once outside the desktop window', async () => {
    expect(getApiBaseUrl()).toBe(API_BASE_URL);
    await expect(checkUpdateManifest()).resolves.toEqual({
      manifest: null,
      diagnostics: {
        apiBaseUrl: 'http://127.0.0.1:8765/api',
        currentVersion: '0.1.14',
        requestUrl: 'http://127.0.0.1:8765/api/updates/windows/latest?current_version=0.1.14',
        httpStatus: null,
        manifestVersion: null,
        decision: 'not_desktop',
      },
    });
    await expect(applyUpdate(manifest)).resolves.toBeUndefined();
  });
});
