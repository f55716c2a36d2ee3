import { describe, expect, it } from 'vitest';
import { decimalSum } from './decimalSum';

describe('decimalSum', () => {
  it.each([
    [[], '0'],
    [[2.5, 3, 12.345, -2], '15.845'],
    [[0.1, 0.2], '0.3'],
    [[0.1, 0.2, -0.3], '0'],
    [[1.005, 2.005], '3.01'],
    [[3, 4], '7'],
    [[1.25, 1.25], '2.5'],
    [[-0.1, -0.2], '-0.3'],
    [[1e-7, 2e-7], '3e-7'],
    [[1.5e-10, 1], '1.00000000015'],
    [[1e21, 1], '1e+21'],
    [[123456789.12, 0.01], '123456789.13'],
    [[Number.MAX_VALUE, Number.MAX_VALUE], 'Infinity'],
  ])('%j sums to %s', (values, shown) => {
    expect(String(decimalSum(values))).toBe(shown);
  });

  it('gives zero, not negative zero, for noise below zero', () => {
    expect(0.3 - 0.1 - 0.2).toBeLessThan(0);
    expect(Object.is(decimalSum([0.3, -0.1, -0.2]), 0)).toBe(true);
    expect(decimalSum([-0.0001, 0.00005])).toBe(-0.00005);
  });
});
