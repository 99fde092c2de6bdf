// "Santé & mortalités": deaths and treatments of batches and broodstock, the week's mortality,
// the health calendar, withdrawal periods, and the cost booked in the finance ledger.
import { useState } from 'preact/hooks';
import {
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
  Panneau,
  PanneauTableau,
  RegistresIllisibles,
  SuiteLignes,
  Tableau,
  TOUS,
  useCadre,
  usePageRegistre,
  useLignesDessinees,
  actionModifier,
  actionSupprimer,
} from '../../components';
import { appeler } from '../../commandes';
import { FormulaireSante, type Ouverture } from './FormulaireSante';
import type { EntreeCalendrier, FicheSante, LigneSante, VueSante } from '../../commandes/sante';

const COULEURS: Record<string, string> = {
  Mortalité: '#fce9e5',
  Traitement: '#fff3df',
  Désinfection: '#eaf2ff',
  Prophylaxie: '#e4f4e8',
  Vaccination: '#e4f4e8',
  'Visite vétérinaire': '#f1f1f1',
  Diagnostic: '#f1f1f1',
};
const NIVEAUX = [{}, { background: '#fff3df', color: '#805310' }, { background: '#fce9e5', color: '#a43929' }];

type Ouvert = { quoi: 'formulaire'; ouverture: Ouverture } | { quoi: 'suppression'; ligne: LigneSante } | null;

function BadgeType({ type }: { type: string }) {
  return (
    <span class="status" style={{ background: COULEURS[type] ?? '#f1f1f1', color: '#25372d' }}>
      {type}
    </span>
  );
}

type Mortalite = VueSante['mortalite'][number];

