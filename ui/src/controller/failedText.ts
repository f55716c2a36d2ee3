// The status text of a failed action: a fixed text naming the action, then the failure's own
// message (a desktop command fails with a plain text, the browser store with an error object).
export function failedText(action: string, failure: unknown): string {
  return `${action} failed: ${failure instanceof Error ? failure.message : String(failure)}`;
}

// What the desktop's export answers when the user closes its save dialog without a file.
export const EXPORT_CANCELLED = 'Export cancelled';

// A list refresh that failed after its command had done its work.
export class RefreshFailure extends Error {
  readonly text: string;

  constructor(failure: unknown) {
    const text = failedText('Refresh', failure);
    super(text);
    this.text = text;
  }
}
