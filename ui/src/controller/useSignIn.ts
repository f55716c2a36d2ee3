import { useMemo, useState } from 'react';
import { failureMessage } from '../services/apiError';
import { authChangePassword, authLogin, authLogout } from '../services/backendClient';
import { saveSession } from '../services/session';
import type { AuthSession } from '../services/types';
import type { AuthView } from './types';
import type { SessionControl } from './useSession';

// What signing in and out does to the workspace.
export interface WorkspaceEntry {
  enterWorkspace: (session: AuthSession) => void;
  leaveWorkspace: () => void;
  showStatus: (text: string) => void;
}

function errorText(failure: unknown): string {
  return failureMessage(failure, String(failure));
}

// The sign-in cards and their requests, the password change from the settings page and the
// sign-out.
export function useSignIn(session: SessionControl, workspace: WorkspaceEntry) {
  const [authView, setAuthView] = useState<AuthView>('login');
  const [authError, setAuthError] = useState<string | null>(null);
  const [isAuthBusy, setIsAuthBusy] = useState(false);

  const actions = useMemo(() => {
    function keepSession(signedIn: AuthSession) {
      session.setAuthSession(signedIn);
      saveSession(signedIn);
    }

    function enterWorkspace(signedIn: AuthSession) {
      setAuthView('app');
      workspace.enterWorkspace(signedIn);
    }

    // A request of the sign-in cards: their submit buttons are disabled while it runs, and its
    // failure becomes the cards' error line.
    async function asAuthRequest(request: () => Promise<void>) {
      setIsAuthBusy(true);
      setAuthError(null);
      try {
        await request();
      } catch (failure) {
        setAuthError(errorText(failure));
      } finally {
        setIsAuthBusy(false);
      }
    }

    return {
      showLogin() {
        session.setAuthSession(null);
        setAuthView('login');
      },

      logIn: (username: string, password: string) =>
        asAuthRequest(async () => {
          const signedIn = await authLogin(username, password);
          keepSession(signedIn);
          if (signedIn.user.must_change_password) {
            setAuthView('change-password');
          } else {
            enterWorkspace(signedIn);
          }
        }),

      async changeRequiredPassword(currentPassword: string, newPassword: string) {
        const current = session.currentSession();
        if (!current) {
          return;
        }
        await asAuthRequest(async () => {
          const user = await authChangePassword(current, currentPassword, newPassword);
          const changed = { ...current, user };
          keepSession(changed);
          enterWorkspace(changed);
        });
      },

      // Failures go back to the settings page, which shows them.
      async changePassword(currentPassword: string, newPassword: string) {
        const current = session.currentSession();
        if (!current) {
          return;
        }
        const isCurrent = session.sessionGuard();
        const user = await authChangePassword(current, currentPassword, newPassword);
        if (!isCurrent()) {
          return;
        }
        keepSession({ ...(session.currentSession() ?? current), user });
        workspace.showStatus('Password changed');
      },

      logOut() {
        const ended = session.endSession();
        workspace.leaveWorkspace();
        setAuthView('login');
        if (ended) {
          authLogout(ended).catch(() => undefined);
        }
      },
    };
  }, [session, workspace]);

  return { authView, authError, isAuthBusy, ...actions };
}
