import { describe, expect, it } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import { invokeCommand, isDesktopShell } from './bridge';

describe('page bridge', () => {
  it('finds the desktop window by the bridge object alone', () => {
    expect(isDesktopShell()).toBe(false);
    installBridge({});
    expect(isDesktopShell()).toBe(true);
  });

  it('forwards the command name and arguments, and no object without arguments', async () => {
    const invoke = installBridge({ get_quote: (args) => ({ id: args?.id }), list_quotes: () => [] });
    await expect(invokeCommand('get_quote', { id: 'q1' })).resolves.toEqual({ id: 'q1' });
    await expect(invokeCommand('list_quotes')).resolves.toEqual([]);
    expect(invoke.mock.calls).toEqual([
      ['get_quote', { id: 'q1' }],
      ['list_quotes', undefined],
    ]);
  });

  it('rejects with the command error as the plain text it arrived as', async () => {
    installBridge({
      get_quote: () => {
        throw 'Query returned no rows';
      },
    });
    await expect(invokeCommand('get_quote', { id: 'x' })).rejects.toBe('Query returned no rows');
    await expect(invokeCommand('no_such')).rejects.toBe('Command no_such not found');
  });
});
