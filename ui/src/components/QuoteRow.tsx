import { FileText } from 'lucide-react';
import { memo } from 'react';
import { formatDate, formatMoney } from '../services/model';
import type { QuoteSummary } from '../services/types';

interface QuoteRowProps {
  summary: QuoteSummary;
  isOpen: boolean;
  openQuote: (id: string) => void;
}

export const QuoteRow = memo(function QuoteRow({ summary, isOpen, openQuote }: QuoteRowProps) {
  return (
    <button type="button" className={isOpen ? 'quote-row is-active' : 'quote-row'} onClick={() => openQuote(summary.id)}>
      <span className="quote-row__body">
        <span className="quote-row__code">{summary.code || 'No code'}</span>
        <span className="quote-row__title">{summary.title || 'Untitled Quote'}</span>
        <span className="quote-row__meta">
          {`${formatMoney(summary.grandTotal, summary.currency)} \u00b7 ${formatDate(summary.updatedAt)}`}
        </span>
      </span>
      <FileText className="quote-row__icon" size={18} aria-hidden="true" />
    </button>
  );
});
