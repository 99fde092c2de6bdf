// The dashboard, the first page: hero, impact / species / money / yearly cards, then the alerts to
// follow, the latest batch events and the latest farmers. Every figure comes from the core.
import { useEffect, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, CartesStats, ChargementPage, RegistresIllisibles, useCadre } from '../../components';
import type { ProprietesPage } from '../proprietes';
import type { CarteCore, VueTableau } from '../../commandes/tableau';
import { PanneauActivite, PanneauAlertes, PanneauMouvements } from './Panneaux';

export function TableauDeBord({ onEditStructure, modulesDisponibles, onOuvrir }: ProprietesPage) {
  const { ouvrirPage } = useCadre();
  const [vue, setVue] = useState<VueTableau | null>(null);
  const [erreur, setErreur] = useState('');

  useEffect(() => {
    appeler('dashboard.page', {}).then(setVue, (e: Error) => setErreur(e.message));
  }, []);

  if (!vue) return <ChargementPage erreur={erreur} />;

  return (
    <section class="registrePage tableauDeBord">
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <header class="heroTableau">
        <div>
          <span class="heroBadge">✓ KEMORA Dizururadozu Duz v1.0 · Pilotage</span>
          <h1>Pilotez vos bassins et vos lots de poissons</h1>
          <p>
            Les indicateurs ci-dessous sont calculés automatiquement à partir des données déjà enregistrées dans KEMORA Rorurovudodo :
            lots, mortalités, échantillonnages, qualité de l’eau, récoltes et finances.
          </p>
          <div class="moduleActions">
            <Bouton onClick={() => ouvrirPage('fermes', { commande: 'fermes', formulaire: 'nouveau' })}>Enregistrer une ferme</Bouton>
            <Bouton variante="secondaire" onClick={() => onOuvrir('lots')}>
              Ouvrir les lots de poissons
            </Bouton>
            <Bouton variante="secondaire" onClick={() => onEditStructure?.()} disabled={!onEditStructure}>
              Configurer la structure
            </Bouton>
          </div>
        </div>
        <img class="heroLogo" src="./logo-kemora.png" alt="KEMORA" width={180} height={180} />
      </header>
      <Section eyebrow="IMPACT" titre="Indicateurs essentiels" nom="Indicateurs d’impact" cartes={vue.impact} classe="troisParLigne" />
      {vue.especes.length > 0 && <Section eyebrow="POISSONS" titre="Effectifs par espèce" nom="Effectifs par espèce" cartes={vue.especes} />}
      <Section eyebrow="GESTION" titre="Impact économique" nom="Indicateurs économiques" cartes={vue.economie} />
      <Section eyebrow="PRODUCTION" titre="Comparaison annuelle" nom="Comparaison annuelle" cartes={vue.annuel} />
      <div class="grilleTableau">
        <PanneauAlertes
          alertes={vue.alertes}
          incompletes={vue.registresIllisibles.length > 0}
          onOuvrir={(module) => onOuvrir(modulesDisponibles.includes(module) ? module : 'alertes')}
          onToutes={() => onOuvrir('alertes')}
        />
        <PanneauMouvements mouvements={vue.mouvements} onLots={() => onOuvrir('lots')} />
        <PanneauActivite
          pisciculteurs={vue.activite}
          onOuvrir={(id) => ouvrirPage('pisciculteurs', { commande: 'pisciculteurs', formulaire: 'modifier', id })}
          onNouveau={() => ouvrirPage('pisciculteurs', { commande: 'pisciculteurs', formulaire: 'nouveau' })}
        />
      </div>
    </section>
  );
}

function Section({ eyebrow, titre, nom, cartes, classe }: { eyebrow: string; titre: string; nom: string; cartes: CarteCore[]; classe?: string }) {
  return (
    <section class={classe ? `sectionTableau ${classe}` : 'sectionTableau'} aria-label={nom}>
      <p class="eyebrow">{eyebrow}</p>
      <h2>{titre}</h2>
      <CartesStats cartes={cartes} />
    </section>
  );
}
