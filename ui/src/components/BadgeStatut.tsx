// The status pill (`status`): beige with brown text, green (`activeStatus`) for an active or favourable state.
// A register's coloured tags take the tint the core gives each status ("vert", "bleu", "rouge",
// "gris", "orange"); a status the register does not know is shown as stored, "neutre".
// Usage: <BadgeStatut texte={p.statut} actif={p.statut === 'Actif'} />
//        <BadgeStatut texte={l.statut} teinte={l.teinte} />
export type Teinte = 'vert' | 'bleu' | 'rouge' | 'gris' | 'orange' | 'neutre';

export function BadgeStatut({ texte, actif = false, teinte }: { texte: string; actif?: boolean; teinte?: Teinte | string }) {
  if (teinte) return <span class={`status teinte-${teinte}`}>{texte || '—'}</span>;
  return <span class={actif ? 'status activeStatus' : 'status'}>{texte}</span>;
}
