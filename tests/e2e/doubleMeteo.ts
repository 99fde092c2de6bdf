// A local stand-in for the weather and geocoding service, for the browser tests: plain HTTP on
// 127.0.0.1, a forecast and a town search, every request target kept.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface DoubleMeteo {
  adresse: string;
  cibles: string[];
  arreter(): Promise<void>;
}

export const PREVISIONS = {
  current: { time: '2026-12-15T14:00', temperature_2m: 36.4, relative_humidity_2m: 18, precipitation: 0, wind_speed_10m: 12.35, weather_code: 2 },
  daily: {
    time: ['2026-12-15', '2026-12-16', '2026-12-17'],
    weather_code: [2, 61, 96],
    temperature_2m_min: [22.1, null, 20],
    temperature_2m_max: [39, 41.2, 38],
    precipitation_sum: [0, 12, null],
    precipitation_probability_max: [10, 80, null],
    wind_speed_10m_max: [20, 52, null],
  },
};

export const RECHERCHE = {
  results: [
    { name: 'Zinder', admin1: 'Zinder', country: 'Niger', latitude: 13.80716, longitude: 8.9881 },
    { name: '<img src=x onerror=alert(1)>', country: 'Niger', latitude: 14.1, longitude: 9.2 },
  ],
};

export async function demarrerDouble(): Promise<DoubleMeteo> {
  const cibles: string[] = [];
  const serveur: Server = createServer((req, res) => {
    cibles.push(req.url ?? '');
    const chemin = (req.url ?? '').split('?')[0];
    const corps = chemin === '/v1/forecast' ? PREVISIONS : chemin === '/v1/search' ? RECHERCHE : null;
    res.writeHead(corps ? 200 : 404, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(corps ?? {}));
  });
  await new Promise<void>((ok) => serveur.listen(0, '127.0.0.1', ok));
  const { port } = serveur.address() as AddressInfo;
  return {
    adresse: `http://127.0.0.1:${port}`,
    cibles,
    arreter: () => new Promise((ok) => serveur.close(() => ok())),
  };
}
