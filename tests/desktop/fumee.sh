#!/usr/bin/env bash
# Desktop smoke test: the real window under Xvfb opens at 1440 × 900, centred, at least 1000 × 700, with its icon,
# shows the frame, its bridge answers a command (the core's French error, the update service's answer), and the process
# ends when the window is closed.
set -euo pipefail
source "$(dirname "$0")/commun.sh"
dans_xvfb 1920x1080

# Runs the window with the given test command, checks the answer printed, the window, then closes it.
essai() {
  local commande="$1" attendu="$2"
  lancer_fenetre "$commande"
  [[ "$ligne" == "KEMORA-ESSAI menu=31 $attendu" ]] || { echec "réponse du pont pour $commande : ${ligne:-aucune}"; tail -20 "$erreurs" >&2; }

  geometrie_fenetre
  if [ -z "$fenetre" ]; then
    echec "fenêtre introuvable"
  else
    [ "$largeur×$hauteur" = "1440×900" ] || echec "taille ${largeur}×${hauteur} au lieu de 1440×900"
    [ "$x,$y" = "240,90" ] || echec "position +${x}+${y} : la fenêtre n’est pas centrée sur l’écran 1920×1080"
    xprop -id "$fenetre" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 1000 by 700' ||
      echec "taille minimale absente : $(xprop -id "$fenetre" WM_NORMAL_HINTS)"
    local icone=""
    for _ in $(seq 1 10); do xprop -id "$fenetre" _NET_WM_ICON | grep -q 'Icon (' && { icone=oui; break; }; sleep 0.5; done
    [ -n "$icone" ] || echec "la fenêtre n’a pas l’icône de l’application"
    python3 "$ici/fermer_fenetre.py" "$fenetre"
  fi
  attendre_fin "la fermeture de la fenêtre"
  # Closed cleanly: the store folded its journal into kemora.sqlite and removed it.
  [ ! -e "$donnees/magasin/kemora.sqlite-wal" ] || echec "journal kemora.sqlite-wal laissé après la fermeture"
  rm -rf "$donnees"
}

essai cadre.etat '{"ok":true,"texte":"{\"structure\":{\"nom\":\"Coopérative de pisciculteurs pilote\",\"type\":\"Coopérative\",\"region\":\"\",\"commune\":\"\",\"responsable\":\"\"},\"alertesASuivre\":0,\"alertesIncompletes\":false}"}'
essai inconnue.page '{"ok":false,"texte":"Commande inconnue : inconnue.page"}'
# The update service answers through the same bridge: a build folder has no update channel, which
# the window's thread says at once and the update thread, asked to check, says in French.
essai update_channel '{"ok":true,"texte":"{\"relie\":false,\"raison\":\"\"}"}'
essai update_check '{"ok":false,"texte":"cette copie n’est reliée à aucun canal de mise à jour"}'

# A start-up failure (a data folder that cannot be created) is said, then the process ends with 1.
demarrage_impossible() {
  local donnees pid fenetre code=0
  donnees="$(mktemp -d)"; touch "$donnees/fichier"
  "$kemora" --data-dir "$donnees/fichier/magasin" >/dev/null 2>"$donnees/erreurs" &
  pid=$!
  for _ in $(seq 1 60); do grep -q 'Erreur pendant' "$donnees/erreurs" && break; sleep 0.5; done
  grep -q '^Erreur pendant le démarrage de KEMORA Dizururadozu Duz: impossible de créer le dossier de données' "$donnees/erreurs" ||
    echec "message de démarrage impossible : $(cat "$donnees/erreurs")"
  # the same message is shown in a box; closing it ends the process
  for _ in $(seq 1 20); do fenetre="$(xdotool search --onlyvisible --name '^KEMORA Dizururadozu Duz$' | head -1 || true)"; [ -n "$fenetre" ] && break; sleep 0.5; done
  [ -n "$fenetre" ] && python3 "$ici/fermer_fenetre.py" "$fenetre" || echec "boîte du message introuvable"
  for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  kill "$pid" 2>/dev/null && echec "le processus tourne encore après le message"
  wait "$pid" || code=$?
  [ "$code" -eq 1 ] || echec "code de sortie $code au lieu de 1 après un démarrage impossible"
  echo "démarrage impossible → code $code"
  rm -rf "$donnees"
}
demarrage_impossible

if [ "$echecs" -gt 0 ]; then echo "fenêtre de bureau : $echecs échec(s)" >&2; exit 1; fi
echo "fenêtre de bureau : tout est conforme"
