#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
# The data tools run during the build; in sanitizer builds they are instrumented too, and the system
# libraries they call (fontconfig) keep allocations to the end: leaks there are not ours to report.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$dir" -j"$(nproc)"
