#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless.
#   ./test.sh              normal build in build/
#   ./test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"

sanitize=OFF
build_dir=build
build_type=Develop
for arg in "$@"; do
  case "$arg" in
    # Debug information keeps the sanitizers' reports readable.
    --sanitize) sanitize=ON; build_dir=build-asan; build_type=RelWithDebInfo ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

./scripts/ensure_packages.sh
. ./scripts/build_cache.sh

jobs=$(nproc 2>/dev/null || echo 2)
echo "[test] configuring $build_dir (sanitizers: $sanitize)"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DVANTOR_SANITIZE="$sanitize" "${cmake_cache_args[@]}" >/dev/null
echo "[test] building"
cmake --build "$build_dir" -j "$jobs"
echo "[test] running tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
