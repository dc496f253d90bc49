# The unit suite in one process (scripts/test and scripts/test-arm source
# this file). ctest gives every unit test a process of its own, which hides
# a test that leans on what another left behind. So kavrin_tests also runs
# in one process, in a shuffled order and then twice over in two more; the
# seed is printed, and --gtest_random_seed=N replays the order.
#
# usage: unit_tests_in_one_process TESTS_FOLDER FILTER [RUNNER...]
#   TESTS_FOLDER  the build's tests/ folder, which holds kavrin_tests
#   FILTER        a --gtest_filter, or "" for every test
#   RUNNER        what starts the program (the emulator), if anything
# Ends the script with status 1 when a test fails.
unit_tests_in_one_process() {
    local dir="$1" filter="$2"
    shift 2
    local seed=$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))
    local repeat
    for repeat in 1 2; do
        echo "kavrin_tests in one process: --gtest_shuffle --gtest_random_seed=$seed --gtest_repeat=$repeat${filter:+ --gtest_filter=$filter}"
        (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            "$@" ./kavrin_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat="$repeat" --gtest_brief=1 \
            ${filter:+"--gtest_filter=$filter"} >one_process.log 2>&1) ||
            { sed -E 's/(ACHTUNG: Datei konnte nicht geoeffnet werden)+//g' "$dir/one_process.log" | tail -n 200
              echo "kavrin_tests failed in one process (whole output: $dir/one_process.log)"; exit 1; }
        grep -E '^\[  PASSED  \]' "$dir/one_process.log" | tail -n 1
        seed=$(( seed % 99999 + 1 ))
    done
}
