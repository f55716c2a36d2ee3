interface FactListProps {
  className: string;
  facts: [name: string, value: string][];
}

// Named facts as a definition list, each name with its value in a block of their own.
export function FactList({ className, facts }: FactListProps) {
  return (
    <dl className={className}>
      {facts.map(([name, value]) => (
        <div key={name}>
          <dt>{name}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
