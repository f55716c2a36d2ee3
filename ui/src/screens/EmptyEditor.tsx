import { FilePlusLeftIcon } from '../components/FilePlusLeftIcon';

interface EmptyEditorProps {
  createQuote: () => void;
}

export function EmptyEditor({ createQuote }: EmptyEditorProps) {
  return (
    <div className="empty-editor">
      <FilePlusLeftIcon size={42} aria-hidden="true" />
      <h2>Create or open a quote</h2>
      <button type="button" className="primary-action" onClick={createQuote}>
        <FilePlusLeftIcon size={18} />
        New Quote
      </button>
    </div>
  );
}
