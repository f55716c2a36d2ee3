import { Plus, Trash2 } from 'lucide-react';
import { formatMoney, sectionTotal } from '../services/model';
import type { QuoteSection } from '../services/types';
import { LineItemRow } from './LineItemRow';
import type { WorkspaceProps } from '../screens/workspaceProps';

interface QuoteSectionCardProps
  extends Pick<
    WorkspaceProps,
    'updateSection' | 'removeSection' | 'addLineItem' | 'updateLineItem' | 'removeLineItem' | 'openExternalUrl'
  > {
  section: QuoteSection;
  currency: string;
}

const COLUMN_HEADS = ['Code', 'Item', 'Supplier', 'URL', 'Qty', 'Price', 'Total', ''];

export function QuoteSectionCard({
  section,
  currency,
  updateSection,
  removeSection,
  addLineItem,
  updateLineItem,
  removeLineItem,
  openExternalUrl,
}: QuoteSectionCardProps) {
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
          <button type="button" title="Add item" onClick={() => addLineItem(section.id)}>
            <Plus size={16} />
          </button>
          <button
            type="button"
            title="Delete section"
            onClick={() => removeSection(section.id)}
          >
            <Trash2 size={16} />
          </button>
        </div>
      </div>
      <div className="item-grid item-grid--head">
        {COLUMN_HEADS.map((head, column) => (
          <span key={column}>{head}</span>
        ))}
      </div>
      {section.items.map((item) => (
        <LineItemRow
          key={item.id}
          item={item}
          currency={currency}
          onChange={(fields) => updateLineItem(section.id, item.id, fields)}
          onRemove={() => removeLineItem(section.id, item.id)}
          onOpenUrl={openExternalUrl}
        />
      ))}
      {section.items.length === 0 && <div className="section-empty">No line items in this section.</div>}
    </div>
  );
}
