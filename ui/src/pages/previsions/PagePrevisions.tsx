// The forecasts page: what-if scenarios on the quantities already recorded. The core keeps the
// groups until their tables change; a slider or a tab asks it only to scale them again (only the
// answer to the latest settings is shown).
import { useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, ChargementPage, Panneau, RegistresIllisibles, SuiteLignes, useDonneesPage } from '../../components';
import { FENETRE } from '../../components/registre/usePageRegistre';
import type { OngletPrevisions, ValeurScenario } from '../../commandes/previsions';
import './previsions.css';

const ONGLETS: { id: OngletPrevisions; libelle: string; titre: string; description: string }[] = [
  {
    id: 'production',
    libelle: '🎣 Récoltes',
    titre: 'Simulation des récoltes',
    description: 'Quantités regroupées par produit et unité, sans conversion implicite.',
  },
  {
    id: 'lots',
    libelle: '🐟 Biomasse des lots',
    titre: 'Simulation de la biomasse',
    description:
      'Biomasse des lots en cours par espèce (kg) ; les variations traduisent une croissance plus ou moins rapide ou des pertes hypothétiques.',
  },
  {
    id: 'stocks',
    libelle: '📦 Stocks',
    titre: 'Simulation des stocks',
    description: "Seuils cumulés par produit et unité. L'alerte compare chaque scénario au seuil correspondant.",
  },
  {
    id: 'transformation',
    libelle: '🏭 Transformation',
    titre: 'Simulation de transformation',
    description: 'Rendement historique = somme des sorties / somme des entrées pour chaque produit et unité.',
  },
];

const COMPTEURS: { id: OngletPrevisions; libelle: string }[] = [
  { id: 'production', libelle: 'Récoltes' },
  { id: 'lots', libelle: 'Lots de poissons' },
  { id: 'stocks', libelle: 'Stocks' },
  { id: 'transformation', libelle: 'Transformations' },
];

function Valeur({ v }: { v: ValeurScenario }) {
  if (!v.alerte) return <>{v.texte}</>;
  return (
    <strong class="previsionAlerte" title="Stock au seuil d'alerte ou en dessous">
      {v.texte} ⚠️
    </strong>
  );
}

function Curseur({ texte, nom, maximum, valeur, onValeur }: { texte: string; nom: string; maximum: number; valeur: number; onValeur: (v: number) => void }) {
  return (
    <label>
      <span>{texte}</span>
      <input
        type="range"
        min={0}
        max={maximum}
        step={5}
        value={valeur}
        aria-label={nom}
        onInput={(e) => onValeur(Number((e.target as HTMLInputElement).value))}
      />
    </label>
  );
}

