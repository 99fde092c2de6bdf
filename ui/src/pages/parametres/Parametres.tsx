// The settings page: the organisation (01), preferences (02), data and backups (03, the backup
// panel's place) and the application (04).
import type { ComponentChildren } from 'preact';
import { Bouton } from '../../components';
import type { ProprietesPage } from '../proprietes';
import { PanneauMiseAJour } from './PanneauMiseAJour';
import { PanneauSauvegarde } from './PanneauSauvegarde';

function Section({ numero, titre, action, children }: { numero: string; titre: string; action?: ComponentChildren; children: ComponentChildren }) {
  return (
    <section class="panel settingsSection">
      <div class="settingsSectionHead">
        <div>
          <p class="eyebrow">{numero}</p>
          <h2>{titre}</h2>
        </div>
        {action}
      </div>
      {children}
    </section>
  );
}

function Tuile({ libelle, valeur }: { libelle: string; valeur: unknown }) {
  const texte = typeof valeur === 'string' && valeur.trim() ? valeur : 'Non renseigné';
  return (
    <div class="settingsTile">
      <small>{libelle}</small>
      <strong>{texte}</strong>
    </div>
  );
}

export function Parametres({ structure, onEditStructure }: ProprietesPage) {
  return (
    <div class="settingsPage">
      <header class="settingsBanner">
        <p class="eyebrow">CONFIGURATION · KEMORA DIZURURADOZU DUZ</p>
        <h1>Paramètres</h1>
        <p>Administration de la structure, préférences et configuration de la plateforme.</p>
      </header>

      <Section
        numero="01 · ORGANISATION"
        titre="🏢 Informations de la structure"
        action={
          onEditStructure && (
            <Bouton variante="secondaire" onClick={onEditStructure}>
              Modifier ma structure
            </Bouton>
          )
        }
      >
        <div class="settingsTiles">
          <Tuile libelle="Nom de la structure" valeur={structure.nom} />
          <Tuile libelle="Type de structure" valeur={structure.type} />
          <Tuile libelle="Région" valeur={structure.region} />
          <Tuile libelle="Commune" valeur={structure.commune} />
          <Tuile libelle="Responsable principal" valeur={structure.responsable} />
        </div>
      </Section>

      <Section numero="02 · PRÉFÉRENCES" titre="🌍 Préférences générales">
        <p class="settingsText">Langue, devise, unités de mesure, saison de production et formats régionaux.</p>
        <p class="settingsNote">Configuration prévue pour une prochaine étape. Aucun réglage existant n'est modifié.</p>
      </Section>

      <PanneauSauvegarde />

      <Section numero="04 · APPLICATION" titre="Application">
        <div class="settingsTiles">
          <Tuile libelle="Application" valeur="KEMORA Dizururadozu Duz" />
        </div>
        <PanneauMiseAJour />
      </Section>
    </div>
  );
}
