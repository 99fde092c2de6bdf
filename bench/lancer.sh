#!/usr/bin/env bash
# Runs every benchmark program built from bench/*.cpp in the given build folder.
set -euo pipefail
build="${1:-build}"
for source in "$(dirname "$0")"/*.cpp; do
  nom="$(basename "$source" .cpp)"
  echo "== $nom"
  "$build/$nom"
done