// The week's mortality of each batch in progress, its rows drawn as they come near the screen.
function TableMortalite({ lignes }: { lignes: Mortalite[] }) {
  const { dessinees, corps, surFocus, partiel, reserve } = useLignesDessinees(lignes, (m) => m.lot);
  return (
    <>
      <table class="registreTable" aria-rowcount={partiel ? lignes.length + 1 : undefined}>
        <thead>
          <tr>
            <th>Lot</th>
            <th>Morts</th>
            <th>Taux</th>
            <th>Niveau</th>
          </tr>
        </thead>
        <tbody ref={corps} onFocusIn={surFocus}>
          {dessinees.map((m) => (
            <tr key={m.lot}>
              <td>
                <strong>{m.lot}</strong>
              </td>
              <td>{m.morts}</td>
              <td>{m.taux}</td>
              <td>
                <span class="status" style={NIVEAUX[m.gravite]}>
                  {m.niveau}
                </span>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {reserve}
    </>
  );
}

// Reminders and planned interventions, drawn as they come near the screen.
function TableCalendrier({ lignes, onRappel, onRealiser }: { lignes: EntreeCalendrier[]; onRappel: (c: EntreeCalendrier) => void; onRealiser: (id: string) => void }) {
  const { dessinees, corps, surFocus, partiel, reserve } = useLignesDessinees(lignes, (c) => `${c.id}-${c.rappel}`);
  return (
    <>
      <table class="registreTable" aria-rowcount={partiel ? lignes.length + 1 : undefined}>
        <thead>
          <tr>
            <th>Échéance</th>
            <th>Intervention</th>
            <th>Cible</th>
            <th>État</th>
            <th>Action</th>
          </tr>
        </thead>
        <tbody ref={corps} onFocusIn={surFocus}>
          {dessinees.map((c) => (
            <tr key={`${c.id}-${c.rappel}`}>
              <td>{c.rappel ? <strong>{c.echeance}</strong> : c.echeance}</td>
              <td>{c.intervention}</td>
              <td>{c.cible}</td>
              <td>
                <span class="status" style={c.retard ? NIVEAUX[2] : {}}>
                  {c.etat}
                </span>
              </td>
              <td>
                {c.rappel ? (
                  <Bouton variante="secondaire" petit onClick={() => onRappel(c)}>
                    Enregistrer le rappel
                  </Bouton>
                ) : (
                  <Bouton variante="secondaire" petit onClick={() => onRealiser(c.id)}>
                    Marquer réalisée
                  </Bouton>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {reserve}
    </>
  );
}

export function PageSante() {
  const { afficherNoticePage, effacerNoticePage } = useCadre();
  const [recherche, setRecherche] = useState('');
  const [type, setType] = useState(TOUS);
  const { vue, erreur, remplacer, suite, argumentsPage, agir } = usePageRegistre<VueSante>('sante', { recherche, ...(type === TOUS ? {} : { filtres: { type } }) });
  const [ouvert, setOuvertDialogue] = useState<Ouvert>(null);
  const setOuvert = (o: Ouvert) => {
    if (o) effacerNoticePage();
    setOuvertDialogue(o);
  };
  if (!vue) return <ChargementPage erreur={erreur} />;
  const fermer = () => setOuvert(null);
  const nouvelle = (preset: Partial<FicheSante>) => setOuvert({ quoi: 'formulaire', ouverture: { ligne: null, fiche: { ...vue.nouveau, ...preset } } });
  const declarer = () => nouvelle({ type: 'Mortalité', voie: 'Autre' });
  const modifier = (l: LigneSante) => setOuvert({ quoi: 'formulaire', ouverture: { ligne: l, fiche: { ...l.fiche } } });

  // "Enregistrer le rappel": a new record copying the reminded one, dated its reminder (or today once passed).
  const enregistrerRappel = (c: EntreeCalendrier) => {
    const l = vue.lignes.find((x) => x.id === c.id);
    if (!l) return;
    const f = l.fiche;
    const date = f.prochainRappel < vue.aujourdhui ? vue.aujourdhui : f.prochainRappel;
    nouvelle({
      type: f.type,
      cible: f.cible,
      lotId: f.lotId,
      geniteurId: f.geniteurId,
      motif: f.motif,
      produit: f.produit,
      dose: f.dose,
      voie: f.voie,
      veterinaire: f.veterinaire,
      date,
      statut: f.prochainRappel <= vue.aujourdhui ? 'Réalisé' : 'Planifié',
      nbMorts: 0,
    });
  };
  const realiser = (id: string) => agir('sante.realiser', { id }, afficherNoticePage);
  const demanderSuppression = async (l: LigneSante) => {
    try {
      const { refus } = await appeler('sante.controlerSuppression', { id: l.id });
      if (refus) return afficherNoticePage(refus, true);
      setOuvert({ quoi: 'suppression', ligne: l });
    } catch (e) {
      afficherNoticePage((e as Error).message, true);
    }
  };
  const supprimer = async (l: LigneSante) => {
    await agir('sante.supprimer', { id: l.id }, afficherNoticePage);
    fermer();
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="SANTÉ DES POISSONS"
        titre="Santé & mortalités"
        explication="Mortalités constatées, traitements, désinfections et visites : causes, rappels, délais d’attente avant récolte et coûts."
        action={{ libelle: '+ Déclarer une mortalité', onClick: declarer, desactive: !vue.creationPossible }}
      >
        <Bouton variante="secondaire" disabled={!vue.creationPossible} onClick={() => nouvelle({ type: 'Traitement', statut: 'Planifié', nbMorts: 0 })}>
          + Planifier
        </Bouton>
        <Bouton variante="secondaire" disabled={!vue.creationPossible} onClick={() => nouvelle({ type: 'Traitement', nbMorts: 0 })}>
          + Traitement
        </Bouton>
      </EnteteRegistre>
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      {vue.mortalite.length > 0 && (
        <Panneau titre="Mortalité des 7 derniers jours" pastille="par lot en cours">
          <TableMortalite lignes={vue.mortalite} />
        </Panneau>
      )}
      {vue.calendrier.length > 0 && (
        <Panneau titre="Calendrier sanitaire" pastille="Rappels et interventions planifiées">
          <TableCalendrier lignes={vue.calendrier} onRappel={enregistrerRappel} onRealiser={(id) => void realiser(id)} />
        </Panneau>
      )}
      {vue.delaisAttente.length > 0 && (
        <p class="formWarning" role="status">
          {`⚠️ Délai d’attente en cours : ${vue.delaisAttente.join(' · ')}. Ces poissons ne doivent être ni récoltés pour la consommation ni vendus.`}
        </p>
      )}
      <BarreFiltres
        recherche={recherche}
        onRecherche={setRecherche}
        libelleRecherche="Rechercher une intervention"
        placeholder="Rechercher par cause, maladie, produit, intervenant, lot…"
        statut={type}
        onStatut={setType}
        statuts={vue.options.types}
        libelleStatut="Filtrer par type"
      />
      <PanneauTableau classe="denseTable">
        {vue.lignes.length === 0 ? (
          <EtatVide icone="💊" titre={vue.totalRegistre > 0 ? 'Aucun résultat' : 'Aucune intervention enregistrée'} texte="Déclarez une mortalité ou enregistrez un traitement.">
            {vue.totalRegistre === 0 && vue.creationPossible && <Bouton onClick={declarer}>Déclarer une mortalité</Bouton>}
          </EtatVide>
        ) : (
          <Tableau
            legende="Interventions sanitaires"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              {
                titre: 'Date',
                titreBas: 'Rappel',
                rendu: (l) => (
                  <div class="cellStack">
                    {l.date}
                    {l.planifiee && <small style={{ color: '#a85b13' }}>planifiée</small>}
                    {l.rappel !== '—' && <small>rappel {l.rappel}</small>}
                  </div>
                ),
              },
              { titre: 'Intervention', rendu: (l) => <DeuxLignes forme="pile" haut={<BadgeType type={l.typeIntervention} />} bas={l.motif} /> },
              { titre: 'Cible', rendu: (l) => <DeuxLignes forme="pile" haut={l.cible} bas={l.traites} /> },
              { titre: 'Morts', rendu: (l) => (l.nbMorts > 0 ? <strong>{l.morts}</strong> : '—') },
              {
                titre: 'Produit / dose',
                titreBas: 'Attente',
                rendu: (l) => (
                  <div class="cellStack">
                    {l.produit}
                    {l.produitDetail && <small>{l.produitDetail}</small>}
                    {l.attente !== '—' && <small class="withdrawalNote">attente {l.attente}</small>}
                  </div>
                ),
              },
              { titre: 'Intervenant', rendu: (l) => l.intervenant },
              { titre: 'Coût', rendu: (l) => <DeuxLignes forme="pile" haut={l.cout} bas={l.comptabilise ? '✓ comptabilisé' : ''} /> },
            ]}
            actionsLigne={(l) => [
              ...(l.planifiee ? [{ libelle: 'Réalisée', icone: 'realiser' as const, onClick: () => void realiser(l.id) }] : []),
              actionModifier(() => modifier(l)),
              actionSupprimer(() => void demanderSuppression(l)),
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>
        Les poissons morts sont déduits de l’effectif du lot. Une mortalité anormale (plus de 2 % en une semaine) doit faire contrôler la qualité de l’eau (oxygène, ammoniac) avant tout traitement. Les délais d’attente bloquent la récolte et la vente du lot concerné.
      </LigneAide>

      {ouvert?.quoi === 'formulaire' && <FormulaireSante vue={vue} ouverture={ouvert.ouverture} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'suppression' && (
        <DialogueConfirmation
          eyebrow="CONFIRMATION"
          titre={`Supprimer ${ouvert.ligne.code} ?`}
          phrase={`L’intervention ${ouvert.ligne.typeIntervention} du ${ouvert.ligne.date} sera supprimée de cet ordinateur.${ouvert.ligne.nbMorts > 0 ? ` Les ${ouvert.ligne.morts} poissons morts seront réintégrés à l’effectif du lot.` : ''}`}
          onAnnuler={fermer}
          onConfirmer={() => void supprimer(ouvert.ligne)}
        />
      )}
    </PageRegistre>
  );
}
