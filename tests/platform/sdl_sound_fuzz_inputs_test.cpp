// The kept inputs of the fuzz targets that feed outside bytes to the real
// sound library (SDL_mixer's chunk and music loading), replayed through the
// same target code: a crash found there, once mended, stays mended.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int fuzzTarget_wav(const uint8_t* data, size_t size);
int fuzzTarget_midi(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static void replay(const char* target, int (*run)(const uint8_t*, size_t))
{
    std::vector<fs::path> files;
    for (std::string folder : {std::string(KAVRIN_SOURCE_DIR "/tools/fuzz/corpus/") + target,
                               std::string(KAVRIN_SOURCE_DIR "/tests/fuzz/findings/") + target}) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty()) << "no seed inputs for " << target;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(run((const uint8_t*)bytes.data(), bytes.size()), 0);
    }
}

TEST(SoundFuzzInputs, SoundEffects) { replay("wav", fuzzTarget_wav); }
TEST(SoundFuzzInputs, MusicTracks) { replay("midi", fuzzTarget_midi); }
