// The hatchery's dialogs: a new spawn, its hatching, and its fry put into a new batch.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import type { FichePonte, LignePonte, VueEcloserie } from '../../commandes/ecloserie';

interface Proprietes {
  vue: VueEcloserie;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueEcloserie & VuePagee) => void;
}

const pourcent = (n: number) => `${Math.round(n)} %`;

function Selection({ valeur, choix, onChoix, marque }: { valeur: string; choix: string[]; onChoix: (v: string) => void; marque?: object }) {
  return (
    <select value={valeur} {...marque} onChange={(e) => onChoix(e.currentTarget.value)}>
      {choix.map((c) => (
        <option key={c} value={c}>
          {c}
        </option>
      ))}
    </select>
  );
}

export function DialogueNouvellePonte({ vue, page, onFermer, onFait }: Proprietes) {
  const [fiche, setFiche] = useState<FichePonte>(() => ({ ...vue.nouveau }));
  const { envoyer, envoi, marque, refus } = useEnvoi<VueEcloserie>((v) => v && onFait(v), onFermer, page);
  const changer = (champ: keyof FichePonte, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));
  const femelle = vue.options.femelles.find((f) => f.id === fiche.femelleId);
  const males = vue.options.males.filter((m) => !femelle || m.espece === femelle.espece);
  // The expected hatching is only shown: the core computes the one it stores.
  const prevue = (() => {
    if (!femelle || !/^\d{4}-\d{2}-\d{2}$/.test(fiche.datePonte)) return 'Choisissez la femelle et la date';
    const d = new Date(`${fiche.datePonte}T12:00:00`);
    d.setDate(d.getDate() + femelle.incubation);
    const jj = String(d.getDate()).padStart(2, '0');
    const mm = String(d.getMonth() + 1).padStart(2, '0');
    return `${jj}/${mm}/${d.getFullYear()} · ${femelle.incubation} jour(s) (${femelle.espece})`;
  })();
  return (
    <DialogueFormulaire
      eyebrow="MODULE ÉCLOSERIE"
      titre="Nouvelle ponte"
      onFermer={onFermer}
      refus={refus}
      onEnregistrer={() => void envoyer('reproduction.enregistrer', { fiche })}
      enCours={envoi}
      libelleEnregistrer="Enregistrer la ponte"
    >
      {vue.options.femelles.length === 0 && <p class="formWarning fullWidth">Créez d’abord des fiches de géniteurs femelles dans le module Géniteurs.</p>}
      <Champ nom="femelleId" libelle="Femelle">
        <ListeChoix valeur={fiche.femelleId} vide="Choisir une femelle" choix={vue.options.femelles} {...marque('femelleId')} onChoix={(id) => setFiche((f) => ({ ...f, femelleId: id, maleId: '' }))} />
      </Champ>
      <Champ libelle="Méthode">
        <Selection valeur={fiche.methode} choix={vue.options.methodes} onChoix={(v) => changer('methode', v)} />
      </Champ>
      <Champ nom="maleId" libelle="Mâle">
        <ListeChoix valeur={fiche.maleId} vide="Non précisé / laitance extérieure" choix={males} {...marque('maleId')} onChoix={(id) => changer('maleId', id)} />
      </Champ>
      <Champ nom="datePonte" libelle="Date de ponte">
        <ChampDate valeur={fiche.datePonte} {...marque('datePonte')} onValeur={(v) => changer('datePonte', v)} />
      </Champ>
      <Champ nom="poidsOeufs" libelle="Poids des œufs (g)">
        <ChampNombre valeur={fiche.poidsOeufs} {...marque('poidsOeufs')} onValeur={(v) => changer('poidsOeufs', v)} />
      </Champ>
      <Champ nom="nbOeufs" libelle="Nombre d’œufs estimé">
        <ChampNombre valeur={fiche.nbOeufs} {...marque('nbOeufs')} onValeur={(v) => changer('nbOeufs', v)} />
      </Champ>
      <Champ libelle="Éclosion prévue (calculée)" pleineLargeur>
        <input value={prevue} readOnly tabIndex={-1} />
      </Champ>
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} placeholder="Ex. hormone utilisée et dose, température de l’eau, incubateur" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}

