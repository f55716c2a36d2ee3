import { Download, FileSpreadsheet, Folder, List, Plus, Save, Trash2, WalletCards } from 'lucide-react';
import { memo } from 'react';
import { MetricCard } from '../components/MetricCard';
import { QuoteSectionCard } from '../components/QuoteSectionCard';
import type { EditorActions, QuoteActions, ViewActions } from '../controller/types';
import { formatMoney, quoteGrandTotal } from '../services/model';
import type { Quote } from '../services/types';

interface QuoteEditorProps {
  quote: Quote;
  isQuoteBusy: boolean;
  quoteActions: QuoteActions;
  editorActions: EditorActions;
  viewActions: ViewActions;
}

// Puts the field's text in capitals in place, so that the caret stays where the user typed
// instead of jumping to the end when the new text is shown; a letter whose capital is longer
// ("ß" to "SS") moves the caret by its own growth.
function inCapitalsKeepingCaret(input: HTMLInputElement): string {
  const { value, selectionStart, selectionEnd, selectionDirection } = input;
  const capitals = value.toUpperCase();
  if (capitals !== value) {
    const inCapitals = (offset: number | null) => value.slice(0, offset ?? value.length).toUpperCase().length;
    input.value = capitals;
    input.setSelectionRange(inCapitals(selectionStart), inCapitals(selectionEnd), selectionDirection ?? undefined);
  }
  return capitals;
}

// Memoised: the export dialog and the sidebar change nothing it shows. An edit draws the
// toolbar and the metrics again, while the sections and rows it did not touch stay as they are.
export const QuoteEditor = memo(function QuoteEditor({
  quote,
  isQuoteBusy,
  quoteActions,
  editorActions,
  viewActions,
}: QuoteEditorProps) {
  const { updateQuoteFields } = editorActions;
  const lineItemCount = quote.sections.reduce((count, section) => count + section.items.length, 0);
  return (
    <div className="quote-editor">
      <div className="editor-toolbar">
        <div className="meta-grid">
          <label>
            <span>Quote Code</span>
            <input type="text" value={quote.code} onChange={(event) => updateQuoteFields({ code: event.target.value })} />
          </label>
          <label className="title-field">
            <span>Title</span>
            <input
              type="text"
              value={quote.title}
              onChange={(event) => updateQuoteFields({ title: event.target.value })}
            />
          </label>
          <label className="currency-field">
            <span>Currency</span>
            <input
              type="text"
              value={quote.currency}
              onChange={(event) => updateQuoteFields({ currency: inCapitalsKeepingCaret(event.target) })}
            />
          </label>
        </div>
        <div className="header-actions">
          <button type="button" className="ghost-action" onClick={() => viewActions.openExportDialog('xlsx')}>
            <FileSpreadsheet size={17} />
            XLSX
          </button>
          <button type="button" className="ghost-action" onClick={() => viewActions.openExportDialog('pdf')}>
            <Download size={17} />
            PDF
          </button>
          <button type="button" className="save-action" disabled={isQuoteBusy} onClick={quoteActions.saveQuote}>
            <Save size={17} />
            Save
          </button>
        </div>
      </div>
      <div className="quote-metrics">
        <MetricCard icon={Folder} caption="Sections" value={String(quote.sections.length)} note="Total sections" />
        <MetricCard icon={List} caption="Line Items" value={String(lineItemCount)} note="Total line items" />
        <MetricCard
          icon={WalletCards}
          caption="Grand Total"
          value={formatMoney(quoteGrandTotal(quote), quote.currency)}
          note="Quote total"
          variant="total"
        />
      </div>
      <div className="sections">
        {quote.sections.map((section) => (
          <QuoteSectionCard
            key={section.id}
            section={section}
            currency={quote.currency}
            editorActions={editorActions}
          />
        ))}
        <button type="button" className="add-section" onClick={editorActions.addSection}>
          <Plus size={18} />
          Add Section
        </button>
      </div>
      <button type="button" className="danger-link" onClick={() => quoteActions.deleteQuote(quote.id)}>
        <Trash2 size={16} />
        Delete Quote
      </button>
    </div>
  );
});
