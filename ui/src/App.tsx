import { useMemo } from 'react';
import type { AccountActions } from './controller/types';
import { useQuotes } from './controller/useQuotes';
import { useSession } from './controller/useSession';
import { useSignIn } from './controller/useSignIn';
import { useUpdateGate } from './controller/useUpdateGate';
import { AuthScreen } from './screens/AuthScreen';
import { UpdateScreen } from './screens/UpdateScreen';
import { Workspace } from './screens/Workspace';

// The controller: the update gate, then the sign-in, then the workspace. Its hooks hold every
// piece of the page's state; the screens show it and call the hooks' actions.
export function App() {
  const { authSession, session } = useSession();
  const quotes = useQuotes(session);
  const signIn = useSignIn(session, quotes.workspace);
  const gate = useUpdateGate(signIn.showLogin);

  const { changePassword, logOut } = signIn;
  const { runSync, unlessUnsaved } = quotes;
  const accountActions = useMemo<AccountActions>(
    () => ({ changePassword, logOut: () => unlessUnsaved(logOut), runSync }),
    [changePassword, logOut, runSync, unlessUnsaved],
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

  if (signIn.authView === 'change-password' || !authSession) {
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
      authSession={authSession}
      activeTab={quotes.activeTab}
      searchQuery={quotes.searchQuery}
      visibleQuotes={quotes.visibleQuotes}
      activeQuote={quotes.activeQuote}
      sectionCount={quotes.sectionCount}
      lineItemCount={quotes.lineItemCount}
      statusText={quotes.statusText}
      syncState={quotes.syncState}
      isQuoteBusy={quotes.isQuoteBusy}
      isAuthBusy={signIn.isAuthBusy}
      exportKind={quotes.exportKind}
      prompt={quotes.prompt}
      quoteActions={quotes.quoteActions}
      editorActions={quotes.editorActions}
      viewActions={quotes.viewActions}
      accountActions={accountActions}
    />
  );
}
