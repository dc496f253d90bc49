# The tests that are not run under qemu, for both ARM flavours
# (scripts/test-arm and scripts/test-armel source this file).
# Left out:
#   play_frame_budget    counts instructions with valgrind, which runs host programs only
#   menu_quit_in_window, window_toggle, window_close_button, gamepad_plays_the_game
#                        need a real window (Xvfb, a window manager, xdotool); the
#                        gamepad check's virtual pad is built for the host only
#   launcher_player_folder, launcher_keeps_the_score
#                        start the installed program through its launcher, which
#                        cannot put the emulator in front of it
#   debian_package       installs the package it makes, and an ARM package does
#                        not install on this machine
#   music_loops_without_a_gap
#                        renders two loops of all seven tracks through FluidSynth,
#                        many minutes under the emulator; its tools are started
#                        directly, not through the emulator
#   startup_figure       times start-ups by starting itself again with exec, which
#                        qemu cannot follow into an ARM program without binfmt
LEFT_OUT=(play_frame_budget menu_quit_in_window window_toggle window_close_button gamepad_plays_the_game
          launcher_player_folder launcher_keeps_the_score debian_package music_loops_without_a_gap
          startup_figure)
# For ctest -E.
EXCLUDED="^($(IFS='|'; echo "${LEFT_OUT[*]}"))\$"
# The GoogleTest tests among them (Suite.Test, a name ctest took from
# kavrin_tests) as a --gtest_filter, for kavrin_tests run in one process;
# "" while none is left out (today all of them are tests of their own).
GTEST_LEFT_OUT=""
for left_out in "${LEFT_OUT[@]}"; do
    case "$left_out" in
        *.*) GTEST_LEFT_OUT="${GTEST_LEFT_OUT:+$GTEST_LEFT_OUT:}$left_out" ;;
    esac
done
GTEST_LEFT_OUT="${GTEST_LEFT_OUT:+-$GTEST_LEFT_OUT}"
