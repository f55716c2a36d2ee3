import { ExternalLink, X } from 'lucide-react';
import { formatMoney, lineTotal } from '../services/model';
import type { LineItemFields } from '../services/quoteEdits';
import type { LineItem } from '../services/types';
import { NumberField } from './NumberField';

interface LineItemRowProps {
  item: LineItem;
  currency: string;
  onChange: (fields: LineItemFields) => void;
  onRemove: () => void;
  onOpenUrl: (url: string) => void;
}

export function LineItemRow({ item, currency, onChange, onRemove, onOpenUrl }: LineItemRowProps) {
  const total = formatMoney(lineTotal(item), currency);
  return (
    <div className="item-grid">
      <input
        type="text"
        className="code-input"
        aria-label="Code"
        value={item.code ?? ''}
        onChange={(event) => onChange({ code: event.target.value })}
      />
      <input
        type="text"
        className="item-input"
        aria-label="Item"
        value={item.item}
        onChange={(event) => onChange({ item: event.target.value })}
      />
      <input
        type="text"
        aria-label="Supplier"
        value={item.supplier}
        onChange={(event) => onChange({ supplier: event.target.value })}
      />
      <div className="url-field">
        <input
          type="text"
          className="url-input"
          aria-label="URL"
          value={item.url}
          onChange={(event) => onChange({ url: event.target.value })}
        />
        <button type="button" title="Open URL" onClick={() => onOpenUrl(item.url)}>
          <ExternalLink size={15} />
        </button>
      </div>
      <NumberField label="Qty" value={item.quantity} step={1} onChange={(quantity) => onChange({ quantity })} />
      <NumberField label="Price" value={item.price} step={0.01} onChange={(price) => onChange({ price })} />
      <output className="line-total" title={total}>
        {total}
      </output>
      <button type="button" title="Delete item" onClick={onRemove}>
        <X size={15} />
      </button>
    </div>
  );
}
