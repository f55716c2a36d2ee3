import { vi } from 'vitest';

export type CommandHandler = (args: Record<string, unknown> | undefined) => unknown;

// A stand-in for the window's page bridge: answers commands from handlers and rejects like
// the shell does, with plain strings.
export function installBridge(handlers: Record<string, CommandHandler>) {
  const invoke = vi.fn(async (command: string, args?: Record<string, unknown>) => {
    const handler = handlers[command];
    if (!handler) {
      throw `Command ${command} not found`;
    }
    return handler(args);
  });
  globalThis.__RUDI_BRIDGE__ = { invoke };
  return invoke;
}

export interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}
