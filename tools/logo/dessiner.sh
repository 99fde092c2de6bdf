#!/usr/bin/env bash
# Draws assets/logo-kemora.png (512 × 512, transparent corners) from the hand-written SVG, with Chromium.
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
racine="$(cd "$ici/../.." && pwd)"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --default-background-color=00000000 \
  --window-size=512,512 --screenshot="$racine/assets/logo-kemora.png" "file://$ici/logo-kemora.svg"
