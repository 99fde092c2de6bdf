// "Écloserie": spawns from laying through hatching to the fry that become a new batch.
import { useState } from 'preact/hooks';
import {
  BadgeStatut,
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
  actionSupprimer,
} from '../../components';
import { DialogueEclosion, DialogueMiseEnLot, DialogueNouvellePonte } from './DialoguesPonte';
import type { LignePonte, VueEcloserie } from '../../commandes/ecloserie';

type Ouvert = { quoi: 'ponte' } | { quoi: 'eclosion' | 'lot' | 'suppression'; ligne: LignePonte } | null;

export function PageEcloserie() {
  const { afficherNoticePage, effacerNoticePage } = useCadre();
  const [filtre, setFiltre] = useState('En cours');
  const { vue, erreur, remplacer, suite, argumentsPage, agir } = usePageRegistre<VueEcloserie>('reproduction', filtre === TOUS ? {} : { filtres: { statut: filtre } });
  const [ouvert, setOuvertDialogue] = useState<Ouvert>(null);
  const setOuvert = (o: Ouvert) => {
    if (o) effacerNoticePage();
    setOuvertDialogue(o);
  };
  if (!vue) return <ChargementPage erreur={erreur} />;
  const fermer = () => setOuvert(null);
  const nouvelle = () => setOuvert({ quoi: 'ponte' });
  const supprimer = async (l: LignePonte) => {
    await agir('reproduction.supprimer', { id: l.id }, afficherNoticePage);
    fermer();
  };
  const eclosion = (id: string) => {
    const l = vue.lignes.find((x) => x.id === id);
    if (l) setOuvert({ quoi: 'eclosion', ligne: l });
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="ÉCLOSERIE"
        titre="Écloserie"
        explication="Pontes (naturelles ou induites), incubation, éclosions et alevinage : à la fin de l’alevinage, les alevins forment automatiquement un nouveau lot de poissons."
        action={{ libelle: '+ Nouvelle ponte', onClick: nouvelle, desactive: !vue.creationPossible }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      {vue.attendues.length > 0 && (
        <Panneau titre="Éclosions attendues" pastille="7 prochains jours">
          <ul class="listeAttendues">
            {vue.attendues.map((a) => (
              <li key={a.id}>
                <button type="button" class="entreeAttendue" onClick={() => eclosion(a.id)}>
                  <span aria-hidden="true">🥚</span>
                  <DeuxLignes forme="pile" haut={<strong>{a.femelle}</strong>} bas={a.detail} />
                  <BadgeStatut texte={a.badge} actif={a.actif} />
                </button>
              </li>
            ))}
          </ul>
        </Panneau>
      )}
      <div class="filtersBar filtreEtAide">
        <select value={filtre} aria-label="Filtrer les pontes" onChange={(e) => setFiltre(e.currentTarget.value)}>
          {['En cours', 'Terminés', TOUS].map((f) => (
            <option key={f} value={f}>
              {f}
            </option>
          ))}
        </select>
        <p class="formText">{vue.delais}</p>
      </div>
      <PanneauTableau classe="denseTable">
        {vue.lignes.length === 0 ? (
          <EtatVide icone="🥚" titre={vue.totalRegistre > 0 ? 'Aucune ponte dans ce filtre' : 'Aucune ponte enregistrée'} texte="Déclarez une ponte pour suivre l’incubation, l’éclosion et l’alevinage.">
            {vue.totalRegistre === 0 && vue.creationPossible && <Bouton onClick={nouvelle}>Nouvelle ponte</Bouton>}
          </EtatVide>
        ) : (
          <Tableau
            legende="Pontes"
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={[
              { titre: 'Code', rendu: (l) => l.code },
              { titre: 'Femelle', rendu: (l) => <DeuxLignes forme="pile" haut={<strong>{l.femelle}</strong>} bas={l.espece} /> },
              { titre: 'Mâle / méthode', rendu: (l) => <DeuxLignes forme="pile" haut={l.male} bas={l.methode} /> },
              { titre: 'Ponte', rendu: (l) => l.ponte },
              { titre: 'Œufs', rendu: (l) => <DeuxLignes forme="pile" haut={l.oeufs} bas={l.poidsOeufs} /> },
              {
                titre: 'Éclosion',
                rendu: (l) => <DeuxLignes forme="pile" haut={l.enAttente ? <strong>{l.eclosion}</strong> : <span>{l.eclosion}</span>} bas={l.eclosionDetail} />,
              },
              {
                titre: 'Issue',
                rendu: (l) => <DeuxLignes forme="pile" haut={<BadgeStatut texte={l.issue} actif={l.reussie} />} bas={l.alevinage ? 'alevinage en cours' : ''} />,
              },
              { titre: 'Larves / alevins', rendu: (l) => <DeuxLignes forme="pile" haut={l.larvesAlevins} bas={l.lot} /> },
            ]}
            actionsLigne={(l) => [
              ...(l.enAttente ? [{ libelle: 'Éclosion', icone: 'eclosion' as const, principale: true, onClick: () => setOuvert({ quoi: 'eclosion', ligne: l }) }] : []),
              ...(l.alevinage ? [{ libelle: 'Mettre en lot', icone: 'mettreEnLot' as const, principale: true, onClick: () => setOuvert({ quoi: 'lot', ligne: l }) }] : []),
              ...(l.supprimable ? [actionSupprimer(() => setOuvert({ quoi: 'suppression', ligne: l }))] : []),
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <LigneAide>
        Taux d’éclosion = larves écloses ÷ œufs pondus. Survie larvaire = alevins mis en lot ÷ larves. Pour le tilapia (incubation buccale), saisissez la date de récolte des œufs ou des alevins libérés par la femelle.
      </LigneAide>

      {ouvert?.quoi === 'ponte' && <DialogueNouvellePonte vue={vue} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'eclosion' && <DialogueEclosion vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'lot' && <DialogueMiseEnLot vue={vue} ligne={ouvert.ligne} page={argumentsPage} onFermer={fermer} onFait={remplacer} />}
      {ouvert?.quoi === 'suppression' && (
        <DialogueConfirmation
          eyebrow="CONFIRMATION"
          titre={`Supprimer ${ouvert.ligne.code} ?`}
          phrase={`La ponte de ${ouvert.ligne.femelle} sera supprimée de cet ordinateur.`}
          libelleConfirmer="Supprimer définitivement"
          onAnnuler={fermer}
          onConfirmer={() => void supprimer(ouvert.ligne)}
        />
      )}
    </PageRegistre>
  );
}
