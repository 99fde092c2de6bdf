// "Alimentation": feeds of the shared stock with their autonomy, the advised ration of every batch
// in progress, the rations given; a ration takes its feed out of the stock in the same commit.
import { useState } from 'preact/hooks';
import {
  Bouton,
  CartesStats,
  ChargementPage,
  DeuxLignes,
  EnteteRegistre,
  EtatVide,
  LigneAide,
  PageRegistre,
  Panneau,
  RegistresIllisibles,
  SuiteLignes,
  Tableau,
  useAnnulation,
  usePageRegistre,
  actionModifier,
} from '../../components';
import { DialogueArticle } from '../stocks/DialogueArticle';
import { DialogueMouvement } from '../stocks/DialogueMouvement';
import { DialogueRation } from './DialogueRation';
import type { LigneAliment, VueAlimentation } from '../../commandes/alimentation';

type Ouvert = { quoi: 'ration' } | { quoi: 'aliment'; ligne: LigneAliment | null } | { quoi: 'mouvement'; ligne: LigneAliment } | null;

function Badge({ texte, attention }: { texte: string; attention: boolean }) {
  return <span class={attention ? 'status levelAttention' : 'status activeStatus'}>{texte}</span>;
}

export function PageAlimentation() {
  const { vue, erreur, remplacer, suite, argumentsPage, recharger } = usePageRegistre<VueAlimentation>('alimentation', {});
  const annulation = useAnnulation<VueAlimentation>((v) => (v ? remplacer(v) : recharger()), argumentsPage);
  const [ouvert, setOuvert] = useState<Ouvert>(null);
  if (!vue) return <ChargementPage erreur={erreur} />;
  const fermer = () => setOuvert(null);
  const nouvelAliment = () => setOuvert({ quoi: 'aliment', ligne: null });
  // The stock dialogs answer the stock page: this page asks its own view again.
  const stockChange = () => recharger();

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="CONDUITE DES LOTS"
        titre="Alimentation"
        explication="Aliments (granulés flottants, farines, sous-produits locaux), rations distribuées par lot, ration conseillée et indice de conversion : un seul stock partagé avec le module Stocks."
        action={{ libelle: '+ Distribuer une ration', onClick: () => setOuvert({ quoi: 'ration' }), desactive: !vue.creationPossible }}
      >
        <Bouton variante="secondaire" onClick={nouvelAliment}>
          + Nouvel aliment
        </Bouton>
      </EnteteRegistre>
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <Panneau>
        {vue.aliments.length === 0 ? (
          <EtatVide icone="🥣" titre="Aucun aliment enregistré" texte="Créez votre premier aliment (granulé flottant 2 mm, 4 mm, son de riz, tourteau…). Il apparaîtra également dans Stocks.">
            <Bouton onClick={nouvelAliment}>Créer un aliment</Bouton>
          </EtatVide>
        ) : (
          <Tableau
            legende="Aliments"
            lignes={vue.aliments}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              { titre: 'Aliment', rendu: (l) => <DeuxLignes forme="identite" haut={<strong>{l.produit}</strong>} bas={l.observations} /> },
              { titre: 'Quantité', rendu: (l) => l.quantite },
              { titre: 'Emplacement', rendu: (l) => l.emplacement },
              { titre: 'Autonomie', rendu: (l) => (l.autonomie === null ? '—' : <Badge texte={l.autonomie} attention={l.autonomieFaible} />) },
              { titre: 'Seuil', rendu: (l) => <Badge texte={l.alerte ? 'À réapprovisionner' : 'Disponible'} attention={l.alerte} /> },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Entrée / sortie', icone: 'mouvement', onClick: () => setOuvert({ quoi: 'mouvement', ligne: l }) },
              actionModifier(() => setOuvert({ quoi: 'aliment', ligne: l })),
            ]}
          />
        )}
      </Panneau>
      <Panneau titre="Ration conseillée par lot">
        <p class="formText">
          Ration journalière = biomasse × taux de rationnement selon le poids moyen (15 % sous 1 g, 10 % jusqu’à 5 g, 6 % jusqu’à 20 g, 4 % jusqu’à 50 g, 3 % jusqu’à 150 g, 2,5 % jusqu’à 300 g, puis 2 %). À répartir en 2 à 4 repas, à réduire si l’eau est chaude, pauvre en oxygène ou si les poissons ne mangent pas.
        </p>
        {vue.conseils.length === 0 ? (
          <p class="formText">Aucun lot en cours.</p>
        ) : (
          <Tableau
            legende="Ration conseillée par lot"
            lignes={vue.conseils}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Lot', rendu: (l) => <span class="wrapCell"><strong>{l.code}</strong> · {l.nom}</span> },
              { titre: 'Effectif / poids moyen', rendu: (l) => l.effectifPoids },
              { titre: 'Biomasse', rendu: (l) => l.biomasse },
              { titre: 'Taux', rendu: (l) => l.taux },
              { titre: 'Ration conseillée', rendu: (l) => <strong>{l.ration}</strong> },
              { titre: 'Distribué hier et aujourd’hui', rendu: (l) => l.recent },
              { titre: 'Distribué (30 j)', rendu: (l) => l.trente },
              { titre: 'Indice de conversion', rendu: (l) => (l.indice === null ? '—' : <Badge texte={l.indice} attention={l.indiceEleve} />) },
            ]}
          />
        )}
      </Panneau>
      <Panneau titre={`Rations distribuées (${vue.totalRegistre})`}>
        {vue.totalRegistre === 0 ? (
          <p class="formText">Aucune ration distribuée.</p>
        ) : (
          <Tableau
            legende="Rations distribuées"
            lignes={vue.lignes}
            cle={(l) => l.id}
            barree={(l) => l.annulee}
            actions={(l) => annulation.action(l, { commande: 'alimentation.annuler', titre: `Annuler la ration ${l.code}` })}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              { titre: 'Date', rendu: (l) => l.dateAffichee },
              { titre: 'Lot', rendu: (l) => l.lot },
              { titre: 'Aliment', rendu: (l) => l.aliment },
              { titre: 'Quantité', rendu: (l) => l.quantite },
              { titre: 'Observations', rendu: (l) => l.observations },
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </Panneau>
      <LigneAide>
        Chaque ration crée une sortie de stock traçable (motif « Ration »). Saisissez les aliments en kg pour que l’indice de conversion soit calculé (kg d’aliment distribué ÷ kg de poisson produit ; bon niveau : 1,2 à 1,8 pour le tilapia en granulés). Les achats d’aliments se saisissent dans Ventes & achats.
      </LigneAide>

      {annulation.dialogue}
      {ouvert?.quoi === 'ration' && <DialogueRation vue={vue} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'aliment' && (
        <DialogueArticle
          id={ouvert.ligne?.id ?? null}
          valeurs={ouvert.ligne ? ouvert.ligne.fiche : vue.nouvelAliment}
          options={vue.options}
          onFermer={fermer}
          onFait={stockChange}
        />
      )}
      {ouvert?.quoi === 'mouvement' && (
        <DialogueMouvement
          article={ouvert.ligne}
          onFermer={fermer}
          onFait={stockChange}
        />
      )}
    </PageRegistre>
  );
}
