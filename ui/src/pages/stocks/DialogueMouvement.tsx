// The stock movement dialog, shared by the stock page ("Mouvement") and the feeding page
// ("Entrée / sortie"): the core moves the article and writes its history in one commit.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, useEnvoi } from '../../components';
import { ChampNombre } from '../../components/champs';
import type { ArticleMouvement, VueStocks } from '../../commandes/stocks';

const OPERATIONS = ['Entrée', 'Sortie', 'Ajustement'];

interface Proprietes {
  article: ArticleMouvement;
  page?: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: (VueStocks & VuePagee) | undefined) => void;
}

export function DialogueMouvement({ article, page, onFermer, onFait }: Proprietes) {
  const [type, setType] = useState('Entrée');
  const [quantite, setQuantite] = useState<string>('0');
  const [motif, setMotif] = useState('');
  const { envoyer, envoi, marque, refus } = useEnvoi<VueStocks>(onFait, onFermer, page);
  return (
    <DialogueFormulaire
      eyebrow="MODULE STOCKS"
      titre={`Mouvement : ${article.produit}`}
      onFermer={onFermer}
      onEnregistrer={() => void envoyer('stocks.mouvement', { id: article.id, type, quantite, motif })}
      refus={refus}
      enCours={envoi}
      libelleEnregistrer="Enregistrer le mouvement"
    >
      <p class="formText fullWidth">{`Quantité actuelle : ${article.quantiteActuelle} ${article.unite}`}</p>
      <Champ nom="type" libelle="Opération">
        <select value={type} onChange={(e) => setType(e.currentTarget.value)}>
          {OPERATIONS.map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
      </Champ>
      <Champ nom="quantite" libelle={type === 'Ajustement' ? 'Nouveau solde' : 'Quantité'}>
        <ChampNombre valeur={quantite} {...marque('quantite')} onValeur={setQuantite} />
      </Champ>
      <Champ nom="motif" libelle="Motif obligatoire" pleineLargeur>
        <input value={motif} required placeholder="Ex. Réception, consommation, inventaire, perte" {...marque('motif')} onInput={(e) => setMotif(e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}
