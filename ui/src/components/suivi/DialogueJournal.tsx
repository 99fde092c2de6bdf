// The journal of one followed item (a pond's water readings, a batch's samplings): its charts,
// then its dated records newest first, each deletable after a confirmation. The page gives what
// the core answered and how to show it:
//   const journal = useDonneesPage('eau.historique', { bassinId });
//   <DialogueJournal eyebrow="HISTORIQUE DE L’EAU" journal={journal} largeur={900}
//     graphiques={(h) => <CourbeMesures points={h.oxygene} />} colonnes={[{ titre: 'Date', rendu: (l) => l.date }]}
//     suppression={{ commande: 'eau.supprimer', phrase: (l) => `Le relevé ${l.code} sera supprimé…` }}
//     onFermer={…} onChange={rechargerLaPage} />
import type { ComponentChildren } from 'preact';
import type { NomCommande } from '../../commandes';
import { Bouton } from '../Bouton';
import { Dialogue } from '../Dialogue';
import { useSuppression } from '../useSuppression';

export interface LigneJournal {
  id: string;
  code: string;
  confirmation: string;
}

type Journal = { titre: string; lignes: LigneJournal[] };
type Ligne<J extends Journal> = J['lignes'][number];

export interface ProprietesJournal<J extends Journal> {
  eyebrow: string;
  largeur: number;
  journal: { donnees: J | null; erreur: string; recharger: () => void };
  graphiques: (journal: J) => ComponentChildren;
  colonnes: { titre: string; rendu: (ligne: Ligne<J>) => ComponentChildren }[];
  classeTableau: string;
  suppression: { commande: NomCommande; phrase: (ligne: Ligne<J>) => string };
  onFermer: () => void;
  onChange: () => void; // a record was deleted: the page reads its rows again
}

export function DialogueJournal<J extends Journal>(p: ProprietesJournal<J>) {
  const j = p.journal.donnees;
  const suppression = useSuppression<Ligne<J>>(p.suppression.commande, p.suppression.phrase, () => {
    p.journal.recharger();
    p.onChange();
  });
  return (
    <Dialogue eyebrow={p.eyebrow} titre={j?.titre ?? ''} onFermer={p.onFermer} largeur={p.largeur}>
      {!j ? (
        <p>{p.journal.erreur || 'Chargement…'}</p>
      ) : (
        <>
          {p.graphiques(j)}
          <div class={`tableScroll ${p.classeTableau}`}>
            <table class="registreTable">
              <thead>
                <tr>
                  <th>Code</th>
                  {p.colonnes.map((c) => (
                    <th key={c.titre}>{c.titre}</th>
                  ))}
                  <th aria-label="Actions" />
                </tr>
              </thead>
              <tbody>
                {j.lignes.map((l) => (
                  <tr key={l.id}>
                    <td class="codeCell">{l.code}</td>
                    {p.colonnes.map((c) => (
                      <td key={c.titre}>{c.rendu(l)}</td>
                    ))}
                    <td>
                      <Bouton variante="danger" petit onClick={() => suppression.demander(l)}>
                        Supprimer
                      </Bouton>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
      <div class="modalActions">
        <Bouton variante="secondaire" onClick={p.onFermer}>
          Fermer
        </Bouton>
      </div>
      {suppression.confirmation}
    </Dialogue>
  );
}
