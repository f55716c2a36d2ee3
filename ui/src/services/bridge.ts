export function isDesktopShell(): boolean {
  return globalThis.__RUDI_BRIDGE__ !== undefined;
}

export async function invokeCommand<T>(name: string, args?: Record<string, unknown>): Promise<T> {
  const { invoke } = await import('./core');
  return invoke<T>(name, args);
}
