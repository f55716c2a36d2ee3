import { vi } from 'vitest';

export interface SentRequest {
  url: string;
  method: string;
  headers: Headers;
  body: string | undefined;
}

export type Route = (request: SentRequest) => Response | Promise<Response>;

export function json(body: unknown, status = 200, statusText = ''): Response {
  return new Response(JSON.stringify(body), {
    status,
    statusText,
    headers: { 'Content-Type': 'application/json' },
  });
}

// A stand-in for the browser's fetch: routes by "METHOD path below the base URL"; a
// missing route behaves like a server that cannot be reached.
export function installFetch(baseUrl: string, routes: Record<string, Route>) {
  const sent: SentRequest[] = [];
  const fetchMock = vi.fn(async (input: string | URL | Request, init?: RequestInit) => {
    const request: SentRequest = {
      url: String(input),
      method: init?.method ?? 'GET',
      headers: new Headers(init?.headers),
      body: init?.body as string | undefined,
    };
    sent.push(request);
    const route = routes[`${request.method} ${request.url.slice(baseUrl.length)}`];
    if (!route) {
      throw new TypeError('Failed to fetch');
    }
    return route(request);
  });
  vi.stubGlobal('fetch', fetchMock);
  return sent;
}
