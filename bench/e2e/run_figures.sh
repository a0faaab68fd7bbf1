#!/usr/bin/env bash
# Runs each end-to-end figure program several times and prints min / median / max of its figure.
#   bench/e2e/run_figures.sh <build-dir> [runs]      (default 5 runs)
set -euo pipefail
build=${1:?usage: $0 <build-dir> [runs]}
runs=${2:-5}
export QT_QPA_PLATFORM=offscreen

# summary <label> <values...>: min / median / max
summary() {
  local label=$1; shift
  printf '%s\n' "$@" | sort -g | awk -v label="$label" '
    { v[NR] = $1 } END { if (NR == 0) { print label ": no values"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s: min %s  median %s  max %s  (%d runs)\n", label, v[1], m, v[NR], NR }'
}

# figure <regex> <line>: the number captured after the regex
figure() { sed -n "s/.*$1 \([0-9.]*\).*/\1/p" <<<"$2" | head -n1; }

idle=() startcpu=() work=() stall=() p99=() ready=() ratio=() start=() mem=() backup=() load=()
for i in $(seq "$runs"); do
  all=$("$build/bench/e2e/e2e_ui_stall" 1)
  idle+=("$(figure 'longest stall' "$(head -n1 <<<"$all")")")
  out=$(tail -n1 <<<"$all")
  stall+=("$(figure 'UI-thread stall' "$out")"); p99+=("$(figure 'latency' "$out")"); work+=("$(figure 'UI-thread work' "$out")")
  out=$("$build/bench/e2e/e2e_connect_ready" 1)
  ready+=("$(figure 'connect-to-ready' "$out")"); ratio+=("$(sed -n 's/.*: \([0-9.]*\) x floor.*/\1/p' <<<"$out")")
  if [ -x "$build/bench/e2e/e2e_startup" ]; then
    out=$("$build/bench/e2e/e2e_startup" 2>/dev/null)
    start+=("$(figure 'first paint' "$out")"); startcpu+=("$(figure 'CPU time' "$out")"); mem+=("$(figure 'peak memory' "$out")")
  fi
  out=$("$build/bench/e2e/e2e_transfer_rate" 1)
  backup+=("$(sed -n 's/^backup .* = \([0-9.]*\) of the line limit, load.*/\1/p' <<<"$out")")
  load+=("$(sed -n 's/.*load .* = \([0-9.]*\) of the line limit (goal.*/\1/p' <<<"$out")")
done
summary "idle event loop's longest stall (ms, the machine's load alone)" "${idle[@]}"
summary "longest UI-thread stall (ms, goal <= 20)" "${stall[@]}"
summary "p99 event-loop latency (ms)" "${p99[@]}"
summary "longest UI-thread CPU work between probe ticks (ms)" "${work[@]}"
summary "connect-to-ready (ms)" "${ready[@]}"
summary "connect-to-ready / floor (goal <= 1.1)" "${ratio[@]}"
[ ${#start[@]} -gt 0 ] && summary "start-up to first paint (ms, goal <= 300)" "${start[@]}"
[ ${#startcpu[@]} -gt 0 ] && summary "CPU time used by the first paint (ms)" "${startcpu[@]}"
[ ${#mem[@]} -gt 0 ] && summary "peak memory at first paint (MB, goal <= 80)" "${mem[@]}"
summary "backup payload / line limit (goal >= 0.97)" "${backup[@]}"
summary "load payload / line limit (goal >= 0.97)" "${load[@]}"
exit 0
