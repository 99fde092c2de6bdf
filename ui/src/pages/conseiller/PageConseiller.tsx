// The advisor: explained advice computed on this computer from the registers. The sources are
// read when the page opens and on "↻ Actualiser les conseils"; the priority choice filters the
// list in the core and leaves the counters as they are.
import { useState } from 'preact/hooks';
import { BandeauAnalyse, ChargementPage, Panneau, RegistresIllisibles, SuiteLignes, usePageRegistre } from '../../components';
import type { VueConseiller } from '../../commandes/conseiller';

const PRIORITES = ['Urgent', 'Attention', 'Information'] as const;
const TOUTES = 'Toutes';

export function PageConseiller() {
  const [priorite, setPriorite] = useState(TOUTES);
  const { vue, erreur, suite, recharger } = usePageRegistre<VueConseiller>('conseiller', {
    filtres: priorite === TOUTES ? {} : { priorite },
  });
  if (!vue) return <ChargementPage erreur={erreur} />;
  const compteurs = [vue.compteurs.urgent, vue.compteurs.attention, vue.compteurs.information];
  return (
    <section class="registrePage analysePage">
      <BandeauAnalyse
        eyebrow="AIDE À LA DÉCISION EN RORUROVUDODO"
        titre="Conseiller Intelligent"
        texte="Recommandations explicables calculées sur cet appareil, à partir de vos données KEMORA Rorurovudodo."
        etiquette="100 % hors ligne · Lecture seule"
        action="↻ Actualiser les conseils"
        onAction={recharger}
      />

      <div class="stats conseilCompteurs">
        {PRIORITES.map((p, i) => (
          <article class={`statCard priorite${p}`} key={p}>
            <span class="statLabel">{p}</span>
            <strong class="statValue">{compteurs[i]}</strong>
            <small class="statCaption">recommandation(s)</small>
          </article>
        ))}
        <article class="statCard">
          <span class="statLabel">Enregistrements analysés</span>
          <strong class="statValue">{vue.compteurs.analyses}</strong>
          <small class="statCaption">lots et modules opérationnels</small>
        </article>
      </div>

      {vue.avertissement && (
        <p class="conseilAvertissement" role="alert">
          {vue.avertissement}
        </p>
      )}
      <RegistresIllisibles avertissements={vue.registresIllisibles} />

      <Panneau titre="Recommandations et priorités" classe="analysePanneau">
        <p class="analyseLigne">Chaque conseil indique le constat et l'action proposée.</p>
        <label class="analyseChoix">
          Priorité :{' '}
          <select value={priorite} onChange={(e) => setPriorite((e.target as HTMLSelectElement).value)}>
            {[TOUTES, ...PRIORITES].map((p) => (
              <option key={p} value={p}>
                {p}
              </option>
            ))}
          </select>
        </label>
        {vue.lignes.length === 0 ? (
          <p class="analyseLigne">Aucun conseil pour ce niveau de priorité.</p>
        ) : (
          <ul class="conseilListe" aria-label="Conseils">
            {vue.lignes.map((c) => (
              <li key={c.id} class={`conseilCarte priorite${c.priorite}`}>
                <p class="conseilTete">
                  <strong>{c.priorite.toUpperCase()}</strong> <span>· {c.domaine}</span>
                </p>
                <h3>{c.titre}</h3>
                <p>
                  <strong>Constat :</strong> {c.explication}
                </p>
                <p>
                  <strong>Conseil :</strong> {c.recommandation}
                </p>
              </li>
            ))}
          </ul>
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </Panneau>

      <Panneau titre="Sources consultées" classe="analysePanneau">
        <ul class="conseilSources">
          {vue.sources.map((s) => (
            <li key={s.titre}>
              {s.titre} : <strong>{s.lignes}</strong> {s.illisible ? '· format à vérifier' : 'enregistrement(s)'}
            </li>
          ))}
        </ul>
      </Panneau>

      <p class="analysePied">
        Moteur de règles local, sans IA générative ni appel réseau. Les conseils sont indicatifs et ne remplacent pas un diagnostic vétérinaire, un contrôle qualité ou une décision professionnelle.
      </p>
    </section>
  );
}
