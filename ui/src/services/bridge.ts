import type { InvokeOptions } from './core';

export function isDesktopShell(): boolean {
  return globalThis.__RUDI_BRIDGE__ !== undefined;
}

export async function invokeCommand<T>(name: string, args?: Record<string, unknown>, options?: InvokeOptions): Promise<T> {
  const { invoke } = await import('./core');
  return invoke<T>(name, args, options);
}
