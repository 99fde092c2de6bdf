// A table cell of two lines: the value, and a small grey line beneath (omitted when empty).
// Usage: { titre: 'Type / système', rendu: (l) => <DeuxLignes haut={l.type} bas={l.systeme} /> }
import type { ComponentChildren } from 'preact';

export function DeuxLignes({ haut, bas, classe }: { haut: ComponentChildren; bas?: ComponentChildren; classe?: string }) {
  return (
    <span class={classe ? `cellLines ${classe}` : 'cellLines'}>
      {haut}
      {bas !== undefined && bas !== null && bas !== '' && <small>{bas}</small>}
    </span>
  );
}
