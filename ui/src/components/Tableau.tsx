// Register tables: upper-case titles, code in bold in the first column, "Actions" last; the panel
// scrolls sideways below 1040 px.
// Usage:
//   <Tableau legende="Pisciculteurs" lignes={visibles} cle={(l) => l.id}
//     colonnes={[{ titre: 'Code', rendu: (l) => l.code },
//                { titre: 'Pisciculteur', rendu: (l) => <CelluleIdentite nom={l.nom} detail={l.telephone} /> },
//                { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} actif={l.statut === 'Actif'} /> }]}
//     actions={(l) => <BoutonsActions onModifier={() => modifier(l)} onSupprimer={() => setASupprimer(l)} />} />
import type { ComponentChildren } from 'preact';
import { Bouton } from './Bouton';
import { DeuxLignes } from './DeuxLignes';

export interface Colonne<T> {
  titre: string;
  rendu: (ligne: T) => ComponentChildren;
  alignement?: 'droite';
}

export interface ProprietesTableau<T> {
  legende: string;
  colonnes: Colonne<T>[];
  lignes: T[];
  cle: (ligne: T) => string;
  actions?: (ligne: T) => ComponentChildren;
  // A cancelled record: its row stays listed, struck through (its actions cell says why).
  barree?: (ligne: T) => boolean;
}

export function Tableau<T>({ legende, colonnes, lignes, cle, actions, barree }: ProprietesTableau<T>) {
  return (
    <div class="tableScroll">
      <table class="registreTable" aria-label={legende}>
        <thead>
          <tr>
            {colonnes.map((c) => (
              <th key={c.titre} class={c.alignement === 'droite' ? 'alignRight' : undefined}>
                {c.titre}
              </th>
            ))}
            {actions && <th class="actionsColumn">Actions</th>}
          </tr>
        </thead>
        <tbody>
          {lignes.map((l) => (
            <tr key={cle(l)} class={barree?.(l) ? 'ligneAnnulee' : undefined}>
              {colonnes.map((c, i) => (
                <td key={c.titre} class={[i === 0 ? 'codeCell' : '', c.alignement === 'droite' ? 'alignRight' : ''].join(' ').trim() || undefined}>
                  {c.rendu(l)}
                </td>
              ))}
              {actions && (
                <td class="actionsColumn">
                  <div class="rowActions">{actions(l)}</div>
                </td>
              )}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// Two letters for the round avatar: first letters of the first two words.
export function initiales(nom: string): string {
  const mots = nom.trim().split(/\s+/).filter(Boolean);
  return mots
    .slice(0, 2)
    .map((m) => Array.from(m)[0]!.toLocaleUpperCase('fr'))
    .join('');
}

// Identity cell: round avatar (initials, or an icon), the name in bold and a small second line.
export function CelluleIdentite({ nom, detail, icone }: { nom: string; detail?: string; icone?: string }) {
  return (
    <div class="identityCell">
      <span class="avatar" aria-hidden="true">
        {icone ?? (initiales(nom) || '?')}
      </span>
      <DeuxLignes forme="identite" haut={<strong>{nom}</strong>} bas={detail} />
    </div>
  );
}

// The usual pair of row actions: "Modifier" (secondary) and "Supprimer" (danger).
export function BoutonsActions({ onModifier, onSupprimer, desactives }: { onModifier?: () => void; onSupprimer?: () => void; desactives?: boolean }) {
  return (
    <>
      {onModifier && (
        <Bouton variante="secondaire" petit onClick={onModifier} disabled={desactives}>
          Modifier
        </Bouton>
      )}
      {onSupprimer && (
        <Bouton variante="danger" petit onClick={onSupprimer} disabled={desactives}>
          Supprimer
        </Bouton>
      )}
    </>
  );
}
