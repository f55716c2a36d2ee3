import { useLayoutEffect, useRef } from 'react';

// The value of the last committed render, for actions that keep one identity from render to
// render and still act on what is on screen.
export function useLatest<T>(value: T): { readonly current: T } {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
