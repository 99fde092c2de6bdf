// "Stocks": articles with their alert, the four cards, search, the movement history, and the
// article, movement and deletion dialogs. Every quantity change is one commit in the core.
import { useEffect, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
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
  PageRegistre,
  Panneau,
  PanneauTableau,
  RegistresIllisibles,
  SuiteLignes,
  Tableau,
  useCadre,
  usePageRegistre,
  actionModifier,
  actionSupprimer,
} from '../../components';
import { useFiltresMemorises } from '../../components/registre/filtres';
import { FENETRE } from '../../components/registre/usePageRegistre';
import { DialogueArticle } from './DialogueArticle';
import { DialogueMouvement } from './DialogueMouvement';
import type { HistoriqueStocks, LigneStock, VueStocks } from '../../commandes/stocks';

type Ouvert = { quoi: 'article'; ligne: LigneStock | null } | { quoi: 'mouvement' | 'suppression'; ligne: LigneStock } | null;

// The history panel: the newest movements a window at a time, asked again after every change.
function Historique({ version }: { version: unknown }) {
  const [h, setH] = useState<HistoriqueStocks | null>(null);
  const [erreur, setErreur] = useState('');
  useEffect(() => {
    appeler('stocks.historique', { debut: 0, nombre: FENETRE }).then(setH, (e: Error) => setErreur(e.message));
  }, [version]);
  const suite = async () => {
    if (!h) return;
    const r = await appeler('stocks.historique', { debut: h.lignes.length, nombre: FENETRE });
    setH({ ...r, lignes: [...h.lignes, ...r.lignes] });
  };
  return (
    <Panneau titre={`Historique des mouvements (${h?.total ?? 0})`}>
      {erreur && <p class="warningLine">{erreur}</p>}
      {h && h.total === 0 ? (
        <p class="formText">Aucun mouvement enregistré.</p>
      ) : (
        h && (
          <Tableau
            legende="Historique des mouvements"
            lignes={h.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Date', rendu: (l) => l.date },
              { titre: 'Article', rendu: (l) => l.article },
              { titre: 'Type', rendu: (l) => l.type },
              { titre: 'Quantité', rendu: (l) => l.quantite },
              { titre: 'Avant', rendu: (l) => l.avant },
              { titre: 'Après', rendu: (l) => l.apres },
              { titre: 'Motif', rendu: (l) => l.motif },
            ]}
          />
        )
      )}
      {h && <SuiteLignes affichees={h.lignes.length} total={h.total} onSuite={() => void suite()} />}
    </Panneau>
  );
}

export function PageStocks() {
  const { afficherNotice } = useCadre();
  // The search lasts while the interface runs.
  const { recherche, setRecherche } = useFiltresMemorises('stocks');
  const { vue, erreur, remplacer, suite, argumentsPage, agir } = usePageRegistre<VueStocks>('stocks', { recherche });
  const [ouvert, setOuvert] = useState<Ouvert>(null);
  if (!vue) return <ChargementPage erreur={erreur} />;
  const fermer = () => setOuvert(null);
  const nouveau = () => setOuvert({ quoi: 'article', ligne: null });
  const fait = (v: (VueStocks & { total: number }) | undefined) => v && remplacer(v as never);

  const demanderSuppression = async (l: LigneStock) => {
    try {
      const { refus } = await appeler('stocks.controlerSuppression', { id: l.id });
      if (refus) return afficherNotice(refus, true);
    } catch (e) {
      return afficherNotice((e as Error).message, true);
    }
    setOuvert({ quoi: 'suppression', ligne: l });
  };
  const supprimer = async (l: LigneStock) => {
    await agir('stocks.supprimer', { id: l.id }, afficherNotice);
    fermer();
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="GESTION"
        titre="Stocks"
        explication="Suivez le poisson récolté et transformé, les aliments, les produits de santé et les fournitures : mouvements, emplacements et seuils d’alerte."
        action={{ libelle: '+ Nouveau stock', onClick: nouveau, desactive: !vue.creationPossible }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <BarreFiltres recherche={recherche} onRecherche={setRecherche} placeholder="Rechercher par produit, code, catégorie ou emplacement…" statut="" onStatut={() => {}} statuts={[]} />
      <PanneauTableau>
        {vue.totalRegistre === 0 ? (
          <EtatVide icone="📦" titre="Aucun stock enregistré" texte="Ajoutez votre premier produit en stock.">
            <Bouton onClick={nouveau}>Nouveau stock</Bouton>
          </EtatVide>
        ) : vue.lignes.length === 0 ? (
          <EtatVide icone="📦" titre="Aucun résultat" texte="Modifiez votre recherche." />
        ) : (
          <Tableau
            legende="Stocks"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              { titre: 'Produit', rendu: (l) => <DeuxLignes forme="identite" haut={`📦 ${l.produit}`} bas={l.observations} /> },
              { titre: 'Catégorie', rendu: (l) => l.categorie },
              { titre: 'Quantité', rendu: (l) => <strong>{l.quantite}</strong> },
              { titre: 'Emplacement', rendu: (l) => l.emplacement },
              { titre: 'Alerte', rendu: (l) => <BadgeStatut texte={l.statut} actif={!l.alerte} /> },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Mouvement', icone: 'mouvement', onClick: () => setOuvert({ quoi: 'mouvement', ligne: l }) },
              actionModifier(() => setOuvert({ quoi: 'article', ligne: l })),
              actionSupprimer(() => void demanderSuppression(l)),
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <Historique version={vue} />

      {ouvert?.quoi === 'article' && (
        <DialogueArticle
          id={ouvert.ligne?.id ?? null}
          valeurs={ouvert.ligne ? ouvert.ligne.fiche : vue.nouveau}
          options={vue.options}
          page={argumentsPage}
          onFermer={fermer}
          onFait={fait}
        />
      )}
      {ouvert?.quoi === 'mouvement' && <DialogueMouvement article={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={fait} />}
      {ouvert?.quoi === 'suppression' && (
        <DialogueConfirmation
          titre="Supprimer ce stock ?"
          phrase={`Le stock ${ouvert.ligne.code} · ${ouvert.ligne.produit} sera supprimé de cet ordinateur.`}
          onAnnuler={fermer}
          onConfirmer={() => void supprimer(ouvert.ligne)}
        />
      )}
    </PageRegistre>
  );
}
