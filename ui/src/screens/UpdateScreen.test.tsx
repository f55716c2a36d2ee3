import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { UpdateDiagnostics, UpdateManifest } from '../services/types';
import { UpdateScreen } from './UpdateScreen';

const diagnostics: UpdateDiagnostics = {
  apiBaseUrl: 'https://quote.example/api',
  currentVersion: '0.1.14',
  requestUrl: 'https://quote.example/api/updates/windows/latest?current_version=0.1.14',
  httpStatus: 200,
  manifestVersion: '0.2.0',
  decision: 'update_available',
};

const manifest: UpdateManifest = {
  appName: 'RUDI Quote',
  platform: 'windows',
  version: '0.2.0',
  buildCommit: 'abc1234',
  filename: 'setup.exe',
  downloadUrl: 'https://quote.example/setup.exe',
  sha256: 'ef'.repeat(32),
  size: 5,
  mandatory: false,
};

function facts(list: Element): string[][] {
  return [...list.querySelectorAll('dt')].map((dt) => [dt.textContent ?? '', dt.nextElementSibling?.textContent ?? '']);
}

describe('UpdateScreen', () => {
  const handlers = () => ({ onApply: vi.fn(), onSkip: vi.fn() });

  it('shows the offer with its facts and both actions', () => {
    const actions = handlers();
    const { container } = render(
      <UpdateScreen phase="available" diagnostics={diagnostics} manifest={manifest} error={null} {...actions} />,
    );
    expect(container.querySelector('.settings-kicker')?.textContent).toBe('Update Available');
    expect(screen.getByRole('heading').textContent).toBe('RUDI Quote 0.2.0');
    expect(container.querySelector('.update-copy')?.textContent).toBe('Install setup.exe');
    expect(facts(container.querySelector('.update-facts')!)).toEqual([
      ['Update Channel', 'Private'],
      ['Current', '0.1.14'],
      ['SHA-256', 'ef'.repeat(32)],
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Update Now' }));
    fireEvent.click(screen.getByRole('button', { name: 'Skip' }));
    expect(actions.onApply).toHaveBeenCalledTimes(1);
    expect(actions.onSkip).toHaveBeenCalledTimes(1);
  });

  it('disables both actions while installing and shows the error after a failure', () => {
    const actions = handlers();
    const { rerender, container } = render(
      <UpdateScreen phase="installing" diagnostics={diagnostics} manifest={manifest} error={null} {...actions} />,
    );
    expect((screen.getByRole('button', { name: 'Installing' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Skip' }) as HTMLButtonElement).disabled).toBe(true);
    rerender(
      <UpdateScreen
        phase="error"
        diagnostics={diagnostics}
        manifest={{ ...manifest, mandatory: true, releaseNotes: 'Notes' }}
        error="Update install failed."
        {...actions}
      />,
    );
    expect(container.querySelector('.settings-error')?.textContent).toBe('Update install failed.');
    expect(container.querySelector('.update-copy')?.textContent).toBe('Notes');
    expect((screen.getByRole('button', { name: 'Update Now' }) as HTMLButtonElement).disabled).toBe(false);
    expect(screen.queryByRole('button', { name: 'Skip' })).toBeNull();
  });

  it('shows the turning ring while checking', () => {
    const { container } = render(
      <UpdateScreen phase="checking" diagnostics={diagnostics} manifest={null} error={null} {...handlers()} />,
    );
    expect(screen.getByRole('heading').textContent).toBe('Checking for updates');
    expect(container.querySelector('svg.spin')?.getAttribute('width')).toBe('24');
    expect(container.querySelector('.update-card .auth-subtitle')?.textContent).toBe('QUOTE');
  });
});
