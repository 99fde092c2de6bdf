// The status pill (`status`): beige with brown text, green (`activeStatus`) for an active or favourable state.
// Usage: <BadgeStatut texte={p.statut} actif={p.statut === 'Actif'} />
export function BadgeStatut({ texte, actif = false }: { texte: string; actif?: boolean }) {
  return <span class={actif ? 'status activeStatus' : 'status'}>{texte}</span>;
}
