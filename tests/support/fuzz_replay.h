// Replays a fuzz target's kept inputs (tools/fuzz/corpus/TARGET) and every
// input a fuzzer ever found a fault with (tests/fuzz/findings/TARGET)
// through the target's code: each must run and answer 0.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void replayFuzzInputs(const char* target, int (*run)(const uint8_t*, size_t))
{
    namespace fs = std::filesystem;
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
