import { describe, expect, it } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import { installFetch, json } from '../test/fakeFetch';
import { ApiError, isOfflineError } from './apiError';
import {
  adminCreateUser,
  apiRequest,
  authChangePassword,
  authLogin,
  authLogout,
} from './backendClient';
import { API_BASE_URL, APP_VERSION, UNREACHABLE_BACKEND_TEXT } from './constants';
import type { AuthSession } from './types';

const session: AuthSession = {
  access_token: 'tok-1',
  expires_at: 1234,
  user: { username: 'amira', display_name: 'Amira', role: 'admin', must_change_password: false },
};

async function failureOf(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (failure) {
    return failure;
  }
  throw new Error('expected a failure');
}

describe('constants', () => {
  it('names the host of the base URL in the unreachable text', () => {
    expect(API_BASE_URL).toBe('http://127.0.0.1:8765/api');
    expect(UNREACHABLE_BACKEND_TEXT).toBe(
      'Could not reach RUDI Quote backend at 127.0.0.1. Check internet connection or VPN/firewall.',
    );
  });
});

describe('apiRequest in the desktop window', () => {
  it('relays method, path, bearer token and parsed body through api_request', async () => {
    const invoke = installBridge({ api_request: () => ({ status: 200, body: { ok: true } }) });
    await expect(
      apiRequest('/sync/quotes', {
        method: 'POST',
        headers: { authorization: 'Bearer abc def' },
        body: '{"quotes":[]}',
      }),
    ).resolves.toEqual({ ok: true });
    await apiRequest('/auth/me', { headers: { Authorization: 'bearer lower' } });
    await apiRequest('/auth/me', { body: '' });
    const value = { quotes: [{ id: 'q' }] };
    await apiRequest('/sync/quotes', { method: 'POST', json: value });
    expect(invoke.mock.calls.map(([, args]) => args)).toEqual([
      { apiBaseUrl: API_BASE_URL, method: 'POST', path: '/sync/quotes', token: 'abc def', body: { quotes: [] } },
      { apiBaseUrl: API_BASE_URL, method: 'GET', path: '/auth/me', token: null, body: null },
      { apiBaseUrl: API_BASE_URL, method: 'GET', path: '/auth/me', token: null, body: null },
      { apiBaseUrl: API_BASE_URL, method: 'POST', path: '/sync/quotes', token: null, body: value },
    ]);
    expect(invoke.mock.calls[3][1]?.body).toBe(value);
  });

  it.each([
    [401, { detail: 'Invalid token' }, 'Invalid token'],
    [422, { detail: [{ msg: 'field required' }] }, '[{"msg":"field required"}]'],
    [500, { detail: null }, 'Request failed'],
    [500, {}, 'Request failed'],
    [500, null, 'Request failed'],
    [500, 7, 'Request failed'],
    [404, 'not here', 'Request failed'],
    [302, {}, 'Request failed'],
    [199, {}, 'Request failed'],
  ])('status %i with body %j fails with %j', async (status, body, message) => {
    installBridge({ api_request: () => ({ status, body }) });
    const failure = await failureOf(apiRequest('/x'));
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message, status });
    expect(isOfflineError(failure)).toBe(false);
  });

  it('turns any failed relay into the offline failure', async () => {
    installBridge({
      api_request: () => {
        throw 'Could not reach RUDI Quote backend at 127.0.0.1. Check internet connection or VPN/firewall. (Failed to connect)';
      },
    });
    const failure = await failureOf(apiRequest('/x'));
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message: UNREACHABLE_BACKEND_TEXT, status: null });
    expect(isOfflineError(failure)).toBe(true);
  });

  it('keeps the message of a rejection that is an error object', async () => {
    installBridge({
      api_request: () => {
        throw new Error('bridge broke');
      },
    });
    expect(await failureOf(apiRequest('/x'))).toMatchObject({ message: 'bridge broke', status: null });
  });
});

