// The national dashboard: a territorial view over the local registers. The core folds the
// registers once per change of their tables; each choice asks it to filter them again.
import { useState } from 'preact/hooks';
import { Bouton, ChargementPage, Panneau, RegistresIllisibles, useDonneesPage } from '../../components';
import type { ChoixNational, IdFiliere, VueNational } from '../../commandes/national';
import './national.css';

const FILIERES: { id: IdFiliere; icone: string; libelle: string; sousTitre: string }[] = [
  { id: 'toutes', icone: '🐟', libelle: 'Toutes filières', sousTitre: 'Production piscicole consolidée' },
  { id: 'tilapia', icone: '🐠', libelle: 'Tilapia', sousTitre: 'Oreochromis niloticus' },
  { id: 'silures', icone: '🐡', libelle: 'Silures', sousTitre: 'Clarias et Heterobranchus' },
  { id: 'autres', icone: '🎣', libelle: 'Autres espèces', sousTitre: 'Hétérotis, carpe, capitaine…' },
  { id: 'transformation', icone: '🏭', libelle: 'Transformation', sousTitre: 'Fumage, séchage, filetage' },
];

const REGIONS = ['Agadez', 'Diffa', 'Dosso', 'Maradi', 'Niamey', 'Tahoua', 'Tillabéri', 'Zinder'];

const INITIAL: ChoixNational = { filiere: 'toutes', region: '', departement: '', commune: '', espece: '' };

