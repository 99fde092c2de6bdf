# Shared by the desktop tests: run the real window under Xvfb, read its geometry, stop it.
# Sourced first by each test script, which then calls `dans_xvfb LARGEURxHAUTEUR…`.
ici="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# KEMORA_EXECUTABLE names the executable under test; build/kemora otherwise.
kemora="${KEMORA_EXECUTABLE:-$(cd "$ici/../.." && pwd)/build/kemora}"

# Runs the calling script again inside a fresh Xvfb screen of each size given (ECRAN_XVFB tells
# it which), then ends with the outcome of all; inside such a screen, returns at once.
dans_xvfb() {
  [ -n "${ECRAN_XVFB:-}" ] && return
  local taille code=0
  for taille in "$@"; do
    ECRAN_XVFB="$taille" xvfb-run -a -s "-screen 0 ${taille}x24" bash "$0" || code=1
  done
  exit "$code"
}
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --disable-gpu"
# A sanitized executable: Qt WebEngine's own code (not built with the sanitizers) frees some
# objects with the size of another type and keeps memory to the end; neither is this program's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0}"
echecs=0
echec() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }

# Starts the window on a fresh data folder with a bridge test command; sets pid, donnees, sortie, erreurs, ligne.
lancer_fenetre() {
  local commande="$1"
  donnees="$(mktemp -d)"; sortie="$donnees/sortie"; erreurs="$donnees/erreurs"
  # A home of its own: the daily automatic backup of the start writes into its Documents.
  mkdir -p "$donnees/maison/Documents"
  HOME="$donnees/maison" KEMORA_ESSAI_PONT="$commande" "$kemora" --data-dir "$donnees/magasin" >"$sortie" 2>"$erreurs" &
  pid=$!
  for _ in $(seq 1 120); do grep -q '^KEMORA-ESSAI ' "$sortie" && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  ligne="$(grep '^KEMORA-ESSAI ' "$sortie" || true)"
  echo "$commande → ${ligne:-rien}"
}

# Finds the main window; sets fenetre, largeur, hauteur, x, y (empty fenetre when absent).
geometrie_fenetre() {
  fenetre="$(xdotool search --onlyvisible --name '^KEMORA Dizururadozu Duz$' | head -1 || true)"
  [ -z "$fenetre" ] && return
  local infos; infos="$(xwininfo -id "$fenetre")"
  largeur="$(awk '/Width:/ {print $2}' <<<"$infos")"; hauteur="$(awk '/Height:/ {print $2}' <<<"$infos")"
  x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$infos")"; y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$infos")"
  echo "fenêtre $fenetre : ${largeur}×${hauteur} en +${x}+${y}"
}

# Waits for the process to end by itself and checks it ended well.
attendre_fin() {
  local pourquoi="$1" fin="" code=0
  for _ in $(seq 1 60); do kill -0 "$pid" 2>/dev/null || { fin=oui; break; }; sleep 0.5; done
  if [ -z "$fin" ]; then
    echec "le processus tourne encore après $pourquoi"; kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" || code=$?
  if [ -n "$fin" ] && [ "$code" -ne 0 ]; then echec "code de sortie $code après $pourquoi"; fi
}
