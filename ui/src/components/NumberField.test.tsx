import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { NumberField, readNumber } from './NumberField';

// The field bound to a number the way the editor binds it, with every number it stored.
function Bound({ initial, stored }: { initial: number; stored: number[] }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <NumberField
        label="Qty"
        value={value}
        onChange={(next) => {
          stored.push(next);
          setValue(next);
        }}
      />
      <button type="button" onClick={() => setValue(7)}>
        Other item
      </button>
    </>
  );
}

function renderField(initial: number) {
  const stored: number[] = [];
  render(<Bound initial={initial} stored={stored} />);
  return { field: screen.getByLabelText('Qty') as HTMLInputElement, stored };
}

describe('NumberField', () => {
  it('is a right-aligned text field without step arrows', () => {
    const { field } = renderField(1450.4);
    expect([field.type, field.inputMode, field.className, field.value]).toEqual([
      'text',
      'decimal',
      'number-input',
      '1450.4',
    ]);
  });

  it.each([
    ['', 0, '0'],
    ['2.5', 2.5, '2.5'],
    ['12,5', 12.5, '12,5'],
    [',5', 0.5, ',5'],
    ['12.', 12, '12.'],
    ['-3', -3, '-3'],
    ['0.015', 0.015, '0.015'],
    ['1e3', 1000, '1e3'],
    ['9999999.99', 9999999.99, '9999999.99'],
  ])('stores %j as %d and shows %j while typing', (text, value, shown) => {
    const { field, stored } = renderField(4);
    fireEvent.change(field, { target: { value: text } });
    expect(stored).toEqual([value]);
    expect(field.value).toBe(shown);
    expect(field.getAttribute('aria-invalid')).toBe('false');
  });

  it('shows the stored number once a field typed with a comma is left', () => {
    const { field } = renderField(4);
    fireEvent.change(field, { target: { value: '12,5' } });
    fireEvent.blur(field);
    expect(field.value).toBe('12.5');
  });

  it.each(['abc', '-', '1,250.5', '1.2.3', '12a', 'e3', '1e400'])(
    'marks %j invalid and keeps the stored number, also once the field is left',
    (text) => {
      const { field, stored } = renderField(4);
      fireEvent.change(field, { target: { value: text } });
      expect(stored).toEqual([]);
      expect([field.value, field.getAttribute('aria-invalid')]).toEqual([text, 'true']);
      fireEvent.blur(field);
      expect([field.value, field.getAttribute('aria-invalid')]).toEqual([text, 'true']);
      fireEvent.change(field, { target: { value: '6' } });
      expect(stored).toEqual([6]);
      expect([field.value, field.getAttribute('aria-invalid')]).toEqual(['6', 'false']);
    },
  );

  it('selects the 0 of an emptied field, so that the next key takes its place', () => {
    const { field, stored } = renderField(4);
    const select = vi.spyOn(field, 'select');
    fireEvent.change(field, { target: { value: '' } });
    expect([field.value, select.mock.calls.length]).toEqual(['0', 1]);
    fireEvent.change(field, { target: { value: '-3' } });
    expect(select.mock.calls.length).toBe(1);
    expect(stored).toEqual([0, -3]);
  });

  it('shows a number changed from outside, also over invalid text', () => {
    const { field } = renderField(4);
    fireEvent.change(field, { target: { value: 'abc' } });
    fireEvent.click(screen.getByRole('button', { name: 'Other item' }));
    expect([field.value, field.getAttribute('aria-invalid')]).toEqual(['7', 'false']);
  });
});

describe('number field reading', () => {
  it.each([
    ['', 0],
    ['   ', 0],
    [' 7 ', 7],
    ['abc', null],
    ['1e400', null],
    ['0x10', null],
    ['Infinity', null],
    ['1 000', null],
    ['2.5', 2.5],
    ['2,5', 2.5],
    ['-3', -3],
    ['+3', 3],
    ['0.015', 0.015],
    ['7', 7],
  ])('reads %j as %s', (text, value) => {
    expect(readNumber(text)).toBe(value);
  });
});
