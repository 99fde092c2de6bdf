// Form fields that read numbers, dates and times the same way in every language.
export { ChampNombre } from './ChampNombre';
export { ChampDate } from './ChampDate';
export { ChampHeure } from './ChampHeure';
