// The sidebar: brand, active organisation, the 31 menu entries with the alert badge, version.
import type { ModuleMenu } from '../types';

interface Proprietes {
  menu: ModuleMenu[];
  courante: string;
  nomStructure: string;
  alertesASuivre: number;
  alertesIncompletes: boolean;
  version: string;
  onOuvrir: (id: string) => void;
}

export function BarreLaterale({ menu, courante, nomStructure, alertesASuivre, alertesIncompletes, version, onOuvrir }: Proprietes) {
  return (
    <aside class="sidebar">
      <div class="brand">
        <span class="brandLogo">
          <img src="./logo-kemora.png" alt="" width={46} height={46} />
        </span>
        <span class="brandText">
          <strong>KEMORA</strong>
          <small>DIZURURADOZU DUZ</small>
        </span>
      </div>
      <div class="structureBox">
        <small>Structure active</small>
        <strong title={nomStructure || undefined}>{nomStructure || 'À configurer'}</strong>
      </div>
      <nav class="menu" aria-label="Modules KEMORA Rorurovudodo">
        {menu.map((m) => (
          <button
            type="button"
            key={m.id}
            class={m.id === courante ? 'menuItem active' : 'menuItem'}
            aria-current={m.id === courante ? 'page' : undefined}
            onClick={() => onOuvrir(m.id)}
          >
            <span class="menuIcon" aria-hidden="true">
              {m.icon}
            </span>
            <span class="menuText">
              <strong>{m.label}</strong>
              <small title={m.description}>{m.description}</small>
            </span>
            {m.id === 'alertes' && alertesIncompletes && (
              // A register the alerts read is unreadable: no count can be trusted, and none is shown as clear.
              <span class="menuBadge" aria-label="Alertes incomplètes : un registre est illisible" title="Un registre est illisible">
                !
              </span>
            )}
            {m.id === 'alertes' && !alertesIncompletes && alertesASuivre > 0 && (
              <span class="menuBadge" aria-label={`${alertesASuivre} alerte(s) à suivre`}>
                {alertesASuivre}
              </span>
            )}
          </button>
        ))}
      </nav>
      <footer class="sidebarFooter">v{version}</footer>
    </aside>
  );
}
