interface SettingsMessagesProps {
  error: string | null;
  notice: string | null;
}

// An empty message shows no box.
export function SettingsMessages({ error, notice }: SettingsMessagesProps) {
  return (
    <>
      {error && <div className="settings-error">{error}</div>}
      {notice && <div className="settings-success">{notice}</div>}
    </>
  );
}
