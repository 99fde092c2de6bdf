// A file picker in French: the application's own button and the chosen file's name, instead of
// the browser's "Choose File / No file chosen". The input stays, hidden, with the field's name.
// Usage: <ChoixFichier libelle="Importer un contour de bassin (GeoJSON)" accept=".geojson,.json" onChange={(e) => void importer(e)} />
import { useRef, useState } from 'preact/hooks';
import { Bouton } from './Bouton';

export function ChoixFichier({
  libelle,
  accept,
  onChange,
  bouton = 'Choisir un fichier…',
  desactive,
}: {
  libelle: string; // the hidden input's accessible name
  accept: string;
  onChange: (e: Event) => void;
  bouton?: string;
  desactive?: boolean;
}) {
  const entree = useRef<HTMLInputElement>(null);
  const [nom, setNom] = useState('');
  return (
    <span class="choixFichier">
      <Bouton variante="secondaire" petit disabled={desactive} onClick={() => entree.current?.click()}>
        {bouton}
      </Bouton>
      <span class="choixFichierNom">{nom || 'Aucun fichier choisi'}</span>
      <input
        ref={entree}
        type="file"
        accept={accept}
        aria-label={libelle}
        hidden
        onChange={(e) => {
          setNom(e.currentTarget.files?.[0]?.name ?? '');
          onChange(e);
        }}
      />
    </span>
  );
}
