// The page's own writes to the desktop store, as they are sent. The store runs commands one at
// a time in the order they reach it, so a reading of the store taken at a mark still holds for
// an id that no write has touched since: none was sent after the mark, and none was still on
// its way when the mark was taken. A write whose id the page cannot tell counts for every id.
// New quotes need no entry: their ids are new to every earlier reading.

export interface StoreMark {
  sent: number;
  inFlight: ReadonlySet<string | undefined>;
}

let sent = 0;
const lastSentOf = new Map<string | undefined, number>();
const inFlight = new Map<string | undefined, number>();

export function markStore(): StoreMark {
  return { sent, inFlight: new Set(inFlight.keys()) };
}

export function writtenSince(id: string, mark: StoreMark): boolean {
  const since = (key: string | undefined) => (lastSentOf.get(key) ?? 0) > mark.sent || mark.inFlight.has(key);
  return since(id) || since(undefined);
}

// Records a write of the quote `id` (undefined: any quote) that `write` sends, until it settles.
export async function trackWrite<T>(id: string | undefined, write: () => Promise<T>): Promise<T> {
  sent += 1;
  lastSentOf.set(id, sent);
  inFlight.set(id, (inFlight.get(id) ?? 0) + 1);
  try {
    return await write();
  } finally {
    const left = (inFlight.get(id) ?? 1) - 1;
    if (left === 0) {
      inFlight.delete(id);
    } else {
      inFlight.set(id, left);
    }
  }
}
