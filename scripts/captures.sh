#!/usr/bin/env bash
# The README's screenshots, taken from the demonstration cooperative in the browser mode:
# build/kemora --serve on an empty temporary folder, "Découvrir avec une coopérative de
# démonstration", then a few pages at 1366 × 768 into docs/captures/.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
exec node "$racine/scripts/captures.mjs" "$racine"
