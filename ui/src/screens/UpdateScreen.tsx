import { Download, LoaderCircle } from 'lucide-react';
import logoUrl from '../assets/rudi-logo-white.png';
import { DiagnosticsList } from '../components/DiagnosticsList';
import { FactList } from '../components/FactList';
import type { UpdatePhase } from '../controller/types';
import { APP_VERSION } from '../services/constants';
import type { UpdateDiagnostics, UpdateManifest } from '../services/types';

interface UpdateScreenProps {
  phase: UpdatePhase;
  diagnostics: UpdateDiagnostics;
  manifest: UpdateManifest | null;
  error: string | null;
  onApply: () => void;
  onSkip: () => void;
}

function OfferedUpdate({ phase, diagnostics, manifest, error, onApply, onSkip }: UpdateScreenProps) {
  const busy = phase === 'checking' || phase === 'installing';
  return (
    <>
      <div className="settings-kicker">Update Available</div>
      <h1>{`RUDI Quote ${manifest?.version ?? ''}`}</h1>
      <p className="update-copy">{manifest?.releaseNotes ?? `Install ${manifest?.filename ?? ''}`}</p>
      <FactList
        className="settings-facts update-facts"
        facts={[
          ['Update Channel', 'Private'],
          ['Current', APP_VERSION],
          ['SHA-256', manifest?.sha256 ?? ''],
        ]}
      />
      <DiagnosticsList diagnostics={diagnostics} />
      {error && <div className="settings-error">{error}</div>}
      <div className="update-actions">
        <button type="button" className="save-action" disabled={busy} onClick={onApply}>
          {phase === 'installing' ? (
            <>
              <LoaderCircle className="spin" size={15} />
              Installing
            </>
          ) : (
            <>
              <Download size={16} />
              Update Now
            </>
          )}
        </button>
        {!manifest?.mandatory && (
          <button type="button" className="ghost-action" disabled={busy} onClick={onSkip}>
            Skip
          </button>
        )}
      </div>
    </>
  );
}

export function UpdateScreen(props: UpdateScreenProps) {
  return (
    <div className="update-root">
      <div className="update-card">
        <img className="auth-logo" src={logoUrl} alt="RUDI" />
        <div className="auth-subtitle">QUOTE</div>
        {props.phase === 'checking' ? (
          <>
            <LoaderCircle className="spin" size={24} />
            <h1>Checking for updates</h1>
            <DiagnosticsList diagnostics={props.diagnostics} />
          </>
        ) : (
          <OfferedUpdate {...props} />
        )}
      </div>
    </div>
  );
}
