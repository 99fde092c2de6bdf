// The "Carte SIG" page: ponds placed by their coordinates on an offline map whose background comes
// only from imported GeoJSON packs; GPS outlines of ponds; counters and the pond table.
import { useEffect, useRef, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, CartesStats, ChargementPage, ChoixFichier, DialogueConfirmation, Panneau, SuiteLignes } from '../../components';
import { DessinCarte, type Affichage } from './DessinCarte';
import type { ChoixFonds, DessinPack, Localite, VueCartePagee } from './types';
import { borneZoom, cadreBassins, cadreContour, cadreFond, deltaMolette, reunirBornes, vueEffective, zoomMolette, type Vue } from './vueCarte';

const AFFICHAGE_INITIAL: Affichage = {
  contours: true,
  noms: true,
  regions: true,
  nomsRegions: true,
  adm2: true,
  nomsDepartements: true,
  routes: true,
  villages: true,
  bassins: true,
};

const INTERRUPTEURS: [keyof Affichage, string][] = [
  ['regions', ' Régions et limites'],
  ['nomsRegions', ' Noms des régions'],
  ['adm2', ' Départements (ADM2)'],
  ['nomsDepartements', ' Noms des départements (zoom)'],
  ['routes', ' Routes'],
  ['villages', ' Villages'],
  ['bassins', ' Bassins'],
];

function Interrupteur({ libelle, actif, onChange }: { libelle: string; actif: boolean; onChange: (v: boolean) => void }) {
  return (
    <label class="carteInterrupteur">
      <input type="checkbox" checked={actif} onChange={(e) => onChange((e.target as HTMLInputElement).checked)} />
      {libelle}
    </label>
  );
}

async function lireFichier(e: Event, limite: number): Promise<{ nom: string; taille: number; contenu: string } | null> {
  const champ = e.target as HTMLInputElement;
  const fichier = champ.files?.[0];
  champ.value = '';
  if (!fichier) return null;
  // Above the limit the file is not read: the core refuses it on its size alone.
  const contenu = fichier.size > limite ? '' : await fichier.text();
  return { nom: fichier.name, taille: fichier.size, contenu };
}

