// "Courbe de croissance" of a batch: the chart, its samplings newest first, deletion of one.
import { CourbeMesures, useDonneesPage } from '../../components';
import { DialogueJournal } from '../../components/suivi/DialogueJournal';

export function DialogueCourbe({ lotId, onFermer, onChange }: { lotId: string; onFermer: () => void; onChange: () => void }) {
  return (
    <DialogueJournal
      eyebrow="COURBE DE CROISSANCE"
      largeur={860}
      journal={useDonneesPage('echantillonnages.courbe', { lotId })}
      graphiques={(c) => <CourbeMesures points={c.points} seuils={c.seuils} />}
      classeTableau="dialogTable"
      colonnes={[
        { titre: 'Date', rendu: (l) => l.date },
        { titre: 'Pesés', rendu: (l) => l.peses },
        { titre: 'Poids moyen', rendu: (l) => <strong>{l.poidsMoyen}</strong> },
        { titre: 'Taille', rendu: (l) => l.taille },
        { titre: 'Observations', rendu: (l) => l.observations },
      ]}
      suppression={{ commande: 'echantillonnages.supprimer', phrase: (l) => `L’échantillonnage ${l.code} sera supprimé de cet ordinateur.` }}
      onFermer={onFermer}
      onChange={onChange}
    />
  );
}
