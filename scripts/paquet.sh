#!/usr/bin/env bash
# Builds a Linux release from the built executable: the installed folder as the update service
# expects it (kemora, its installation mark, the channel's authority when there is one), packed
# as .tar.gz, signed with minisign, and the manifest the update channel serves.
# Called by `make paquet` (see the README).
set -euo pipefail

# The build folder as argument; the rest from make's variables, which reach this script as its
# environment (a text with quotes or "$" passes as it is).
construction="${1:?dossier de construction attendu}"
cle="${CLE:-}" clePublique="${CLE_PUBLIQUE:-}" version="${VERSION:-}" adresses="${ADRESSES:-}" url="${URL:-}"
notes="${NOTES:-}" autorite="${AUTORITE:-}" sortie="${SORTIE:-}"

refus() { echo "paquet : $*" >&2; exit 1; }
https() { [[ "$1" =~ ^https://[^[:space:]\"]+$ ]]; }

command -v minisign >/dev/null || refus "minisign est absent (make deps l’installe)"
executable="$construction/kemora"
[ -x "$executable" ] || refus "$executable est absent : construisez d’abord (make build)"
[ -n "$cle" ] || refus "la clé secrète est nécessaire : make paquet CLE=chemin/de/la/cle.key"
[ -f "$cle" ] || refus "clé secrète introuvable : $cle"
# The version the build states, unless a test asks for another.
if [ -z "$version" ]; then
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$construction/CMakeCache.txt")"
fi
[[ "$version" =~ ^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)(-[0-9A-Za-z.-]+)?$ ]] || refus "version invalide : « $version »"
read -r -a listeAdresses <<<"$adresses"
for a in "${listeAdresses[@]}"; do https "$a" || refus "adresse refusée, seules les adresses HTTPS sont acceptées : $a"; done
if [ -n "$autorite" ]; then
  [ ${#listeAdresses[@]} -gt 0 ] || refus "AUTORITE va avec les ADRESSES du canal"
  [ -f "$autorite" ] || refus "autorité introuvable : $autorite"
fi
nom="kemora-$version-linux-x86_64.tar.gz"
# By default the package is published beside the first manifest.
if [ -z "$url" ]; then
  [ ${#listeAdresses[@]} -gt 0 ] || refus "l’adresse de publication du paquet est nécessaire : URL=https://…/$nom (ou ADRESSES=…)"
  url="${listeAdresses[0]%/*}/$nom"
fi
https "$url" || refus "adresse du paquet refusée, seules les adresses HTTPS sont acceptées : $url"
sortie="${sortie:-$construction/paquet}"

travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# The public key: the one beside the secret key (minisign's names), or made again from it.
if [ -z "$clePublique" ] && [ -f "${cle%.key}.pub" ] && [ "${cle%.key}" != "$cle" ]; then clePublique="${cle%.key}.pub"; fi
if [ -z "$clePublique" ]; then
  clePublique="$travail/cle.pub"
  minisign -R -s "$cle" -p "$clePublique" >/dev/null
fi
ligneCle="$(sed -n 2p "$clePublique")"
[[ "$ligneCle" =~ ^RW[A-Za-z0-9+/]{54}$ ]] || refus "clé publique illisible : $clePublique"

dossier="$travail/kemora"
mkdir -p "$dossier"
# The executable carries its interface; the libraries it needs are the system's (Qt 6 and the
# others of scripts/install-deps.sh).
strip --strip-all -o "$dossier/kemora" "$executable"
chmod 755 "$dossier/kemora"
absentes="$(ldd "$dossier/kemora" | grep 'not found' || true)"
[ -z "$absentes" ] || refus "bibliothèques introuvables : $absentes"
{
  echo "$version"
  if [ ${#listeAdresses[@]} -gt 0 ]; then
    echo "# Canal de mise à jour de cette copie"
    for a in "${listeAdresses[@]}"; do echo "adresse=$a"; done
    echo "cle=$ligneCle"
    if [ -n "$autorite" ]; then
      cp "$autorite" "$dossier/autorite.pem"
      chmod 644 "$dossier/autorite.pem"
      echo "autorite=autorite.pem"
    fi
  fi
} >"$dossier/kemora.installation"
chmod 644 "$dossier/kemora.installation"

# Made aside, moved into the output folder only once everything holds.
pret="$travail/pret"
mkdir -p "$pret"
paquet="$pret/$nom"
# Same content, same bytes: fixed order and owners, the files dated by the last commit, no name
# or date in the gzip header.
date="$(git -C "$(dirname "$0")/.." log -1 --format=%ct 2>/dev/null || echo 0)"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$date" -C "$dossier" -cf - . | gzip -n >"$paquet"
minisign -S -s "$cle" -m "$paquet" -x "$paquet.minisig" -t "KEMORA Dizururadozu Duz $version linux-x86_64" >/dev/null
# The pair is checked here rather than by the first copy that refuses the update.
minisign -V -q -p "$clePublique" -m "$paquet" -x "$paquet.minisig" || refus "la clé publique $clePublique ne vérifie pas la signature"

KEMORA_VERSION="$version" KEMORA_NOTES="$notes" KEMORA_URL="$url" KEMORA_SIGNATURE="$(base64 -w0 "$paquet.minisig")" python3 - >"$pret/manifeste.json" <<'EOF'
import datetime, json, os
print(json.dumps({
    "version": os.environ["KEMORA_VERSION"],
    "notes": os.environ["KEMORA_NOTES"],
    "pub_date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
    "platforms": {"linux-x86_64": {"url": os.environ["KEMORA_URL"], "signature": os.environ["KEMORA_SIGNATURE"]}},
}, ensure_ascii=False, indent=2))
EOF
mkdir -p "$sortie"
mv -f "$pret"/* "$sortie"/

echo "Version $version prête dans $sortie :"
echo "  $nom ($(stat -c %s "$sortie/$nom") octets), sa signature $nom.minisig"
echo "  manifeste.json, à publier aux adresses du canal ; le paquet à publier à $url"
