export function invoke<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  const bridge = globalThis.__RUDI_BRIDGE__;
  if (!bridge) {
    return Promise.reject(`Command ${command} needs the desktop window`);
  }
  return bridge.invoke(command, args) as Promise<T>;
}
