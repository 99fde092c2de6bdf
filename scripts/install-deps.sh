#!/usr/bin/env bash
# Installs the Debian packages the build, the window and the tests need; does nothing when all are present.
set -euo pipefail
PAQUETS=(
  build-essential cmake ninja-build pkg-config ccache
  libboost-json1.81-dev libsqlite3-dev libsodium-dev libssl-dev libbrotli-dev zlib1g-dev
  libhpdf-dev libcurl4-openssl-dev libcpp-httplib-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  nodejs npm chromium xvfb xauth x11-utils xdotool poppler-utils python3 fonts-noto-color-emoji
  fonts-dejavu-core  # the Unicode font the PDF reports embed
  openssl tar gzip minisign  # releases are signed with minisign; the update tests make their certificate and packages
)
manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
# nodejs/npm may come from outside Debian on some machines: a working node is enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
  tmp=(); for p in "${manquants[@]}"; do [[ $p == nodejs || $p == npm ]] || tmp+=("$p"); done; manquants=("${tmp[@]}")
fi
[ ${#manquants[@]} -eq 0 ] && exit 0
echo "Installation des paquets : ${manquants[*]}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
