// The page side of report exports: the core builds the file and the desktop host writes it; in a
// browser the core hands it back and it is downloaded here.
import { telecharger } from './telechargement';
import type { ExportRapport } from '../commandes/rapports';

function octetsDeBase64(base64: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(base64);
  const octets = new Uint8Array(new ArrayBuffer(binaire.length));
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

export function recevoirRapport(r: ExportRapport): void {
  const t = r.telechargement;
  if (!t) return;
  if (t.base64 !== undefined) telecharger(t.nom, octetsDeBase64(t.base64), 'application/pdf');
  else telecharger(t.nom, t.contenu ?? '', 'text/csv;charset=utf-8');
}
