// Panels (`panel`): white box, light border, 18 px radius; optional title row (`panelTitle`) with a pill.
// Usage: <Panneau titre="Dernières pesées" pastille="12 lots">…</Panneau>
//        <PanneauTableau>{table or empty state}</PanneauTableau>   (the register's table panel)
//        <LigneAide>Les montants sont en FCFA.</LigneAide>          (grey hint under a panel)
import type { ComponentChildren } from 'preact';

export function Panneau({ titre, pastille, classe, children }: { titre?: string; pastille?: string; classe?: string; children: ComponentChildren }) {
  return (
    <section class={classe ? `panel ${classe}` : 'panel'}>
      {titre && (
        <div class="panelTitle">
          <h2>{titre}</h2>
          {pastille && <span class="pill">{pastille}</span>}
        </div>
      )}
      {children}
    </section>
  );
}

// `classe="denseTable"` tightens a table of many figure columns so it fits without scrolling.
export function PanneauTableau({ classe, children }: { classe?: string; children: ComponentChildren }) {
  return <section class={classe ? `panel registreTablePanel ${classe}` : 'panel registreTablePanel'}>{children}</section>;
}

export function LigneAide({ children }: { children: ComponentChildren }) {
  return <p class="reportHint">{children}</p>;
}
