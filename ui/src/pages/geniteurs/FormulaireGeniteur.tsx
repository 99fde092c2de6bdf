// The broodstock form (new animal or change). The core checks everything; this keeps what was typed.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import type { FicheGeniteur, LigneGeniteur, VueGeniteurs } from '../../commandes/geniteurs';

interface Proprietes {
  vue: VueGeniteurs;
  ligne: LigneGeniteur | null;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueGeniteurs & VuePagee) => void;
}

export function FormulaireGeniteur({ vue, ligne, page, onFermer, onFait }: Proprietes) {
  const [fiche, setFiche] = useState<FicheGeniteur>(() => ({ ...(ligne ? ligne.fiche : vue.nouveau) }));
  const { envoyer, envoi, marque, refus } = useEnvoi<VueGeniteurs>((v) => v && onFait(v), onFermer, page);
  const changer = (champ: keyof FicheGeniteur, valeur: string | boolean) => setFiche((f) => ({ ...f, [champ]: valeur }));
  const sansFerme = vue.options.fermes.length === 0;
  const souches = vue.options.especes.find((e) => e.valeur === fiche.espece)?.souches ?? [];
  const liste = (nom: 'sexe' | 'origine', libelle: string) => (
    <Champ libelle={libelle}>
      <select value={fiche[nom]} onChange={(e) => changer(nom, e.currentTarget.value)}>
        {vue.options[nom].map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
    </Champ>
  );
  return (
    <DialogueFormulaire
      eyebrow="MODULE GÉNITEURS"
      titre={ligne ? 'Modifier la fiche géniteur' : 'Nouveau géniteur'}
      onFermer={onFermer}
      refus={refus}
      onEnregistrer={() => void envoyer('geniteurs.enregistrer', { ...(ligne ? { id: ligne.id } : {}), fiche })}
      enCours={envoi || sansFerme}
      libelleEnregistrer={ligne ? 'Enregistrer les modifications' : 'Créer la fiche'}
    >
      {sansFerme && <p class="formWarning fullWidth">Créez d’abord une ferme dans le module Fermes piscicoles.</p>}
      <Champ nom="identifiant" libelle="Identifiant (marque, étiquette, puce)">
        <input value={fiche.identifiant} required placeholder="Ex. CL-F-012" {...marque('identifiant')} onInput={(e) => changer('identifiant', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Nom ou repère">
        <input value={fiche.nom} placeholder="Facultatif" onInput={(e) => changer('nom', e.currentTarget.value)} />
      </Champ>
      <Champ nom="espece" libelle="Espèce">
        <select value={fiche.espece} {...marque('espece')} onChange={(e) => setFiche((f) => ({ ...f, espece: e.currentTarget.value, souche: '' }))}>
          {vue.options.especes.map((e) => (
            <option key={e.valeur} value={e.valeur}>
              {e.libelle}
            </option>
          ))}
        </select>
      </Champ>
      <Champ libelle="Souche">
        <input value={fiche.souche} list="souchesGeniteur" placeholder="Choisir ou saisir" onInput={(e) => changer('souche', e.currentTarget.value)} />
        <datalist id="souchesGeniteur">
          {souches.map((s) => (
            <option key={s} value={s} />
          ))}
        </datalist>
      </Champ>
      {liste('sexe', 'Sexe')}
      <Champ nom="poids" libelle="Poids (g)">
        <ChampNombre valeur={fiche.poids} {...marque('poids')} onValeur={(v) => changer('poids', v)} />
      </Champ>
      <Champ nom="dateNaissance" libelle="Date de naissance">
        <ChampDate valeur={fiche.dateNaissance} {...marque('dateNaissance')} onValeur={(v) => changer('dateNaissance', v)} />
      </Champ>
      <label class="field">
        <input type="checkbox" checked={fiche.naissanceEstimee} onChange={(e) => changer('naissanceEstimee', e.currentTarget.checked)} />
        <span>Date de naissance estimée</span>
      </label>
      {liste('origine', 'Origine')}
      <Champ nom="fermeId" libelle="Ferme">
        <ListeChoix valeur={fiche.fermeId} vide="Sélectionner une ferme" choix={vue.options.fermes} onChoix={(id) => changer('fermeId', id)} {...marque('fermeId')} />
      </Champ>
      <Champ nom="bassinId" libelle="Bassin des géniteurs">
        <ListeChoix
          valeur={fiche.bassinId}
          vide="Non précisé"
          choix={vue.options.bassins}
          {...marque('bassinId')}
          onChoix={(id) => {
            const b = vue.options.bassins.find((x) => x.id === id);
            setFiche((f) => ({ ...f, bassinId: id, fermeId: b?.fermeId ? b.fermeId : f.fermeId }));
          }}
        />
      </Champ>
      <Champ nom="dateEntree" libelle="Date d’entrée">
        <ChampDate valeur={fiche.dateEntree} {...marque('dateEntree')} onValeur={(v) => changer('dateEntree', v)} />
      </Champ>
      <Champ libelle="Signes particuliers" pleineLargeur>
        <textarea rows={2} value={fiche.signes} placeholder="Ex. nageoire caudale entaillée, coloration" onInput={(e) => changer('signes', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}

// "Sortie": the reason, the date and the details; the sheet and its history are kept.
export function DialogueSortie({ vue, ligne, page, onFermer, onFait }: Proprietes & { ligne: LigneGeniteur }) {
  const [statut, setStatut] = useState('Réformé');
  const [date, setDate] = useState(vue.aujourdhui);
  const [motif, setMotif] = useState('');
  const { envoyer, envoi, marque, refus } = useEnvoi<VueGeniteurs>((v) => v && onFait(v), onFermer, page);
  return (
    <DialogueFormulaire
      eyebrow="SORTIE DU GÉNITEUR"
      titre={ligne.libelle}
      onFermer={onFermer}
      refus={refus}
      onEnregistrer={() => void envoyer('geniteurs.sortie', { id: ligne.id, statut, dateSortie: date, motifSortie: motif })}
      enCours={envoi}
      libelleEnregistrer="Enregistrer la sortie"
    >
      <Champ nom="statut" libelle="Motif de sortie">
        <select value={statut} {...marque('statut')} onChange={(e) => setStatut(e.currentTarget.value)}>
          {vue.options.motifsSortie.map((m) => (
            <option key={m} value={m}>
              {m}
            </option>
          ))}
        </select>
      </Champ>
      <Champ nom="dateSortie" libelle="Date">
        <ChampDate valeur={date} {...marque('dateSortie')} onValeur={setDate} />
      </Champ>
      <Champ libelle="Précisions" pleineLargeur>
        <textarea rows={2} value={motif} placeholder="Ex. baisse de fécondité, maladie, vendu à une autre écloserie" onInput={(e) => setMotif(e.currentTarget.value)} />
      </Champ>
      <p class="formText fullWidth">La fiche et tout son historique sont conservés.</p>
    </DialogueFormulaire>
  );
}
