import type { Quote } from './types';

// Reads a quote by the rules of the back end's record reader, so that browser-only mode takes
// exactly what the desktop store would take: the object form or the array form, exact keys,
// texts and numbers of the right kind, no null, only a line item's `code` left out (read as
// empty text). Keys the record does not define are dropped, and the result always has the
// object form with its keys in declaration order.

type FieldReader = (value: unknown) => unknown;

interface Field {
  key: string;
  read: FieldReader;
  absent?: unknown;
}

interface RecordShape {
  name: string;
  arrayName: string;
  fields: Field[];
  fieldsByKey: Field[];
}

export class QuoteReadError extends Error {
  constructor(fault: string) {
    super(fault);
    this.name = 'QuoteReadError';
  }
}

// Values are named as they would travel as JSON: an undefined value travels as null in a list.
function described(value: unknown): string {
  if (value === null || value === undefined) {
    return 'null';
  }
  if (typeof value === 'boolean') {
    return `boolean \`${value}\``;
  }
  if (typeof value === 'number') {
    return Number.isInteger(value) ? `integer \`${value}\`` : `floating point \`${value}\``;
  }
  if (typeof value === 'string') {
    return `string ${JSON.stringify(value)}`;
  }
  return Array.isArray(value) ? 'sequence' : 'map';
}

function invalidType(value: unknown, wanted: string): QuoteReadError {
  return new QuoteReadError(`invalid type: ${described(value)}, expected ${wanted}`);
}

export function readText(value: unknown): string {
  if (typeof value !== 'string') {
    throw invalidType(value, 'a string');
  }
  return value;
}

// JSON numbers beyond the double range parse as infinities, which would be stored as null.
function f64(value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) {
    throw invalidType(value, 'f64');
  }
  return value;
}

function listOf(shape: RecordShape): FieldReader {
  return (value) => {
    if (!Array.isArray(value)) {
      throw invalidType(value, 'a sequence');
    }
    return value.map((element) => readRecord(element, shape));
  };
}

function recordShape(name: string, fields: Field[]): RecordShape {
  const fieldsByKey = [...fields].sort((a, b) => (a.key < b.key ? -1 : 1));
  return { name: `struct ${name}`, arrayName: `struct ${name} with ${fields.length} elements`, fields, fieldsByKey };
}

// A key whose value is undefined is left out of JSON text, so it counts as absent.
function isPresent(object: Record<string, unknown>, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(object, key) && object[key] !== undefined;
}

// Fields are read in ascending key order, as the back end visits a JSON object; a missing
// field is reported after that, the first in declaration order.
function fromObject(object: Record<string, unknown>, shape: RecordShape): Record<string, unknown> {
  const read = new Map<string, unknown>();
  for (const field of shape.fieldsByKey) {
    if (isPresent(object, field.key)) {
      read.set(field.key, field.read(object[field.key]));
    }
  }
  const record: Record<string, unknown> = {};
  for (const field of shape.fields) {
    if (read.has(field.key)) {
      record[field.key] = read.get(field.key);
    } else if (field.absent !== undefined) {
      record[field.key] = field.absent;
    } else {
      throw new QuoteReadError(`missing field \`${field.key}\``);
    }
  }
  return record;
}

function fromArray(array: unknown[], shape: RecordShape): Record<string, unknown> {
  const record: Record<string, unknown> = {};
  shape.fields.forEach((field, position) => {
    if (position < array.length) {
      record[field.key] = field.read(array[position]);
    } else if (field.absent !== undefined) {
      record[field.key] = field.absent;
    } else {
      throw new QuoteReadError(`invalid length ${position}, expected ${shape.arrayName}`);
    }
  });
  if (array.length > shape.fields.length) {
    throw new QuoteReadError(`invalid length ${array.length}, expected fewer elements in array`);
  }
  return record;
}

function readRecord(value: unknown, shape: RecordShape): Record<string, unknown> {
  if (Array.isArray(value)) {
    return fromArray(value, shape);
  }
  if (typeof value === 'object' && value !== null) {
    return fromObject(value as Record<string, unknown>, shape);
  }
  throw invalidType(value, shape.name);
}

const LINE_ITEM = recordShape('LineItem', [
  { key: 'id', read: readText },
  { key: 'code', read: readText, absent: '' },
  { key: 'item', read: readText },
  { key: 'supplier', read: readText },
  { key: 'url', read: readText },
  { key: 'quantity', read: f64 },
  { key: 'price', read: f64 },
]);

const QUOTE_SECTION = recordShape('QuoteSection', [
  { key: 'id', read: readText },
  { key: 'title', read: readText },
  { key: 'items', read: listOf(LINE_ITEM) },
]);

const QUOTE = recordShape('Quote', [
  { key: 'id', read: readText },
  { key: 'title', read: readText },
  { key: 'code', read: readText },
  { key: 'currency', read: readText },
  { key: 'createdAt', read: readText },
  { key: 'updatedAt', read: readText },
  { key: 'sections', read: listOf(QUOTE_SECTION) },
]);

// A whole quote, or a QuoteReadError with the back end's wording of the first fault.
export function readQuote(value: unknown): Quote {
  return readRecord(value, QUOTE) as unknown as Quote;
}
