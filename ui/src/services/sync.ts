import { apiRequest, bearer } from './backendClient';
import { applyRemoteDelete, applyRemoteQuote, listAllQuotes, listDeletedQuotes } from './quotes';
import type { AuthSession, Quote } from './types';

interface SyncEntry {
  id: string;
  deleted_at?: string | null;
  data?: Quote | null;
}

interface SyncResponse {
  quotes?: unknown;
}

export async function syncQuotes(session: AuthSession): Promise<void> {
  const [quotes, tombstones] = await Promise.all([listAllQuotes(), listDeletedQuotes()]);
  const answer = await apiRequest<SyncResponse>('/sync/quotes', {
    method: 'POST',
    headers: bearer(session),
    body: JSON.stringify({
      quotes,
      deleted_quotes: tombstones.map(({ id, deletedAt }) => ({ id, deletedAt })),
    }),
  });
  const entries = answer?.quotes;
  if (!Array.isArray(entries)) {
    throw new Error('The sync answer holds no quotes list.');
  }
  for (const entry of entries as (SyncEntry | null)[]) {
    if (entry?.deleted_at !== undefined && entry.deleted_at !== null && entry.deleted_at !== '') {
      await applyRemoteDelete(entry.id, entry.deleted_at);
    } else if (entry?.data !== undefined && entry.data !== null) {
      await applyRemoteQuote(entry.data);
    }
  }
}
