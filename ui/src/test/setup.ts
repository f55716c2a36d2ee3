import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// The tests run beside the C++ suites under ctest -j; give waits room on a busy machine.
configure({ asyncUtilTimeout: 30_000 });

// jsdom lays nothing out, so it has no scrolling either; a page that brings a row into view
// finds the call and nothing moves.
Element.prototype.scrollIntoView = function scrollIntoView() {};

afterEach(() => {
  cleanup();
  localStorage.clear();
  delete globalThis.__RUDI_BRIDGE__;
});
