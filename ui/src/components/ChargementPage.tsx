// What a page shows before its data arrive, or the core's French text when they cannot be read.
// Usage: if (!vue) return <ChargementPage erreur={erreur} />;
export function ChargementPage({ erreur }: { erreur: string }) {
  if (erreur)
    return (
      <div class="panel pageError" role="alert">
        <strong>Les données de cette page n’ont pas pu être lues.</strong>
        <p>{erreur}</p>
      </div>
    );
  return (
    <div class="pageLoading" role="status">
      Chargement…
    </div>
  );
}
