// "Géniteurs": one sheet per breeder, its exit and reinstatement, its sheet, deletion refused with history.
import { useState } from 'preact/hooks';
import {
  BadgeStatut,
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
  TOUS,
  useCadre,
  usePageRegistre,
  actionModifier,
  actionSupprimer,
} from '../../components';
import { appeler } from '../../commandes';
import { FeuilleGeniteur } from './FeuilleGeniteur';
import { DialogueSortie, FormulaireGeniteur } from './FormulaireGeniteur';
import type { LigneGeniteur, VueGeniteurs } from '../../commandes/geniteurs';

type Ouvert = { quoi: 'formulaire'; ligne: LigneGeniteur | null } | { quoi: 'fiche' | 'sortie' | 'suppression'; ligne: LigneGeniteur } | null;

const TOUTES = 'Toutes';

export function PageGeniteurs() {
  const { afficherNoticePage, effacerNoticePage } = useCadre();
  const [recherche, setRecherche] = useState('');
  const [statut, setStatut] = useState('Actifs');
  const [espece, setEspece] = useState(TOUTES);
  const filtres: Record<string, string> = {};
  if (statut !== TOUS) filtres.statut = statut;
  if (espece !== TOUTES) filtres.espece = espece;
  const { vue, erreur, remplacer, suite, argumentsPage, agir: agirSurLaPage } = usePageRegistre<VueGeniteurs>('geniteurs', { recherche, filtres });
  const [ouvert, setOuvertDialogue] = useState<Ouvert>(null);
  const setOuvert = (o: Ouvert) => {
    if (o) effacerNoticePage();
    setOuvertDialogue(o);
  };
  if (!vue) return <ChargementPage erreur={erreur} />;
  const fermer = () => setOuvert(null);
  const nouveau = () => setOuvert({ quoi: 'formulaire', ligne: null });

  const agir = async (commande: 'geniteurs.reintegrer' | 'geniteurs.supprimer', l: LigneGeniteur) => {
    await agirSurLaPage(commande, { id: l.id }, afficherNoticePage);
    fermer();
  };
  // History is counted before the confirmation opens, and again by the deletion itself.
  const demanderSuppression = async (l: LigneGeniteur) => {
    try {
      const { refus } = await appeler('geniteurs.controlerSuppression', { id: l.id });
      if (refus) return afficherNoticePage(refus, true);
      setOuvert({ quoi: 'suppression', ligne: l });
    } catch (e) {
      afficherNoticePage((e as Error).message, true);
    }
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="ÉCLOSERIE · IDENTIFICATION"
        titre="Géniteurs"
        explication="Fiche individuelle de chaque reproducteur : identifiant, espèce, souche, sexe, âge, poids, bassin, reproductions et santé."
        action={{ libelle: '+ Nouveau géniteur', onClick: nouveau, desactive: !vue.creationPossible }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <BarreFiltres
        recherche={recherche}
        onRecherche={setRecherche}
        libelleRecherche="Rechercher un géniteur"
        placeholder="Rechercher par identifiant, nom, souche, bassin…"
        statut={statut}
        onStatut={setStatut}
        onReinitialiser={() => {
          setRecherche('');
          setEspece(TOUTES);
          setStatut('Actifs');
        }}
        statuts={['Actifs', 'Sortis']}
        libelleStatut="Filtrer par statut"
        avantStatut={
          <select value={espece} aria-label="Filtrer par espèce" onChange={(e) => setEspece(e.currentTarget.value)}>
            <option value={TOUTES}>{TOUTES}</option>
            {vue.options.especes.map((e) => (
              <option key={e.valeur} value={e.valeur}>
                {e.valeur}
              </option>
            ))}
          </select>
        }
      />
      <PanneauTableau classe="denseTable">
        {vue.lignes.length === 0 ? (
          <EtatVide
            icone="🏷️"
            titre={vue.totalRegistre > 0 ? 'Aucun résultat' : 'Aucun géniteur enregistré'}
            texte={vue.totalRegistre > 0 ? 'Modifiez les filtres.' : 'Créez la fiche de votre premier reproducteur.'}
          >
            {vue.totalRegistre === 0 && vue.creationPossible && <Bouton onClick={nouveau}>Nouveau géniteur</Bouton>}
          </EtatVide>
        ) : (
          <Tableau
            legende="Géniteurs"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              {
                titre: 'Géniteur',
                rendu: (l) => (
                  <DeuxLignes
                    forme="pile"
                    haut={
                      <span>
                        {l.symbole} <strong>{l.identifiant}</strong>
                      </span>
                    }
                    bas={l.detail}
                  />
                ),
              },
              { titre: 'Espèce / souche', rendu: (l) => <DeuxLignes forme="pile" haut={l.espece} bas={l.souche} /> },
              { titre: 'Sexe · âge', rendu: (l) => <DeuxLignes forme="pile" haut={l.sexe} bas={l.age} /> },
              { titre: 'Poids', rendu: (l) => l.poids },
              { titre: 'Bassin', rendu: (l) => l.bassin },
              { titre: 'Reproductions', rendu: (l) => <DeuxLignes forme="pile" haut={l.reproductions} bas={l.alevins} /> },
              { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statutTexte} actif={l.actif} /> },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Fiche', icone: 'fiche', principale: true, onClick: () => setOuvert({ quoi: 'fiche', ligne: l }) },
              { ...actionModifier(() => setOuvert({ quoi: 'formulaire', ligne: l })), principale: false },
              l.actif
                ? { libelle: 'Sortie', icone: 'sortie', onClick: () => setOuvert({ quoi: 'sortie', ligne: l }) }
                : { libelle: 'Réintégrer', icone: 'reintegrer', onClick: () => void agir('geniteurs.reintegrer', l) },
              actionSupprimer(() => void demanderSuppression(l)),
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>
        Les poissons de grossissement se suivent par lots (module Lots de poissons) ; seuls les reproducteurs ont une fiche individuelle. Les pontes et éclosions se saisissent dans Écloserie.
      </LigneAide>

      {ouvert?.quoi === 'formulaire' && <FormulaireGeniteur vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'sortie' && <DialogueSortie vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'fiche' && (
        <FeuilleGeniteur id={ouvert.ligne.id} onFermer={fermer} onModifier={() => setOuvert({ quoi: 'formulaire', ligne: ouvert.ligne })} />
      )}
      {ouvert?.quoi === 'suppression' && (
        <DialogueConfirmation
          eyebrow="CONFIRMATION"
          titre="Supprimer cette fiche ?"
          phrase={`La fiche ${ouvert.ligne.libelle} sera supprimée de cet ordinateur.`}
          onAnnuler={fermer}
          onConfirmer={() => void agir('geniteurs.supprimer', ouvert.ligne)}
        />
      )}
    </PageRegistre>
  );
}
