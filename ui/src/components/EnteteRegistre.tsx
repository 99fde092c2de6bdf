// The register page and its header (`moduleHeader`): orange eyebrow, 38 px title, one sentence, main action.
// Usage:
//   <PageRegistre>
//     <EnteteRegistre titre="Pisciculteurs" explication="Les producteurs suivis par votre structure."
//       action={{ libelle: '+ Ajouter un pisciculteur', onClick: ouvrirFormulaire }} />
//     <CartesStats … /> <BarreFiltres … /> <PanneauTableau>…</PanneauTableau>
//   </PageRegistre>
import type { ComponentChildren } from 'preact';
import { Bouton } from './Bouton';

export function PageRegistre({ children }: { children: ComponentChildren }) {
  return <section class="registrePage">{children}</section>;
}

export interface ProprietesEntete {
  eyebrow?: string;
  titre: string;
  explication: string;
  action?: { libelle: string; onClick: () => void; desactive?: boolean };
  children?: ComponentChildren; // extra buttons beside the main action
  secondaire?: boolean; // a second register of the page: its title is a sub-heading
}

export function EnteteRegistre({ eyebrow = 'REGISTRE MÉTIER', titre, explication, action, children, secondaire }: ProprietesEntete) {
  return (
    <header class="moduleHeader">
      <div>
        <p class="eyebrow">{eyebrow}</p>
        {secondaire ? <h2>{titre}</h2> : <h1>{titre}</h1>}
        <p class="moduleIntro">{explication}</p>
      </div>
      {(action || children) && (
        <div class="moduleActions">
          {children}
          {action && (
            <Bouton onClick={action.onClick} disabled={action.desactive}>
              {action.libelle}
            </Bouton>
          )}
        </div>
      )}
    </header>
  );
}
