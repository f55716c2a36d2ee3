import { Plus, Trash2 } from 'lucide-react';
import { memo } from 'react';
import type { EditorActions } from '../controller/types';
import { formatMoney, sectionTotal } from '../services/model';
import type { QuoteSection } from '../services/types';
import { LineItemRow } from './LineItemRow';
import { useVisibleItemRows } from './useVisibleItemRows';

interface QuoteSectionCardProps {
  section: QuoteSection;
  currency: string;
  editorActions: EditorActions;
}

const COLUMN_HEADS = ['Code', 'Item', 'Supplier', 'URL', 'Qty', 'Price', 'Total', ''];

// Memoised: an edit of another section, or of the quote's own fields, leaves this one's
// objects as they were.
export const QuoteSectionCard = memo(function QuoteSectionCard({
  section,
  currency,
  editorActions,
}: QuoteSectionCardProps) {
  const { updateSection, removeSection, addLineItem } = editorActions;
  const { listRef, rowHeight, drawn, listEvents, revealAddedRow } = useVisibleItemRows(section.items);
  return (
    <div className="quote-section">
      <div className="section-head">
        <input
          type="text"
          value={section.title}
          onChange={(event) => updateSection(section.id, { title: event.target.value })}
        />
        <div className="section-actions">
          <span className="section-total">{formatMoney(sectionTotal(section), currency)}</span>
          <button
            type="button"
            title="Add item"
            onClick={() => {
              revealAddedRow();
              addLineItem(section.id);
            }}
          >
            <Plus size={16} />
          </button>
          <button type="button" title="Delete section" onClick={() => removeSection(section.id)}>
            <Trash2 size={16} />
          </button>
        </div>
      </div>
      <div className="item-grid item-grid--head">
        {COLUMN_HEADS.map((head, column) => (
          <span key={column}>{head}</span>
        ))}
      </div>
      <div className="item-rows" ref={listRef} style={{ height: section.items.length * rowHeight }} {...listEvents}>
        {drawn.map((index) => {
          const item = section.items[index];
          return (
            <div key={item.id} className="item-row" data-row-id={item.id} style={{ top: index * rowHeight }}>
              <LineItemRow sectionId={section.id} item={item} currency={currency} editorActions={editorActions} />
            </div>
          );
        })}
      </div>
      {section.items.length === 0 && <div className="section-empty">No line items in this section.</div>}
    </div>
  );
});
