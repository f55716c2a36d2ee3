// A question the workspace puts over the page before an action that would lose something: the
// choices run the action, another way to it, or nothing.
export type PromptTone = 'primary' | 'secondary' | 'cancel';

export interface PromptChoice {
  label: string;
  tone: PromptTone;
  choose: () => void;
}

export interface Prompt {
  kicker: string;
  question: string;
  detail: string;
  choices: PromptChoice[];
}
