// Opens a printable invoice or receipt built by the core: the desktop host writes it and starts
// the system browser; in a browser it opens in a new tab (downloaded when the tab is refused).
import { hoteDisponible } from '../bridge';
import { appeler, type DocumentCommercial } from '../commandes';
import { telecharger } from './telechargement';

const LIBERATION_MS = 60000;
const TYPE_HTML = 'text/html;charset=utf-8';

export async function ouvrirDocumentCommercial({ html, reference, kind }: DocumentCommercial): Promise<void> {
  if (hoteDisponible()) {
    await appeler('open_commercial_document', { html, reference, kind });
    return;
  }
  const adresse = URL.createObjectURL(new Blob([html], { type: TYPE_HTML }));
  const onglet = window.open(adresse, '_blank');
  if (!onglet) {
    URL.revokeObjectURL(adresse);
    telecharger(`${kind}-${reference}.html`, html, TYPE_HTML, LIBERATION_MS);
    return;
  }
  // The document keeps no handle on the application's window.
  onglet.opener = null;
  setTimeout(() => URL.revokeObjectURL(adresse), LIBERATION_MS);
}
