#!/usr/bin/env bash
# Builds the Debian packages of vantor (with roomsim) and tessary into build-package/ and checks
# them with lintian.
#   ./scripts/package.sh            packages in build-package/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/ensure_packages.sh
. ./scripts/build_cache.sh

jobs=$(nproc 2>/dev/null || echo 2)
build_dir=build-package
echo "[package] configuring $build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_BUILD_TESTS=OFF \
  -DVANTOR_BUILD_BENCH=OFF "${cmake_cache_args[@]}" >/dev/null
echo "[package] building"
cmake --build "$build_dir" -j "$jobs" --target vantor roomsim tessary package_files
echo "[package] packing"
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls -1 "$build_dir"/*.deb
if command -v lintian >/dev/null 2>&1; then
  echo "[package] lintian"
  lintian --fail-on error "$build_dir"/*.deb
fi
echo "[package] done"
