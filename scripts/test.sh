#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the fuzz targets briefly, the sanitizer
# build's tests, every benchmark once and briefly, and last the release build's tests, whose ctest
# summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== fuzz targets"
CC=clang-14 CXX=clang++-14 scripts/build.sh build-fuzz -DQUILLSTAR_FUZZ=ON -DQUILLSTAR_TESTS=OFF -DQUILLSTAR_BENCH=OFF
# The drawing targets' own check: many runs of one input leave no more recorded than one.
ctest --test-dir build-fuzz/fuzz --output-on-failure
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

# Each benchmark runs a moment only: a benchmark that breaks (aborts, or reports an error) fails the
# run; its timings are not checked here. Each one lays out its own world in a temporary directory.
echo "== benchmarks"
rm -f build/bench.json
build/bench/quillstar_bench --benchmark_min_time=0.001 --benchmark_out=build/bench.json \
    --benchmark_out_format=json >build/bench.log 2>&1 || { echo "the benchmarks failed:"; tail -40 build/bench.log; exit 1; }
if grep -q '"error_occurred": true' build/bench.json || grep -q 'ERROR OCCURRED' build/bench.log; then
  echo "a benchmark reported an error:"; grep 'ERROR OCCURRED' build/bench.log; exit 1
fi
echo "benchmarks: $(grep -c '"run_name"' build/bench.json) ran"
(cd build && ctest -j"$jobs" --output-on-failure)
