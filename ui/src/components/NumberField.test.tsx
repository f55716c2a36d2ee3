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
        step={1}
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

// jsdom never reports unreadable text, so the browser's flag is set by hand: the text on
// screen ("-", "1e") is then what the input reports as an empty value.
function typeUnreadable(field: HTMLInputElement) {
  Object.defineProperty(field, 'validity', { configurable: true, value: { badInput: true } });
  fireEvent.change(field, { target: { value: '' } });
  Object.defineProperty(field, 'validity', { configurable: true, value: { badInput: false } });
}

describe('NumberField', () => {
  it.each([
    ['', 0, '0'],
    ['2.5', 2.5, '2.5'],
    ['-3', -3, '-3'],
    ['0.015', 0.015, '0.015'],
    ['1e3', 1000, '1e3'],
  ])('stores %j as %d and shows %j', (text, value, shown) => {
    const { field, stored } = renderField(4);
    fireEvent.change(field, { target: { value: text } });
    expect(stored).toEqual([value]);
    expect(field.value).toBe(shown);
  });

  it('selects the 0 of an emptied field, so that the next key takes its place', () => {
    const { field, stored } = renderField(4);
    const select = vi.spyOn(field, 'select');
    fireEvent.change(field, { target: { value: '' } });
    expect([field.value, select.mock.calls.length]).toEqual(['0', 1]);
    fireEvent.change(field, { target: { value: '-3' } });
    typeUnreadable(field);
    expect(select.mock.calls.length).toBe(1);
    expect(stored).toEqual([0, -3, 0]);
  });

  it.each([4, 0])('keeps unreadable text on screen while typing, storing 0, from %d', (initial) => {
    const { field, stored } = renderField(initial);
    fireEvent.focus(field);
    typeUnreadable(field);
    expect(stored).toEqual([0]);
    expect(field.value).toBe('');
    fireEvent.change(field, { target: { value: '-3' } });
    expect(stored).toEqual([0, -3]);
    expect(field.value).toBe('-3');
  });

  it('shows 0 once a field with unreadable text is left', () => {
    const { field, stored } = renderField(4);
    fireEvent.focus(field);
    typeUnreadable(field);
    fireEvent.blur(field);
    expect(stored).toEqual([0]);
    expect(field.value).toBe('0');
  });

  it('shows a number changed from outside, also over unreadable text', () => {
    const { field } = renderField(4);
    typeUnreadable(field);
    fireEvent.click(screen.getByRole('button', { name: 'Other item' }));
    expect(field.value).toBe('7');
  });
});

describe('number field reading', () => {
  it.each([
    ['', 0],
    ['   ', 0],
    ['abc', 0],
    ['1e400', 0],
    ['2.5', 2.5],
    ['-3', -3],
    ['0.015', 0.015],
    ['7', 7],
  ])('reads %j as %d', (text, value) => {
    expect(readNumber(text)).toBe(value);
  });
});
