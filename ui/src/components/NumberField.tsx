import { useState } from 'react';

interface NumberFieldProps {
  value: number;
  step: number;
  label: string;
  onChange: (value: number) => void;
}

// An emptied field or a text that is not a number counts as 0; anything else is kept as typed,
// fractions and negative numbers included (the minimum only bounds the step arrows).
export function readNumber(text: string): number {
  const value = Number(text);
  return text.trim() === '' || !Number.isFinite(value) ? 0 : value;
}

export function NumberField({ value, step, label, onChange }: NumberFieldProps) {
  // While the text is one the browser cannot read ("-", "1e" on the way to "-3", "1e3"), the
  // input reports an empty value. Showing 0 then would wipe the half-typed number, so the
  // field is left alone and the 0 it stands for is shown once the field is left.
  const [unreadable, setUnreadable] = useState(false);
  return (
    <input
      type="number"
      min={0}
      step={step}
      aria-label={label}
      value={unreadable && value === 0 ? '' : value}
      onChange={(event) => {
        const input = event.target;
        const { badInput } = input.validity;
        const number = badInput ? 0 : readNumber(input.value);
        setUnreadable(badInput);
        if (!badInput && input.value === '') {
          // The 0 of an emptied field stands for nothing typed: selected, it gives way to the
          // next key, so that "-3" typed after emptying reads "-3", not "0-3".
          input.value = '0';
          input.select();
        }
        onChange(number);
      }}
      onBlur={() => setUnreadable(false)}
    />
  );
}
