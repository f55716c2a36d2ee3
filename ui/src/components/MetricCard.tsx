import type { LucideIcon } from 'lucide-react';

interface MetricCardProps {
  icon: LucideIcon;
  caption: string;
  value: string;
  note: string;
  variant?: 'total';
}

export function MetricCard({ icon: Icon, caption, value, note, variant }: MetricCardProps) {
  return (
    <div className={variant ? `metric-card metric-card--${variant}` : 'metric-card'}>
      <span className="metric-icon">
        <Icon size={21} aria-hidden="true" />
      </span>
      <div className="metric-copy">
        <span className="metric-copy__caption">{caption}</span>
        <strong className="metric-copy__value">{value}</strong>
        <span className="metric-copy__note">{note}</span>
      </div>
    </div>
  );
}