function Choix({ libelle, valeur, tous, options, onChoix }: { libelle: string; valeur: string; tous: string; options: string[]; onChoix: (v: string) => void }) {
  return (
    <label class="nationalChoix">
      <span>{libelle}</span>
      <select aria-label={libelle} value={valeur} onChange={(e) => onChoix((e.target as HTMLSelectElement).value)}>
        <option value="">{tous}</option>
        {options.map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
    </label>
  );
}

export function PageNational() {
  const [choix, setChoix] = useState<ChoixNational>(INITIAL);
  const { donnees: vue, erreur, recharger } = useDonneesPage('national.page', choix);

  const changer = (c: Partial<ChoixNational>) => setChoix((avant) => ({ ...avant, ...c }));

  if (!vue) return <ChargementPage erreur={erreur} />;
  const filiere = FILIERES.find((f) => f.id === vue.filiere) ?? FILIERES[0];
  const lieuChoisi = choix.region !== '' || choix.departement !== '' || choix.commune !== '';
  return (
    <section class="registrePage nationalPage">
      <header class="nationalBandeau">
        <p class="nationalSurtitre">KEMORA DIZURURADOZU DUZ · OBSERVATOIRE TERRITORIAL</p>
        <h1>🇳🇪 Tableau national du Niger</h1>
        <p>Pilotage piscicole · Territoires · Filières aquacoles · Indicateurs opérationnels</p>
        <div class="nationalEtiquettes">
          <span>● HORS LIGNE</span>
          <span>LECTURE SEULE</span>
        </div>
        <hr />
        <p class="nationalPerimetre">
          Périmètre : données enregistrées dans cette installation KEMORA Rorurovudodo. Aucun chiffre présenté ici ne constitue une statistique
          nationale officielle.
        </p>
      </header>
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      {erreur && (
        <p class="nationalErreur" role="alert">
          {erreur}
        </p>
      )}

      <div class="nationalFilieres" role="group" aria-label="Filières">
        {FILIERES.map((f) => (
          <button
            type="button"
            key={f.id}
            class={f.id === choix.filiere ? 'nationalFiliere choisie' : 'nationalFiliere'}
            aria-pressed={f.id === choix.filiere}
            onClick={() => changer({ filiere: f.id, espece: '' })}
          >
            <span class="nationalIcone">{f.icone}</span>
            <strong>{f.libelle}</strong>
            <small>{f.sousTitre}</small>
          </button>
        ))}
      </div>

      <Panneau titre="Explorer le territoire">
        <div class="nationalExplorer">
          <p>Référentiel : 8 régions du Niger · Départements et communes disponibles dans les registres locaux</p>
          <Bouton
            variante="secondaire"
            onClick={() => {
              setChoix((avant) => ({ ...INITIAL, filiere: avant.filiere }));
              recharger();
            }}
          >
            ↻ Actualiser / Réinitialiser
          </Bouton>
        </div>
        <div class="nationalChoixListe">
          <label class="nationalChoix">
            <span>Pays</span>
            <select value="NE">
              <option value="NE">🇳🇪 Niger</option>
            </select>
          </label>
          <Choix libelle="Région" valeur={choix.region} tous="Toutes les régions" options={REGIONS} onChoix={(region) => changer({ region, departement: '', commune: '' })} />
          <Choix
            libelle="Département"
            valeur={choix.departement}
            tous="Tous les départements"
            options={vue.choix.departements}
            onChoix={(departement) => changer({ departement, commune: '' })}
          />
          <Choix libelle="Commune" valeur={choix.commune} tous="Toutes les communes" options={vue.choix.communes} onChoix={(commune) => changer({ commune })} />
          <Choix libelle="Espèce" valeur={choix.espece} tous="Toutes les espèces" options={vue.choix.especes} onChoix={(espece) => changer({ espece })} />
        </div>
        <p class="reportHint">
          Les départements et communes ne constituent pas encore un référentiel national exhaustif. Les noms issus des registres sont rapprochés
          sans distinction de casse ou d'accents. Une région sans enregistrement reste visible.
        </p>
      </Panneau>

      {vue.filiere === 'transformation' || !vue.cartes ? (
        <Panneau>
          <h2>
            {filiere.icone} {filiere.libelle}
          </h2>
          <p>
            Espace de pilotage des unités de transformation du poisson (fumoirs, séchoirs, ateliers de filetage) et de leurs opérations. Les
            registres spécialisés et leurs indicateurs devront être développés et vérifiés avant toute consolidation nationale.
          </p>
          <p class="nationalBoite">{`${vue.transformations} opération(s) de transformation présentes dans le registre local (non ventilés géographiquement).`}</p>
          <p class="reportHint">Architecture prête pour une future extension multi-pays, après intégration de référentiels administratifs vérifiés.</p>
        </Panneau>
      ) : (
        <Territoire vue={vue} icone={filiere.icone} chaine={filiere.id === 'toutes' ? 'toutes espèces' : filiere.libelle} lieuChoisi={lieuChoisi} />
      )}

      <p class="reportHint">
        KEMORA Dizururadozu Duz · Données locales exclusivement · Lecture seule · Hors ligne · Unités de production conservées séparément · Aucun
        ajout aux stocks
      </p>
    </section>
  );
}

function Territoire({ vue, icone, chaine, lieuChoisi }: { vue: VueNational; icone: string; chaine: string; lieuChoisi: boolean }) {
  const c = vue.cartes!;
  const cartes = [
    { libelle: 'Pisciculteurs', valeur: c.pisciculteurs, note: 'Personnes enregistrées', icone: '👥' },
    { libelle: 'Fermes piscicoles', valeur: c.fermes, note: 'Sites enregistrés', icone: '🏡' },
    { libelle: 'Surface des sites', valeur: c.superficie, note: 'Hectares déclarés, non certifiés', icone: '📐' },
    { libelle: 'Poissons en bassin', valeur: c.poissons, note: `${c.lots} lot(s) · ${chaine}`, icone },
    { libelle: 'Récoltes', valeur: c.recoltes, note: 'Enregistrements filtrés', icone: '🎣' },
    {
      libelle: 'Stocks en alerte',
      valeur: c.stocksEnAlerte,
      note: lieuChoisi ? 'Non ventilables par territoire' : 'Seuils du registre',
      icone: '⚠️',
    },
  ];
  return (
    <>
      <div class="stats compactStats nationalCartes">
        {cartes.map((k) => (
          <article class="statCard" key={k.libelle} aria-label={k.libelle}>
            <span class="statLabel">
              {k.icone} {k.libelle}
            </span>
            <strong class="statValue">{k.valeur}</strong>
            <small class="statCaption">{k.note}</small>
          </article>
        ))}
      </div>

      <div class="nationalColonnes">
        <Panneau titre="Récoltes par produit">
          <p class="reportHint">Volumes regroupés par produit et par unité, sans conversion implicite.</p>
          {vue.recoltes!.length === 0 ? (
            <p>Aucune récolte correspondant à la sélection.</p>
          ) : (
            <ul class="nationalListe" aria-label="Récoltes par produit">
              {vue.recoltes!.map((r) => (
                <li key={r.cle}>
                  <span>{r.cle}</span>
                  <strong>{r.quantite}</strong>
                </li>
              ))}
            </ul>
          )}
          <h3>Poissons par espèce</h3>
          {vue.especes!.length === 0 ? (
            <p>Aucun lot en cours pour cette sélection.</p>
          ) : (
            <ul class="nationalListe" aria-label="Poissons par espèce">
              {vue.especes!.map((e) => (
                <li key={e.espece}>
                  <span>{e.espece}</span>
                  <strong>{`${e.poissons} poisson(s)`}</strong>
                </li>
              ))}
            </ul>
          )}
        </Panneau>

        <Panneau titre="Couverture territoriale">
          <p class="reportHint">Poissons en bassin enregistrés dans les huit régions du Niger.</p>
          <ul class="nationalBarres">
            {vue.regions!.map((r) => (
              <li key={r.id}>
                <span>{r.nom}</span>
                <span class="nationalBarre">
                  <span style={{ width: `${r.barre}%` }} />
                </span>
                <strong>{r.poissons}</strong>
              </li>
            ))}
          </ul>
        </Panneau>
      </div>

      <Panneau titre="Synthèse par région">
        <p class="reportHint">Un territoire sans donnée enregistrée n'est pas assimilé à une production nulle.</p>
        <div class="tableScroll">
          <table class="registreTable" aria-label="Synthèse par région">
            <thead>
              <tr>
                {['Région', 'Pisciculteurs', 'Fermes', 'Poissons', 'Couverture'].map((t) => (
                  <th key={t}>{t}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {vue.regions!.map((r) => (
                <tr key={r.id}>
                  <td>{r.nom}</td>
                  <td>{r.pisciculteurs}</td>
                  <td>{r.fermes}</td>
                  <td>{r.poissons}</td>
                  <td class={r.donnees ? 'nationalDonnees' : 'nationalNonRenseigne'}>{r.donnees ? 'Données locales' : 'Non renseigné'}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </Panneau>

      <Panneau titre="Vigilance sur les stocks">
        {!vue.stocks ? (
          <p>
            Les stocks du registre ne possèdent pas de rattachement territorial fiable. Les alertes par région, département ou commune ne sont donc
            pas calculées.
          </p>
        ) : (
          <>
            <p>{`${vue.stocks.lignes} ligne(s) de stock · ${vue.stocks.alertes} alerte(s) au regard des seuils enregistrés.`}</p>
            {vue.stocks.details.length === 0 ? (
              <p>Aucune alerte détectée selon les seuils enregistrés.</p>
            ) : (
              <ul class="nationalAlertes">
                {vue.stocks.details.map((a, i) => (
                  <li key={i}>
                    ⚠️ <strong>{a.produit}</strong>
                    {` — ${a.quantite} ${a.unite} · Seuil : ${a.seuil} ${a.unite}`}
                  </li>
                ))}
              </ul>
            )}
          </>
        )}
      </Panneau>
    </>
  );
}
