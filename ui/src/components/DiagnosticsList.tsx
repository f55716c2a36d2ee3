import type { UpdateDiagnostics } from '../services/types';

interface DiagnosticsListProps {
  diagnostics: UpdateDiagnostics | null | undefined;
}

export function DiagnosticsList({ diagnostics }: DiagnosticsListProps) {
  if (!diagnostics) {
    return null;
  }
  const facts: [string, string][] = [
    ['Current Version', diagnostics.currentVersion],
    ['Endpoint', diagnostics.apiBaseUrl],
    ['HTTP', diagnostics.httpStatus == null ? 'Pending' : String(diagnostics.httpStatus)],
    ['Manifest', diagnostics.manifestVersion ?? 'Pending'],
    ['Decision', diagnostics.decision],
    ['Auth Restore', 'Disabled'],
  ];
  return (
    <dl className="settings-facts update-facts">
      {facts.map(([label, value]) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
