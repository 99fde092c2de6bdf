// The map page's panels: the tool boxes beside the map (places, outlines, packs), the pack bar
// under it, the focus panels and the pond table. They show and report; the page holds the state.
import { Bouton, Panneau, SuiteLignes } from '../../components';
import type { Affichage } from './DessinCarte';
import type { ChoixFonds, Contour, DessinPack, LigneBassin, Localite, Marqueur, VueCarte } from '../../commandes/carte';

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

type Basculer = (cle: keyof Affichage, actif: boolean) => void;

export function BoiteLocalites(p: {
  recherche: string;
  onRecherche: (texte: string) => void;
  affichage: Affichage;
  onAffichage: Basculer;
  nombreLocalites: number;
  trouvees: Localite[];
  onLocalite: (l: Localite) => void;
}) {
  return (
    <div class="carteBoite">
      <label class="carteLibelle">Rechercher une localité</label>
      <input
        class="searchField"
        aria-label="Rechercher un village ou une localité"
        placeholder="Nom du village..."
        value={p.recherche}
        onInput={(e) => p.onRecherche((e.target as HTMLInputElement).value)}
      />
      <Interrupteur libelle="Afficher les noms sur la carte" actif={p.affichage.noms} onChange={(x) => p.onAffichage('noms', x)} />
      <p class="formText">{`${p.nombreLocalites} localités nommées dans le fond importé`}</p>
      {p.recherche.trim() && (
        <div class="carteTrouvees">
          {p.trouvees.length > 0 ? (
            p.trouvees.map((l, i) => (
              <Bouton key={i} variante="secondaire" petit onClick={() => p.onLocalite(l)}>
                {`${l.nom} · ${l.type}`}
              </Bouton>
            ))
          ) : (
            <p class="formText">Aucune localité correspondante dans le fond importé.</p>
          )}
        </div>
      )}
    </div>
  );
}

export function BoiteContours(p: {
  contours: Contour[];
  affichage: Affichage;
  onAffichage: Basculer;
  onImporter: (e: Event) => void;
  onCentrer: (code: string) => void;
  onRetirer: (code: string) => void;
  erreur: string;
}) {
  return (
    <div class="carteBoite">
      <strong>Contours GPS des bassins</strong>
      <label class="carteFichier">
        Importer un contour de bassin (GeoJSON)
        <input type="file" accept=".geojson,.json,application/geo+json" onChange={p.onImporter} />
      </label>
      <Interrupteur libelle=" Afficher les contours" actif={p.affichage.contours} onChange={(x) => p.onAffichage('contours', x)} />
      <div class="carteTrouvees">
        {p.contours.map((c) => (
          <Bouton key={c.code} variante="secondaire" petit onClick={() => p.onCentrer(c.code)}>
            {`Centrer ${c.code}`}
          </Bouton>
        ))}
      </div>
      {p.contours.map((c) => (
        <p key={c.code} class="carteContourLigne">
          {`${c.name} · ${c.code} · superficie calculée du polygone : ${c.aire} ha (indicative). `}
          <Bouton variante="danger" petit onClick={() => p.onRetirer(c.code)}>
            Retirer ce contour
          </Bouton>
        </p>
      ))}
      {p.erreur && (
        <p class="carteErreur" role="alert">
          {p.erreur}
        </p>
      )}
      <p class="formText">
        Un fichier GeoJSON par bassin, avec un seul polygone et la propriété « code » (ex. BAS-0001). Mesure indicative non cadastrale ;
        surface du registre non modifiée.
      </p>
    </div>
  );
}

export function BoitePacks(p: {
  fonds: VueCarte['fonds'];
  choix: ChoixFonds;
  onSuperposer: (cle: string, oui: boolean) => void;
  affichage: Affichage;
  onAffichage: Basculer;
  superposes: number;
  regions: number;
  departements: number;
}) {
  return (
    <div class="carteBoite">
      <strong>Régions et départements</strong>
      <p class="formText">Cochez un pack pour le superposer au pack actif, sans supprimer ni remplacer les données enregistrées.</p>
      {p.fonds
        .filter((f) => f.cle !== p.choix.actif)
        .map((f) => (
          <Interrupteur key={f.cle} libelle={f.nom} actif={p.choix.superposes.includes(f.cle)} onChange={(x) => p.onSuperposer(f.cle, x)} />
        ))}
      {INTERRUPTEURS.map(([cle, libelle]) => (
        <Interrupteur key={cle} libelle={libelle} actif={p.affichage[cle]} onChange={(x) => p.onAffichage(cle, x)} />
      ))}
      <p class="formText">
        {`${p.superposes} pack(s) superposé(s) · ${p.regions} région(s) · ${p.departements} département(s) dans les packs visibles. Les limites sont indicatives, non cadastrales.`}
      </p>
    </div>
  );
}

export function BarreFonds(p: {
  fonds: VueCarte['fonds'];
  choix: ChoixFonds;
  actif: DessinPack | undefined;
  onImporter: (e: Event) => void;
  onChoisir: (cle: string) => void;
  onRetirer: (cle: string) => void;
}) {
  const { actif } = p;
  return (
    <div class="carteSous">
      <label class="carteFichier">
        Ajouter un pack GeoJSON local
        <input type="file" accept=".geojson,.json,application/geo+json,application/json" onChange={p.onImporter} />
      </label>
      {p.fonds.length > 0 && (
        <label class="carteLibelle">
          Pack actif
          <select aria-label="Choisir un pack cartographique" value={p.choix.actif ?? ''} onChange={(e) => p.onChoisir((e.target as HTMLSelectElement).value)}>
            {!p.choix.actif && <option value="" />}
            {p.fonds.map((f) => (
              <option key={f.cle} value={f.cle}>
                {f.nom}
              </option>
            ))}
          </select>
        </label>
      )}
      {actif && actif.objets > 0 && actif.cle !== 'principal' && (
        <Bouton variante="danger" petit onClick={() => p.onRetirer(actif.cle)}>
          Retirer ce pack
        </Bouton>
      )}
    </div>
  );
}

export function FocusLocalite({ localite, onRetour }: { localite: Localite; onRetour: () => void }) {
  return (
    <Panneau classe="carteFocus">
      <strong>{`Localité : ${localite.nom}`}</strong>
      <p>{`GPS : ${localite.lat.toFixed(6)}, ${localite.lon.toFixed(6)}`}</p>
      <Bouton variante="secondaire" petit onClick={onRetour}>
        Retour à la vue générale
      </Bouton>
    </Panneau>
  );
}

export function FocusBassin({ bassin }: { bassin: Marqueur }) {
  return (
    <Panneau classe="carteFocus">
      <strong>{`${bassin.code} · ${bassin.nom}`}</strong>
      <p>{bassin.detail}</p>
      <p>{bassin.gps}</p>
    </Panneau>
  );
}

export function TableBassins(p: { lignes: LigneBassin[]; total: number; totalRegistre: number; onVoir: (id: string) => void; onSuite: () => void }) {
  return (
    <Panneau titre="Bassins et coordonnées">
      {p.totalRegistre === 0 ? (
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
                {p.lignes.map((l) => (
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
                        <Bouton variante="secondaire" petit onClick={() => p.onVoir(l.id)}>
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
          <SuiteLignes affichees={p.lignes.length} total={p.total} onSuite={p.onSuite} />
        </>
      )}
    </Panneau>
  );
}
