// Browser download, used when the interface runs without the desktop host: a temporary link
// to the data is clicked, and the data released a little later.
// Usage: telecharger('sauvegarde-pisciculture-2025-03-14-093005.json', texte, 'application/json');
export function telecharger(nom: string, donnees: BlobPart, type: string, liberationMs = 30000): void {
  const adresse = URL.createObjectURL(new Blob([donnees], { type }));
  const lien = document.createElement('a');
  lien.href = adresse;
  lien.download = nom;
  lien.style.display = 'none';
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  setTimeout(() => URL.revokeObjectURL(adresse), liberationMs);
}
