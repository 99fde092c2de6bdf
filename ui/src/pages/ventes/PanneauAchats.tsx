// "Achats": purchases newest first with the expense, article and batch they created, and the
// purchase dialog. The core writes the whole cascade in one commit.
import { useEffect, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Champ, DeuxLignes, DialogueFormulaire, Panneau, SuiteLignes, Tableau, useAnnulation, usePageRegistre, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import { tablesDeReference, type TablesDeReference } from '../../references';

interface LigneAchat {
  id: string;
  code: string;
  date: string;
  fournisseur: string;
  nature: string;
  objet: string;
  montant: string;
  modePaiement: string;
  liens: string;
  annulee: boolean;
  annulation: string;
}

type Choix = { valeur: string; libelle: string; fermeId?: string };
interface VueAchats {
  lignes: LigneAchat[];
  nouveau: Record<string, string | number>;
  options: { nature: string[]; modePaiement: string[]; aliments: Choix[]; sante: Choix[]; bassinId: Choix[]; uniteArticle: string[] };
}

// onAnnulation: a cancelled purchase changes the page's purchase card.
export function PanneauAchats({ onAnnulation }: { onAnnulation?: () => void }) {
  const { vue, suite, remplacer, recharger, argumentsPage } = usePageRegistre<VueAchats>('achats', {});
  const annulation = useAnnulation<VueAchats>((v) => {
    if (v) remplacer(v);
    else recharger();
    onAnnulation?.();
  }, argumentsPage);
  if (!vue) return null;
  return (
    <Panneau titre={`Achats (${vue.totalRegistre})`}>
      {vue.totalRegistre === 0 ? (
        <p class="formText">
          Aucun achat enregistré. Un achat crée la dépense correspondante dans Finances et, selon sa nature, une entrée de stock ou un nouveau lot de poissons empoissonné.
        </p>
      ) : (
        <Tableau
          legende="Achats"
          lignes={vue.lignes}
          cle={(l) => l.id}
          barree={(l) => l.annulee}
          actions={(l) => annulation.action(l, { commande: 'achats.annuler', titre: `Annuler l’achat ${l.code}` })}
          colonnes={[
            { titre: 'Code', rendu: (l) => <strong>{l.code}</strong> },
            { titre: 'Date', rendu: (l) => l.date },
            { titre: 'Fournisseur', rendu: (l) => l.fournisseur },
            { titre: 'Nature', rendu: (l) => l.nature },
            { titre: 'Objet', rendu: (l) => l.objet },
            { titre: 'Montant', rendu: (l) => <DeuxLignes haut={<strong>{l.montant}</strong>} bas={l.modePaiement} /> },
            { titre: 'Liens', rendu: (l) => l.liens },
          ]}
        />
      )}
      <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      {annulation.dialogue}
    </Panneau>
  );
}

export function DialogueAchat({ onFermer, onFait }: { onFermer: () => void; onFait: () => void }) {
  const [vue, setVue] = useState<VueAchats | null>(null);
  const [f, setF] = useState<Record<string, string>>({});
  const [references, setReferences] = useState<TablesDeReference | null>(null);
  // Opening reads the batches and ponds again.
  useEffect(() => {
    tablesDeReference().then(setReferences, () => setReferences(null));
    appeler('achats.page', { nombre: 0 }).then((v) => {
      const a = v as unknown as VueAchats;
      setVue(a);
      setF(Object.fromEntries(Object.entries(a.nouveau).map(([k, x]) => [k, String(x)])));
    });
  }, []);
  const { envoyer, envoi, marque, refus } = useEnvoi<unknown>(() => onFait(), onFermer);
  if (!vue) return null;
  const changer = (champ: string, valeur: string) => {
    const suite = { ...f, [champ]: valeur };
    if (champ === 'nature') suite.stockId = (valeur === 'Produits de santé' ? vue.options.sante : vue.options.aliments)[0]?.valeur ?? '';
    if (champ === 'espece') suite.souche = '';
    if (champ === 'bassinId') suite.fermeId = vue.options.bassinId.find((b) => b.valeur === valeur)?.fermeId || suite.fermeId;
    setF(suite);
  };
  const texte = (champ: string, props: Record<string, unknown> = {}) => (
    <input value={f[champ] ?? ''} {...marque(champ)} {...props} onInput={(e) => changer(champ, e.currentTarget.value)} />
  );
  const liste = (champ: string, choix: (string | Choix)[], premier?: string) => (
    <select value={f[champ] ?? ''} {...marque(champ)} onChange={(e) => changer(champ, e.currentTarget.value)}>
      {premier !== undefined && <option value="">{premier}</option>}
      {choix.map((c) => (typeof c === 'string' ? { valeur: c, libelle: c } : c)).map((c) => (
        <option key={c.valeur} value={c.valeur}>
          {c.libelle}
        </option>
      ))}
    </select>
  );
  const nature = f.nature;
  const stock = nature === 'Aliments' || nature === 'Produits de santé';
  const alevins = nature === 'Alevins / juvéniles';
  const kg = Math.round(((Number(f.nombre?.replace(',', '.')) || 0) * (Number(f.poidsMoyen?.replace(',', '.')) || 0)) / 10) / 100;
  const espece = references?.especes.find((e) => e.cle === f.espece);
  return (
    <DialogueFormulaire eyebrow="VENTES & ACHATS" titre="Nouvel achat" onFermer={onFermer} onEnregistrer={() => void envoyer('achats.enregistrer', { fiche: f })} refus={refus} enCours={envoi} libelleEnregistrer="Enregistrer l’achat">
      <Champ nom="nature" libelle="Nature de l’achat">{liste('nature', vue.options.nature)}</Champ>
      <Champ nom="fournisseur" libelle="Fournisseur">{texte('fournisseur', { placeholder: 'Ex. écloserie de Tillabéri, fabricant d’aliment' })}</Champ>
      <Champ nom="date" libelle="Date">
        <ChampDate valeur={f.date} {...marque('date')} onValeur={(v) => changer('date', v)} />
      </Champ>
      <Champ nom="montant" libelle="Montant total payé (FCFA)">
        <ChampNombre valeur={f.montant} {...marque('montant')} onValeur={(v) => changer('montant', v)} />
      </Champ>
      <Champ nom="modePaiement" libelle="Mode de paiement">{liste('modePaiement', vue.options.modePaiement)}</Champ>
      <Champ nom="libelle" libelle={nature === 'Matériel' || nature === 'Autre' ? 'Libellé' : 'Libellé (facultatif)'}>{texte('libelle', { placeholder: 'Ex. filet de pêche 20 m, aérateur' })}</Champ>
      {stock && (
        <>
          <Champ nom="stockId" libelle="Article de stock">{liste('stockId', nature === 'Aliments' ? vue.options.aliments : vue.options.sante, 'Nouvel article…')}</Champ>
          <Champ nom="quantite" libelle="Quantité achetée">
            <ChampNombre valeur={f.quantite} {...marque('quantite')} onValeur={(v) => changer('quantite', v)} />
          </Champ>
          {!f.stockId && (
            <>
              <Champ nom="nouvelArticle" libelle="Nom du nouvel article">
                {texte('nouvelArticle', { placeholder: nature === 'Aliments' ? 'Ex. granulé flottant 3 mm' : 'Ex. sel, chaux vive, oxytétracycline' })}
              </Champ>
              <Champ nom="uniteArticle" libelle="Unité du nouvel article">{liste('uniteArticle', vue.options.uniteArticle)}</Champ>
            </>
          )}
        </>
      )}
      {alevins && (
        <>
          <Champ nom="nombre" libelle="Nombre de poissons">
            <ChampNombre valeur={f.nombre} {...marque('nombre')} onValeur={(v) => changer('nombre', v)} />
          </Champ>
          <Champ nom="espece" libelle="Espèce">{liste('espece', (references?.especes ?? []).map((e) => ({ valeur: e.cle, libelle: e.nom })))}</Champ>
          <Champ nom="souche" libelle="Souche">
            {texte('souche', { list: 'souchesAchat' })}
            <datalist id="souchesAchat">{(espece?.souches ?? []).map((s) => <option key={s} value={s} />)}</datalist>
          </Champ>
          <Champ nom="stade" libelle="Stade">{liste('stade', references?.stades ?? [])}</Champ>
          <Champ nom="poidsMoyen" libelle="Poids moyen (g)">
            <ChampNombre valeur={f.poidsMoyen} {...marque('poidsMoyen')} onValeur={(v) => changer('poidsMoyen', v)} />
          </Champ>
          <Champ nom="nomLot" libelle="Nom du lot créé">{texte('nomLot', { placeholder: 'Facultatif' })}</Champ>
          <Champ nom="bassinId" libelle="Bassin d’empoissonnement" pleineLargeur>{liste('bassinId', vue.options.bassinId, 'Choisir un bassin')}</Champ>
          <p class="formText fullWidth">{`Un nouveau lot de ${f.nombre} poissons sera créé dans Lots de poissons (origine « Achat »), biomasse de départ ${String(kg).replace('.', ',')} kg.`}</p>
        </>
      )}
      <Champ nom="observations" libelle="Observations" pleineLargeur>
        <textarea value={f.observations ?? ''} onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
      <p class="formWarning fullWidth" role="note">
        {`L’achat est considéré comme payé : il crée une dépense protégée dans Finances${alevins ? ' et un nouveau lot de poissons dans le bassin choisi' : stock ? ' et une entrée dans Stocks' : ''}.`}
      </p>
    </DialogueFormulaire>
  );
}
