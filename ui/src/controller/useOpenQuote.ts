import { useMemo } from 'react';
import { quoteName, sectionName } from './quoteNames';
import type { EditorActions, OpenQuoteState, QuoteActions } from './types';
import { usePageCloseGuard } from './usePageCloseGuard';
import { usePrompt } from './usePrompt';
import { useQuoteCommands } from './useQuoteCommands';
import { useQuoteExport } from './useQuoteExport';
import type { QuoteListControl } from './useQuoteList';
import type { SyncControl } from './useSync';
import { differsFromStored, useWorkingCopy } from './useWorkingCopy';

// The open quote: its working copy and edits, the store's commands and the export on it, and
// the questions asked before an action that would lose something.
export function useOpenQuote(
  quoteListControl: QuoteListControl,
  syncControl: SyncControl,
  showStatus: (text: string) => void,
) {
  const workingCopy = useWorkingCopy();
  const { isQuoteBusy, quoteCommands } = useQuoteCommands(workingCopy, quoteListControl, syncControl, showStatus);
  const { exportKind, exportActions } = useQuoteExport(workingCopy, quoteListControl, showStatus);
  const { prompt, questions } = usePrompt();
  const { activeQuote, shown, showStoredQuote, editorActions } = workingCopy;

  const actions = useMemo(() => {
    // Runs an action that replaces the open quote once its edits are saved or given up; without
    // edits it runs at once.
    function unlessUnsaved(proceed: () => void) {
      const { activeQuote: open, storedQuote: stored } = shown.current;
      if (!open || !differsFromStored(open, stored)) {
        proceed();
        return;
      }
      questions.askToSave(open, proceed, () => void quoteCommands.saveQuote().then((saved) => saved && proceed()));
    }

    function confirmDeleteQuote(id: string) {
      const named = shown.current.activeQuote?.id === id ? shown.current.activeQuote : null;
      const listed = named ?? quoteListControl.listedQuote(id);
      const question = `Delete quote ${listed ? quoteName(listed) : id}?`;
      questions.askToDelete(question, 'The quote is removed here and, at the next sync, from the backend.', () =>
        void quoteCommands.deleteQuote(id),
      );
    }

    const quoteActions: QuoteActions = {
      createQuote: () => unlessUnsaved(() => void quoteCommands.createQuote()),
      openQuote: (id) => unlessUnsaved(() => void quoteCommands.openQuote(id)),
      saveQuote: () => void quoteCommands.saveQuote(),
      deleteQuote: confirmDeleteQuote,
      exportQuote: exportActions.exportQuote,
    };

    // Deleting a section that holds items asks first; an empty one goes at once.
    const guardedEditorActions: EditorActions = {
      ...editorActions,
      removeSection(sectionId) {
        const section = shown.current.activeQuote?.sections.find((candidate) => candidate.id === sectionId);
        if (!section || section.items.length === 0) {
          editorActions.removeSection(sectionId);
          return;
        }
        questions.askToDelete(
          `Delete section ${sectionName(section)}?`,
          'The section and its items leave the working copy.',
          () => editorActions.removeSection(sectionId),
        );
      },
    };

    return {
      quoteActions,
      editorActions: guardedEditorActions,
      unlessUnsaved,
      // Leaves the workspace without an open quote and without a question.
      closeQuote() {
        showStoredQuote(null);
        questions.dismissPrompt();
      },
    };
  }, [shown, showStoredQuote, editorActions, quoteCommands, exportActions, questions, quoteListControl]);

  usePageCloseGuard(shown, actions.unlessUnsaved);

  const openQuote = useMemo<OpenQuoteState>(() => ({ quote: activeQuote, isQuoteBusy }), [activeQuote, isQuoteBusy]);

  return { openQuote, exportKind, prompt, exportActions, ...actions };
}
