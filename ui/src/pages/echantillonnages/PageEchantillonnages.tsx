// "Échantillonnages & croissance": one row per batch in progress, newest sampling first.
import { useState } from 'preact/hooks';
import {
  BadgeStatut,
  Bouton,
  CartesStats,
  ChargementPage,
  DeuxLignes,
  EnteteRegistre,
  EtatVide,
  LigneAide,
  PageRegistre,
  PanneauTableau,
  RegistresIllisibles,
  SuiteLignes,
  Tableau,
  useCadre,
  usePageRegistre,
} from '../../components';
import { DialogueCourbe } from './DialogueCourbe';
import { FormulaireEchantillonnage } from './FormulaireEchantillonnage';
import type { VueEchantillonnages } from '../../commandes/echantillonnages';

export function PageEchantillonnages() {
  const [recherche, setRecherche] = useState('');
  const { effacerNoticePage } = useCadre();
  const { vue, erreur, recharger, suite } = usePageRegistre<VueEchantillonnages>('echantillonnages', { recherche });
  const [formulaire, setFormulaireOuvert] = useState<string | null>(null);
  const setFormulaire = (id: string | null) => {
    if (id !== null) effacerNoticePage();
    setFormulaireOuvert(id);
  };
  const [courbe, setCourbeOuvert] = useState<string | null>(null);
  const setCourbe = (id: string | null) => {
    if (id !== null) effacerNoticePage();
    setCourbeOuvert(id);
  };
  if (!vue) return <ChargementPage erreur={erreur} />;

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="PRODUCTION · CROISSANCE"
        titre="Échantillonnages & croissance"
        explication="Pêches de contrôle : pesez un échantillon de poissons pour connaître le poids moyen du lot, sa vitesse de croissance, sa biomasse et la date probable de récolte."
        action={{ libelle: '+ Nouvel échantillonnage', onClick: () => setFormulaire(vue.nouveau.lotId) }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      {vue.avertissement && (
        <p class="warningLine" role="note">
          {vue.avertissement}
        </p>
      )}
      <div class="filtersBar filtersSearchOnly" role="search">
        <input
          type="search"
          class="searchField"
          value={recherche}
          placeholder="Rechercher un lot, une espèce, un bassin…"
          aria-label="Rechercher un lot"
          onInput={(e) => setRecherche(e.currentTarget.value)}
        />
        <Bouton variante="secondaire" onClick={() => setRecherche('')}>
          Réinitialiser
        </Bouton>
      </div>
      <PanneauTableau classe="denseTable">
        {vue.lignes.length === 0 ? (
          <EtatVide icone="⚖️" titre="Aucun lot en cours" texte="Empoissonnez un bassin dans le module Lots de poissons pour suivre la croissance." />
        ) : (
          <Tableau
            legende="Croissance des lots en cours"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              {
                titre: 'Lot',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={<strong>{l.libelle}</strong>} bas={l.echantillonnages} />
                ),
              },
              {
                titre: 'Espèce / âge du lot',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={l.espece} bas={l.age} />
                ),
              },
              { titre: 'Bassin', rendu: (l) => l.bassin },
              { titre: 'Dernier échantillonnage', rendu: (l) => l.dernier ?? <BadgeStatut texte="Jamais mesuré" /> },
              {
                titre: 'Poids moyen',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={<strong>{l.poidsMoyen}</strong>} bas={l.vise} />
                ),
              },
              {
                titre: 'Croissance récente',
                titreBas: 'Depuis l’empoissonnement',
                rendu: (l) => (
                  <DeuxLignes
                    forme="pile"
                    haut={<span class={l.gmqRecent !== null && l.gmqRecent < 0 ? 'negativeValue' : undefined}>{l.croissanceRecente}</span>}
                    bas={l.croissanceGlobale}
                  />
                ),
              },
              {
                titre: 'Biomasse',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={l.biomasse} bas={l.effectif} />
                ),
              },
              {
                titre: 'Récolte estimée',
                rendu: (l) =>
                  l.pret ? (
                    <BadgeStatut texte="Prêt" actif />
                  ) : l.recolte ? (
                    <DeuxLignes forme="pile" haut={l.recolte} bas={l.dans} />
                  ) : (
                    '—'
                  ),
              },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Échantillonner', icone: 'mesurer', principale: true, onClick: () => setFormulaire(l.id) },
              { libelle: 'Courbe', icone: 'courbe', desactive: l.nbEchantillonnages === 0, onClick: () => setCourbe(l.id) },
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>
        Poids moyen = poids total de l’échantillon ÷ nombre de poissons pesés (au moins 30 poissons pris au hasard, à jeun). Croissance = gain de poids moyen par jour (g/j). La récolte estimée prolonge la croissance récente jusqu’au poids visé.
      </LigneAide>
      {formulaire !== null && <FormulaireEchantillonnage vue={vue} lotId={formulaire} onFermer={() => setFormulaire(null)} onFait={recharger} />}
      {courbe !== null && <DialogueCourbe lotId={courbe} onFermer={() => setCourbe(null)} onChange={recharger} />}
    </PageRegistre>
  );
}
