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
  return (
    <input
      type="number"
      min={0}
      step={step}
      aria-label={label}
      value={value}
      onChange={(event) => onChange(readNumber(event.target.value))}
    />
  );
}
