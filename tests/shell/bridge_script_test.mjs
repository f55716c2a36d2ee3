// The bridge script in a bare page global: queued calls before the channel is ready, the key in
// every message but never on the page, arguments as their JSON text, answers settling the right
// promise, bytes as bytes.
// Run as: node bridge_script_test.mjs PRINT_BRIDGE_SCRIPT
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { webcrypto } from 'node:crypto';
import { test } from 'node:test';
import vm from 'node:vm';

const KEY = 'abcdefghij0123456789';
const script = execFileSync(process.argv[2], [KEY, 'rudi://localhost'], { encoding: 'utf8' });

function page(location = { protocol: 'rudi:', host: 'localhost' }) {
  const window = { crypto: webcrypto, setInterval, clearInterval, Uint8Array, Uint32Array, ArrayBuffer, location };
  window.window = window;
  vm.createContext(window);
  vm.runInContext(script, window);
  return window;
}

function channel(window, answer) {
  const sent = [];
  window.webkit = { messageHandlers: { rudi: { postMessage: (message) => { sent.push(message); return answer(message); } } } };
  return sent;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('calls made before the channel is ready wait and are sent in order once it is', async () => {
  const window = page();
  const first = window.__RUDI_BRIDGE__.invoke('list_quotes');
  const second = window.__RUDI_BRIDGE__.invoke('get_quote', { id: 'a' });
  await sleep(120);
  const sent = channel(window, (message) => Promise.resolve(JSON.stringify({ ok: true, value: message.cmd })));
  assert.equal(await first, 'list_quotes');
  assert.equal(await second, 'get_quote');
  assert.deepEqual(sent.map((m) => m.cmd), ['list_quotes', 'get_quote']);
  assert.deepEqual(JSON.parse(sent[1].payloadJson), { id: 'a' });
});

test('every message carries the key, which the page cannot read, and the call\'s options', async () => {
  const window = page();
  const sent = channel(window, () => Promise.resolve(JSON.stringify({ ok: true, value: null })));
  await window.__RUDI_BRIDGE__.invoke('delete_quote', { id: 'x' });
  await window.__RUDI_BRIDGE__.invoke('apply_remote_delete', { id: 'x' }, { series: 'sync-1' });
  assert.equal(sent[0].key, KEY);
  assert.equal(sent[0].options, null);
  assert.deepEqual({ ...sent[1].options }, { series: 'sync-1' });
  assert.notEqual(sent[0].callback, sent[0].error);
  assert.deepEqual(Object.getOwnPropertyNames(window.__RUDI_BRIDGE__), ['invoke']);
  assert.ok(!vm.runInContext('JSON.stringify(Object.getOwnPropertyNames(window))', window).includes(KEY));
  assert.equal(window.__RUDI_DESKTOP__, true);
  assert.throws(() => { window.__RUDI_DESKTOP__ = false; }, TypeError);
  assert.throws(() => { window.__RUDI_BRIDGE__ = {}; }, TypeError);
});

test('a failed command rejects with its plain string; answers may come in any order', async () => {
  const window = page();
  const pending = [];
  channel(window, (message) => new Promise((resolve) => pending.push({ message, resolve })));
  const slow = window.__RUDI_BRIDGE__.invoke('check_update_manifest', {});
  const fast = window.__RUDI_BRIDGE__.invoke('get_quote', {});
  pending[1].resolve(JSON.stringify({ ok: false, error: 'Query returned no rows' }));
  await assert.rejects(fast, (error) => error === 'Query returned no rows');
  pending[0].resolve(JSON.stringify({ ok: true, value: { manifest: null } }));
  assert.deepEqual(JSON.parse(JSON.stringify(await slow)), { manifest: null });
});

test('an answer that is not an envelope text rejects its call instead of leaving it waiting', async () => {
  const window = page();
  const answers = [undefined, '{"ok":true', JSON.stringify(null)];
  channel(window, () => Promise.resolve(answers.shift()));
  for (let round = 0; round < 3; round += 1) {
    await assert.rejects(window.__RUDI_BRIDGE__.invoke('list_quotes'), (error) => error === null || typeof error === 'string');
  }
});

test('a call the channel cannot carry rejects with a plain string; queued calls behind it still go', async () => {
  const window = page();
  const cycle = {};
  cycle.self = cycle;
  const refused = window.__RUDI_BRIDGE__.invoke('save_quote', { quote: cycle });
  const huge = window.__RUDI_BRIDGE__.invoke('save_quote', { quote: 'too long for the channel' });
  const after = window.__RUDI_BRIDGE__.invoke('list_quotes');
  channel(window, (message) => {
    if (message.payloadJson.includes('too long')) throw new TypeError('The message is too large.');
    return Promise.resolve(JSON.stringify({ ok: true, value: message.cmd }));
  });
  await assert.rejects(refused, (error) => typeof error === 'string' && /circular/i.test(error));
  await assert.rejects(huge, (error) => error === 'The message is too large.');
  assert.equal(await after, 'list_quotes');
  assert.equal(await window.__RUDI_BRIDGE__.invoke('list_quotes'), 'list_quotes');
});

test('raw bytes travel as byte values, and no arguments as an empty object', async () => {
  const window = page();
  const sent = channel(window, () => Promise.resolve(JSON.stringify({ ok: true, value: null })));
  await window.__RUDI_BRIDGE__.invoke('get_quote', new Uint8Array([1, 2, 255]));
  await window.__RUDI_BRIDGE__.invoke('list_quotes');
  assert.deepEqual(Array.from(sent[0].bytes), [1, 2, 255]);
  assert.equal(sent[0].payload, null);
  assert.equal(sent[0].payloadJson, undefined);
  assert.deepEqual(JSON.parse(sent[1].payloadJson), {});
  assert.equal(sent[1].bytes, undefined);
});

test('a page of another origin gets neither the bridge nor the flag', () => {
  for (const location of [{ protocol: 'http:', host: 'localhost' }, { protocol: 'rudi:', host: 'localhost:1420' },
                          { protocol: 'rudi:', host: 'other' }]) {
    const window = page(location);
    assert.equal(window.__RUDI_BRIDGE__, undefined);
    assert.equal(window.__RUDI_DESKTOP__, undefined);
  }
});
