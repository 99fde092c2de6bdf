import { useEffect, useState } from 'preact/hooks';
import { invoke } from '../bridge';
import { pages } from '../pages';
import type { Demarrage } from '../types';
import { PageAVenir } from './PageAVenir';

export function Cadre() {
  const [demarrage, setDemarrage] = useState<Demarrage | null>(null);
  const [erreur, setErreur] = useState('');
  const [courante, setCourante] = useState('dashboard');

  useEffect(() => {
    invoke<Demarrage>('cadre.demarrage').then(setDemarrage, (e: Error) => setErreur(e.message));
  }, []);

  if (erreur) return <p role="alert" class="erreurDemarrage">{erreur}</p>;
  if (!demarrage) return <p role="status">Chargement de KEMORA Dizururadozu Duz</p>;

  const module = demarrage.menu.find((m) => m.id === courante) ?? demarrage.menu[0];
  const Page = pages[module.id];
  return (
    <div class="cadre">
      <aside class="sidebar">
        <nav aria-label="Modules KEMORA Rorurovudodo">
          {demarrage.menu.map((m) => (
            <button
              type="button"
              key={m.id}
              class={m.id === module.id ? 'menuItem actif' : 'menuItem'}
              aria-current={m.id === module.id ? 'page' : undefined}
              onClick={() => setCourante(m.id)}
            >
              <span class="menuIcone" aria-hidden="true">{m.icon}</span>
              <span class="menuTextes">
                <strong>{m.label}</strong>
                <small>{m.description}</small>
              </span>
            </button>
          ))}
        </nav>
        <footer class="version">v{demarrage.produit.version}</footer>
      </aside>
      <main class="zonePage">{Page ? <Page /> : <PageAVenir module={module} />}</main>
    </div>
  );
}
