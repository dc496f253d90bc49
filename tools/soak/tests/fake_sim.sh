#!/usr/bin/env bash
# Stands in for kavrin-sim to show that the soak fails when it should.
# SOAK_FAKE says what goes wrong: "armour" (a side at -1 in frame 2),
# "report" (a sanitizer report on stderr, status 0), "lines" (a frame
# without its trace line), or nothing (a clean run).
frames=1
while [ $# -gt 0 ]; do
    [ "$1" = "--frames" ] && frames="$2"
    shift
done
for ((f = 1; f <= frames; f++)); do
    armour="2 2 1 1"
    [ "${SOAK_FAKE:-}" = armour ] && [ "$f" -eq 2 ] && armour="2 -1 1 1"
    [ "${SOAK_FAKE:-}" = lines ] && [ "$f" -eq 2 ] && continue
    echo "$f 1 0 10 0 0 0 0 0 3 1 1 1 1 0 2 0 200 0 5 0 0 $armour"
done
[ "${SOAK_FAKE:-}" = report ] && echo "sim.cpp:1:2: runtime error: signed integer overflow" >&2
echo "frames $frames"
exit 0
