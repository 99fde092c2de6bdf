// The only way to the core. Inside the desktop window the host's channel carries the call;
// in --serve mode a POST to /api/<command> with the session token does.

export type Arguments = Record<string, unknown>;

interface CanalHote {
  invoke(commande: string, argumentsJson: string, surEvenement?: (texte: string) => void): Promise<string>;
}

declare global {
  interface Window {
    kemoraHote?: CanalHote;
  }
}

const CLE_JETON = 'kemora-jeton';

function jetonDeSession(): string {
  const depuisAdresse = new URLSearchParams(window.location.search).get('jeton');
  if (depuisAdresse) {
    sessionStorage.setItem(CLE_JETON, depuisAdresse);
    return depuisAdresse;
  }
  return sessionStorage.getItem(CLE_JETON) ?? '';
}

export class ErreurCommande extends Error {}

export function hoteDisponible(): boolean {
  return window.kemoraHote !== undefined;
}

// `surEvenement` hears what a host command tells on its way (the update's download progress).
export async function invoke<T = unknown>(commande: string, args: Arguments = {}, surEvenement?: (evenement: unknown) => void): Promise<T> {
  const corps = JSON.stringify(args);
  if (window.kemoraHote) {
    const ecouteur = surEvenement ? (texte: string) => surEvenement(JSON.parse(texte)) : undefined;
    const reponse = JSON.parse(await window.kemoraHote.invoke(commande, corps, ecouteur)) as { ok: boolean; texte: string };
    if (!reponse.ok) throw new ErreurCommande(reponse.texte);
    return JSON.parse(reponse.texte) as T;
  }
  let reponse: Response;
  try {
    reponse = await fetch(`/api/${encodeURIComponent(commande)}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Kemora-Jeton': jetonDeSession() },
      body: corps,
    });
  } catch {
    throw new ErreurCommande('Le service KEMORA ne répond pas. Relancez l’application.');
  }
  const texte = await reponse.text();
  if (!reponse.ok) {
    let message = `Erreur ${reponse.status}`;
    try {
      message = (JSON.parse(texte) as { erreur?: string }).erreur ?? message;
    } catch {
      /* the status line is all there is */
    }
    throw new ErreurCommande(message);
  }
  return JSON.parse(texte) as T;
}

// A file the core prepared for the browser (a backup in --serve mode), fetched with the session
// token and handed over as it arrives on the disk of the server.
export async function recupererFichier(adresse: string): Promise<Blob> {
  let reponse: Response;
  try {
    reponse = await fetch(adresse, { method: 'POST', headers: { 'X-Kemora-Jeton': jetonDeSession() }, body: '' });
  } catch {
    throw new ErreurCommande('Le service KEMORA ne répond pas. Relancez l’application.');
  }
  if (!reponse.ok) {
    let message = `Erreur ${reponse.status}`;
    try {
      message = ((await reponse.json()) as { erreur?: string }).erreur ?? message;
    } catch {
      /* the status line is all there is */
    }
    throw new ErreurCommande(message);
  }
  return reponse.blob();
}