export function DialogueEclosion({ vue, ligne, page, onFermer, onFait }: Proprietes & { ligne: LignePonte }) {
  const [date, setDate] = useState(vue.aujourdhui);
  const [issue, setIssue] = useState('Éclosion réussie');
  const [larves, setLarves] = useState(String(ligne.larvesProposees));
  const { envoyer, envoi, marque, refus } = useEnvoi<VueEcloserie>((v) => v && onFait(v), onFermer, page);
  const n = Number(larves);
  return (
    <DialogueFormulaire
      eyebrow={`ÉCLOSION · ${ligne.code}`}
      titre={ligne.femelle}
      onFermer={onFermer}
      refus={refus}
      onEnregistrer={() => void envoyer('reproduction.eclosion', { id: ligne.id, dateEclosion: date, issue, nbLarves: larves })}
      enCours={envoi}
      libelleEnregistrer="Enregistrer l’éclosion"
    >
      <Champ nom="dateEclosion" libelle="Date d’éclosion">
        <ChampDate valeur={date} {...marque('dateEclosion')} onValeur={setDate} />
      </Champ>
      <Champ nom="issue" libelle="Issue">
        <Selection valeur={issue} choix={vue.options.issues} onChoix={setIssue} marque={marque('issue')} />
      </Champ>
      {issue !== 'Échec' && (
        <Champ nom="nbLarves" libelle="Larves écloses (estimation)">
          <ChampNombre valeur={larves} {...marque('nbLarves')} onValeur={setLarves} />
        </Champ>
      )}
      {issue !== 'Échec' && ligne.nbOeufs > 0 && (
        <Champ libelle="Taux d’éclosion">
          <input value={Number.isFinite(n) ? pourcent((n / ligne.nbOeufs) * 100) : '—'} readOnly tabIndex={-1} />
        </Champ>
      )}
    </DialogueFormulaire>
  );
}

export function DialogueMiseEnLot({ vue, ligne, page, onFermer, onFait }: Proprietes & { ligne: LignePonte }) {
  const [nom, setNom] = useState(ligne.nomPropose);
  const [date, setDate] = useState(vue.aujourdhui);
  const [alevins, setAlevins] = useState(String(ligne.nbLarves));
  const [poids, setPoids] = useState('1');
  const [stade, setStade] = useState('Alevinage');
  const [bassinId, setBassinId] = useState(vue.bassinPropose);
  const { envoyer, envoi, marque, refus } = useEnvoi<VueEcloserie>((v) => v && onFait(v), onFermer, page);
  const n = Number(alevins);
  return (
    <DialogueFormulaire
      eyebrow={`MISE EN LOT · ${ligne.code}`}
      titre="Créer le lot d’alevins"
      onFermer={onFermer}
      refus={refus}
      onEnregistrer={() => void envoyer('reproduction.mettreEnLot', { id: ligne.id, nom, date, nbAlevins: alevins, poidsMoyen: poids, stade, bassinId })}
      enCours={envoi}
      libelleEnregistrer="Créer le lot"
    >
      <Champ libelle="Nom du lot">
        <input value={nom} onInput={(e) => setNom(e.currentTarget.value)} />
      </Champ>
      <Champ nom="date" libelle="Date de mise en lot">
        <ChampDate valeur={date} {...marque('date')} onValeur={setDate} />
      </Champ>
      <Champ nom="nbAlevins" libelle="Alevins comptés">
        <ChampNombre valeur={alevins} {...marque('nbAlevins')} onValeur={setAlevins} />
      </Champ>
      <Champ nom="poidsMoyen" libelle="Poids moyen (g)">
        <ChampNombre valeur={poids} {...marque('poidsMoyen')} onValeur={setPoids} />
      </Champ>
      <Champ nom="stade" libelle="Stade">
        <Selection valeur={stade} choix={vue.options.stades} onChoix={setStade} marque={marque('stade')} />
      </Champ>
      <Champ nom="bassinId" libelle="Bassin">
        <ListeChoix valeur={bassinId} vide="Choisir un bassin" choix={vue.options.bassins} {...marque('bassinId')} onChoix={setBassinId} />
      </Champ>
      {ligne.nbLarves > 0 && (
        <Champ libelle="Survie larvaire">
          <input value={Number.isFinite(n) ? `${pourcent((n / ligne.nbLarves) * 100)} des ${ligne.nbLarves} larves` : '—'} readOnly tabIndex={-1} />
        </Champ>
      )}
      <p class="formText fullWidth">Le lot est créé dans Lots de poissons (origine « Écloserie interne ») et lié à cette ponte.</p>
    </DialogueFormulaire>
  );
}
