import { ApiError } from './apiError';
import { invokeCommand, isDesktopShell } from './bridge';
import { API_BASE_URL, APP_VERSION, UNREACHABLE_BACKEND_TEXT } from './constants';
import type { ApiRequestInit, AuthSession, BackendResponse, NewUserRequest, User } from './types';

const REQUEST_FAILED = 'Request failed';

function headerValue(headers: Record<string, string> | undefined, name: string): string | undefined {
  const wanted = name.toLowerCase();
  const entry = Object.entries(headers ?? {}).find(([key]) => key.toLowerCase() === wanted);
  return entry?.[1];
}

function isJsonObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// The screens show these members as text; a member of another kind would break them.
const SHOWN_USER_MEMBERS = ['username', 'display_name', 'role'] as const;

function isShownText(value: unknown): boolean {
  return value === undefined || value === null || typeof value === 'string';
}

function isUser(value: unknown): value is User {
  return isJsonObject(value) && SHOWN_USER_MEMBERS.every((member) => isShownText(value[member]));
}

function detailText(detail: unknown): string {
  return typeof detail === 'string' ? detail : JSON.stringify(detail);
}

function detailOf(body: unknown): string | undefined {
  if (isJsonObject(body) && body.detail !== undefined && body.detail !== null) {
    return detailText(body.detail);
  }
  return undefined;
}

function isSuccess(status: number): boolean {
  return status >= 200 && status < 300;
}

export async function apiRequestViaShell<T>(path: string, init: ApiRequestInit = {}): Promise<T> {
  const authorization = headerValue(init.headers, 'Authorization');
  const token = authorization?.startsWith('Bearer ') ? authorization.slice('Bearer '.length) : null;
  const body = init.json ?? (typeof init.body === 'string' && init.body !== '' ? JSON.parse(init.body) : null);
  let response: BackendResponse;
  try {
    response = await invokeCommand<BackendResponse>('api_request', {
      apiBaseUrl: API_BASE_URL,
      method: init.method ?? 'GET',
      path,
      token,
      body,
    });
  } catch (failure) {
    throw new ApiError(failure instanceof Error ? failure.message : UNREACHABLE_BACKEND_TEXT, null);
  }
  if (!isSuccess(response.status)) {
    throw new ApiError(detailOf(response.body) ?? REQUEST_FAILED, response.status);
  }
  return response.body as T;
}

async function failureText(response: Response): Promise<string> {
  let parsed: unknown = null;
  try {
    parsed = JSON.parse(await response.text());
  } catch {
    parsed = null;
  }
  if (parsed !== null) {
    return detailOf(parsed) ?? REQUEST_FAILED;
  }
  return response.statusText || REQUEST_FAILED;
}

export async function apiRequestViaFetch<T>(path: string, init: ApiRequestInit = {}): Promise<T> {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  for (const [name, value] of Object.entries(init.headers ?? {})) {
    headers.set(name, value);
  }
  let response: Response;
  try {
    response = await fetch(`${API_BASE_URL}${path}`, {
      method: init.method ?? 'GET',
      headers,
      body: init.json === undefined ? init.body : JSON.stringify(init.json),
    });
  } catch {
    throw new ApiError(UNREACHABLE_BACKEND_TEXT, null);
  }
  if (!isSuccess(response.status)) {
    throw new ApiError(await failureText(response), response.status);
  }
  return (await response.json()) as T;
}

export function apiRequest<T>(path: string, init: ApiRequestInit = {}): Promise<T> {
  return isDesktopShell() ? apiRequestViaShell<T>(path, init) : apiRequestViaFetch<T>(path, init);
}

export function bearer(session: AuthSession): Record<string, string> {
  return { Authorization: `Bearer ${session.access_token}` };
}

interface LoginAnswer {
  access_token: string;
  expires_at: unknown;
  user: User;
}

export async function authLogin(username: string, password: string): Promise<AuthSession> {
  const answer = await apiRequest<LoginAnswer>('/auth/login', {
    method: 'POST',
    body: JSON.stringify({
      username,
      password,
      device: { device_label: navigator.userAgent, app_version: APP_VERSION },
    }),
  });
  if (!isJsonObject(answer) || !isUser(answer.user)) {
    throw new Error('The sign-in answer holds no user.');
  }
  return { access_token: answer.access_token, expires_at: answer.expires_at, user: answer.user };
}

export async function authChangePassword(
  session: AuthSession,
  currentPassword: string,
  newPassword: string,
): Promise<User> {
  const answer = await apiRequest<User>('/auth/change-password', {
    method: 'POST',
    headers: bearer(session),
    body: JSON.stringify({ current_password: currentPassword, new_password: newPassword }),
  });
  // The answer becomes the session's user, which every screen reads.
  if (!isUser(answer)) {
    throw new Error('The password change answer holds no user.');
  }
  return answer;
}

export function adminCreateUser(session: AuthSession, request: NewUserRequest): Promise<User> {
  const { username, display_name, email, temporary_password } = request;
  const sent = { username, display_name, ...(email ? { email } : {}), temporary_password };
  return apiRequest<User>('/admin/users', {
    method: 'POST',
    headers: bearer(session),
    body: JSON.stringify(sent),
  });
}

export async function authLogout(session: AuthSession): Promise<void> {
  await apiRequest<unknown>('/auth/logout', { method: 'POST', headers: bearer(session) });
}
