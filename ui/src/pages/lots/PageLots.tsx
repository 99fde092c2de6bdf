// "Lots de poissons": stocking, the batch list with its live figures, sheet, transfer, closing, deletion.
import { useState } from 'preact/hooks';
import {
  BadgeStatut,
  BarreFiltres,
  Bouton,
  CartesStats,
  CelluleIdentite,
  ChargementPage,
  DeuxLignes,
  DialogueConfirmation,
  EnteteRegistre,
  EtatVide,
  LigneAide,
  PageRegistre,
  PanneauTableau,
  RegistresIllisibles,
  SuiteLignes,
  Tableau,
  TOUS,
  useCadre,
  usePageRegistre,
  actionModifier,
  actionSupprimer,
} from '../../components';
import { FeuilleLot } from './FeuilleLot';
import { FormulaireLot } from './FormulaireLot';
import { DialogueCloture, DialogueTransfert } from './MouvementsLot';
import type { LigneLot, VueLots } from '../../commandes/lots';

type Ouvert =
  | { quoi: 'formulaire'; ligne: LigneLot | null }
  | { quoi: 'fiche' | 'transfert' | 'cloture' | 'suppression'; ligne: LigneLot }
  | null;

export function PageLots() {
  const { afficherNoticePage, effacerNoticePage } = useCadre();
  const [recherche, setRecherche] = useState('');
  const [statut, setStatut] = useState('En cours');
  const criteres = { recherche, ...(statut === TOUS ? {} : { filtres: { statut } }) };
  const { vue, erreur, remplacer, suite, argumentsPage, agir } = usePageRegistre<VueLots>('lots', criteres);
  const [ouvert, setOuvertDialogue] = useState<Ouvert>(null);
  // Opening a dialog clears the previous message, which would otherwise cover its buttons.
  const setOuvert = (o: Ouvert) => {
    if (o) effacerNoticePage();
    setOuvertDialogue(o);
  };
  if (!vue) return <ChargementPage erreur={erreur} />;

  const fermer = () => setOuvert(null);
  const nouveau = () => setOuvert({ quoi: 'formulaire', ligne: null });

  const supprimer = async (l: LigneLot) => {
    await agir('lots.supprimer', { id: l.id }, afficherNoticePage);
    fermer();
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="PRODUCTION PISCICOLE"
        titre="Lots de poissons"
        explication="Empoissonnez vos bassins par lots (une espèce, une date, une origine) et suivez en temps réel l’effectif, la survie, le poids moyen et la biomasse."
        action={{ libelle: '+ Nouveau lot (empoissonnement)', onClick: nouveau, desactive: !vue.creationPossible }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <BarreFiltres
        recherche={recherche}
        onRecherche={setRecherche}
        placeholder="Rechercher par code, nom, espèce, bassin, fournisseur…"
        statut={statut}
        onStatut={setStatut}
        statuts={['En cours', 'Récolté', 'Perdu']}
        libelleStatut="Statut du lot"
      />
      <PanneauTableau classe="denseTable">
        {vue.lignes.length === 0 ? (
          <EtatVide
            icone="🐟"
            titre={vue.totalRegistre > 0 ? 'Aucun lot pour ces filtres' : 'Aucun lot de poissons'}
            texte={vue.options.bassins.length > 0 ? 'Empoissonnez un bassin pour créer votre premier lot.' : 'Créez d’abord un bassin dans le module Bassins & cages.'}
          >
            <Bouton onClick={nouveau}>+ Nouveau lot</Bouton>
          </EtatVide>
        ) : (
          <Tableau
            legende="Lots de poissons"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              {
                titre: 'Lot',
                rendu: (l) => <CelluleIdentite nom={l.nom} detail={l.sousTitre} icone={l.icone} />,
              },
              { titre: 'Bassin', rendu: (l) => <DeuxLignes forme="pile" haut={l.bassin} bas={l.empoissonne} /> },
              { titre: 'Effectif', rendu: (l) => <DeuxLignes forme="pile" haut={l.effectif} bas={l.depart} /> },
              { titre: 'Survie', rendu: (l) => <DeuxLignes forme="pile" haut={l.survie} bas={l.morts} /> },
              { titre: 'Poids moyen', rendu: (l) => <DeuxLignes forme="pile" haut={l.poidsMoyen} bas={l.objectif} /> },
              { titre: 'Biomasse', rendu: (l) => <DeuxLignes forme="pile" haut={l.biomasse} bas={l.densite} /> },
              {
                titre: 'Statut',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={<BadgeStatut texte={l.statut} actif={l.enCours} />} bas={l.delaiAttente} classeBas="withdrawalNote" />
                ),
              },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Fiche', icone: 'fiche', principale: true, onClick: () => setOuvert({ quoi: 'fiche', ligne: l }) },
              { libelle: 'Transférer', icone: 'transferer', desactive: !l.enCours, onClick: () => setOuvert({ quoi: 'transfert', ligne: l }) },
              { libelle: 'Clôturer', icone: 'cloturer', desactive: !l.enCours, onClick: () => setOuvert({ quoi: 'cloture', ligne: l }) },
              { ...actionModifier(() => setOuvert({ quoi: 'formulaire', ligne: l })), principale: false },
              actionSupprimer(() => setOuvert({ quoi: 'suppression', ligne: l })),
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>
        Effectif = nombre empoissonné − mortalités (Santé & mortalités) − poissons récoltés (Récoltes) − poissons vendus vivants (Ventes). Le poids moyen provient du dernier échantillonnage. Une pêche totale clôture le lot automatiquement ; « Clôturer » sert aux pertes ou aux fins de lot exceptionnelles.
      </LigneAide>

      {ouvert?.quoi === 'formulaire' && <FormulaireLot vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'fiche' && <FeuilleLot id={ouvert.ligne.id} onFermer={fermer} />}
      {ouvert?.quoi === 'transfert' && <DialogueTransfert vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'cloture' && <DialogueCloture vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'suppression' && (
        <DialogueConfirmation
          titre={`Supprimer ${ouvert.ligne.code} ?`}
          phrase={`Le lot ${ouvert.ligne.nom} sera supprimé de cet ordinateur.`}
          libelleConfirmer="Supprimer"
          onAnnuler={fermer}
          onConfirmer={() => void supprimer(ouvert.ligne)}
        />
      )}
    </PageRegistre>
  );
}
