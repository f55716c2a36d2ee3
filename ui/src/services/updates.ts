import { invokeCommand, isDesktopShell } from './bridge';
import { API_BASE_URL, APP_VERSION } from './constants';
import type { UpdateCheckResult, UpdateDiagnostics, UpdateManifest } from './types';

export function getApiBaseUrl(): string {
  return API_BASE_URL;
}

export function updateRequestUrl(): string {
  return `${getApiBaseUrl()}/updates/windows/latest?current_version=${APP_VERSION}`;
}

export function pendingDiagnostics(decision: string): UpdateDiagnostics {
  return {
    apiBaseUrl: getApiBaseUrl(),
    currentVersion: APP_VERSION,
    requestUrl: updateRequestUrl(),
    httpStatus: null,
    manifestVersion: null,
    decision,
  };
}

export async function checkUpdateManifest(): Promise<UpdateCheckResult> {
  if (isDesktopShell()) {
    return invokeCommand<UpdateCheckResult>('check_update_manifest', {
      apiBaseUrl: API_BASE_URL,
      currentVersion: APP_VERSION,
    });
  }
  return { manifest: null, diagnostics: pendingDiagnostics('not_desktop') };
}

export async function applyUpdate(manifest: UpdateManifest): Promise<void> {
  if (isDesktopShell()) {
    await invokeCommand<null>('apply_update', { manifest });
  }
}
