#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the fuzz targets briefly, the sanitizer
# build's tests, and last the release build's tests, whose ctest summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== fuzz targets"
CC=clang-14 CXX=clang++-14 scripts/build.sh build-fuzz -DQUILLSTAR_FUZZ=ON -DQUILLSTAR_TESTS=OFF -DQUILLSTAR_BENCH=OFF
mkdir -p build-fuzz/corpus
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$PWD/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  # Absolute paths: a target may change its working directory to lay out game data.
  (cd build-fuzz && "$PWD/../$f" -max_total_time="${QS_FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 \
      "$corpus" >"fuzz-$name.log" 2>&1) || { echo "$name failed:"; tail -40 "build-fuzz/fuzz-$name.log"; exit 1; }
  echo "$name: $(grep -E '^Done|DONE' "build-fuzz/fuzz-$name.log" | tail -1)"
done

echo "== sanitizer build"
scripts/build.sh build-asan -DQUILLSTAR_SANITIZE=ON -DQUILLSTAR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The stage content is judged once, by the release build: under the sanitizers its long plays only cost time.
(cd build-asan && ctest -j"$jobs" --output-on-failure -E '^StageContent\.')

echo "== release build"
scripts/build.sh build
(cd build && ctest -j"$jobs" --output-on-failure)
