// The harvest dialog: the core checks everything; this keeps the typed values and applies the
// dialog's own rules (the farm follows the farmer, the unit follows the product, the batch is
// cleared when the farm or the kind changes).
import { useEffect, useState } from 'preact/hooks';
import { appeler, type ArgumentsPage, type VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, executerAction, useCadre } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import { afficherDateSaisie } from '../../saisie';
import type { ChoixLotRecolte, FicheRecolte, LigneRecolte, VueRecoltes } from '../../commandes/recoltes';

const SANS_DELAI = ['Alevins', 'Géniteurs'];

export function FormulaireRecolte({
  vue,
  ligne,
  page,
  onFermer,
  onFait,
}: {
  vue: VueRecoltes;
  ligne: LigneRecolte | null;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueRecoltes & VuePagee) => void;
}) {
  const { afficherNotice } = useCadre();
  const edition = ligne !== null;
  const [fiche, setFiche] = useState<FicheRecolte>(() => {
    if (!ligne) return { ...vue.nouveau };
    const { id: _id, code: _code, createdAt: _cree, ...reste } = ligne.fiche;
    return reste as FicheRecolte;
  });
  const [refus, setRefus] = useState<{ champ: string; notice: string } | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const changer = (champ: keyof FicheRecolte, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));

  // The batches of the chosen farm, asked from the core when the farm changes (the harvest's own first).
  const [lots, setLots] = useState<ChoixLotRecolte[]>([]);
  const lotPropre = ligne ? ligne.fiche.lotId : '';
  useEffect(() => {
    let actuel = true;
    appeler('production.choixLots', { fermeId: fiche.fermeId, lotId: lotPropre }).then(
      (r) => actuel && setLots(r.lots),
      () => actuel && setLots([]),
    );
    return () => {
      actuel = false;
    };
  }, [fiche.fermeId, lotPropre]);
  const fermes = vue.options.fermes.filter((f) => !fiche.pisciculteurId || f.pisciculteurId === fiche.pisciculteurId);
  const horsLot = fiche.typePeche === 'Hors lot';
  const lot = horsLot ? undefined : lots.find((l) => l.id === fiche.lotId);
  const finDelai = lot && !SANS_DELAI.includes(fiche.produit) && lot.finDelai && lot.finDelai >= fiche.dateProduction ? lot.finDelai : '';
  const bloque = vue.avertissement !== '';

  const enregistrer = async () => {
    setEnvoi(true);
    const r = await executerAction<VueRecoltes>('production.enregistrer', { ...(ligne ? { id: ligne.id } : {}), fiche, page });
    setEnvoi(false);
    afficherNotice(r.notice, r.etat !== 'fait');
    if (r.etat === 'refuse') return setRefus({ champ: r.champ, notice: r.notice });
    if (r.etat === 'erreur') return setRefus({ champ: '', notice: r.notice });
    if (r.vue) onFait(r.vue);
    onFermer();
  };
  const marque = (champ: string) => ({ 'aria-invalid': refus?.champ === champ ? (true as const) : undefined });

  return (
    <DialogueFormulaire
      eyebrow="MODULE RÉCOLTES"
      titre={edition ? 'Modifier la récolte' : 'Nouvelle récolte'}
      onFermer={onFermer}
      onEnregistrer={() => void enregistrer()}
      refus={refus}
      enCours={envoi || bloque}
      libelleEnregistrer={edition ? 'Enregistrer les modifications' : 'Enregistrer la récolte'}
    >
      {bloque && <p class="formWarning fullWidth">{vue.avertissement}</p>}
      <Champ nom="pisciculteurId" libelle="Pisciculteur">
        <ListeChoix
          valeur={fiche.pisciculteurId}
          vide="Sélectionner un pisciculteur"
          choix={vue.options.pisciculteurs}
          required
          {...marque('pisciculteurId')}
          onChoix={(id) =>
            setFiche((f) => ({
              ...f,
              pisciculteurId: id,
              fermeId: vue.options.fermes.find((x) => x.pisciculteurId === id)?.id ?? '',
              lotId: edition ? f.lotId : '',
            }))
          }
        />
      </Champ>
      <Champ nom="fermeId" libelle="Ferme">
        <ListeChoix
          valeur={fiche.fermeId}
          vide="Sélectionner une ferme"
          choix={fermes}
          required
          {...marque('fermeId')}
          onChoix={(id) => setFiche((f) => ({ ...f, fermeId: id, lotId: edition ? f.lotId : '' }))}
        />
      </Champ>
      <Champ nom="typePeche" libelle="Type de récolte">
        <select
          value={fiche.typePeche}
          disabled={edition}
          onChange={(e) => {
            const type = e.currentTarget.value;
            setFiche((f) => ({ ...f, typePeche: type, lotId: type === 'Hors lot' ? '' : f.lotId }));
          }}
        >
          {vue.options.typesPeche.map((t) => (
            <option key={t} value={t}>
              {t}
            </option>
          ))}
        </select>
      </Champ>
      {!horsLot && (
        <Champ nom="lotId" libelle="Lot pêché">
          <ListeChoix valeur={fiche.lotId} vide="Choisir un lot" choix={lots} desactive={edition} {...marque('lotId')} onChoix={(id) => changer('lotId', id)} />
        </Champ>
      )}
      <Champ nom="produit" libelle="Produit">
        <select
          value={fiche.produit}
          {...marque('produit')}
          onChange={(e) => {
            const produit = e.currentTarget.value;
            setFiche((f) => ({ ...f, produit, unite: SANS_DELAI.includes(produit) ? 'unités' : 'kg' }));
          }}
        >
          {vue.options.produits.map((p) => (
            <option key={p} value={p}>
              {p}
            </option>
          ))}
          {!vue.options.produits.includes(fiche.produit) && <option value={fiche.produit}>{fiche.produit}</option>}
        </select>
      </Champ>
      {fiche.typePeche === 'Pêche partielle' && (
        <Champ nom="nombrePoissons" libelle="Nombre de poissons pêchés">
          <ChampNombre valeur={fiche.nombrePoissons} required min={1} step={1} {...marque('nombrePoissons')} onValeur={(v) => changer('nombrePoissons', v)} />
        </Champ>
      )}
      {!edition && fiche.typePeche === 'Pêche totale' && (
        <Champ libelle="Poissons restants dans le lot">
          <input value={lot ? lot.restants : '—'} readOnly tabIndex={-1} />
        </Champ>
      )}
      <Champ nom="dateProduction" libelle="Date de récolte">
        <ChampDate valeur={fiche.dateProduction} required {...marque('dateProduction')} onValeur={(v) => changer('dateProduction', v)} />
      </Champ>
      <Champ nom="quantite" libelle="Quantité récoltée">
        <ChampNombre valeur={fiche.quantite} required min={0} step={0.01} {...marque('quantite')} onValeur={(v) => changer('quantite', v)} />
      </Champ>
      <Champ nom="unite" libelle="Unité">
        <select value={fiche.unite} {...marque('unite')} onChange={(e) => changer('unite', e.currentTarget.value)}>
          {vue.options.unites.map((u) => (
            <option key={u} value={u}>
              {u}
            </option>
          ))}
        </select>
      </Champ>
      <Champ nom="prixUnitaire" libelle="Prix unitaire (FCFA)">
        <ChampNombre valeur={fiche.prixUnitaire} min={0} step={1} {...marque('prixUnitaire')} onValeur={(v) => changer('prixUnitaire', v)} />
      </Champ>
      {lot && (
        <p class="formHint fullWidth" role="note">
          {lot.indication}
        </p>
      )}
      <Champ nom="observations" libelle="Observations" pleineLargeur>
        <textarea
          rows={3}
          value={fiche.observations}
          placeholder="Ex. vidange de l’étang, tri par taille, poisson vendu au marché de Niamey"
          onInput={(e) => changer('observations', e.currentTarget.value)}
        />
      </Champ>
      {finDelai && (
        <p class="formWarning fullWidth" role="note">
          {`Délai d’attente sanitaire en cours jusqu’au ${afficherDateSaisie(finDelai)} : ce poisson devra être écarté de la vente.`}
        </p>
      )}
    </DialogueFormulaire>
  );
}
