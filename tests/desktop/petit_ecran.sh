#!/usr/bin/env bash
# The window on a 1366 × 768 laptop screen: it fills the screen instead of spilling off it, still
# shows the frame, and SIGTERM closes it as its close button does (the store closed, no journal left).
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
kemora="$(cd "$ici/../.." && pwd)/build/kemora"

if [ "${1:-}" != "--dans-xvfb" ]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" --dans-xvfb
fi
source "$ici/commun.sh"

lancer_fenetre cadre.etat
[[ "$ligne" == 'KEMORA-ESSAI menu=31 {"ok":true,'* ]] || { echec "le cadre ne répond pas : ${ligne:-rien}"; tail -20 "$erreurs" >&2; }
geometrie_fenetre
if [ -z "$fenetre" ]; then
  echec "fenêtre introuvable"
else
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + largeur)) -le 1366 ] && [ $((y + hauteur)) -le 768 ] ||
    echec "la fenêtre ${largeur}×${hauteur} en +${x}+${y} dépasse l’écran 1366×768"
  [ "$largeur" -ge 1300 ] && [ "$hauteur" -ge 700 ] || echec "la fenêtre ${largeur}×${hauteur} n’occupe pas l’écran"
fi

magasin="$donnees/magasin"
kill -TERM "$pid"
attendre_fin "SIGTERM"
[ -s "$magasin/kemora.sqlite" ] || echec "kemora.sqlite absent après SIGTERM"
[ ! -e "$magasin/kemora.sqlite-wal" ] || echec "journal kemora.sqlite-wal laissé après SIGTERM : le magasin n’a pas été fermé"
rm -rf "$donnees"

if [ "$echecs" -gt 0 ]; then echo "petit écran : $echecs échec(s)" >&2; exit 1; fi
echo "petit écran : tout est conforme"
