// Reading and showing what users type in forms, the same way whatever the browser or system
// language: numbers with a comma or a point and spaces between thousands, dates as jj/mm/aaaa,
// times on 24 hours. What is sent to the core keeps its stored form (1.5, 2026-12-15, 07:30).
//   lireNombre('1 500,5') === 1500.5;  lireNombre('1,2,3') === null
//   nombreAEnvoyer('1,5') === '1.5';   nombreAEnvoyer('12a') === '12a' (the core refuses it by its field's notice)
//   lireDate('5/1/2026') === '2026-01-05';  afficherDateSaisie('2026-01-05') === '05/01/2026'
//   lireHeure('7h30') === '07:30'

// Spaces a keyboard or a copied French number may put between groups of digits.
const ESPACE = /[\s\u00a0\u202f\u2009]/;
const ESPACES = /[\s\u00a0\u202f\u2009]+/g;

// A plain decimal: optional minus, digits (grouped by three with spaces, or not), one comma or point.
// Null for anything else, an empty text included.
export function lireNombre(texte: string): number | null {
  const t = texte.trim().replace(/^[\u2212-]/, '-');
  const m = /^(-?)(\d*(?:[\s\u00a0\u202f\u2009]+\d{3})*)(?:[.,](\d*))?$/.exec(t);
  if (!m) return null;
  const entier = m[2]!;
  // Spaces only between groups of three after a first group of one to three digits.
  if (ESPACE.test(entier) && !/^\d{1,3}(?:[\s\u00a0\u202f\u2009]+\d{3})+$/.test(entier)) return null;
  const chiffres = entier.replace(ESPACES, '');
  const decimales = m[3] ?? '';
  if (chiffres === '' && decimales === '') return null;
  const v = Number(`${m[1]}${chiffres || '0'}.${decimales || '0'}`);
  return Number.isFinite(v) ? v : null;
}

// The text a form sends for a number field: empty stays empty, a readable number goes in its
// stored notation, anything else goes as typed so that the core refuses it with the field's notice.
export function nombreAEnvoyer(texte: string): string {
  if (texte.trim() === '') return '';
  const v = lireNombre(texte);
  return v === null ? texte : String(v);
}

// A stored number (or numeric text) as a French user types it: decimal comma, no grouping.
export function afficherNombreSaisie(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? String(valeur).replace('.', ',') : '';
  const texte = String(valeur);
  const v = lireNombre(texte);
  return v === null ? texte : String(v).replace('.', ',');
}

function dateValide(a: number, m: number, j: number): boolean {
  if (a < 1 || m < 1 || m > 12 || j < 1) return false;
  return j <= new Date(Date.UTC(a, m, 0)).getUTCDate();
}

function deux(n: number): string {
  return String(n).padStart(2, '0');
}

// A date typed as jj/mm/aaaa (also with "-", "." or spaces, one-digit day or month, two-digit
// year in 20xx) or as stored (aaaa-mm-jj); the stored form of a real calendar day, else null.
export function lireDate(texte: string): string | null {
  const t = texte.trim();
  let a: number, m: number, j: number;
  const iso = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(t);
  const fr = /^(\d{1,2})[/.\-\s]+(\d{1,2})[/.\-\s]+(\d{4}|\d{2})$/.exec(t);
  if (iso) [a, m, j] = [Number(iso[1]), Number(iso[2]), Number(iso[3])];
  else if (fr) [j, m, a] = [Number(fr[1]), Number(fr[2]), fr[3]!.length === 2 ? 2000 + Number(fr[3]) : Number(fr[3])];
  else return null;
  return dateValide(a, m, j) ? `${String(a).padStart(4, '0')}-${deux(m)}-${deux(j)}` : null;
}

// A stored date as the form shows it: jj/mm/aaaa; any other text unchanged.
export function afficherDateSaisie(valeur: unknown): string {
  const texte = valeur === undefined || valeur === null ? '' : String(valeur);
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(texte);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : texte;
}

// A time on 24 hours: "7:30", "07:30", "7h30", "7h", "0730"; the stored HH:MM, else null.
export function lireHeure(texte: string): string | null {
  const t = texte.trim();
  const m = /^(\d{1,2})\s*[:hH.]\s*(\d{2})?$/.exec(t) ?? /^(\d{2})(\d{2})$/.exec(t);
  if (!m) return null;
  const h = Number(m[1]);
  const mn = Number(m[2] ?? '0');
  return h <= 23 && mn <= 59 ? `${deux(h)}:${deux(mn)}` : null;
}

// What a date or time field sends: its stored form when readable, empty when empty, else as typed.
export function dateAEnvoyer(texte: string): string {
  return texte.trim() === '' ? '' : (lireDate(texte) ?? texte);
}

export function heureAEnvoyer(texte: string): string {
  return texte.trim() === '' ? '' : (lireHeure(texte) ?? texte);
}
