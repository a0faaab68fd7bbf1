#!/usr/bin/env bash
# Builds vantor and roomsim, starts a simulated controller, then starts vantor with the
# simulator's port in its port list. The simulator stops when vantor exits.
#   ./run.sh tessary   builds and starts the fixture-library generator instead.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/ensure_packages.sh
. ./scripts/build_cache.sh

jobs=$(nproc 2>/dev/null || echo 2)

if [ "${1:-}" = "tessary" ]; then
  echo "[run] building tessary"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Develop "${cmake_cache_args[@]}" >/dev/null
  cmake --build build -j "$jobs" --target tessary
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "[run] no display found; starting tessary under a virtual X server (xvfb-run)"
    exec xvfb-run -a ./build/tessary/tessary
  fi
  echo "[run] starting tessary"
  exec ./build/tessary/tessary
fi
echo "[run] building"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Develop "${cmake_cache_args[@]}" >/dev/null
cmake --build build -j "$jobs" --target vantor roomsim

sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

echo "[run] starting the simulated controller"
./build/sim/roomsim "$@" &
sim_pid=$!
sleep 0.5

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "[run] no display found; starting vantor under a virtual X server (xvfb-run)"
  xvfb-run -a ./build/vantor/app/vantor
else
  echo "[run] starting vantor"
  ./build/vantor/app/vantor
fi
