// "Volume calculé" of the pond form: asked from the core as the user types surface and depth.
import { useEffect, useState } from 'preact/hooks';
import { appeler } from '../../commandes';

export function VolumeCalcule({ surface, profondeur }: { surface: unknown; profondeur: unknown }) {
  const [volume, setVolume] = useState('');
  useEffect(() => {
    let actuel = true;
    appeler('bassins.volume', { surface: String(surface ?? ''), profondeur: String(profondeur ?? '') }).then(
      (r) => actuel && setVolume(r.volume),
      () => actuel && setVolume('—'),
    );
    return () => {
      actuel = false;
    };
  }, [String(surface), String(profondeur)]);
  return <>{volume}</>;
}
