// Register tables: upper-case titles, code in bold in the first column, "Actions" last; the panel
// scrolls sideways below 1040 px.
// Usage:
//   <Tableau legende="Pisciculteurs" lignes={visibles} cle={(l) => l.id}
//     colonnes={[{ titre: 'Code', rendu: (l) => l.code },
//                { titre: 'Pisciculteur', rendu: (l) => <CelluleIdentite nom={l.nom} detail={l.telephone} /> },
//                { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} actif={l.statut === 'Actif'} /> }]}
//     actionsLigne={(l) => [{ libelle: 'Modifier', icone: 'modifier', principale: true, onClick: () => modifier(l) }]} />
// Two columns share one cell with titreBas: { titre: 'Croissance récente', titreBas: 'Depuis l’empoissonnement',
//   rendu: (l) => <DeuxLignes haut={l.recente} bas={l.globale} /> }.
// Row actions are icon buttons (ActionsLigne.tsx); the main one also runs on a click on the row.
// `actions` stays for a row whose actions are not buttons of that kind.
// Rows are drawn as they come near the screen (lignesDessinees.ts).
import type { ComponentChildren, JSX } from 'preact';
import { ActionsLigne, type ActionTableau } from './ActionsLigne';
import { DeuxLignes } from './DeuxLignes';
import { useLignesDessinees } from './lignesDessinees';

export interface Colonne<T> {
  titre: string;
  // A second column sharing this cell: its title beneath, the cell showing its value on a lower line.
  titreBas?: string;
  rendu: (ligne: T) => ComponentChildren;
  alignement?: 'droite';
}

export interface ProprietesTableau<T> {
  legende: string;
  colonnes: Colonne<T>[];
  lignes: T[];
  cle: (ligne: T) => string;
  actions?: (ligne: T) => ComponentChildren;
  actionsLigne?: (ligne: T) => ActionTableau[];
  // A cancelled record: its row stays listed, struck through (its actions cell says why).
  barree?: (ligne: T) => boolean;
}

// A click on a row runs its main action, unless it was on a control of the row.
function clicLigne(actions: ActionTableau[]): JSX.MouseEventHandler<HTMLTableRowElement> | undefined {
  const principale = actions.find((a) => a.principale && !a.desactive);
  if (!principale) return undefined;
  return (e) => {
    if ((e.target as Element).closest('button, a, input, select, textarea, label')) return;
    principale.onClick();
  };
}

export function Tableau<T>({ legende, colonnes, lignes, cle, actions, actionsLigne, barree }: ProprietesTableau<T>) {
  const avecActions = actions !== undefined || actionsLigne !== undefined;
  const { dessinees, corps, surFocus, partiel, reserve } = useLignesDessinees(lignes, cle);
  return (
    // Reachable by the keyboard, so a table wider than its panel can be scrolled without a mouse.
    <div class="tableScroll" tabIndex={0} role="region" aria-label={legende}>
      <table class="registreTable" aria-label={legende} aria-rowcount={partiel ? lignes.length + 1 : undefined}>
        <thead>
          <tr>
            {colonnes.map((c) => (
              <th key={c.titre} class={c.alignement === 'droite' ? 'alignRight' : undefined}>
                {c.titreBas ? (
                  <>
                    {c.titre}
                    <small class="titreBas">{c.titreBas}</small>
                  </>
                ) : (
                  c.titre
                )}
              </th>
            ))}
            {avecActions && <th class="actionsColumn">Actions</th>}
          </tr>
        </thead>
        <tbody ref={corps} onFocusIn={surFocus}>
          {dessinees.map((l) => {
            const boutons = actionsLigne?.(l) ?? [];
            const surClic = clicLigne(boutons);
            const classes = [surClic ? 'clickableRow' : '', barree?.(l) ? 'ligneAnnulee' : ''].join(' ').trim();
            return (
              <tr key={cle(l)} class={classes || undefined} onClick={surClic}>
                {colonnes.map((c, i) => (
                  <td key={c.titre} class={[i === 0 ? 'codeCell' : '', c.alignement === 'droite' ? 'alignRight' : ''].join(' ').trim() || undefined}>
                    {c.rendu(l)}
                  </td>
                ))}
                {avecActions && (
                  <td class="actionsColumn">
                    <div class="rowActions">
                      <ActionsLigne actions={boutons} />
                      {actions?.(l)}
                    </div>
                  </td>
                )}
              </tr>
            );
          })}
        </tbody>
      </table>
      {reserve}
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

// The usual row actions "Modifier" (the row's main action) and "Supprimer".
export function actionModifier(onClick: () => void, desactive?: boolean): ActionTableau {
  return { libelle: 'Modifier', icone: 'modifier', principale: true, onClick, desactive };
}
export function actionSupprimer(onClick: () => void, desactive?: boolean): ActionTableau {
  return { libelle: 'Supprimer', icone: 'supprimer', danger: true, onClick, desactive };
}
