#!/usr/bin/env bash
# Builds every fuzz target with clang (ASan + UBSan) and runs each for the given seconds.
#   fuzz/run_all.sh [seconds-per-target]      (default 60)
# Findings land in build-fuzz/findings/<target>/; each target's seeds are fuzz/<area>/corpus and fuzz/<area>/corpus_<target>
# (fuzz/make_seeds.py writes them).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
./scripts/ensure_packages.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_BUILD_FUZZ=ON -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF >/dev/null
# Only the fuzz targets: the rest of the tree is not needed to fuzz the parsers.
targets=$(ninja -C build-fuzz -t targets all | sed -n 's/^\([a-z_]*_fuzz\): .*/\1/p' | grep -v '^cmake_' | sort -u)
nice cmake --build build-fuzz -j "$(nproc)" --target $targets
status=0
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for target in $(find build-fuzz/fuzz -maxdepth 2 -type f -executable -name '*_fuzz' | sort); do
  name=$(basename "$target")
  area=$(basename "$(dirname "$target")")
  work=build-fuzz/findings/$name
  mkdir -p "$work/corpus"
  seeds=()
  for dir in fuzz/"$area"/corpus fuzz/"$area"/corpus_"$name"; do [ -d "$dir" ] && seeds+=("$dir"); done
  dict=()
  for d in fuzz/"$area"/*.dict; do [ -f "$d" ] && dict=(-dict="$d"); done
  echo "[fuzz] $name for ${seconds}s"
  if ! nice "$target" "$work/corpus" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" \
       -artifact_prefix="$work/" -print_final_stats=1 2>"$work/log.txt"; then
    echo "[fuzz] $name FOUND A PROBLEM: see $work/log.txt"
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/log.txt" | sed "s/^/[fuzz] $name /"
done
exit $status
