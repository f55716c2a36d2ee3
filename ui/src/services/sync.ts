import { apiRequest, bearer } from './backendClient';
import { KnownStore } from './knownStore';
import { applyRemoteChanges, listAllQuotes, listDeletedQuotes } from './quotes';
import { markStore } from './storeWrites';
import type { AuthSession, RemoteChange } from './types';

interface SyncEntry {
  id?: unknown;
  deleted_at?: unknown;
  data?: unknown;
}

interface SyncResponse {
  quotes?: unknown;
}

// A deletion wins over data; an entry with neither, or that is no object, asks for nothing.
function changeOf(entry: unknown): RemoteChange[] {
  if (typeof entry !== 'object' || entry === null) {
    return [];
  }
  const { id, deleted_at: deletedAt, data } = entry as SyncEntry;
  if (deletedAt !== undefined && deletedAt !== null && deletedAt !== '') {
    return [{ kind: 'delete', id, deletedAt }];
  }
  if (data !== undefined && data !== null) {
    return [{ kind: 'quote', quote: data }];
  }
  return [];
}

export async function syncQuotes(session: AuthSession): Promise<void> {
  const readAt = markStore();
  const [quotes, tombstones] = await Promise.all([listAllQuotes(), listDeletedQuotes()]);
  const answer = await apiRequest<SyncResponse>('/sync/quotes', {
    method: 'POST',
    headers: bearer(session),
    json: {
      quotes,
      deleted_quotes: tombstones.map(({ id, deletedAt }) => ({ id, deletedAt })),
    },
  });
  const entries = answer?.quotes;
  if (!Array.isArray(entries)) {
    throw new Error('The sync answer holds no quotes list.');
  }
  await applyRemoteChanges(entries.flatMap(changeOf), new KnownStore(quotes, tombstones, readAt));
}
