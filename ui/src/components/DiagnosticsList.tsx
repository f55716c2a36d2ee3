import type { UpdateDiagnostics } from '../services/types';
import { FactList } from './FactList';

interface DiagnosticsListProps {
  diagnostics: UpdateDiagnostics | null | undefined;
}

export function DiagnosticsList({ diagnostics }: DiagnosticsListProps) {
  if (!diagnostics) {
    return null;
  }
  return (
    <FactList
      className="settings-facts update-facts"
      facts={[
        ['Current Version', diagnostics.currentVersion],
        ['Endpoint', diagnostics.apiBaseUrl],
        ['HTTP', diagnostics.httpStatus == null ? 'Pending' : String(diagnostics.httpStatus)],
        ['Manifest', diagnostics.manifestVersion ?? 'Pending'],
        ['Decision', diagnostics.decision],
        ['Auth Restore', 'Disabled'],
      ]}
    />
  );
}
