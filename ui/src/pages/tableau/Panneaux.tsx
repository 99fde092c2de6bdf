// The dashboard's three panels: alerts to follow, batch events, latest farmers. Each line is a
// button to the page that handles it; each panel has its placeholder when it has nothing.
import { Bouton, EtatVide, Panneau } from '../../components';
import { AlertesIncompletes } from '../alertes/AlertesIncompletes';
import type { AlertePanneau, Mouvement, Pisciculteur, VueTableau } from '../../commandes/tableau';

export function PanneauAlertes({
  alertes,
  incompletes,
  onOuvrir,
  onToutes,
}: {
  alertes: VueTableau['alertes'];
  incompletes: boolean;
  onOuvrir: (module: string) => void;
  onToutes: () => void;
}) {
  return (
    <Panneau titre="Alertes prioritaires" pastille={`${alertes.aSuivre} à suivre`} classe="panneauAlertes">
      {alertes.premieres.length === 0 && incompletes ? (
        <AlertesIncompletes />
      ) : alertes.premieres.length === 0 ? (
        <EtatVide icone="✅" titre="Aucune alerte urgente" texte="Qualité de l’eau, mortalités, densités, traitements et stocks sont à jour." />
      ) : (
        <ul class="listeTableau">
          {alertes.premieres.map((a: AlertePanneau, i) => (
            <li key={i}>
              <button type="button" class="ligneTableau" onClick={() => onOuvrir(a.module)}>
                <span class="iconeLigne" aria-hidden="true">
                  {a.icone}
                </span>
                <span class="texteLigne">
                  <strong>{a.titre}</strong>
                  <small>{a.detail}</small>
                </span>
                <span class={a.priorite === 'Urgent' ? 'status levelUrgent' : 'status activeStatus'}>{a.priorite}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {alertes.total > 0 && (
        <Bouton variante="secondaire" onClick={onToutes}>
          {`Voir toutes les alertes (${alertes.total})`}
        </Bouton>
      )}
    </Panneau>
  );
}

export function PanneauMouvements({ mouvements, onLots }: { mouvements: Mouvement[]; onLots: () => void }) {
  return (
    <Panneau titre="Mouvements des lots" pastille="Empoissonnements, récoltes, mortalités">
      {mouvements.length === 0 ? (
        <EtatVide icone="🐟" titre="Aucun lot enregistré" texte="Empoissonnez un bassin pour suivre effectifs, croissance, récoltes et pertes.">
          <Bouton onClick={onLots}>Ouvrir les lots de poissons</Bouton>
        </EtatVide>
      ) : (
        <ul class="listeTableau" aria-label="Mouvements des lots">
          {mouvements.map((m, i) => (
            <li key={i}>
              <button type="button" class="ligneTableau" onClick={onLots}>
                <span class="iconeLigne" aria-hidden="true">
                  {m.icone}
                </span>
                <span class="texteLigne">
                  <strong>{m.texte}</strong>
                  <small>{m.detail}</small>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </Panneau>
  );
}

export function PanneauActivite({ pisciculteurs, onOuvrir, onNouveau }: { pisciculteurs: Pisciculteur[]; onOuvrir: (id: string) => void; onNouveau: () => void }) {
  return (
    <Panneau titre="Activité récente" pastille="Pisciculteurs">
      {pisciculteurs.length === 0 ? (
        <EtatVide icone="🧑🏾" titre="Aucun pisciculteur enregistré" texte="Commencez par créer la première fiche.">
          <Bouton onClick={onNouveau}>Ajouter un pisciculteur</Bouton>
        </EtatVide>
      ) : (
        <ul class="listeTableau">
          {pisciculteurs.map((p) => (
            <li key={p.id}>
              <button type="button" class="ligneTableau" onClick={() => onOuvrir(p.id)}>
                <span class="avatar" aria-hidden="true">
                  {p.initiales}
                </span>
                <span class="texteLigne">
                  <strong>{p.nom}</strong>
                  <small>{p.detail}</small>
                </span>
                <span class={p.actif ? 'status activeStatus' : 'status'}>{p.statut}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </Panneau>
  );
}
