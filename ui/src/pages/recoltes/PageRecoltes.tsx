// "Récoltes": partial and total fishings, productions without a batch, entry into stock and the
// frozen row "✓ {stockCode}". The core checks, computes and commits; this page shows.
import { useState } from 'preact/hooks';
import {
  BarreFiltres,
  Bouton,
  CartesStats,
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
  executerAction,
  useCadre,
  usePageRegistre,
  actionModifier,
  actionSupprimer,
} from '../../components';
import { FormulaireRecolte } from './FormulaireRecolte';
import type { LigneRecolte, VueRecoltes } from '../../commandes/recoltes';

type Ouvert = { quoi: 'formulaire'; ligne: LigneRecolte | null } | { quoi: 'suppression' | 'entree'; ligne: LigneRecolte } | null;

export function PageRecoltes() {
  const { afficherNotice } = useCadre();
  const [recherche, setRecherche] = useState('');
  const { vue, erreur, remplacer, suite, argumentsPage } = usePageRegistre<VueRecoltes>('production', { recherche });
  const [ouvert, setOuvert] = useState<Ouvert>(null);
  const [envoi, setEnvoi] = useState(false);
  if (!vue) return <ChargementPage erreur={erreur} />;

  const fermer = () => setOuvert(null);
  const nouveau = () => setOuvert({ quoi: 'formulaire', ligne: null });
  const modifier = (l: LigneRecolte) => {
    if (l.entree) return afficherNotice('Récolte entrée en stock : modification bloquée pour préserver la traçabilité', true);
    setOuvert({ quoi: 'formulaire', ligne: l });
  };
  const agir = async (commande: 'production.supprimer' | 'production.entrerEnStock', l: LigneRecolte) => {
    if (envoi) return;
    setEnvoi(true);
    const r = await executerAction<VueRecoltes>(commande, { id: l.id, page: argumentsPage });
    setEnvoi(false);
    if (r.etat === 'fait' && r.vue) remplacer(r.vue);
    afficherNotice(r.notice, r.etat !== 'fait');
    fermer();
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="PRODUCTION"
        titre="Récoltes"
        explication="Enregistrez les pêches partielles ou totales de vos lots (poisson frais, fumé, séché, filets, alevins) et créez des articles de stock traçables. Une pêche totale clôture le lot."
        action={{ libelle: '+ Nouvelle récolte', onClick: nouveau, desactive: !vue.creationPossible || vue.arret !== '' }}
      />
      <RegistresIllisibles avertissements={vue.arret ? [`⚠️ ${vue.arret}`, ...vue.registresIllisibles] : vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <BarreFiltres
        recherche={recherche}
        onRecherche={setRecherche}
        placeholder="Rechercher par code, produit, pisciculteur, ferme, lot…"
        statut=""
        onStatut={() => {}}
        statuts={[]}
      />
      <PanneauTableau classe="denseTable tableRecoltes">
        {vue.totalRegistre === 0 ? (
          <EtatVide icone="🎣" titre="Aucune récolte enregistrée" texte="Ajoutez votre première récolte (pêche partielle, vidange de l’étang, transformation…).">
            <Bouton onClick={nouveau}>Nouvelle récolte</Bouton>
          </EtatVide>
        ) : vue.lignes.length === 0 ? (
          <EtatVide icone="🎣" titre="Aucun résultat" texte="Modifiez votre recherche." />
        ) : (
          <Tableau
            legende="Récoltes"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => <strong>{l.code}</strong> },
              {
                titre: 'Produit',
                rendu: (l) => (
                  <DeuxLignes
                    forme="pile"
                    haut={
                      <span>
                        <span class="productBadge" aria-hidden="true">
                          {l.icone}
                        </span>{' '}
                        {l.produit}
                      </span>
                    }
                    bas={l.detail}
                    classeBas="findings"
                  />
                ),
              },
              { titre: 'Pisciculteur', rendu: (l) => l.pisciculteur },
              { titre: 'Ferme / lot', rendu: (l) => <DeuxLignes forme="pile" haut={l.ferme} bas={l.lot} classeBas="findings" /> },
              { titre: 'Date', rendu: (l) => l.date },
              { titre: 'Quantité', rendu: (l) => <DeuxLignes forme="pile" haut={<strong>{l.quantite}</strong>} bas={l.parPoisson} /> },
              { titre: 'Prix unitaire', rendu: (l) => l.prix },
              {
                titre: 'Entrée stock',
                rendu: (l) =>
                  l.entree ? (
                    <span class="status activeStatus">{l.entree}</span>
                  ) : l.ecarte ? (
                    <span class="status levelAttention" title={l.ecarte}>
                      À écarter
                    </span>
                  ) : (
                    <Bouton variante="secondaire" petit title="Créer un article de stock traçable" onClick={() => setOuvert({ quoi: 'entree', ligne: l })}>
                      + Entrer en stock
                    </Bouton>
                  ),
              },
            ]}
            actionsLigne={(l) => [actionModifier(() => modifier(l), l.entree !== null), actionSupprimer(() => setOuvert({ quoi: 'suppression', ligne: l }), l.entree !== null)]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>
        Le poisson d’un lot en délai d’attente sanitaire (traitement récent) est signalé « À écarter » et ne peut pas entrer en stock commercialisable. Les poissons pêchés sont déduits de l’effectif du lot.
      </LigneAide>

      {ouvert?.quoi === 'formulaire' && <FormulaireRecolte vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'suppression' && (
        <DialogueConfirmation
          titre="Supprimer cette production ?"
          phrase={ouvert.ligne.suppression}
          enCours={envoi}
          onAnnuler={fermer}
          onConfirmer={() => void agir('production.supprimer', ouvert.ligne)}
        />
      )}
      {ouvert?.quoi === 'entree' && (
        <DialogueConfirmation
          eyebrow="ENTRÉE EN STOCK"
          titre="Entrer en stock ?"
          phrase={ouvert.ligne.confirmation}
          libelleConfirmer="Oui"
          libelleAnnuler="Non"
          varianteConfirmer="principal"
          enCours={envoi}
          onAnnuler={fermer}
          onConfirmer={() => void agir('production.entrerEnStock', ouvert.ligne)}
        />
      )}
    </PageRegistre>
  );
}
