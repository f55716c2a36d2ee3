import { useMemo, useState } from 'react';
import type { Quote } from '../services/types';
import type { Prompt } from './prompt';
import { quoteName } from './quoteNames';

// The question over the workspace. A choice closes it before it acts; the questions keep their
// identity from render to render.
export function usePrompt() {
  const [prompt, setPrompt] = useState<Prompt | null>(null);

  const questions = useMemo(() => {
    const dismissPrompt = () => setPrompt(null);
    const closingFirst = (act: () => void) => () => {
      setPrompt(null);
      act();
    };
    return {
      askToSave(open: Quote, discard: () => void, save: () => void) {
        setPrompt({
          kicker: 'Unsaved changes',
          question: `Save the changes to ${quoteName(open)}?`,
          detail: 'The edits of this quote are not saved yet.',
          choices: [
            { label: 'Discard', tone: 'secondary', choose: closingFirst(discard) },
            { label: 'Save', tone: 'primary', choose: closingFirst(save) },
            { label: 'Stay', tone: 'cancel', choose: dismissPrompt },
          ],
        });
      },
      askToDelete(question: string, detail: string, confirm: () => void) {
        setPrompt({
          kicker: 'Delete',
          question,
          detail,
          choices: [
            { label: 'Delete', tone: 'primary', choose: closingFirst(confirm) },
            { label: 'Cancel', tone: 'cancel', choose: dismissPrompt },
          ],
        });
      },
      dismissPrompt,
    };
  }, []);

  return { prompt, questions };
}
