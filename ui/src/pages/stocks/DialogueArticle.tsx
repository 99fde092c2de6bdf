// The article dialog of the stock register, also opened by the feeding page ("+ Nouvel aliment",
// "Modifier"). The core checks everything; the quantity is set at creation only.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, useEnvoi } from '../../components';
import { ChampNombre } from '../../components/champs';
import type { FicheArticle, VueStocks } from '../../commandes/stocks';

interface Proprietes {
  id: string | null; // null: a new article
  valeurs: FicheArticle;
  options: { categorie: string[]; unite: string[] };
  page?: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: (VueStocks & VuePagee) | undefined) => void;
}

function Choix({ valeur, liste, onChoix }: { valeur: string; liste: string[]; onChoix: (v: string) => void }) {
  return (
    <select value={valeur} onChange={(e) => onChoix(e.currentTarget.value)}>
      {liste.map((c) => (
        <option key={c} value={c}>
          {c}
        </option>
      ))}
    </select>
  );
}

export function DialogueArticle({ id, valeurs, options, page, onFermer, onFait }: Proprietes) {
  const edition = id !== null;
  const [fiche, setFiche] = useState<FicheArticle>(() => ({ ...valeurs }));
  const { envoyer, envoi, marque, refus } = useEnvoi<VueStocks>(onFait, onFermer, page);
  const changer = (champ: keyof FicheArticle, v: string) => setFiche((f) => ({ ...f, [champ]: v }));
  const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));
  return (
    <DialogueFormulaire
      eyebrow="MODULE STOCKS"
      titre={edition ? 'Modifier le stock' : 'Nouveau stock'}
      onFermer={onFermer}
      onEnregistrer={() => void envoyer('stocks.enregistrer', { ...(id ? { id } : {}), fiche })}
      refus={refus}
      enCours={envoi}
      libelleEnregistrer={edition ? 'Enregistrer les modifications' : 'Créer le stock'}
    >
      <Champ nom="produit" libelle="Produit">
        <input value={fiche.produit} required placeholder="Ex. poisson fumé, granulé flottant 3 mm, sel" {...marque('produit')} onInput={(e) => changer('produit', e.currentTarget.value)} />
      </Champ>
      <Champ nom="categorie" libelle="Catégorie">
        <Choix valeur={fiche.categorie} liste={options.categorie} onChoix={(v) => changer('categorie', v)} />
      </Champ>
      <Champ nom="quantite" libelle="Quantité initiale (modifications via « Mouvement »)">
        <ChampNombre valeur={fiche.quantite} disabled={edition} {...marque('quantite')} onValeur={(v) => changer('quantite', v)} />
      </Champ>
      <Champ nom="unite" libelle="Unité">
        <Choix valeur={fiche.unite} liste={options.unite} onChoix={(v) => changer('unite', v)} />
      </Champ>
      <Champ nom="emplacement" libelle="Emplacement">
        <input value={texte(fiche.emplacement)} placeholder="Ex. magasin à aliments, chambre froide, fumoir" onInput={(e) => changer('emplacement', e.currentTarget.value)} />
      </Champ>
      <Champ nom="seuilAlerte" libelle="Seuil d’alerte">
        <ChampNombre valeur={fiche.seuilAlerte} {...marque('seuilAlerte')} onValeur={(v) => changer('seuilAlerte', v)} />
      </Champ>
      <Champ nom="observations" libelle="Observations" pleineLargeur>
        <textarea rows={2} value={texte(fiche.observations)} placeholder="Facultatif" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}
