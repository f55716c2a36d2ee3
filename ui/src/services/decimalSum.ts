// The digits after the decimal point in a number's shortest form; 1e-7 has seven.
function decimalsOf(value: number): number {
  const [digits, exponent = '0'] = String(Math.abs(value)).split('e');
  const fractionDigits = digits.split('.')[1]?.length ?? 0;
  return Math.max(0, fractionDigits - Number(exponent));
}

// The most that toFixed takes.
const MOST_DECIMALS = 100;

// A sum rounded to the largest number of decimals among its terms, so that binary rounding
// noise does not show: 2.5 + 3 + 12.345 - 2 is 15.845, not 15.844999999999999.
export function decimalSum(values: readonly number[]): number {
  let sum = 0;
  let decimals = 0;
  for (const value of values) {
    sum += value;
    decimals = Math.max(decimals, decimalsOf(value));
  }
  const rounded = Number(sum.toFixed(Math.min(decimals, MOST_DECIMALS)));
  // Noise below zero rounds to -0, which is no quantity of anything.
  return rounded === 0 ? 0 : rounded;
}
