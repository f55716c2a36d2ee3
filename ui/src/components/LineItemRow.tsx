import { ExternalLink, X } from 'lucide-react';
import { memo } from 'react';
import type { EditorActions } from '../controller/types';
import { formatMoney, lineTotal } from '../services/model';
import type { LineItemFields } from '../services/quoteEdits';
import type { LineItem } from '../services/types';
import { NumberField } from './NumberField';

interface LineItemRowProps {
  sectionId: string;
  item: LineItem;
  currency: string;
  editorActions: EditorActions;
}

// Memoised: an edit keeps the objects of the items it did not touch, so only the edited row
// is drawn again.
export const LineItemRow = memo(function LineItemRow({ sectionId, item, currency, editorActions }: LineItemRowProps) {
  const { updateLineItem, removeLineItem, openExternalUrl } = editorActions;
  const update = (fields: LineItemFields) => updateLineItem(sectionId, item.id, fields);
  const total = formatMoney(lineTotal(item), currency);
  return (
    <div className="item-grid">
      <input
        type="text"
        className="code-input"
        aria-label="Code"
        value={item.code ?? ''}
        onChange={(event) => update({ code: event.target.value })}
      />
      <input
        type="text"
        className="item-input"
        aria-label="Item"
        value={item.item}
        onChange={(event) => update({ item: event.target.value })}
      />
      <input
        type="text"
        aria-label="Supplier"
        value={item.supplier}
        onChange={(event) => update({ supplier: event.target.value })}
      />
      <div className="url-field">
        <input
          type="text"
          className="url-input"
          aria-label="URL"
          value={item.url}
          onChange={(event) => update({ url: event.target.value })}
        />
        <button type="button" title="Open URL" onClick={() => openExternalUrl(item.url)}>
          <ExternalLink size={15} />
        </button>
      </div>
      <NumberField label="Qty" value={item.quantity} onChange={(quantity) => update({ quantity })} />
      <NumberField label="Price" value={item.price} onChange={(price) => update({ price })} />
      <output className="line-total" title={total}>
        {total}
      </output>
      <button type="button" title="Delete item" onClick={() => removeLineItem(sectionId, item.id)}>
        <X size={15} />
      </button>
    </div>
  );
});