export function PagePrevisions() {
  const [baisse, setBaisse] = useState(20);
  const [hausse, setHausse] = useState(20);
  const [onglet, setOnglet] = useState<OngletPrevisions>('production');
  const [erreurSuite, setErreurSuite] = useState('');
  const { donnees: vue, erreur: erreurPage, recharger, remplacer } = useDonneesPage('previsions.page', { baisse, hausse, onglet, debut: 0, nombre: FENETRE });
  const erreur = erreurPage || erreurSuite;

  const suite = async () => {
    if (!vue) return;
    try {
      const v = await appeler('previsions.page', { baisse, hausse, onglet, debut: vue.lignes.length, nombre: FENETRE });
      remplacer({ ...v, lignes: [...vue.lignes, ...v.lignes], debut: 0 });
    } catch (e) {
      setErreurSuite((e as Error).message);
    }
  };

  if (!vue) return <ChargementPage erreur={erreur} />;
  const choisi = ONGLETS.find((o) => o.id === vue.onglet) ?? ONGLETS[0];
  const transformation = vue.onglet === 'transformation';
  return (
    <section class="registrePage previsionsPage">
      <header class="moduleHeader">
        <div>
          <h1>📈 Prévisions et simulations piscicoles</h1>
          <p class="moduleIntro">Scénarios indicatifs, calculés localement à partir des données enregistrées.</p>
        </div>
        <Bouton variante="secondaire" onClick={recharger}>
          ↻ Actualiser les données
        </Bouton>
      </header>

      <div class="previsionsAvis">
        <strong>🔒 Simulation uniquement — aucune modification des données réelles</strong>
        <p>
          Aucune écriture dans le stockage local. Les scénarios ne sont ni des prévisions météorologiques ni des engagements de production.
          Les unités ne sont jamais mélangées et les productions déjà entrées en stock ne sont pas additionnées aux stocks.
        </p>
      </div>
      {vue.sourcesIllisibles.length > 0 && (
        <p class="previsionsErreur" role="alert">
          {`Données illisibles pour : ${vue.sourcesIllisibles.join(', ')}. Ces sources sont ignorées.`}
        </p>
      )}
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      {erreur && (
        <p class="previsionsErreur" role="alert">
          {erreur}
        </p>
      )}

      <div class="stats compactStats">
        {COMPTEURS.map((c) => (
          <article class="statCard" key={c.id}>
            <span class="statLabel">{`${c.libelle} enregistrés`}</span>
            <strong class="statValue">{vue.compteurs[c.id]}</strong>
          </article>
        ))}
      </div>

      <Panneau titre="Hypothèses des scénarios">
        <div class="previsionsCurseurs">
          <Curseur texte={`🔻 Pessimiste : baisse de ${baisse} %`} nom="Baisse pessimiste" maximum={80} valeur={baisse} onValeur={setBaisse} />
          <Curseur texte={`🔺 Optimiste : hausse de ${hausse} %`} nom="Hausse optimiste" maximum={100} valeur={hausse} onValeur={setHausse} />
        </div>
        <p class="reportHint">
          Central = données observées (0 %). Les variations s'appliquent aux quantités, pas aux prix. Pour la transformation, le rendement
          historique reste constant et seule la quantité d'entrée varie.
        </p>
      </Panneau>

      <div class="previsionsOnglets">
        {ONGLETS.map((o) => (
          <button
            type="button"
            key={o.id}
            class={o.id === vue.onglet ? 'previsionsOnglet choisi' : 'previsionsOnglet'}
            aria-pressed={o.id === vue.onglet}
            onClick={() => setOnglet(o.id)}
          >
            {o.libelle}
          </button>
        ))}
      </div>

      <Panneau titre={choisi.titre}>
        <p class="moduleIntro">{choisi.description}</p>
        {vue.lignes.length === 0 ? (
          <p class="previsionsVide">
            Aucune donnée exploitable pour cette simulation. Vérifiez les quantités et leurs unités dans le module d'origine.
          </p>
        ) : (
          <div class="tableScroll">
            <table class="registreTable previsionsTable">
              <thead>
                <tr>
                  <th>{vue.onglet === 'lots' ? 'Espèce' : 'Produit'}</th>
                  <th>Unité</th>
                  <th>{transformation ? 'Rendement' : 'Référence'}</th>
                  <th>Pessimiste</th>
                  <th>Central</th>
                  <th>Optimiste</th>
                </tr>
              </thead>
              <tbody>
                {vue.lignes.map((l) => (
                  <tr key={`${l.nom}\n${l.unite}`}>
                    <td>
                      <strong>{l.nom}</strong>
                      {l.note && <small class="previsionsNote">{l.note}</small>}
                    </td>
                    <td>{l.unite}</td>
                    <td>{l.reference}</td>
                    {l.valeurs.map((v, i) => (
                      <td key={i}>
                        <Valeur v={v} />
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
        <p class="reportHint">
          Valeurs indicatives arrondies à deux décimales. Aucune transaction, entrée de stock, lot ou modification de récolte n'est créé.
        </p>
      </Panneau>
    </section>
  );
}
