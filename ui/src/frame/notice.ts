// The window's notice: one at a time, the new one replaces the old at once. A success leaves by
// itself (2600 ms, 4500 ms above 70 characters); a refusal stays until the user dismisses it.
export const DUREE_NOTICE_MS = 2600;
export const DUREE_NOTICE_LONGUE_MS = 4500;

// Longer texts stay longer: above 70 characters (counted as characters, not UTF-16 units).
export function dureeNotice(texte: string): number {
  return Array.from(texte).length > 70 ? DUREE_NOTICE_LONGUE_MS : DUREE_NOTICE_MS;
}

export interface EtatNotice {
  texte: string;
  refus: boolean; // stays until dismissed, never with a tick
  coche: boolean; // the frame's successes start with "✓ "
}

// What the box shows: "✓ " before a success of the frame, never before a refusal.
export function texteNotice(etat: EtatNotice): string {
  return etat.coche ? `✓ ${etat.texte}` : etat.texte;
}

// Holds the shown notice and its clearing timer; `changer` is told every change.
export class ControleurNotice {
  private minuterie: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly changer: (etat: EtatNotice | null) => void) {}

  // The frame's notice: "✓ " before a success.
  afficher(texte: string, refus = false): void {
    this.montrer({ texte, refus, coche: !refus });
  }

  // The production pages' notice: the same box, without the tick.
  afficherPage(texte: string, refus = false): void {
    this.montrer({ texte, refus, coche: false });
  }

  effacer(): void {
    this.annuler();
    this.changer(null);
  }

  private montrer(etat: EtatNotice): void {
    this.annuler();
    this.changer(etat);
    if (etat.refus) return;
    this.minuterie = setTimeout(() => {
      this.minuterie = undefined;
      this.changer(null);
    }, dureeNotice(etat.texte));
  }

  private annuler(): void {
    if (this.minuterie !== undefined) clearTimeout(this.minuterie);
    this.minuterie = undefined;
  }
}