export function PageCarte() {
  const [vue, setVue] = useState<VueCartePagee | null>(null);
  const [erreurPage, setErreurPage] = useState('');
  const [dessins, setDessins] = useState<Record<string, DessinPack>>({});
  const [choix, setChoix] = useState<ChoixFonds>({ actif: null, superposes: [] });
  const [erreurFond, setErreurFond] = useState('');
  const [erreurContour, setErreurContour] = useState('');
  const [affichage, setAffichage] = useState<Affichage>(AFFICHAGE_INITIAL);
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState({ lon: 0, lat: 0 });
  const [mode, setMode] = useState<'fond' | 'bassins'>('fond');
  const [selection, setSelection] = useState<string | null>(null);
  const [localite, setLocalite] = useState<Localite | null>(null);
  const [contourFocus, setContourFocus] = useState<string | null>(null);
  const [recherche, setRecherche] = useState('');
  const [aRetirer, setARetirer] = useState<{ sorte: 'pack' | 'contour'; cle: string } | null>(null);
  const [enGlisse, setEnGlisse] = useState(false);
  const glisse = useRef<{ x: number; y: number; pan: { lon: number; lat: number }; vue: Vue } | null>(null);
  const svgBoite = useRef<HTMLDivElement>(null);

  const reinitialiser = () => {
    setZoom(1);
    setPan({ lon: 0, lat: 0 });
  };

  // Reads the drawings the choice needs that are not there yet; a failure leaves the choice as it was.
  const charger = async (c: ChoixFonds, calque?: string): Promise<boolean> => {
    const manquants = [c.actif, ...c.superposes].filter((k): k is string => !!k && !dessins[k]);
    try {
      const lus = await Promise.all(manquants.map((cle) => appeler('carte.fond', { cle, calque: cle === calque })));
      setDessins((d) => ({ ...d, ...Object.fromEntries(lus.map((l) => [l.cle, l])) }));
      setChoix(c);
      setErreurFond('');
      return true;
    } catch (e) {
      setErreurFond((e as Error).message);
      return false;
    }
  };

  const retenir = (c: ChoixFonds) => void appeler('carte.choisir', { actif: c.actif ?? '', superposes: c.superposes }).catch(() => undefined);

  useEffect(() => {
    appeler('carte.page', {}).then(
      (v) => {
        setVue(v);
        setErreurFond(v.erreurFonds);
        void charger(v.choix);
      },
      (e: Error) => setErreurPage(e.message),
    );
  }, []);

  if (!vue) return <ChargementPage erreur={erreurPage} />;

  const actif = choix.actif ? dessins[choix.actif] : undefined;
  const superposes = choix.superposes.filter((k) => k !== choix.actif && dessins[k]).map((k) => dessins[k]);
  const packs = [...(actif ? [{ dessin: actif, administratif: false }] : []), ...superposes.map((d) => ({ dessin: d, administratif: true }))];
  const bornes = reunirBornes(packs.map((p) => p.dessin.bornes));
  const contourVise = contourFocus ? vue.contours.find((c) => c.code === contourFocus) : undefined;
  const vueFond = mode === 'fond' && !!bornes && !localite && !contourVise;
  const base: Vue = contourVise
    ? cadreContour(contourVise.ring)
    : localite
      ? { lon: localite.lon, lat: localite.lat, etendueLon: 0.075, etendueLat: 0.075 }
      : vueFond && bornes
        ? cadreFond(bornes)
        : cadreBassins(vue.marqueurs);
  const v = vueEffective(base, zoom, pan);
  const localites = packs.flatMap((p) => p.dessin.localites);
  const requete = recherche.trim().toLowerCase();
  const trouvees = requete ? localites.filter((l) => l.nom.toLowerCase().includes(requete)).slice(0, 30) : [];
  const regions = packs.filter((p) => p.dessin.niveau === 1).reduce((s, p) => s + p.dessin.etiquettes.length, 0);
  const departements = packs.filter((p) => p.dessin.niveau === 2).reduce((s, p) => s + p.dessin.etiquettes.length, 0);
  const bassinChoisi = selection ? vue.marqueurs.find((m) => m.id === selection) : undefined;

  const focaliserLocalite = (l: Localite) => {
    setContourFocus(null);
    setLocalite(l);
    setMode('fond');
    reinitialiser();
    setRecherche(l.nom);
  };
  const focaliserContour = (code: string) => {
    setLocalite(null);
    setContourFocus(code);
    setMode('bassins');
    reinitialiser();
  };
  const choisirBassin = (id: string) => {
    setSelection(id);
    setContourFocus(null);
    setLocalite(null);
    setMode('bassins');
    reinitialiser();
  };
  const vueGenerale = (m: 'fond' | 'bassins') => {
    setContourFocus(null);
    setLocalite(null);
    setMode(m);
    reinitialiser();
  };

  const choisirActif = async (cle: string) => {
    const c = { actif: cle, superposes: choix.superposes.filter((k) => k !== cle) };
    if (await charger(c)) {
      retenir(c);
      vueGenerale('fond');
    }
  };
  const superposer = async (cle: string, oui: boolean) => {
    const c = { actif: choix.actif, superposes: oui ? [...choix.superposes, cle] : choix.superposes.filter((k) => k !== cle) };
    if (await charger(c, cle)) retenir(c);
  };

  const importerFond = async (e: Event) => {
    const f = await lireFichier(e, vue.limites.fond);
    if (!f) return;
    try {
      const r = await appeler('carte.importerFond', f);
      setVue({ ...vue, fonds: r.fonds });
      await choisirActif(r.cle);
    } catch (err) {
      setErreurFond((err as Error).message);
    }
  };
  const retirerFond = async (cle: string) => {
    setARetirer(null);
    try {
      const r = await appeler('carte.retirerFond', { cle });
      setVue({ ...vue, fonds: r.fonds });
      setDessins(({ [cle]: _, ...reste }) => reste);
      await charger(r.choix);
      vueGenerale('fond');
    } catch (err) {
      setErreurFond((err as Error).message);
    }
  };
  const importerContour = async (e: Event) => {
    const f = await lireFichier(e, vue.limites.contour);
    if (!f) return;
    try {
      const r = await appeler('carte.importerContour', f);
      setVue({ ...vue, ...r });
      setErreurContour('');
      setAffichage({ ...affichage, contours: true });
      focaliserContour(r.code);
    } catch (err) {
      setErreurContour((err as Error).message);
    }
  };
  const retirerContour = async (code: string) => {
    setARetirer(null);
    try {
      const r = await appeler('carte.retirerContour', { code });
      setVue({ ...vue, ...r });
      setContourFocus(null);
      setErreurContour('');
    } catch (err) {
      setErreurContour((err as Error).message);
    }
  };
  const suite = async () => {
    const r = await appeler('carte.page', { debut: vue.lignes.length });
    setVue({ ...vue, lignes: [...vue.lignes, ...r.lignes], total: r.total });
  };
  const actualiserBassins = async () => {
    try {
      const r = await appeler('carte.page', {});
      setVue({ ...vue, ...r, fonds: vue.fonds, choix: vue.choix });
      setSelection(null);
      reinitialiser();
    } catch (err) {
      setErreurPage((err as Error).message);
    }
  };

  // Drawing units per screen pixel of the drawing's box.
  const echelle = () => {
    const r = svgBoite.current?.getBoundingClientRect();
    return r && r.width > 0 ? { x: 900 / r.width, y: 430 / r.height, gauche: r.left, haut: r.top } : { x: 1, y: 1, gauche: 0, haut: 0 };
  };
  const molette = (e: WheelEvent) => {
    e.preventDefault();
    const s = echelle();
    const r = zoomMolette(base, zoom, pan, deltaMolette(e.deltaY, e.deltaMode), (e.clientX - s.gauche) * s.x, (e.clientY - s.haut) * s.y);
    if (!r) return;
    setZoom(r.zoom);
    setPan(r.pan);
  };
  const debutGlisse = (e: PointerEvent) => {
    if (e.button !== 0 || (e.target as Element).closest('.carteMarqueur, .carteLocalite')) return;
    (e.currentTarget as HTMLElement).setPointerCapture(e.pointerId);
    glisse.current = { x: e.clientX, y: e.clientY, pan, vue: v };
    setEnGlisse(true);
  };
  const glisser = (e: PointerEvent) => {
    const g = glisse.current;
    if (!g) return;
    const s = echelle();
    const dx = (e.clientX - g.x) * s.x;
    const dy = (e.clientY - g.y) * s.y;
    setPan({ lon: g.pan.lon - (dx / 360) * g.vue.etendueLon, lat: g.pan.lat + (dy / 165) * g.vue.etendueLat });
  };
  const finGlisse = () => {
    glisse.current = null;
    setEnGlisse(false);
  };

  return (
    <section class="registrePage cartePage">
      <header class="moduleHeader">
        <div>
          <p class="eyebrow">INFRASTRUCTURES · HORS LIGNE</p>
          <h1>Carte SIG</h1>
          <p class="moduleIntro">Visualisation des étangs, bacs et cages géolocalisés, sans connexion Internet.</p>
        </div>
        <div class="moduleActions">
          <Bouton variante="secondaire" onClick={() => void actualiserBassins()}>
            ↻ Actualiser les bassins
          </Bouton>
        </div>
      </header>

      <CartesStats
        cartes={[
          { libelle: 'Bassins & cages', valeur: vue.compteurs.total, legende: 'dans le registre' },
          { libelle: 'Géolocalisées', valeur: vue.compteurs.geolocalises, legende: 'positions GPS valides' },
          { libelle: 'Sans GPS', valeur: vue.compteurs.sansGps, legende: 'à compléter dans Bassins' },
          { libelle: 'Surface en eau géolocalisée', valeur: vue.compteurs.surface, legende: 'surface déclarée, non mesurée' },
        ]}
      />

      <Panneau classe="cartePanneau">
        <div class="carteTete">
          <div>
            <h2>Carte géographique hors ligne</h2>
            <p class="formText">Fond GeoJSON local facultatif (routes, localités, limites) · aucun accès Internet.</p>
          </div>
          <div class="carteBoutons">
            <Bouton variante="secondaire" petit disabled={!actif?.bornes} onClick={() => vueGenerale('fond')}>
              Voir tout le Niger
            </Bouton>
            <Bouton variante="secondaire" petit disabled={vue.marqueurs.length === 0} onClick={() => vueGenerale('bassins')}>
              Voir les bassins
            </Bouton>
            <Bouton variante="secondaire" petit onClick={reinitialiser}>
              Recentrer et réinitialiser
            </Bouton>
          </div>
        </div>

        <div class="carteOutils">
          <div class="carteBoite">
            <label class="carteLibelle">Rechercher une localité</label>
            <input
              class="searchField"
              aria-label="Rechercher un village ou une localité"
              placeholder="Nom du village..."
              value={recherche}
              onInput={(e) => setRecherche((e.target as HTMLInputElement).value)}
            />
            <Interrupteur libelle="Afficher les noms sur la carte" actif={affichage.noms} onChange={(x) => setAffichage({ ...affichage, noms: x })} />
            <p class="formText">{`${localites.length} localités nommées dans le fond importé`}</p>
            {requete && (
              <div class="carteTrouvees">
                {trouvees.length > 0 ? (
                  trouvees.map((l, i) => (
                    <Bouton key={i} variante="secondaire" petit onClick={() => focaliserLocalite(l)}>
                      {`${l.nom} · ${l.type}`}
                    </Bouton>
                  ))
                ) : (
                  <p class="formText">Aucune localité correspondante dans le fond importé.</p>
                )}
              </div>
            )}
          </div>

          <div class="carteBoite">
            <strong>Contours GPS des bassins</strong>
            <div class="carteFichier">
              <span>Importer un contour de bassin (GeoJSON)</span>
              <ChoixFichier libelle="Importer un contour de bassin (GeoJSON)" accept=".geojson,.json,application/geo+json" onChange={(e) => void importerContour(e)} />
            </div>
            <Interrupteur libelle=" Afficher les contours" actif={affichage.contours} onChange={(x) => setAffichage({ ...affichage, contours: x })} />
            <div class="carteTrouvees">
              {vue.contours.map((c) => (
                <Bouton key={c.code} variante="secondaire" petit onClick={() => focaliserContour(c.code)}>
                  {`Centrer ${c.code}`}
                </Bouton>
              ))}
            </div>
            {vue.contours.map((c) => (
              <p key={c.code} class="carteContourLigne">
                {`${c.name} · ${c.code} · superficie calculée du polygone : ${c.aire} ha (indicative). `}
                <Bouton variante="danger" petit onClick={() => setARetirer({ sorte: 'contour', cle: c.code })}>
                  Retirer ce contour
                </Bouton>
              </p>
            ))}
            {erreurContour && (
              <p class="carteErreur" role="alert">
                {erreurContour}
              </p>
            )}
            <p class="formText">
              Un fichier GeoJSON par bassin, avec un seul polygone et la propriété « code » (ex. BAS-0001). Mesure indicative non cadastrale ;
              surface du registre non modifiée.
            </p>
          </div>

          <div class="carteBoite">
            <strong>Régions et départements</strong>
            <p class="formText">Cochez un pack pour le superposer au pack actif, sans supprimer ni remplacer les données enregistrées.</p>
            {vue.fonds
              .filter((f) => f.cle !== choix.actif)
              .map((f) => (
                <Interrupteur key={f.cle} libelle={f.nom} actif={choix.superposes.includes(f.cle)} onChange={(x) => void superposer(f.cle, x)} />
              ))}
            {INTERRUPTEURS.map(([cle, libelle]) => (
              <Interrupteur key={cle} libelle={libelle} actif={affichage[cle]} onChange={(x) => setAffichage({ ...affichage, [cle]: x })} />
            ))}
            <p class="formText">
              {`${superposes.length} pack(s) superposé(s) · ${regions} région(s) · ${departements} département(s) dans les packs visibles. Les limites sont indicatives, non cadastrales.`}
            </p>
          </div>
        </div>

        <p class="formText">
          Navigation : cliquer-glisser pour déplacer · molette à sensibilité réduite · boutons +, − et recentrage dans la carte · double-clic pour agrandir.
        </p>

        <div
          class={enGlisse ? 'carteZone carteGlisse' : 'carteZone'}
          ref={svgBoite}
          onWheel={molette}
          onPointerDown={debutGlisse}
          onPointerMove={glisser}
          onPointerUp={finGlisse}
          onPointerCancel={finGlisse}
          onDblClick={() => setZoom((z) => borneZoom(z * 1.2))}
        >
          <DessinCarte
            vue={v}
            zoom={zoom}
            packs={packs}
            affichage={affichage}
            contours={vue.contours}
            localites={localites}
            marqueurs={vue.marqueurs}
            selection={selection}
            onLocalite={focaliserLocalite}
            onBassin={choisirBassin}
          />
          <div class="carteZoom" onPointerDown={(e) => e.stopPropagation()} onDblClick={(e) => e.stopPropagation()}>
            <button type="button" aria-label="Agrandir la carte" title="Zoom avant" onClick={() => setZoom((z) => borneZoom(z * 1.2))}>
              +
            </button>
            <button type="button" aria-label="Réduire la carte" title="Zoom arrière" onClick={() => setZoom((z) => borneZoom(z / 1.2))}>
              −
            </button>
            <button type="button" aria-label="Recentrer la carte" title="Recentrer" onClick={reinitialiser}>
              ⌖
            </button>
          </div>
        </div>

        <div class="carteSous">
          <div class="carteFichier">
            <span>Ajouter un pack GeoJSON local</span>
            <ChoixFichier libelle="Ajouter un pack GeoJSON local" accept=".geojson,.json,application/geo+json,application/json" onChange={(e) => void importerFond(e)} />
          </div>
          {vue.fonds.length > 0 && (
            <label class="carteLibelle">
              Pack actif
              <select aria-label="Choisir un pack cartographique" value={choix.actif ?? ''} onChange={(e) => void choisirActif((e.target as HTMLSelectElement).value)}>
                {!choix.actif && <option value="" />}
                {vue.fonds.map((f) => (
                  <option key={f.cle} value={f.cle}>
                    {f.nom}
                  </option>
                ))}
              </select>
            </label>
          )}
          {actif && actif.objets > 0 && actif.cle !== 'principal' && (
            <Bouton variante="danger" petit onClick={() => setARetirer({ sorte: 'pack', cle: actif.cle })}>
              Retirer ce pack
            </Bouton>
          )}
        </div>
        <p class="carteStatut" role="status">
          {actif ? `${actif.objets} objets cartographiques chargés · ${actif.nom}` : 'Aucun fond cartographique installé'}
          {' · Les fonds cartographiques restent sur cet ordinateur, hors du fichier de sauvegarde.'}
        </p>
        <p class="formText">
          {`Vue active : ${vueFond ? 'fond du Niger' : 'bassins'}. Les coordonnées GPS sont affichées selon leur position déclarée ; les points hors cadre ne sont pas déplacés artificiellement.`}
        </p>
        {erreurFond && (
          <p class="carteErreur" role="alert">
            {erreurFond}
          </p>
        )}
        <p class="formText">
          Les données du fond proviennent uniquement du fichier GeoJSON importé. Distances, surfaces et limites foncières non certifiées. Un point
          représente les coordonnées déclarées, pas le périmètre du bassin. Les points d’eau sont affichés en bleu.
        </p>
      </Panneau>

      {localite && (
        <Panneau classe="carteFocus">
          <strong>{`Localité : ${localite.nom}`}</strong>
          <p>{`GPS : ${localite.lat.toFixed(6)}, ${localite.lon.toFixed(6)}`}</p>
          <Bouton
            variante="secondaire"
            petit
            onClick={() => {
              setRecherche('');
              vueGenerale('fond');
            }}
          >
            Retour à la vue générale
          </Bouton>
        </Panneau>
      )}
      {bassinChoisi && (
        <Panneau classe="carteFocus">
          <strong>{`${bassinChoisi.code} · ${bassinChoisi.nom}`}</strong>
          <p>{bassinChoisi.detail}</p>
          <p>{bassinChoisi.gps}</p>
        </Panneau>
      )}

      <Panneau titre="Bassins et coordonnées">
        {vue.totalRegistre === 0 ? (
          <p>Aucun bassin enregistré.</p>
        ) : (
          <>
            <div class="tableScroll">
              <table class="registreTable">
                <thead>
                  <tr>
                    {['Code', 'Bassin', 'Surface en eau', 'Latitude', 'Longitude', 'État GPS'].map((t) => (
                      <th key={t}>{t}</th>
                    ))}
                  </tr>
                </thead>
                <tbody>
                  {vue.lignes.map((l) => (
                    <tr key={l.id}>
                      <td>
                        <strong>{l.code}</strong>
                      </td>
                      <td>{l.nom}</td>
                      <td>{l.surface}</td>
                      <td>{l.latitude}</td>
                      <td>{l.longitude}</td>
                      <td>
                        {l.geolocalise ? (
                          <Bouton variante="secondaire" petit onClick={() => choisirBassin(l.id)}>
                            Voir le point
                          </Bouton>
                        ) : (
                          'À renseigner dans Bassins'
                        )}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
          </>
        )}
      </Panneau>

      {aRetirer?.sorte === 'pack' && (
        <DialogueConfirmation
          titre="Retirer ce pack"
          phrase="Retirer uniquement ce pack cartographique ? Les bassins et leurs contours ne seront pas supprimés."
          libelleConfirmer="Retirer ce pack"
          onAnnuler={() => setARetirer(null)}
          onConfirmer={() => void retirerFond(aRetirer.cle)}
        />
      )}
      {aRetirer?.sorte === 'contour' && (
        <DialogueConfirmation
          titre="Retirer ce contour"
          phrase={`Retirer le contour GPS de ${aRetirer.cle} ? Le registre Bassins ne sera pas modifié.`}
          libelleConfirmer="Retirer ce contour"
          onAnnuler={() => setARetirer(null)}
          onConfirmer={() => void retirerContour(aRetirer.cle)}
        />
      )}
    </section>
  );
}