describe('apiRequest in browser-only mode', () => {
  it('sends JSON to the base URL with the caller headers winning', async () => {
    const sent = installFetch(API_BASE_URL, { 'POST /auth/logout': () => json({ ok: 1 }) });
    await expect(
      apiRequest('/auth/logout', {
        method: 'POST',
        headers: { Authorization: 'Bearer t', 'content-type': 'text/plain' },
        body: '{}',
      }),
    ).resolves.toEqual({ ok: 1 });
    expect(sent[0].url).toBe('http://127.0.0.1:8765/api/auth/logout');
    expect(sent[0].headers.get('Content-Type')).toBe('text/plain');
    expect(sent[0].headers.get('Authorization')).toBe('Bearer t');
    expect(sent[0].body).toBe('{}');
    await apiRequest('/auth/logout', { method: 'POST', json: { a: [1] } });
    expect(sent[1].body).toBe('{"a":[1]}');
  });

  it('defaults to GET with the JSON content type', async () => {
    const sent = installFetch(API_BASE_URL, { 'GET /ping': () => json([]) });
    await apiRequest('/ping');
    expect(sent[0].method).toBe('GET');
    expect(sent[0].headers.get('Content-Type')).toBe('application/json');
  });

  it.each([
    [json({ detail: 'Wrong password' }, 401, 'Unauthorized'), 'Wrong password', 401],
    [json({ detail: null }, 400, 'Bad Request'), 'Request failed', 400],
    [json([1, 2], 400, 'Bad Request'), 'Request failed', 400],
    [json('text', 400, 'Bad Request'), 'Request failed', 400],
    [json(null, 503, 'Service Unavailable'), 'Service Unavailable', 503],
    [new Response('<html>oops</html>', { status: 502, statusText: 'Bad Gateway' }), 'Bad Gateway', 502],
    [new Response('', { status: 500, statusText: '' }), 'Request failed', 500],
  ])('a failure answer gives its message (%#)', async (response, message, status) => {
    installFetch(API_BASE_URL, { 'GET /x': () => response });
    const failure = await failureOf(apiRequest('/x'));
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message, status });
  });

  it('reports an unreachable backend as offline', async () => {
    installFetch(API_BASE_URL, {});
    const failure = await failureOf(apiRequest('/x'));
    expect(failure).toMatchObject({ message: UNREACHABLE_BACKEND_TEXT, status: null });
    expect(isOfflineError(failure)).toBe(true);
  });

  it('fails a successful answer that is not JSON with the reader error', async () => {
    installFetch(API_BASE_URL, { 'GET /x': () => new Response('not json', { status: 200 }) });
    const failure = await failureOf(apiRequest('/x'));
    expect(failure).toBeInstanceOf(SyntaxError);
    expect(isOfflineError(failure)).toBe(false);
  });
});

describe('backend operations', () => {
  it('signs in with the untrimmed name and the device, keeping only the session members', async () => {
    const sent = installFetch(API_BASE_URL, {
      'POST /auth/login': () =>
        json({ access_token: 'tok', expires_at: '2027-01-01', token_type: 'bearer', user: session.user }),
    });
    await expect(authLogin(' amira ', 'pw')).resolves.toEqual({
      access_token: 'tok',
      expires_at: '2027-01-01',
      user: session.user,
    });
    expect(JSON.parse(sent[0].body!)).toEqual({
      username: ' amira ',
      password: 'pw',
      device: { device_label: navigator.userAgent, app_version: APP_VERSION },
    });
    expect(sent[0].headers.get('Authorization')).toBeNull();
  });

  it.each([
    ['without a user', { access_token: 'tok' }],
    ['whose user has a display name that is no text', { access_token: 'tok', user: { username: 'u', display_name: {} } }],
  ])('fails a sign-in answer %s with its own error', async (_, answer) => {
    installFetch(API_BASE_URL, { 'POST /auth/login': () => json(answer) });
    const failure = await failureOf(authLogin('a', 'b'));
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(ApiError);
  });

  it('changes the password with the bearer token and gives the new user', async () => {
    const changed = { ...session.user, must_change_password: false };
    const sent = installFetch(API_BASE_URL, { 'POST /auth/change-password': () => json(changed) });
    await expect(authChangePassword(session, 'old', 'new-pass')).resolves.toEqual(changed);
    expect(sent[0].headers.get('Authorization')).toBe('Bearer tok-1');
    expect(JSON.parse(sent[0].body!)).toEqual({ current_password: 'old', new_password: 'new-pass' });
  });

  it.each([
    [null],
    ['done'],
    [[1]],
    [{ username: 'u', display_name: { first: 'U' } }],
    [{ username: ['u'] }],
    [{ username: 'u', role: 1 }],
  ])('fails a password change answered by %j with its own error', async (body) => {
    installBridge({ api_request: () => ({ status: 200, body }) });
    const failure = await failureOf(authChangePassword(session, 'old', 'new'));
    expect(failure).not.toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message: 'The password change answer holds no user.' });
  });

  it('creates a user and leaves out an empty e-mail', async () => {
    const sent = installFetch(API_BASE_URL, { 'POST /admin/users': () => json({ username: 'x' }) });
    const request = { username: 'x', display_name: 'X', email: '', temporary_password: 'temp-pass' };
    await adminCreateUser(session, request);
    await adminCreateUser(session, { ...request, email: 'x@example.com' });
    expect(JSON.parse(sent[0].body!)).toEqual({ username: 'x', display_name: 'X', temporary_password: 'temp-pass' });
    expect(JSON.parse(sent[1].body!)).toEqual({ ...request, email: 'x@example.com' });
  });

  it('signs out with the token and passes its failures on', async () => {
    const invoke = installBridge({ api_request: () => ({ status: 401, body: { detail: 'expired' } }) });
    await expect(authLogout(session)).rejects.toMatchObject({ message: 'expired', status: 401 });
    expect(invoke.mock.calls[0][1]).toMatchObject({ method: 'POST', path: '/auth/logout', token: 'tok-1', body: null });
  });
});
