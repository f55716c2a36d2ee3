import type { Prompt, PromptTone } from '../controller/prompt';

const TONE_CLASSES: Record<PromptTone, string> = {
  primary: 'save-action',
  secondary: 'ghost-action',
  cancel: 'danger-link',
};

// A question over the workspace, drawn as the export dialog is. Only a choice closes it: a
// press on the backdrop would leave unclear what became of the work it asks about.
export function PromptDialog({ prompt }: { prompt: Prompt }) {
  return (
    <div className="export-dialog-backdrop">
      <div className="export-dialog" role="alertdialog" aria-modal="true" aria-labelledby="prompt-dialog-question">
        <div className="settings-kicker">{prompt.kicker}</div>
        <h2 id="prompt-dialog-question">{prompt.question}</h2>
        <p>{prompt.detail}</p>
        <div className="export-dialog-actions">
          {prompt.choices.map((choice) => (
            <button key={choice.label} type="button" className={TONE_CLASSES[choice.tone]} onClick={choice.choose}>
              {choice.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
