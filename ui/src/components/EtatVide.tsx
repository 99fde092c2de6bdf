// Empty states (`emptyState`): large icon, title, one sentence.
// Usage: lignes.length === 0 ? <RegistreVide invitation="Ajoutez votre premier pisciculteur."
//                                  action={{ libelle: '+ Ajouter un pisciculteur', onClick: ouvrir }} />
//        : visibles.length === 0 ? <AucunResultat /> : <Tableau … />
import type { ComponentChildren } from 'preact';
import { Bouton } from './Bouton';

export interface ProprietesEtatVide {
  icone: string;
  titre: string;
  texte: string;
  children?: ComponentChildren;
}

export function EtatVide({ icone, titre, texte, children }: ProprietesEtatVide) {
  return (
    <div class="emptyState">
      <span class="emptyIcon" aria-hidden="true">
        {icone}
      </span>
      <h3>{titre}</h3>
      <p>{texte}</p>
      {children}
    </div>
  );
}

export function RegistreVide({ invitation, action, icone = '🗂️' }: { invitation: string; action?: { libelle: string; onClick: () => void }; icone?: string }) {
  return (
    <EtatVide icone={icone} titre="Votre registre est vide" texte={invitation}>
      {action && <Bouton onClick={action.onClick}>{action.libelle}</Bouton>}
    </EtatVide>
  );
}

export function AucunResultat() {
  return <EtatVide icone="🔍" titre="Aucun résultat" texte="Modifiez les critères de recherche." />;
}
