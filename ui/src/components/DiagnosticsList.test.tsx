import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { API_BASE_URL, APP_VERSION } from '../services/constants';
import { pendingDiagnostics } from '../services/updates';
import { DiagnosticsList } from './DiagnosticsList';

function facts(list: Element): string[][] {
  return [...list.querySelectorAll('dt')].map((dt) => [dt.textContent ?? '', dt.nextElementSibling?.textContent ?? '']);
}

describe('DiagnosticsList', () => {
  it('shows six facts, with Pending for what is not known yet', () => {
    const { container } = render(<DiagnosticsList diagnostics={pendingDiagnostics('starting')} />);
    expect(container.firstElementChild?.className).toBe('settings-facts update-facts');
    expect(facts(container)).toEqual([
      ['Current Version', APP_VERSION],
      ['Endpoint', API_BASE_URL],
      ['HTTP', 'Pending'],
      ['Manifest', 'Pending'],
      ['Decision', 'starting'],
      ['Auth Restore', 'Disabled'],
    ]);
  });

  it('shows nothing without diagnostics', () => {
    const { container } = render(<DiagnosticsList diagnostics={null} />);
    expect(container.innerHTML).toBe('');
  });
});
