import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ErreurCommande, invoke } from './bridge';

function stockage(): Storage {
  const m = new Map<string, string>();
  return {
    getItem: (k: string) => m.get(k) ?? null,
    setItem: (k: string, v: string) => void m.set(k, v),
    removeItem: (k: string) => void m.delete(k),
    clear: () => m.clear(),
    key: () => null,
    get length() {
      return m.size;
    },
  };
}

describe('invoke en mode navigateur', () => {
  beforeEach(() => {
    vi.stubGlobal('window', { location: { search: '?jeton=abc123' } });
    vi.stubGlobal('sessionStorage', stockage());
  });
  afterEach(() => vi.unstubAllGlobals());

  it('envoie la commande avec le jeton de l’adresse et rend le résultat', async () => {
    const appels: { url: string; init: RequestInit }[] = [];
    vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
      appels.push({ url, init });
      return new Response('{"menu":[1,2]}', { status: 200 });
    });
    await expect(invoke('cadre.demarrage', { a: 1 })).resolves.toEqual({ menu: [1, 2] });
    expect(appels[0].url).toBe('/api/cadre.demarrage');
    expect((appels[0].init.headers as Record<string, string>)['X-Kemora-Jeton']).toBe('abc123');
    expect(appels[0].init.body).toBe('{"a":1}');
  });

  it('rend le texte d’erreur français du cœur', async () => {
    vi.stubGlobal('fetch', async () => new Response('{"erreur":"Date invalide."}', { status: 400 }));
    await expect(invoke('lots.enregistrer')).rejects.toEqual(new ErreurCommande('Date invalide.'));
  });

  it('dit que le service ne répond pas quand la requête échoue', async () => {
    vi.stubGlobal('fetch', async () => {
      throw new TypeError('Failed to fetch');
    });
    await expect(invoke('cadre.demarrage')).rejects.toThrow('Le service KEMORA ne répond pas. Relancez l’application.');
  });
});
