// The weather page: the chosen town, its search, the kept forecast (cards, 7 days, risks). The
// requests run in the core without holding it; the page stays usable, and only the answer to its
// latest request of each kind is shown.
import { useEffect, useRef, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, CartesStats, ChargementPage, Panneau } from '../../components';
import type { VilleMeteo, VueMeteo } from '../../commandes/meteo';

const MESSAGE_SANS_DONNEES = 'Aucune donnée météo disponible. Connectez-vous à Internet et cliquez sur « Actualiser la météo ».';

export function PageMeteo() {
  const [vue, setVue] = useState<VueMeteo | null>(null);
  const [erreurPage, setErreurPage] = useState('');
  const [actualisation, setActualisation] = useState(false);
  const [messageConnexion, setMessageConnexion] = useState('');
  const [avertissementCache, setAvertissementCache] = useState('');
  const [echec, setEchec] = useState(false);
  const [saisie, setSaisie] = useState('');
  const [recherche, setRecherche] = useState(false);
  const [messageRecherche, setMessageRecherche] = useState('');
  const [resultats, setResultats] = useState<{ ville: VilleMeteo; libelle: string }[]>([]);
  // The number of the latest request of each kind: an earlier one's answer is ignored.
  const derniere = useRef({ previsions: 0, recherche: 0 });
  const affichee = useRef(true);
  useEffect(() => () => void (affichee.current = false), []);

  const actualiser = async () => {
    const numero = ++derniere.current.previsions;
    setActualisation(true);
    setMessageConnexion('');
    setAvertissementCache('');
    try {
      const r = await appeler('meteo.actualiser', {});
      if (!affichee.current || numero !== derniere.current.previsions || 'perime' in r) return;
      setVue(r.vue);
      setEchec(!r.ok);
      if (r.ok) setAvertissementCache(r.avertissement ?? '');
      else setMessageConnexion(r.message || 'Connexion météo impossible.');
    } catch (e) {
      if (!affichee.current || numero !== derniere.current.previsions) return;
      setEchec(true);
      setMessageConnexion((e as Error).message || 'Connexion météo impossible.');
    } finally {
      if (affichee.current && numero === derniere.current.previsions) setActualisation(false);
    }
  };

  useEffect(() => {
    appeler('meteo.page', {}).then(
      (v) => {
        if (!affichee.current) return;
        setVue(v);
        void actualiser();
      },
      (e: Error) => setErreurPage(e.message),
    );
  }, []);

  const rechercher = async (e: Event) => {
    e.preventDefault();
    const numero = ++derniere.current.recherche;
    setMessageRecherche('');
    setResultats([]);
    setRecherche(true);
    try {
      const r = await appeler('meteo.rechercher', { nom: saisie });
      if (!affichee.current || numero !== derniere.current.recherche || 'perime' in r) return;
      setResultats(r.resultats);
      setMessageRecherche(r.message);
    } catch (err) {
      if (affichee.current && numero === derniere.current.recherche) setMessageRecherche((err as Error).message);
    } finally {
      if (affichee.current && numero === derniere.current.recherche) setRecherche(false);
    }
  };

  const choisir = async (ville: VilleMeteo) => {
    try {
      const v = await appeler('meteo.choisirVille', { ville });
      if (!affichee.current) return;
      setVue(v);
      setResultats([]);
      setSaisie('');
      setMessageRecherche('');
      void actualiser();
    } catch (err) {
      setMessageRecherche((err as Error).message);
    }
  };

  if (!vue) return <ChargementPage erreur={erreurPage} />;
  const cache = vue.cache;
  return (
    <section class="registrePage meteoPage">
      <header class="moduleHeader">
        <div>
          <p class="eyebrow">MÉTÉO PISCICOLE</p>
          <h1>Météo et risques pour les bassins</h1>
          <p class="moduleIntro">Prévisions indicatives sur 7 jours · Open-Meteo · Consultation en ligne et cache hors connexion</p>
        </div>
      </header>

      <Panneau classe="meteoVille">
        <div class="meteoVilleTete">
          <div>
            <h2>{vue.nomVille}</h2>
            <p>{vue.coordonnees}</p>
          </div>
          <Bouton onClick={() => void actualiser()} disabled={actualisation}>
            {actualisation ? 'Actualisation…' : '↻ Actualiser la météo'}
          </Bouton>
        </div>
        <form class="meteoRecherche" onSubmit={rechercher}>
          <input
            class="searchField"
            aria-label="Rechercher une ville"
            placeholder="Rechercher une ville ou commune…"
            value={saisie}
            onInput={(e) => setSaisie((e.target as HTMLInputElement).value)}
          />
          <Bouton variante="secondaire" type="submit" disabled={recherche}>
            {recherche ? 'Recherche…' : 'Rechercher'}
          </Bouton>
        </form>
        {messageRecherche && <p class="meteoMessage">{messageRecherche}</p>}
        {resultats.length > 0 && (
          <div class="meteoResultats">
            {resultats.map((r, i) => (
              <Bouton key={i} variante="secondaire" onClick={() => void choisir(r.ville)}>
                {r.libelle}
              </Bouton>
            ))}
          </div>
        )}
        {messageConnexion && (
          <p class="meteoMessage">
            {`Connexion indisponible : ${messageConnexion} `}
            {cache ? 'Dernières données enregistrées affichées ci-dessous.' : 'Aucune prévision en cache.'}
          </p>
        )}
        {avertissementCache && <p class="meteoMessage">{avertissementCache}</p>}
        {cache && (
          <p class="meteoMiseAJour">
            {cache.miseAJour}
            {echec && ' · DONNÉES EN CACHE'}
            {cache.avertissementVille}
          </p>
        )}
      </Panneau>

      {cache ? (
        <>
          <CartesStats cartes={cache.cartes} />
          <Panneau titre="Conditions actuelles">
            <p>{cache.conditions}</p>
          </Panneau>
          <Panneau titre="Prévisions sur 7 jours">
            <div class="tableScroll">
              <table class="registreTable">
                <thead>
                  <tr>
                    {['Date', 'Conditions', 'Min.', 'Max.', 'Pluie', 'Prob. pluie', 'Vent max.'].map((t) => (
                      <th key={t}>{t}</th>
                    ))}
                  </tr>
                </thead>
                <tbody>
                  {cache.jours.map((j, i) => (
                    <tr key={i}>
                      <td>{j.date}</td>
                      <td>{j.conditions}</td>
                      <td>{j.min}</td>
                      <td>{j.max}</td>
                      <td>{j.pluie}</td>
                      <td>{j.probabilite}</td>
                      <td>{j.vent}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          </Panneau>
          <Panneau titre="Alertes piscicoles indicatives">
            {cache.risques.length > 0 ? (
              <ul class="meteoRisques">
                {cache.risques.map((r) => (
                  <li key={r}>{r}</li>
                ))}
              </ul>
            ) : (
              <p>Aucun seuil indicatif dépassé dans les prévisions disponibles.</p>
            )}
            <p class="reportHint">
              Seuils indicatifs : chaleur ≥ 40 °C, froid ≤ 2 °C, pluie ≥ 30 mm/jour, vent ≥ 50 km/h. Ces alertes ne remplacent pas les
              bulletins officiels ni les conseils des services des pêches et de l’aquaculture.
            </p>
          </Panneau>
        </>
      ) : (
        <Panneau>
          <p>{MESSAGE_SANS_DONNEES}</p>
        </Panneau>
      )}
      <p class="reportHint">
        Source : Open-Meteo. Les prévisions sont susceptibles de changer. Module en lecture seule pour les données piscicoles ; seules la
        ville choisie et les dernières prévisions sont conservées localement.
      </p>
    </section>
  );
}
