import { useMemo, useRef, useState } from 'react';
import { clearSession, loadInitialSession } from '../services/session';
import type { AuthSession } from '../services/types';

export interface SessionControl {
  // The session as it is now, for actions that read it past an await.
  currentSession: () => AuthSession | null;
  setAuthSession: (session: AuthSession | null) => void;
  // Signs out on this page and gives back the session that ended, if any.
  endSession: () => AuthSession | null;
  // Taken when an exchange starts; the check it gives stays true until the next sign-out, so
  // that a late answer of an ended session never reaches the signed-out page or the next one.
  sessionGuard: () => () => boolean;
}

export function useSession(): { authSession: AuthSession | null; session: SessionControl } {
  const [authSession, setAuthSessionState] = useState<AuthSession | null>(loadInitialSession);
  const sessionRef = useRef<AuthSession | null>(authSession);
  const signOutsRef = useRef(0);

  const session = useMemo<SessionControl>(() => {
    function setAuthSession(next: AuthSession | null) {
      sessionRef.current = next;
      setAuthSessionState(next);
    }
    return {
      currentSession: () => sessionRef.current,
      setAuthSession,
      endSession() {
        const ended = sessionRef.current;
        signOutsRef.current += 1;
        clearSession();
        setAuthSession(null);
        return ended;
      },
      sessionGuard() {
        const signOuts = signOutsRef.current;
        return () => signOuts === signOutsRef.current;
      },
    };
  }, []);

  return { authSession, session };
}
