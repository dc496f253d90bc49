// The fuzz targets' seed inputs and every input a fuzzer ever found a fault
// with, fed through the same target code in the ordinary suite, so a mended
// fault stays mended (and the sanitizer build checks them all again).
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define FUZZ_TARGET(name) int fuzzTarget_##name(const uint8_t* data, size_t size);
FUZZ_TARGET(level)
FUZZ_TARGET(text)
FUZZ_TARGET(scr)
FUZZ_TARGET(font)
FUZZ_TARGET(image)
FUZZ_TARGET(game)
FUZZ_TARGET(settings)

namespace fs = std::filesystem;

static std::vector<fs::path> inputsOf(const char* target)
{
    std::vector<fs::path> files;
    for (std::string folder : {std::string(KAVRIN_SOURCE_DIR "/tools/fuzz/corpus/") + target,
                               std::string(KAVRIN_SOURCE_DIR "/tests/fuzz/findings/") + target}) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

static void replay(const char* target, int (*run)(const uint8_t*, size_t))
{
    std::vector<fs::path> files = inputsOf(target);
    ASSERT_FALSE(files.empty()) << "no seed inputs for " << target;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(run((const uint8_t*)bytes.data(), bytes.size()), 0);
    }
}

TEST(FuzzInputs, LevelFiles) { replay("level", fuzzTarget_level); }
TEST(FuzzInputs, TextPages) { replay("text", fuzzTarget_text); }
TEST(FuzzInputs, HighScoreFiles) { replay("scr", fuzzTarget_scr); }
TEST(FuzzInputs, FontImages) { replay("font", fuzzTarget_font); }
TEST(FuzzInputs, Images) { replay("image", fuzzTarget_image); }
TEST(FuzzInputs, WholeGames) { replay("game", fuzzTarget_game); }
TEST(FuzzInputs, SettingsFiles) { replay("settings", fuzzTarget_settings); }
