import { useEffect, useRef } from 'react';
import { isDesktopShell } from '../services/bridge';
import { differsFromStored, type WorkingCopy } from './useWorkingCopy';

// Closing the page with unsaved edits is held back. The desktop window's shell lets the page
// decide: it declines the engine's question, and the page asks in its own dialog instead,
// closing the window itself once the edits are saved or given up. `unlessUnsaved` must keep its
// identity from render to render.
export function usePageCloseGuard(shown: WorkingCopy['shown'], unlessUnsaved: (proceed: () => void) => void) {
  const closing = useRef(false);

  useEffect(() => {
    function closeWindowUnlessUnsaved() {
      unlessUnsaved(() => {
        closing.current = true;
        window.close();
      });
    }

    function holdUnsavedEdits(event: BeforeUnloadEvent) {
      const { activeQuote: open, storedQuote: stored } = shown.current;
      if (closing.current || !differsFromStored(open, stored)) {
        return;
      }
      // WebKit asks only for an event whose return value holds a text; the browser shows its
      // own words in place of it.
      event.preventDefault();
      event.returnValue = 'unsaved';
      if (isDesktopShell()) {
        setTimeout(closeWindowUnlessUnsaved);
      }
    }

    window.addEventListener('beforeunload', holdUnsavedEdits);
    return () => window.removeEventListener('beforeunload', holdUnsavedEdits);
  }, [shown, unlessUnsaved]);
}
