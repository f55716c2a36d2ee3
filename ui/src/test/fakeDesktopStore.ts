import { QuoteReadError, readQuote } from '../services/quoteRecord';
import type { Quote, QuoteTombstone } from '../services/types';

// The back end's store as a model in memory, with its newer-or-equal rule and its refusals:
// arguments arrive as JSON text, timestamps compare byte by byte in UTF-8, and an apply whose
// result equals what is stored writes nothing. Every write is counted.
export class FakeDesktopStore {
  private readonly rows = new Map<string, { updatedAt: string; text: string }>();
  private readonly tombstones = new Map<string, string>();
  private created = 0;
  private clock = 0;
  writes = 0;

  constructor(quotes: readonly Quote[] = [], tombstones: readonly QuoteTombstone[] = []) {
    for (const quote of quotes) {
      this.write(readQuote(quote));
    }
    for (const { id, deletedAt } of tombstones) {
      this.tombstones.set(id, deletedAt);
    }
  }

  // The answer of one command, or a rejection with the command's text.
  run(command: string, sentArgs: Record<string, unknown> | undefined): unknown {
    const args = (sentArgs === undefined ? {} : JSON.parse(JSON.stringify(sentArgs))) as Record<string, unknown>;
    switch (command) {
      case 'list_all_quotes':
        return [...this.rows.values()]
          .sort((a, b) => byteOrder(b.updatedAt, a.updatedAt))
          .map((row) => JSON.parse(row.text) as Quote);
      case 'list_deleted_quotes':
        return [...this.tombstones].map(([id, deletedAt]) => ({ id, deletedAt }));
      case 'save_quote': {
        const quote = quoteArgument(command, args);
        this.write(quote);
        return quote;
      }
      case 'create_quote': {
        this.created += 1;
        const stamp = this.now();
        const quote: Quote = {
          id: `created-${this.created}`,
          title: 'Untitled Quote',
          code: 'VQ-20260101',
          currency: 'AED',
          createdAt: stamp,
          updatedAt: stamp,
          sections: [],
        };
        this.write(quote);
        return quote;
      }
      case 'delete_quote': {
        const id = textArgument(command, args, 'id');
        this.rows.delete(id);
        this.tombstones.set(id, this.now());
        this.writes += 1;
        return null;
      }
      case 'apply_remote_quote':
        this.applyQuote(quoteArgument(command, args));
        return null;
      case 'apply_remote_delete':
        this.applyDelete(textArgument(command, args, 'id'), textArgument(command, args, 'deletedAt'));
        return null;
      default:
        throw `Command ${command} not found`;
    }
  }

  state(): { quotes: string[]; tombstones: string[] } {
    return {
      quotes: [...this.rows.values()].map((row) => row.text).sort(),
      tombstones: [...this.tombstones].map(([id, at]) => `${id}|${at}`).sort(),
    };
  }

  private applyQuote(quote: Quote): void {
    const local = this.rows.get(quote.id);
    if (local) {
      const order = byteOrder(local.updatedAt, quote.updatedAt);
      if (order > 0 || (order === 0 && local.text === JSON.stringify(quote))) {
        return;
      }
    }
    this.write(quote);
  }

  private applyDelete(id: string, deletedAt: string): void {
    const local = this.rows.get(id);
    if (local) {
      if (byteOrder(local.updatedAt, deletedAt) > 0) {
        return;
      }
      this.rows.delete(id);
    } else if (this.tombstones.get(id) === deletedAt) {
      return;
    }
    this.tombstones.set(id, deletedAt);
    this.writes += 1;
  }

  private write(quote: Quote): void {
    this.rows.set(quote.id, { updatedAt: quote.updatedAt, text: JSON.stringify(quote) });
    this.writes += 1;
  }

  private now(): string {
    this.clock += 1;
    return `2026-06-01T00:00:00.${String(this.clock).padStart(3, '0')}Z`;
  }
}

function byteOrder(a: string, b: string): number {
  const x = new TextEncoder().encode(a);
  const y = new TextEncoder().encode(b);
  for (let i = 0; i < Math.min(x.length, y.length); i += 1) {
    if (x[i] !== y[i]) {
      return x[i] - y[i];
    }
  }
  return x.length - y.length;
}

// The back end's reader refuses a lone surrogate, which JSON text carries as an escape.
function hasLoneSurrogate(value: unknown): boolean {
  return /\\u[dD][89a-fA-F]/.test(JSON.stringify(value));
}

function quoteArgument(command: string, args: Record<string, unknown>): Quote {
  if (!('quote' in args)) {
    throw `invalid args \`quote\` for command \`${command}\`: command ${command} missing required key quote`;
  }
  try {
    if (hasLoneSurrogate(args.quote)) {
      throw new QuoteReadError('lone leading surrogate in hex escape');
    }
    return readQuote(args.quote);
  } catch (failure) {
    throw `invalid args \`quote\` for command \`${command}\`: ${(failure as Error).message}`;
  }
}

function textArgument(command: string, args: Record<string, unknown>, key: string): string {
  const value = args[key];
  if (typeof value !== 'string' || hasLoneSurrogate(value)) {
    throw `invalid args \`${key}\` for command \`${command}\`: invalid type, expected a string`;
  }
  return value;
}
