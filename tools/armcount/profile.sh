#!/usr/bin/env bash
# Where the busiest play frame's instructions go on ARM, summed per function
# (shared libraries per file), busiest first:
#   tools/armcount/profile.sh PLUGIN.so ARM_BENCH GAME_FOLDER [QEMU_WRAPPER]
# for instance, after scripts/test-armel:
#   tools/armcount/profile.sh build-armel/libframecount.so build-armel/tools/kavrin-bench build/game
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 PLUGIN.so ARM_BENCH GAME_FOLDER [QEMU_WRAPPER]" >&2; exit 2; }
plugin="$1" bench="$2" game="$3"
qemu="${4:-$(dirname "$0")/../cmake/qemu-armel}"
out="$(mktemp)" profile="$(mktemp)"
trap 'rm -f "$out" "$profile"' EXIT
"$qemu" -plugin "$plugin,out=$out,profile=$profile" "$bench" "$game" 1000 >/dev/null
cat "$out"
awk '{ place = $3; sub(/\+0x[0-9a-f]+$/, "", place); sum[place] += $1; total += $1 }
     END { for (p in sum) printf "%9d %5.1f %%  %s\n", sum[p], 100 * sum[p] / total, p }' "$profile" | sort -rn
