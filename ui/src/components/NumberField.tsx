import { useState } from 'react';

interface NumberFieldProps {
  value: number;
  label: string;
  onChange: (value: number) => void;
}

// A decimal number as people type it: a comma or a full stop as the decimal mark, an optional
// sign and exponent, nothing else (no digit grouping, which would read "1,250" as 1.25).
const DECIMAL_TEXT = /^[+-]?(\d+[.,]?\d*|[.,]\d+)(e[+-]?\d+)?$/i;

// The number a field's text stands for: 0 for an emptied field, null for a text that is not a
// number (or too large to hold), else the number as typed, fractions and negatives included.
export function readNumber(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') {
    return 0;
  }
  if (!DECIMAL_TEXT.test(trimmed)) {
    return null;
  }
  const value = Number(trimmed.replace(',', '.'));
  return Number.isFinite(value) ? value : null;
}

export function NumberField({ value, label, onChange }: NumberFieldProps) {
  // The text being typed, while it differs from how the stored number is shown: "12,5" or
  // "12." stay as typed, and a text that is no number stays on screen, marked, while the
  // stored number keeps its value.
  const [typed, setTyped] = useState<{ text: string; valid: boolean; forValue: number } | null>(null);
  const shown = typed !== null && typed.forValue === value ? typed : null;
  return (
    <input
      type="text"
      inputMode="decimal"
      className="number-input"
      aria-label={label}
      aria-invalid={shown?.valid === false}
      value={shown ? shown.text : String(value)}
      onChange={(event) => {
        const input = event.target;
        const number = readNumber(input.value);
        if (number === null) {
          setTyped({ text: input.value, valid: false, forValue: value });
          return;
        }
        if (input.value.trim() === '') {
          // The 0 of an emptied field stands for nothing typed: selected, it gives way to the
          // next key, so that "-3" typed after emptying reads "-3", not "0-3".
          setTyped(null);
          input.value = '0';
          input.select();
        } else {
          setTyped({ text: input.value, valid: true, forValue: number });
        }
        onChange(number);
      }}
      onBlur={() => setTyped((current) => (current?.valid === false ? current : null))}
    />
  );
}
