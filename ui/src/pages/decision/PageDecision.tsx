// Business intelligence: the census of every register, read when the page opens and on
// "↻ Actualiser les indicateurs" only; the domain choice picks the bars the core scaled for it.
import { useState } from 'preact/hooks';
import { BandeauAnalyse, ChargementPage, Panneau, useDonneesPage } from '../../components';
import type { VueDecision } from '../../commandes/decision';

function Activite({ vue }: { vue: VueDecision }) {
  const domaines = Object.keys(vue.barres);
  const [domaine, setDomaine] = useState(domaines[0]);
  return (
    <Panneau titre="Activité par module" classe="analysePanneau">
      <p class="analyseLigne">Nombre d'enregistrements par source, sans addition de quantités incompatibles.</p>
      <label class="analyseChoix">
        Domaine
        <select value={domaine} onChange={(e) => setDomaine((e.target as HTMLSelectElement).value)}>
          {domaines.map((d) => (
            <option key={d} value={d}>
              {d}
            </option>
          ))}
        </select>
      </label>
      <ul class="analyseBarres" aria-label="Enregistrements par source">
        {(vue.barres[domaine] ?? []).map((b) => (
          <li key={b.titre}>
            <span class="analyseBarreTitre">{b.titre}</span>
            <strong>{b.lignes}</strong>
            <span class="analyseBarrePiste" role="img" aria-label={`${b.titre} : ${Math.round(b.largeur)} %`}>
              <span class="analyseBarreRemplie" style={{ width: `${b.largeur}%` }} />
            </span>
          </li>
        ))}
      </ul>
    </Panneau>
  );
}

export function PageDecision() {
  const { donnees: vue, erreur, recharger } = useDonneesPage('decision.page', {});
  if (!vue) return <ChargementPage erreur={erreur} />;
  return (
    <section class="registrePage analysePage">
      <BandeauAnalyse
        eyebrow="PILOTAGE & ANALYSE"
        titre="Business Intelligence"
        texte="Tableau de bord décisionnel · Indicateurs calculés à partir des données locales réellement enregistrées dans KEMORA Rorurovudodo."
        action="↻ Actualiser les indicateurs"
        onAction={recharger}
      />

      <div class="stats analyseCartes">
        {vue.cartes.map((c) => (
          <article class="statCard" key={c.libelle}>
            <span class="statLabel">{c.libelle}</span>
            <strong class="statValue">{c.valeur}</strong>
            <small class="statCaption">{c.note}</small>
          </article>
        ))}
      </div>

      <div class="analyseColonnes">
        <Activite vue={vue} />
        <Panneau titre="Indicateurs opérationnels" classe="analysePanneau">
          <ul class="analyseIndicateurs">
            {vue.indicateurs.map((i) => (
              <li key={i.libelle}>
                <span>
                  <strong>{i.libelle}</strong>
                  <small>{i.source}</small>
                </span>
                <span class="analyseValeur">{i.valeur}</span>
              </li>
            ))}
          </ul>
          <div class="analyseRendement">
            <span>Rendement moyen des transformations renseignées</span>
            <strong>{vue.rendement.valeur}</strong>
            <small>{vue.rendement.note}</small>
          </div>
        </Panneau>
      </div>

      <Panneau titre="État des sources de données" classe="analysePanneau">
        <p class="analyseLigne">Les modules sans enregistrement affichent zéro.</p>
        <div class="tableScroll">
          <table class="registreTable" aria-label="État des sources de données">
            <thead>
              <tr>
                <th>Module</th>
                <th>Domaine</th>
                <th class="alignRight">Enregistrements</th>
                <th>État</th>
              </tr>
            </thead>
            <tbody>
              {vue.sources.map((s) => (
                <tr key={s.titre}>
                  <td>{s.titre}</td>
                  <td>{s.domaine}</td>
                  <td class="alignRight">{s.lignes}</td>
                  <td class={s.illisible ? 'analyseEtat analyseEtatIllisible' : 'analyseEtat'}>{s.etat}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        {vue.avertissement && <p class="analyseAvertissement">{vue.avertissement}</p>}
      </Panneau>

      <p class="analysePied">
        Actualisation manuelle · Données conservées uniquement sur cet appareil · Les résultats dépendent des enregistrements présents et des formats de stockage des modules.
      </p>
    </section>
  );
}
