// Both password cards refuse a new password whose confirmation differs, with this one text.
export const PASSWORD_MISMATCH = 'New password and confirmation do not match.';
