import type { ModuleMenu } from '../types';

// Said plainly: this page is not built yet, nothing here pretends to work.
export function PageAVenir({ module }: { module: ModuleMenu }) {
  return (
    <section class="pageAVenir" aria-labelledby="titre-page">
      <p class="eyebrow">MODULE EN PRÉPARATION</p>
      <h1 id="titre-page">
        <span aria-hidden="true">{module.icon}</span> {module.label}
      </h1>
      <p>Cette page n’est pas encore disponible dans cette version. Aucune donnée n’y est enregistrée.</p>
    </section>
  );
}
