import { FilePlusCorner } from 'lucide-react';

interface EmptyEditorProps {
  onNewQuote: () => void;
}

export function EmptyEditor({ onNewQuote }: EmptyEditorProps) {
  return (
    <div className="empty-editor">
      <FilePlusCorner size={42} aria-hidden="true" />
      <h2>Create or open a quote</h2>
      <button type="button" className="primary-action" onClick={onNewQuote}>
        <FilePlusCorner size={18} />
        New Quote
      </button>
    </div>
  );
}
