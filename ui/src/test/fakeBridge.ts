import { vi } from 'vitest';

import type { InvokeOptions } from '../services/core';

export type CommandHandler = (args: Record<string, unknown> | undefined, options?: InvokeOptions) => unknown;

// A stand-in for the window's page bridge: answers commands from handlers and rejects like
// the shell does, with plain strings.
export function installBridge(handlers: Record<string, CommandHandler>) {
  const invoke = vi.fn(async (command: string, args?: Record<string, unknown>, options?: InvokeOptions) => {
    const handler = handlers[command];
    if (!handler) {
      throw `Command ${command} not found`;
    }
    return options === undefined ? handler(args) : handler(args, options);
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

export type ApiRoute = (args: Record<string, unknown>) => unknown;

// A desktop window whose back end has no update to offer, an empty store and a backend that
// signs `user` in and syncs nothing; tests replace single commands or backend paths, and a
// path without a route answers as an unreachable backend.
export function installDesktop(
  user: unknown,
  commands: Record<string, CommandHandler> = {},
  api: Record<string, ApiRoute | undefined> = {},
) {
  const routes: Record<string, ApiRoute | undefined> = {
    '/auth/login': () => ({ status: 200, body: { access_token: 'tok', expires_at: null, user } }),
    '/sync/quotes': () => ({ status: 200, body: { quotes: [] } }),
    '/auth/logout': () => ({ status: 200, body: {} }),
    ...api,
  };
  return installBridge({
    check_update_manifest: () => ({ manifest: null, diagnostics: {} }),
    list_quotes: () => [],
    list_all_quotes: () => [],
    list_deleted_quotes: () => [],
    api_request: (args) => {
      const route = routes[String(args?.path)];
      if (!route) {
        throw 'Could not reach RUDI Quote backend at 127.0.0.1. Check internet connection or VPN/firewall. (refused)';
      }
      return route(args ?? {});
    },
    ...commands,
  });
}
