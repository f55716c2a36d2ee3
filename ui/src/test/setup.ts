import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// The tests run beside the C++ suites under ctest -j; give waits room on a busy machine.
configure({ asyncUtilTimeout: 30_000 });

afterEach(() => {
  cleanup();
  localStorage.clear();
  delete globalThis.__RUDI_BRIDGE__;
});
