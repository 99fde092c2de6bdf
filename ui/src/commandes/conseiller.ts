// The advisor's view as the core computes it: the counters over every item, the three sources,
// and the items matching the priority chosen.
export interface ItemConseil {
  id: string;
  priorite: 'Urgent' | 'Attention' | 'Information';
  domaine: string;
  titre: string;
  explication: string;
  recommandation: string;
}
export interface VueConseiller {
  compteurs: { urgent: string; attention: string; information: string; analyses: string };
  sources: { titre: string; lignes: number; illisible: boolean }[];
  avertissement: string | null;
  lignes: ItemConseil[];
}
