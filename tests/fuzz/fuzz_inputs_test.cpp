// The fuzz targets' seed inputs and every input a fuzzer ever found a fault
// with, fed through the same target code in the ordinary suite, so a mended
// fault stays mended (and the sanitizer build checks them all again).
#include "support/fuzz_replay.h"

#define FUZZ_TARGET(name) int fuzzTarget_##name(const uint8_t* data, size_t size);
FUZZ_TARGET(level)
FUZZ_TARGET(text)
FUZZ_TARGET(scr)
FUZZ_TARGET(font)
FUZZ_TARGET(image)
FUZZ_TARGET(game)
FUZZ_TARGET(settings)

TEST(FuzzInputs, LevelFiles) { replayFuzzInputs("level", fuzzTarget_level); }
TEST(FuzzInputs, TextPages) { replayFuzzInputs("text", fuzzTarget_text); }
TEST(FuzzInputs, HighScoreFiles) { replayFuzzInputs("scr", fuzzTarget_scr); }
TEST(FuzzInputs, FontImages) { replayFuzzInputs("font", fuzzTarget_font); }
TEST(FuzzInputs, Images) { replayFuzzInputs("image", fuzzTarget_image); }
TEST(FuzzInputs, WholeGames) { replayFuzzInputs("game", fuzzTarget_game); }
TEST(FuzzInputs, SettingsFiles) { replayFuzzInputs("settings", fuzzTarget_settings); }
