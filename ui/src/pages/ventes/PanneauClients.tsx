// "Registre des clients": the customers a window at a time, searched by the core, and the
// customer dialog (customers are never edited or deleted).
import { useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Champ, DialogueFormulaire, Panneau, SuiteLignes, Tableau, usePageRegistre } from '../../components';

interface LigneClient {
  id: string;
  code: string;
  nom: string;
  telephone: string;
  adresse: string;
  ventes: number;
  observations: string;
}

export function PanneauClients() {
  const [recherche, setRecherche] = useState('');
  const { vue, suite } = usePageRegistre<{ lignes: LigneClient[] }>('clients', { recherche });
  if (!vue) return null;
  return (
    <Panneau titre={`Registre des clients (${vue.totalRegistre})`}>
      <input
        type="search"
        class="searchField"
        aria-label="Rechercher un client"
        placeholder="Rechercher un client par nom, code, téléphone ou adresse…"
        value={recherche}
        onInput={(e) => setRecherche(e.currentTarget.value)}
      />
      {vue.totalRegistre === 0 ? (
        <p class="formText">Aucune fiche client. Les clients des ventes restent visibles dans l'historique des ventes.</p>
      ) : (
        <Tableau
          legende="Registre des clients"
          lignes={vue.lignes}
          cle={(l) => l.id}
          colonnes={[
            { titre: 'Code', rendu: (l) => <strong>{l.code}</strong> },
            { titre: 'Client', rendu: (l) => l.nom },
            { titre: 'Téléphone', rendu: (l) => l.telephone },
            { titre: 'Adresse', rendu: (l) => l.adresse },
            { titre: 'Ventes associées au nom', rendu: (l) => l.ventes },
            { titre: 'Observations', rendu: (l) => l.observations },
          ]}
        />
      )}
      <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
    </Panneau>
  );
}

export function DialogueClient({ onFermer, onFait }: { onFermer: () => void; onFait: (notice: string) => void }) {
  const [fiche, setFiche] = useState({ nom: '', telephone: '', adresse: '', observations: '' });
  const [refus, setRefus] = useState<{ champ: string; notice: string } | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const champ = (nom: keyof typeof fiche) => ({ value: fiche[nom], onInput: (e: { currentTarget: HTMLInputElement | HTMLTextAreaElement }) => setFiche({ ...fiche, [nom]: e.currentTarget.value }) });
  const enregistrer = async () => {
    setEnvoi(true);
    try {
      const r = await appeler('clients.enregistrer', { fiche });
      if (r.ok) {
        onFait(r.notice);
        onFermer();
      } else setRefus({ champ: r.champ ?? '', notice: r.notice });
    } catch (e) {
      setRefus({ champ: '', notice: (e as Error).message });
    } finally {
      setEnvoi(false);
    }
  };
  return (
    <DialogueFormulaire eyebrow="VENTES & ACHATS" titre="Nouveau client" onFermer={onFermer} onEnregistrer={() => void enregistrer()} refus={refus} enCours={envoi} libelleEnregistrer="Enregistrer le client">
      <Champ nom="nom" libelle="Nom / raison sociale" pleineLargeur>
        <input maxLength={160} {...champ('nom')} />
      </Champ>
      <Champ nom="telephone" libelle="Téléphone">
        <input maxLength={60} {...champ('telephone')} />
      </Champ>
      <Champ nom="adresse" libelle="Adresse">
        <input maxLength={200} {...champ('adresse')} />
      </Champ>
      <Champ nom="observations" libelle="Observations" pleineLargeur>
        <textarea maxLength={500} {...champ('observations')} />
      </Champ>
    </DialogueFormulaire>
  );
}
