import { useMemo } from 'react';
import type { AccountActions, AccountState } from './controller/types';
import { useSession } from './controller/useSession';
import { useSignIn } from './controller/useSignIn';
import { useUpdateGate } from './controller/useUpdateGate';
import { useWorkspace } from './controller/useWorkspace';
import { AuthScreen } from './screens/AuthScreen';
import { UpdateScreen } from './screens/UpdateScreen';
import { Workspace } from './screens/Workspace';

// The controller: the update gate, then the sign-in, then the workspace. Its hooks hold every
// piece of the page's state; the screens show it and call the hooks' actions.
export function App() {
  const { authSession, session } = useSession();
  const workspace = useWorkspace(session);
  const signIn = useSignIn(session, workspace.entry);
  const gate = useUpdateGate(signIn.showLogin);

  const { changePassword, logOut, isAuthBusy } = signIn;
  const { syncControl, unlessUnsaved } = workspace;
  const accountActions = useMemo<AccountActions>(
    () => ({ changePassword, logOut: () => unlessUnsaved(logOut), runSync: () => void syncControl.runSync() }),
    [changePassword, logOut, syncControl, unlessUnsaved],
  );
  const account = useMemo<AccountState | null>(
    () => authSession && { authSession, isAuthBusy },
    [authSession, isAuthBusy],
  );

  if (gate.updatePhase !== 'none') {
    return (
      <UpdateScreen
        phase={gate.updatePhase}
        diagnostics={gate.updateDiagnostics}
        manifest={gate.updateManifest}
        error={gate.updateError}
        onApply={() => void gate.installUpdate()}
        onSkip={gate.skipUpdate}
      />
    );
  }

  if (signIn.authView === 'login') {
    return (
      <AuthScreen
        mode="login"
        error={signIn.authError}
        isBusy={signIn.isAuthBusy}
        onLogin={(username, password) => void signIn.logIn(username, password)}
      />
    );
  }

  if (signIn.authView === 'change-password' || !account) {
    return (
      <AuthScreen
        mode="change-password"
        error={signIn.authError}
        isBusy={signIn.isAuthBusy}
        onChangePassword={(currentPassword, newPassword) =>
          void signIn.changeRequiredPassword(currentPassword, newPassword)
        }
        user={authSession?.user.display_name || 'User'}
      />
    );
  }

  return (
    <Workspace
      account={account}
      quoteList={workspace.quoteList}
      openQuote={workspace.openQuote}
      statusLine={workspace.statusLine}
      view={workspace.view}
      quoteActions={workspace.quoteActions}
      editorActions={workspace.editorActions}
      viewActions={workspace.viewActions}
      accountActions={accountActions}
    />
  );
}
