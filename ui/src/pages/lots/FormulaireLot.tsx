// The stocking / edit form of a batch. The core checks everything; this keeps the typed values.
import { useEffect, useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import { tablesDeReference, type TablesDeReference } from '../../references';
import type { FicheLot, LigneLot, VueLots } from '../../commandes/lots';

const kg = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 2 });

export function FormulaireLot({
  vue,
  ligne,
  page,
  onFermer,
  onFait,
}: {
  vue: VueLots;
  ligne: LigneLot | null;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueLots & VuePagee) => void;
}) {
  const edition = ligne !== null;
  const [fiche, setFiche] = useState<FicheLot>(() => ({ ...(ligne ? ligne.fiche : vue.nouveau) }));
  const [refs, setRefs] = useState<TablesDeReference | null>(null);
  const { envoyer, envoi, marque, refus } = useEnvoi<VueLots>((v) => v && onFait(v), onFermer, page);
  useEffect(() => {
    tablesDeReference().then(setRefs, () => setRefs(null));
  }, []);

  const changer = (champ: keyof FicheLot, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));
  const bassins = vue.options.bassins.filter((b) => b.actif || b.id === fiche.bassinId);
  const sansBassin = vue.options.bassins.length === 0;
  const especes = refs?.especes ?? [];
  const souches = especes.find((e) => e.cle === fiche.espece)?.souches ?? [];
  const n = Number(fiche.nombreInitial);
  const pm = Number(fiche.poidsMoyenInitial);
  const biomasse = Number.isFinite(n * pm) ? `${kg.format((n * pm) / 1000)} kg` : '—';
  const enregistrer = () => envoyer('lots.enregistrer', { ...(ligne ? { id: ligne.id } : {}), fiche });

  return (
    <DialogueFormulaire
      eyebrow="LOTS DE POISSONS"
      titre={edition ? 'Modifier le lot' : 'Nouvel empoissonnement'}
      onFermer={onFermer}
      onEnregistrer={enregistrer}
      refus={refus}
      enCours={envoi || sansBassin || vue.options.fermes.length === 0}
      libelleEnregistrer={edition ? 'Enregistrer les modifications' : 'Enregistrer l’empoissonnement'}
    >
      {sansBassin && <p class="formWarning fullWidth">Créez d’abord un bassin dans le module Bassins & cages.</p>}
      <Champ nom="nom" libelle="Nom du lot">
        <input value={fiche.nom} placeholder="Ex. Tilapia mâles – cycle de saison sèche" {...marque('nom')} onInput={(e) => changer('nom', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Espèce">
        <select
          value={fiche.espece}
          onChange={(e) => {
            const cle = e.currentTarget.value;
            const espece = especes.find((x) => x.cle === cle);
            // A new batch takes the species' usual strain list and target; an edit keeps its target.
            setFiche((f) => (edition ? { ...f, espece: cle } : { ...f, espece: cle, souche: '', poidsCible: espece?.poidsCible ?? f.poidsCible }));
          }}
        >
          {especes.map((e) => (
            <option key={e.cle} value={e.cle}>
              {e.nom}
            </option>
          ))}
          {especes.length > 0 && !especes.some((e) => e.cle === fiche.espece) && <option value={fiche.espece}>{fiche.espece}</option>}
        </select>
      </Champ>
      <Champ libelle="Souche / variété">
        <input value={fiche.souche} list="souchesLot" placeholder="Facultatif" onInput={(e) => changer('souche', e.currentTarget.value)} />
        <datalist id="souchesLot">
          {souches.map((s) => (
            <option key={s} value={s} />
          ))}
        </datalist>
      </Champ>
      <Champ libelle="Stade">
        <select value={fiche.stade} onChange={(e) => changer('stade', e.currentTarget.value)}>
          {(refs?.stades ?? [fiche.stade]).map((s) => (
            <option key={s} value={s}>
              {s}
            </option>
          ))}
        </select>
      </Champ>
      <Champ nom="fermeId" libelle="Ferme">
        <ListeChoix valeur={fiche.fermeId} vide="Sélectionner une ferme" choix={vue.options.fermes} onChoix={(id) => changer('fermeId', id)} {...marque('fermeId')} />
      </Champ>
      <Champ nom="bassinId" libelle={edition ? 'Bassin (changer par un transfert)' : 'Bassin'}>
        <ListeChoix
          valeur={fiche.bassinId}
          vide="Sélectionner un bassin"
          choix={bassins}
          desactive={edition}
          {...marque('bassinId')}
          onChoix={(id) => {
            const b = vue.options.bassins.find((x) => x.id === id);
            setFiche((f) => ({ ...f, bassinId: id, fermeId: b?.fermeId ? b.fermeId : f.fermeId }));
          }}
        />
      </Champ>
      <Champ nom="dateEmpoissonnement" libelle="Date d’empoissonnement">
        <ChampDate valeur={fiche.dateEmpoissonnement} {...marque('dateEmpoissonnement')} onValeur={(v) => changer('dateEmpoissonnement', v)} />
      </Champ>
      <Champ nom="nombreInitial" libelle="Nombre de poissons">
        <ChampNombre valeur={fiche.nombreInitial} {...marque('nombreInitial')} onValeur={(v) => changer('nombreInitial', v)} />
      </Champ>
      <Champ nom="poidsMoyenInitial" libelle="Poids moyen à l’empoissonnement (g)">
        <ChampNombre valeur={fiche.poidsMoyenInitial} {...marque('poidsMoyenInitial')} onValeur={(v) => changer('poidsMoyenInitial', v)} />
      </Champ>
      <Champ nom="poidsCible" libelle="Poids moyen visé à la récolte (g)">
        <ChampNombre valeur={fiche.poidsCible} {...marque('poidsCible')} onValeur={(v) => changer('poidsCible', v)} />
      </Champ>
      <Champ libelle="Origine">
        <select value={fiche.origine} onChange={(e) => changer('origine', e.currentTarget.value)}>
          {vue.options.origines.map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
      </Champ>
      <Champ libelle="Fournisseur / écloserie">
        <input value={fiche.fournisseur} placeholder="Facultatif" onInput={(e) => changer('fournisseur', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Responsable">
        <input value={fiche.responsable} list="personnelLot" placeholder="Facultatif" onInput={(e) => changer('responsable', e.currentTarget.value)} />
        <datalist id="personnelLot">
          {vue.options.personnel.map((p) => (
            <option key={p} value={p} />
          ))}
        </datalist>
      </Champ>
      <Champ libelle="Biomasse de départ">
        <input value={biomasse} readOnly tabIndex={-1} />
      </Champ>
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={3} value={fiche.observations} placeholder="Facultatif : état des alevins, acclimatation…" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}
