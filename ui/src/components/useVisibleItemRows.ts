import { useLayoutEffect, useRef, useState, type FocusEvent } from 'react';

// Rows drawn beyond each edge of the window, so that the wheel and Tab find the next rows
// already there.
const OVERSCAN_ROWS = 8;
// The height of a line item row (48 px fields, 16 px padding above and below, a 1 px rule)
// until one has been measured.
const ESTIMATED_ROW_HEIGHT = 81;

export interface RowSpan {
  first: number;
  end: number;
}

// The rows of a list whose top edge is at `listTop` that meet the window's height from 0 to
// `viewHeight` (both in window coordinates), widened by the overscan.
export function rowsInView(listTop: number, viewHeight: number, rowHeight: number, count: number): RowSpan {
  const first = Math.floor(-listTop / rowHeight) - OVERSCAN_ROWS;
  const end = Math.ceil((viewHeight - listTop) / rowHeight) + OVERSCAN_ROWS;
  const clamp = (row: number) => Math.min(count, Math.max(0, row));
  return { first: clamp(first), end: clamp(end) };
}

// The indices of `span` below `count` in order, and the focused row with the row on each side of
// it wherever it lies. The focus draws its neighbours at once, so Tab and Shift+Tab find the
// next row there even before a scroll event has told where the focus moved the window. The
// span may still be the one of a longer list: it is measured again once the rows are drawn.
export function rowsToDraw(span: RowSpan, focused: number, count: number): number[] {
  const rows: number[] = [];
  const end = Math.min(span.end, count);
  const nearFirst = focused < 0 ? 0 : Math.max(0, focused - 1);
  const nearEnd = focused < 0 ? 0 : Math.min(count, focused + 2);
  for (let row = nearFirst; row < Math.min(nearEnd, span.first); row += 1) {
    rows.push(row);
  }
  for (let row = span.first; row < end; row += 1) {
    rows.push(row);
  }
  for (let row = Math.max(nearFirst, end); row < nearEnd; row += 1) {
    rows.push(row);
  }
  return rows;
}

function sameSpan(a: RowSpan, b: RowSpan): boolean {
  return a.first === b.first && a.end === b.end;
}

// The line item rows of one section of the editor that are worth drawing: those on screen or
// near it, and the one holding the focus, which keeps the caret and its typing while the user
// scrolls away from it. A quote of thousands of items then costs, to open, to type into and
// to lay out, what its visible part costs. All rows share one height, so the list is as high as
// all its rows and each drawn row is placed at its index.
export function useVisibleItemRows<Row extends { id: string }>(rows: Row[]) {
  const listRef = useRef<HTMLDivElement>(null);
  const [rowHeight, setRowHeight] = useState(ESTIMATED_ROW_HEIGHT);
  const [span, setSpan] = useState<RowSpan>(() =>
    rowsInView(0, window.innerHeight, ESTIMATED_ROW_HEIGHT, rows.length),
  );
  const [focusedId, setFocusedId] = useState<string | null>(null);
  const count = rows.length;
  // A row added by the user is drawn, scrolled into view and given the focus, in the same
  // frame as it appears, so that the keys typed next land in its first field.
  const revealsAddedRow = useRef(false);
  const countBefore = useRef(count);
  const rowToReveal = useRef<string | null>(null);

  useLayoutEffect(() => {
    if (revealsAddedRow.current && count > countBefore.current) {
      revealsAddedRow.current = false;
      rowToReveal.current = rows[count - 1].id;
      setFocusedId(rowToReveal.current);
    }
    countBefore.current = count;
  }, [rows, count]);

  useLayoutEffect(() => {
    const id = rowToReveal.current;
    const drawnRows = id === null ? [] : [...(listRef.current?.children ?? [])];
    const row = drawnRows.find((drawn) => drawn instanceof HTMLElement && drawn.dataset.rowId === id);
    if (!row) {
      return;
    }
    rowToReveal.current = null;
    row.scrollIntoView({ block: 'nearest' });
    row.querySelector('input')?.focus({ preventScroll: true });
  });

  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) {
      return undefined;
    }
    const measure = () => {
      const drawn = list.firstElementChild?.getBoundingClientRect().height ?? 0;
      const height = drawn > 0 ? drawn : rowHeight;
      if (height !== rowHeight) {
        setRowHeight(height);
      }
      const next = rowsInView(list.getBoundingClientRect().top, window.innerHeight, height, count);
      setSpan((current) => (sameSpan(current, next) ? current : next));
    };
    measure();
    // Scrolling any of the editor's scrollers moves the list; so does a section above it that
    // grows or shrinks, which changes the size of the list of sections.
    document.addEventListener('scroll', measure, { capture: true, passive: true });
    window.addEventListener('resize', measure);
    const sections = list.closest('.sections');
    // Absent where nothing is laid out (the unit tests' document).
    const resizes = typeof ResizeObserver === 'function' && sections ? new ResizeObserver(measure) : null;
    if (sections) {
      resizes?.observe(sections);
    }
    return () => {
      document.removeEventListener('scroll', measure, { capture: true });
      window.removeEventListener('resize', measure);
      resizes?.disconnect();
    };
  }, [count, rowHeight]);

  const focused = focusedId === null ? -1 : rows.findIndex((row) => row.id === focusedId);
  const listEvents = {
    onFocus: (event: FocusEvent<HTMLElement>) => {
      const row = event.target.closest<HTMLElement>('[data-row-id]');
      setFocusedId(row?.dataset.rowId ?? null);
    },
    onBlur: (event: FocusEvent<HTMLElement>) => {
      if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) {
        setFocusedId(null);
      }
    },
  };
  const revealAddedRow = () => {
    revealsAddedRow.current = true;
  };
  return { listRef, rowHeight, drawn: rowsToDraw(span, focused, count), listEvents, revealAddedRow };
}
