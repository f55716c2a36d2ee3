// `series`: the call belongs to the calls of that name, which the shell runs in order and stops at
// their first failure (the later ones answer without running).
export interface InvokeOptions {
  series: string;
}

export function invoke<T>(command: string, args?: Record<string, unknown>, options?: InvokeOptions): Promise<T> {
  const bridge = globalThis.__RUDI_BRIDGE__;
  if (!bridge) {
    return Promise.reject(`Command ${command} needs the desktop window`);
  }
  return (options ? bridge.invoke(command, args, options) : bridge.invoke(command, args)) as Promise<T>;
}
