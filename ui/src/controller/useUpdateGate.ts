import { useEffect, useState } from 'react';
import { failureMessage } from '../services/apiError';
import type { UpdateDiagnostics, UpdateManifest } from '../services/types';
import { applyUpdate, checkUpdateManifest, pendingDiagnostics } from '../services/updates';
import type { UpdatePhase } from './types';

const UPDATE_INSTALL_FAILED = 'Update install failed.';

// The update check that runs once before anything else, and the offered update. `onClosed`
// runs when the gate closes for good; it must keep its identity from render to render.
export function useUpdateGate(onClosed: () => void) {
  const [updatePhase, setUpdatePhase] = useState<UpdatePhase>('checking');
  const [updateManifest, setUpdateManifest] = useState<UpdateManifest | null>(null);
  const [updateError, setUpdateError] = useState<string | null>(null);
  const [updateDiagnostics, setUpdateDiagnostics] = useState<UpdateDiagnostics>(() => pendingDiagnostics('starting'));

  useEffect(() => {
    async function runUpdateCheck() {
      setUpdatePhase('checking');
      setUpdateDiagnostics(pendingDiagnostics('checking'));
      try {
        const result = await checkUpdateManifest();
        if (result.manifest) {
          setUpdateDiagnostics(result.diagnostics);
          setUpdateManifest(result.manifest);
          setUpdatePhase('available');
          return;
        }
      } catch {
        // A failed check only closes the gate; the user signs in as usual.
      }
      setUpdatePhase('none');
      onClosed();
    }
    void runUpdateCheck();
  }, [onClosed]);

  async function installUpdate() {
    if (!updateManifest) {
      return;
    }
    setUpdatePhase('installing');
    setUpdateError(null);
    try {
      await applyUpdate(updateManifest);
    } catch (failure) {
      setUpdateError(failureMessage(failure, UPDATE_INSTALL_FAILED));
      setUpdatePhase('error');
    }
  }

  function skipUpdate() {
    setUpdateManifest(null);
    setUpdatePhase('none');
    onClosed();
  }

  return { updatePhase, updateManifest, updateError, updateDiagnostics, installUpdate, skipUpdate };
}
