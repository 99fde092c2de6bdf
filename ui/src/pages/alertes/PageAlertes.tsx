// The alerts page: the four counters over the whole list, the priority and domain filters, the
// cards in engine order with "Ouvrir le module", and the foot note. The core filters and pages.
import { useEffect, useRef, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, ChargementPage, EnteteRegistre, EtatVide, PageRegistre, RegistresIllisibles, SuiteLignes } from '../../components';
import type { ProprietesPage } from '../proprietes';
import { AlertesIncompletes } from './AlertesIncompletes';
import type { Alerte, ArgumentsAlertes, VueAlertes } from '../../commandes/alertes';

const TOUTES = 'Toutes';
const TOUS = 'Tous';
const FENETRE = 200;

export function PageAlertes({ modulesDisponibles, onOuvrir }: ProprietesPage) {
  const [priorite, setPriorite] = useState(TOUTES);
  const [domaine, setDomaine] = useState(TOUS);
  const [actualisation, setActualisation] = useState(0);
  const [vue, setVue] = useState<VueAlertes | null>(null);
  const [erreur, setErreur] = useState('');
  const demande = useRef(0);

  const criteres = (debut: number): ArgumentsAlertes => ({
    filtres: { ...(priorite === TOUTES ? {} : { priorite }), ...(domaine === TOUS ? {} : { domaine }) },
    debut,
    nombre: FENETRE,
  });

  useEffect(() => {
    // Only the answer to the latest filters is shown.
    const numero = ++demande.current;
    appeler('alertes.page', criteres(0)).then(
      (v) => numero === demande.current && (setVue(v), setErreur('')),
      (e: Error) => numero === demande.current && setErreur(e.message),
    );
  }, [priorite, domaine, actualisation]);

  if (!vue) return <ChargementPage erreur={erreur} />;

  const suite = () => {
    const numero = demande.current;
    appeler('alertes.page', criteres(vue.lignes.length)).then(
      (v) => numero === demande.current && setVue({ ...v, lignes: [...vue.lignes, ...v.lignes] }),
      (e: Error) => setErreur(e.message),
    );
  };
  const c = vue.compteurs;

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="VIGILANCE"
        titre="Alertes"
        explication="Qualité de l’eau, mortalités, densité, croissance, éclosions, traitements, stocks et alimentation : calculés automatiquement à partir de vos registres."
      >
        <Bouton onClick={() => setActualisation((n) => n + 1)}>↻ Actualiser</Bouton>
      </EnteteRegistre>
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <div class="stats compactStats">
        <Compteur libelle="Urgentes" valeur={c.urgentes} legende="à traiter immédiatement" classe="texteUrgent" />
        <Compteur libelle="À surveiller" valeur={c.attention} legende="dans les prochains jours" classe="texteAttention" />
        <Compteur libelle="Informations" valeur={c.informations} legende="pour mémoire" classe="texteInformation" />
        <Compteur libelle="Domaines" valeur={c.domaines} legende="concernés" />
      </div>
      <div class="filtersBar filtresAlertes" role="search">
        <select value={priorite} aria-label="Filtrer par priorité" onChange={(e) => setPriorite(e.currentTarget.value)}>
          {[TOUTES, 'Urgent', 'Attention', 'Information'].map((p) => (
            <option key={p} value={p}>
              {p}
            </option>
          ))}
        </select>
        <select value={domaine} aria-label="Filtrer par domaine" onChange={(e) => setDomaine(e.currentTarget.value)}>
          {/* A chosen domain that left the list stays chosen and matches nothing. */}
          {[TOUS, ...vue.domaines, ...(domaine !== TOUS && !vue.domaines.includes(domaine) ? [domaine] : [])].map((d) => (
            <option key={d} value={d}>
              {d}
            </option>
          ))}
        </select>
        <Bouton
          variante="secondaire"
          onClick={() => {
            setPriorite(TOUTES);
            setDomaine(TOUS);
          }}
        >
          Réinitialiser
        </Bouton>
      </div>
      {vue.lignes.length === 0 ? (
        <section class="panel">
          {vue.totalRegistre > 0 ? (
            <EtatVide icone="🔔" titre="Aucune alerte dans ce filtre" texte="Modifiez les filtres." />
          ) : (vue.registresIllisibles?.length ?? 0) > 0 ? (
            <AlertesIncompletes />
          ) : (
            <EtatVide
              icone="🔔"
              titre="Aucune alerte"
              texte="Les règles actuelles ne détectent aucun point de vigilance. L’absence d’alerte ne garantit pas l’absence de risque."
            />
          )}
        </section>
      ) : (
        <ul class="listeAlertes" aria-label="Alertes">
          {vue.lignes.map((a) => (
            <CarteAlerte key={a.id} alerte={a} ouvrable={modulesDisponibles.includes(a.module)} onOuvrir={() => onOuvrir(a.module)} />
          ))}
        </ul>
      )}
      <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={suite} />
      <p class="reportHint">
        Moteur de règles local, sans réseau. Seuils indicatifs : eau comparée aux seuils de l’espèce (relevés de moins de 7 jours),
        mortalité de 2 % (attention) ou 5 % (urgent) sur 7 jours, densité supérieure au maximum du bassin, rappels à 15 jours,
        autonomie en aliment inférieure à 15 jours, factures non soldées après 30 jours.
      </p>
    </PageRegistre>
  );
}

function Compteur({ libelle, valeur, legende, classe }: { libelle: string; valeur: number; legende: string; classe?: string }) {
  return (
    <article class="statCard">
      <span class="statLabel">{libelle}</span>
      <strong class={classe ? `statValue ${classe}` : 'statValue'}>{valeur.toLocaleString('fr-FR')}</strong>
      <small class="statCaption">{legende}</small>
    </article>
  );
}

function CarteAlerte({ alerte: a, ouvrable, onOuvrir }: { alerte: Alerte; ouvrable: boolean; onOuvrir: () => void }) {
  return (
    <li class={`carteAlerte priorite${a.priorite}`}>
      <div>
        <small class="enteteAlerte">{a.entete}</small>
        <strong>{a.titre}</strong>
        <p>{a.detail}</p>
      </div>
      {ouvrable && (
        <Bouton variante="secondaire" onClick={onOuvrir}>
          Ouvrir le module
        </Bouton>
      )}
    </li>
  );
}
