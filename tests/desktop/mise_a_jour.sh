#!/usr/bin/env bash
# An update that really arrives through the window: an installed copy 1.0.4 (made by make paquet
# with a test key and a test channel) in a temporary folder, a local HTTPS double of the channel
# serving a 1.0.5 release made by make paquet; the window is driven through its debugging port
# (mise_a_jour.mjs): a package changed by one byte and a manifest signed by another key are
# refused and leave the installed folder as it was; the release downloads with its progress, is
# installed, the application restarts and the new window's frame states 1.0.5.
set -euo pipefail
source "$(dirname "$0")/commun.sh"
dans_xvfb 1920x1080
racine="$(cd "$ici/../.." && pwd)"

essai="$(mktemp -d)"
double="" pidFenetre=""
nettoyer() {
  [ -n "$double" ] && kill "$double" 2>/dev/null || true
  [ -n "$pidFenetre" ] && kill "$pidFenetre" 2>/dev/null || true
  # The restarted version is not this shell's child: found by the executable it runs.
  for p in $(pgrep -f -- "$essai/applications/kemora/kemora" || true); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$essai/applications/kemora/kemora" ] && kill "$p" 2>/dev/null || true
  done
  rm -rf "$essai"
}
trap nettoyer EXIT

# The maker's key pair and another one; no password (-W), made here and removed with the folder.
minisign -G -W -p "$essai/cle.pub" -s "$essai/cle.key" >/dev/null
minisign -G -W -p "$essai/autre.pub" -s "$essai/autre.key" >/dev/null

# The channel's server certificate, from an authority of the test's own.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj "/CN=Autorite essai KEMORA" \
  -keyout "$essai/autorite.key" -out "$essai/autorite.pem" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=127.0.0.1" \
  -keyout "$essai/serveur.key" -out "$essai/serveur.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' >"$essai/extensions"
openssl x509 -req -in "$essai/serveur.csr" -CA "$essai/autorite.pem" -CAkey "$essai/autorite.key" -CAcreateserial \
  -days 2 -extfile "$essai/extensions" -out "$essai/serveur.pem" 2>/dev/null

mkdir -p "$essai/publie"
python3 "$ici/double_https.py" --dossier "$essai/publie" --certificat "$essai/serveur.pem" --cle "$essai/serveur.key" \
  >"$essai/double.log" 2>&1 &
double=$!
for _ in $(seq 1 150); do grep -q "^PORT " "$essai/double.log" && break; sleep 0.1; done
port="$(sed -n 's/^PORT //p' "$essai/double.log")"
[ -n "$port" ] || { cat "$essai/double.log" >&2; echo "ÉCHEC : le double HTTPS ne démarre pas" >&2; exit 1; }
canal="https://127.0.0.1:$port/manifeste.json"

# Both releases from the executable under test; the version is the one each release states. Like
# the other desktop tests, this one takes that executable as it is (-o build: not built again).
for version in 1.0.4 1.0.5; do
  make -C "$racine" --no-print-directory -o build paquet BUILD="$(dirname "$kemora")" CLE="$essai/cle.key" VERSION="$version" ADRESSES="$canal" \
    AUTORITE="$essai/autorite.pem" NOTES="Version d’essai de la mise à jour." SORTIE="$essai/publie/v$version" |
    sed 's/^/  /'
done
paquet="kemora-1.0.5-linux-x86_64.tar.gz"
# The manifest and package the channel serves are written by mise_a_jour.mjs, scenario by scenario.
grep -q '"url": "https://127.0.0.1:'"$port"'/'"$paquet"'"' "$essai/publie/v1.0.5/manifeste.json" ||
  echec "adresse du paquet absente du manifeste : $(cat "$essai/publie/v1.0.5/manifeste.json")"
minisign -S -s "$essai/autre.key" -m "$essai/publie/v1.0.5/$paquet" -x "$essai/autre.minisig" >/dev/null
base64 -w0 "$essai/autre.minisig" >"$essai/signature-autre-cle.txt"
mkdir -p "$essai/reference-1.0.5"
tar -xzf "$essai/publie/v1.0.5/$paquet" -C "$essai/reference-1.0.5"

# The installed copy 1.0.4, as a cooperative unpacks its release.
mkdir -p "$essai/applications/kemora" "$essai/maison/Documents"
tar -xzf "$essai/publie/v1.0.4/kemora-1.0.4-linux-x86_64.tar.gz" -C "$essai/applications/kemora"
echo "copie installée : $(ls "$essai/applications/kemora" | tr '\n' ' ')— marque : $(head -1 "$essai/applications/kemora/kemora.installation")"

portDebogage="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
HOME="$essai/maison" QTWEBENGINE_REMOTE_DEBUGGING="127.0.0.1:$portDebogage" KEMORA_ESSAI_PONT=cadre.demarrage \
  "$essai/applications/kemora/kemora" --data-dir "$essai/magasin" >"$essai/fenetre.log" 2>&1 &
pidFenetre=$!

node --experimental-websocket --no-warnings "$ici/mise_a_jour.mjs" "$portDebogage" "$essai" "$pidFenetre" || echec "scénario de la fenêtre"
sed 's/^/  double : /' "$essai/double.log"

# The first window closed itself to let the new version start (after a failed scenario it may
# still be there: it is then stopped, and the failure is already counted).
for _ in $(seq 1 60); do kill -0 "$pidFenetre" 2>/dev/null || break; sleep 0.5; done
kill -0 "$pidFenetre" 2>/dev/null && { echec "la version 1.0.4 tourne encore"; kill "$pidFenetre"; }
code=0
wait "$pidFenetre" || code=$?
pidFenetre=""
[ "$code" -eq 0 ] || echec "la version 1.0.4 s’est terminée avec le code $code"
# A manual backup before each installation attempt.
sauvegardes="$(find "$essai/maison" -name 'sauvegarde-*.json' ! -name 'sauvegarde-auto-*' | wc -l)"
[ "$sauvegardes" -ge 1 ] || echec "aucune sauvegarde avant l’installation"
echo "sauvegardes avant installation : $sauvegardes"

# The new version closes as its close button asks.
nouvelle="$(pgrep -f -- "$essai/applications/kemora/kemora" | head -1 || true)"
fenetre="$(xdotool search --onlyvisible --name '^KEMORA Dizururadozu Duz$' | head -1 || true)"
if [ -n "$fenetre" ]; then python3 "$ici/fermer_fenetre.py" "$fenetre"; else echec "fenêtre de la version 1.0.5 introuvable"; fi
for _ in $(seq 1 60); do [ -n "$nouvelle" ] && kill -0 "$nouvelle" 2>/dev/null || break; sleep 0.5; done
[ -n "$nouvelle" ] && kill -0 "$nouvelle" 2>/dev/null && echec "la version 1.0.5 tourne encore après la fermeture de sa fenêtre"

if [ "$echecs" -gt 0 ]; then
  tail -20 "$essai/fenetre.log" >&2
  echo "mise à jour par la fenêtre : $echecs échec(s)" >&2
  exit 1
fi
echo "mise à jour par la fenêtre : tout est conforme"
