#!/usr/bin/env bash
# Runs every benchmark program built from bench/*.cpp in the given build folder.
set -euo pipefail
build="${1:-build}"
for source in "$(dirname "$0")"/*.cpp; do
  nom="$(basename "$source" .cpp)"
  echo "== $nom"
  "$build/$nom"
done

# The heavy pages in Chromium, when the browser and the interface's tools are there.
if command -v node >/dev/null && [ -x /usr/bin/chromium ] && [ -d "$(dirname "$0")/../ui/node_modules/playwright-core" ]; then
  echo "== pages_navigateur"
  node "$(dirname "$0")/navigateur/pages_navigateur.mjs" --executable "$build/kemora"
else
  echo "== pages_navigateur : ignoré (node, /usr/bin/chromium ou ui/node_modules/playwright-core manque)"
fi
