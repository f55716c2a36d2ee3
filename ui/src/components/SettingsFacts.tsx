interface SettingsFactsProps {
  facts: [name: string, value: string][];
}

export function SettingsFacts({ facts }: SettingsFactsProps) {
  return (
    <dl className="settings-facts">
      {facts.map(([name, value]) => (
        <div key={name}>
          <dt>{name}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
