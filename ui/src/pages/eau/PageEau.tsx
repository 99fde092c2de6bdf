// "Qualité de l’eau": every active pond with its latest reading and level, the most urgent first.
import { useState } from 'preact/hooks';
import {
  AucunResultat,
  BadgeStatut,
  BarreFiltres,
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
import { DialogueHistorique } from './DialogueHistorique';
import { FormulaireReleve } from './FormulaireReleve';
import type { LigneEau, VueEau } from '../../commandes/eau';

const classesNiveau: Record<LigneEau['niveau'], string> = {
  Bon: 'status activeStatus',
  Urgent: 'status levelUrgent',
  Attention: 'status levelAttention',
  'Aucun relevé': 'status',
};

const titresMesures = ['Temp.', 'Oxygène', 'pH', 'Ammoniac', 'Nitrites', 'Transparence'];

export function PageEau() {
  const { effacerNoticePage } = useCadre();
  const [recherche, setRecherche] = useState('');
  const { vue, erreur, recharger, suite } = usePageRegistre<VueEau>('eau', { recherche });
  const [formulaire, setFormulaireOuvert] = useState<string | null>(null);
  const setFormulaire = (id: string | null) => {
    if (id !== null) effacerNoticePage();
    setFormulaireOuvert(id);
  };
  const [historique, setHistoriqueOuvert] = useState<string | null>(null);
  const setHistorique = (id: string | null) => {
    if (id !== null) effacerNoticePage();
    setHistoriqueOuvert(id);
  };
  if (!vue) return <ChargementPage erreur={erreur} />;

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="MILIEU AQUATIQUE"
        titre="Qualité de l’eau"
        explication="Relevés de température, oxygène dissous, pH, ammoniac et nitrites par bassin, comparés aux seuils de l’espèce élevée. Une eau dégradée est la première cause de mortalité."
        action={{ libelle: '+ Nouveau relevé', onClick: () => setFormulaire(vue.nouveau.bassinId ?? '') }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <BarreFiltres recherche={recherche} onRecherche={setRecherche} placeholder="Rechercher par bassin, ferme, espèce, niveau…" statut="" onStatut={() => undefined} statuts={[]} />
      <PanneauTableau classe="denseTable">
        {vue.lignes.length === 0 && recherche.trim() ? (
          <AucunResultat />
        ) : vue.lignes.length === 0 ? (
          <EtatVide icone="💧" titre="Aucun bassin actif" texte="Créez vos bassins dans le module Bassins & cages." />
        ) : (
          <Tableau
            legende="Qualité de l’eau par bassin"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              {
                titre: 'Bassin',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={<strong>{l.nom}</strong>} bas={l.sousTitre} />
                ),
              },
              {
                titre: 'Dernier relevé',
                rendu: (l) =>
                  l.dernier ? (
                    <DeuxLignes forme="pile" haut={l.dernier} bas={l.age} />
                  ) : (
                    <BadgeStatut texte="Aucun" />
                  ),
              },
              ...titresMesures.map((titre, i) => ({
                titre,
                rendu: (l: LigneEau) => {
                  const m = l.mesures[i]!;
                  return (
                    <DeuxLignes forme="pile" haut={m.valeur} bas={m.date} />
                  );
                },
              })),
              {
                titre: 'État',
                rendu: (l) => (
                  <DeuxLignes forme="pile" haut={<span class={classesNiveau[l.niveau]}>{l.niveau}</span>} bas={l.constats} classeBas="findings" />
                ),
              },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Relever', icone: 'releve', principale: true, onClick: () => setFormulaire(l.id) },
              { libelle: 'Historique', icone: 'historique', desactive: !l.aDesReleves, onClick: () => setHistorique(l.id) },
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>{vue.aide}</LigneAide>
      {formulaire !== null && <FormulaireReleve vue={vue} bassinId={formulaire} onFermer={() => setFormulaire(null)} onFait={recharger} />}
      {historique !== null && <DialogueHistorique bassinId={historique} onFermer={() => setHistorique(null)} onChange={recharger} />}
    </PageRegistre>
  );
}
