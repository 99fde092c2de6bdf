// The green header band of the analysis pages: eyebrow, title, text, an optional tag and the
// button that reads the sources again.
// Usage: <BandeauAnalyse eyebrow="PILOTAGE & ANALYSE" titre="Business Intelligence" texte="…"
//          action="↻ Actualiser les indicateurs" onAction={recharger} />
import { Bouton } from './Bouton';

interface Proprietes {
  eyebrow: string;
  titre: string;
  texte: string;
  etiquette?: string;
  action: string;
  onAction: () => void;
}

export function BandeauAnalyse({ eyebrow, titre, texte, etiquette, action, onAction }: Proprietes) {
  return (
    <header class="analyseBandeau">
      <div>
        <p class="eyebrow">{eyebrow}</p>
        <h1>{titre}</h1>
        <p>{texte}</p>
        {etiquette && <span class="analyseEtiquette">{etiquette}</span>}
      </div>
      <Bouton variante="secondaire" onClick={onAction}>
        {action}
      </Bouton>
    </header>
  );
}
