// The warning lines of a page reading a table that cannot be read: which register, and that a
// backup brings it back. Nothing when every table reads.
export function RegistresIllisibles({ avertissements }: { avertissements: string[] | undefined }) {
  if (!avertissements || avertissements.length === 0) return null;
  return (
    <div class="registresIllisibles" role="alert">
      {avertissements.map((a) => (
        <p key={a}>{a}</p>
      ))}
    </div>
  );
}
