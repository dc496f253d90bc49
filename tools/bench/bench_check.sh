#!/usr/bin/env bash
# Counts the instructions of 1,000 busy play frames under callgrind and
# fails when a frame takes more than the budget (a 200 MHz handheld has
# about 2.2 million cycles in an 11 ms frame; the frame's own work must
# leave room for the display flip and the sound mixer).
set -u
bench="$1"; game_dir="$2"; budget="${3:-130000}"
command -v valgrind >/dev/null || { echo "valgrind missing"; exit 77; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/cg.out" "$bench" "$game_dir" 1000 >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
total=$(awk '/^totals:/ {print $2}' "$out/cg.out")
per=$((total / 1000))
echo "instructions per play frame: $per (budget $budget)"
[ "$per" -le "$budget" ]
