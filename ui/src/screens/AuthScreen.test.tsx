import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { AuthScreen } from './AuthScreen';

function field(label: string): HTMLInputElement {
  return screen.getByLabelText(label) as HTMLInputElement;
}

describe('AuthScreen', () => {
  it('shows the login card with the logo, the prefilled name and the version line', () => {
    localStorage.setItem('rudi-quote:last-username', 'amira');
    const { container } = render(<AuthScreen mode="login" error={null} onLogin={vi.fn()} />);
    expect(screen.getAllByAltText('RUDI')[0].className).toBe('auth-logo');
    expect(container.querySelector('.auth-subtitle')?.textContent).toBe('QUOTE');
    expect(field('Username').value).toBe('amira');
    expect(field('Username').autocomplete).toBe('username');
    expect(field('Password').type).toBe('password');
    expect(field('Password').autocomplete).toBe('current-password');
    expect(container.querySelector('.auth-version')?.textContent).toMatch(/^RUDI Quote 0\.1\.14 \| Build: [0-9a-f]{7}$/);
    expect(container.querySelector('.auth-error')).toBeNull();
  });

  it('toggles the password visibility without submitting', () => {
    const onLogin = vi.fn();
    const { container } = render(<AuthScreen mode="login" error={null} onLogin={onLogin} />);
    const eye = container.querySelector('.auth-eye') as HTMLButtonElement;
    expect(eye.type).toBe('button');
    expect(eye.querySelector('svg')?.getAttribute('class')).toContain('lucide-eye');
    expect(eye.querySelector('svg')?.getAttribute('class')).not.toContain('lucide-eye-off');
    fireEvent.click(eye);
    expect(field('Password').type).toBe('text');
    expect(eye.querySelector('svg')?.getAttribute('class')).toContain('lucide-eye-off');
    fireEvent.click(eye);
    expect(field('Password').type).toBe('password');
    expect(onLogin).not.toHaveBeenCalled();
  });

  it('submits the fields exactly as typed, also by Enter, without reloading', () => {
    const onLogin = vi.fn();
    const { container } = render(<AuthScreen mode="login" error={null} onLogin={onLogin} />);
    fireEvent.change(field('Username'), { target: { value: '  Amira ' } });
    fireEvent.change(field('Password'), { target: { value: ' p w ' } });
    const submitted = fireEvent.submit(container.querySelector('form')!);
    expect(submitted).toBe(false);
    expect(onLogin).toHaveBeenCalledWith('  Amira ', ' p w ');
    fireEvent.change(field('Username'), { target: { value: '' } });
    fireEvent.change(field('Password'), { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Login' }));
    expect(onLogin).toHaveBeenLastCalledWith('', '');
  });

  it('shows the error and a busy, disabled submit button', () => {
    const { container } = render(<AuthScreen mode="login" error="Request failed" isBusy onLogin={vi.fn()} />);
    expect(container.querySelector('.auth-error')?.textContent).toBe('Request failed');
    const submit = container.querySelector('.auth-submit') as HTMLButtonElement;
    expect(submit.disabled).toBe(true);
    expect(submit.querySelector('svg.spin')).not.toBeNull();
  });
});

describe('PasswordChangeCard', () => {
  function renderCard(error: string | null = null) {
    const onChangePassword = vi.fn();
    const view = render(
      <AuthScreen mode="change-password" error={error} user="Amira" onChangePassword={onChangePassword} />,
    );
    return { onChangePassword, ...view };
  }

  it('asks the named user for a permanent password', () => {
    const { container } = renderCard();
    expect(container.querySelector('.auth-subtitle')?.textContent).toBe('PASSWORD CHANGE');
    expect(container.querySelector('.auth-copy')?.textContent).toBe(
      'Amira, set a permanent password before opening RUDI Quote.',
    );
    expect(
      [field('Current Password'), field('New Password'), field('Confirm New Password')].map((input) => [
        input.type,
        input.autocomplete,
        input.placeholder,
      ]),
    ).toEqual([
      ['password', 'current-password', 'Temporary password'],
      ['password', 'new-password', 'At least 8 characters'],
      ['password', 'new-password', 'Repeat new password'],
    ]);
  });

  it('names a missing user "User"', () => {
    render(<AuthScreen mode="change-password" error={null} onChangePassword={vi.fn()} />);
    expect(screen.getByText('User, set a permanent password before opening RUDI Quote.')).toBeTruthy();
  });

  it('keeps its own mismatch error over the given one until a new password is typed', () => {
    const { onChangePassword, container } = renderCard('Current password is wrong');
    fireEvent.change(field('New Password'), { target: { value: 'abcdefgh' } });
    fireEvent.change(field('Confirm New Password'), { target: { value: 'abcdefgH' } });
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(onChangePassword).not.toHaveBeenCalled();
    expect(container.querySelector('.auth-error')?.textContent).toBe('New password and confirmation do not match.');
    fireEvent.change(field('Current Password'), { target: { value: 'x' } });
    expect(container.querySelector('.auth-error')?.textContent).toBe('New password and confirmation do not match.');
    fireEvent.change(field('Confirm New Password'), { target: { value: 'abcdefgh' } });
    expect(container.querySelector('.auth-error')?.textContent).toBe('Current password is wrong');
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(onChangePassword).toHaveBeenCalledWith('x', 'abcdefgh');
  });

  it('sends empty fields as they are', () => {
    const { onChangePassword } = renderCard();
    fireEvent.click(screen.getByRole('button', { name: 'Change Password' }));
    expect(onChangePassword).toHaveBeenCalledWith('', '');
  });
});
