// The window's notice: one at a time, the new one replaces the old at once.
export const DUREE_NOTICE_MS = 2600;
export const DUREE_NOTICE_LONGUE_MS = 4500;

// Longer texts stay longer: above 70 characters (counted as characters, not UTF-16 units).
export function dureeNotice(texte: string): number {
  return Array.from(texte).length > 70 ? DUREE_NOTICE_LONGUE_MS : DUREE_NOTICE_MS;
}

export interface EtatNotice {
  texte: string;
  persistante: boolean; // page notice: no "✓ ", no timer, cleared by a click
}

// Holds the shown notice and its clearing timer; `changer` is told every change.
export class ControleurNotice {
  private minuterie: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly changer: (etat: EtatNotice | null) => void) {}

  afficher(texte: string): void {
    this.annuler();
    this.changer({ texte, persistante: false });
    this.minuterie = setTimeout(() => {
      this.minuterie = undefined;
      this.changer(null);
    }, dureeNotice(texte));
  }

  afficherPage(texte: string): void {
    this.annuler();
    this.changer({ texte, persistante: true });
  }

  effacer(): void {
    this.annuler();
    this.changer(null);
  }

  private annuler(): void {
    if (this.minuterie !== undefined) clearTimeout(this.minuterie);
    this.minuterie = undefined;
  }
}
