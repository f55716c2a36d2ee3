import { describe, expect, it } from 'vitest';
import { rowsInView, rowsToDraw } from './useVisibleItemRows';

describe('rowsInView', () => {
  // Rows of 80 px in a window 800 px high, eight drawn beyond each edge.
  it.each([
    { case: 'a list at the top of the window', listTop: 0, count: 1000, span: { first: 0, end: 18 } },
    { case: 'a list scrolled 100 rows up', listTop: -8000, count: 1000, span: { first: 92, end: 118 } },
    { case: 'a list partly scrolled past a row', listTop: -8040, count: 1000, span: { first: 92, end: 119 } },
    { case: 'a short list', listTop: 100, count: 5, span: { first: 0, end: 5 } },
    { case: 'a list below the window', listTop: 2000, count: 1000, span: { first: 0, end: 0 } },
    { case: 'a list above the window', listTop: -100_000, count: 1000, span: { first: 1000, end: 1000 } },
    { case: 'a list near its end', listTop: -79_500, count: 1000, span: { first: 985, end: 1000 } },
  ])('$case', ({ listTop, count, span }) => {
    expect(rowsInView(listTop, 800, 80, count)).toEqual(span);
  });
});

describe('rowsToDraw', () => {
  it.each([
    { case: 'the span alone', focused: -1, count: 10, rows: [3, 4, 5] },
    { case: 'a focused row inside the span', focused: 4, count: 10, rows: [3, 4, 5] },
    { case: 'a focused row at the end of the span', focused: 5, count: 10, rows: [3, 4, 5, 6] },
    { case: 'a focused row at the start of the span', focused: 3, count: 10, rows: [2, 3, 4, 5] },
    { case: 'a focused row before the span', focused: 0, count: 10, rows: [0, 1, 3, 4, 5] },
    { case: 'a focused row after the span', focused: 8, count: 10, rows: [3, 4, 5, 7, 8, 9] },
    { case: 'a focused last row', focused: 9, count: 10, rows: [3, 4, 5, 8, 9] },
    { case: 'a list that has become shorter than the span', focused: -1, count: 4, rows: [3] },
    { case: 'a list that ends before the span', focused: 1, count: 2, rows: [0, 1] },
  ])('$case', ({ focused, count, rows }) => {
    expect(rowsToDraw({ first: 3, end: 6 }, focused, count)).toEqual(rows);
  });
});
