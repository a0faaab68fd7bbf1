#!/usr/bin/env bash
# Connect-to-ready and a 64 KiB backup with every answer cut once by a pause, as USB-serial
# adapters do (latency timer 16 ms by default, longer on some); the pause runs from 16 to 40 ms
# over the runs. Prints each run and the largest connect-to-ready / floor and retry counts.
#   bench/e2e/split_gap_figures.sh <build-dir> [runs]      (default 10 runs)
set -euo pipefail
build=${1:?usage: $0 <build-dir> [runs]}
runs=${2:-10}
export QT_QPA_PLATFORM=offscreen

ratios=() retries=()
for i in $(seq 0 $((runs - 1))); do
  gap=$((16 + (runs > 1 ? i * 24 / (runs - 1) : 0)))
  out=$("$build/bench/e2e/e2e_connect_ready" 1 --split-gap "$gap")
  echo "$out"
  ratios+=("$(sed -n 's/.*: \([0-9.]*\) x floor.*/\1/p' <<<"$out")")
  retries+=("$(sed -n 's/.*retries \([0-9]*\), split.*/\1/p' <<<"$out")")
  out=$("$build/bench/e2e/e2e_transfer_rate" 1 --split-gap "$gap")
  echo "$out"
  retries+=("$(sed -n 's/.*with \([0-9]*\) retries.*/\1/p' <<<"$out")")
  retries+=("$(sed -n 's/.*load \([0-9]*\) retries.*/\1/p' <<<"$out")")
done
printf 'largest connect-to-ready / floor: %s (goal <= 1.2)\n' "$(printf '%s\n' "${ratios[@]}" | sort -g | tail -n1)"
printf 'retries over all runs: %s (goal 0)\n' "$(printf '%s\n' "${retries[@]}" | awk '{ s += $1 } END { print s + 0 }')"
