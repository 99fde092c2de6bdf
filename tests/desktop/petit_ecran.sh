#!/usr/bin/env bash
# The window on laptop screens of 1366 × 768 and 1024 × 768: it fills the screen instead of spilling
# off it, still shows the frame, and SIGTERM closes it as its close button does (the store closed,
# no journal left).
set -euo pipefail
source "$(dirname "$0")/commun.sh"
dans_xvfb 1366x768 1024x768
IFS=x read -r ecranL ecranH <<<"$ECRAN_XVFB"

lancer_fenetre cadre.etat
[[ "$ligne" == 'KEMORA-ESSAI menu=31 {"ok":true,'* ]] || { echec "le cadre ne répond pas : ${ligne:-rien}"; tail -20 "$erreurs" >&2; }
geometrie_fenetre
if [ -z "$fenetre" ]; then
  echec "fenêtre introuvable"
else
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + largeur)) -le "$ecranL" ] && [ $((y + hauteur)) -le "$ecranH" ] ||
    echec "la fenêtre ${largeur}×${hauteur} en +${x}+${y} dépasse l’écran ${ecranL}×${ecranH}"
  # Without a window manager nothing takes room from the screen: the window fills all of it.
  [ "$largeur×$hauteur" = "${ecranL}×${ecranH}" ] || echec "la fenêtre ${largeur}×${hauteur} n’occupe pas l’écran ${ecranL}×${ecranH}"
fi

magasin="$donnees/magasin"
kill -TERM "$pid"
attendre_fin "SIGTERM"
[ -s "$magasin/kemora.sqlite" ] || echec "kemora.sqlite absent après SIGTERM"
[ ! -e "$magasin/kemora.sqlite-wal" ] || echec "journal kemora.sqlite-wal laissé après SIGTERM : le magasin n’a pas été fermé"
rm -rf "$donnees"

if [ "$echecs" -gt 0 ]; then echo "écran ${ECRAN_XVFB} : $echecs échec(s)" >&2; exit 1; fi
echo "écran ${ECRAN_XVFB} : tout est conforme"
