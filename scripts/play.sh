#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it from build/game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
cd build/game
exec ./quillstar
