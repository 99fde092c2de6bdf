// A count the French way, with a narrow no-break space between groups ("8 590"), as the core writes it.
export function afficherCompte(n: number): string {
  return n.toLocaleString('fr-FR').replace(/[\u00a0\u202f ]/g, '\u202f');
}
