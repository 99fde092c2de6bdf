// What the host's update service answers and what it tells while it downloads.

// Whether this copy has an update channel; `raison` says why not when its installation names one
// that cannot be used.
export interface CanalMiseAJour {
  relie: boolean;
  raison: string;
}

export interface OffreHote {
  version: string;
  notes: string;
  date: string;
}

// What the host tells while it downloads: the percentage is worked out there (0 while the total
// length is unknown, at most 99 before the end, 100 at "Finished").
export interface EvenementTelechargement {
  evenement: 'Started' | 'Progress' | 'Finished';
  contentLength?: number | null;
  chunkLength?: number;
  pourcentage: number;
}
