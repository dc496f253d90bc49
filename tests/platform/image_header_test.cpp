// Image files whose headers claim more than any picture of the game are
// turned away before the loader allocates for them.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "platform/platform.h"
#include "support/fixture.h"

namespace {

void put16(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    b[at] = (unsigned char)v;
    b[at + 1] = (unsigned char)(v >> 8);
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// An 8-bit BMP with a grey palette whose header claims `width` x `height`
// while the file holds `dataBytes` bytes of pixels.
std::vector<unsigned char> bmp(int32_t width, int32_t height, size_t dataBytes, uint32_t depth = 8)
{
    const size_t offset = 14 + 40 + 256 * 4;
    std::vector<unsigned char> b(offset + dataBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, (uint32_t)b.size());
    put32(b, 10, (uint32_t)offset);
    put32(b, 14, 40);
    put32(b, 18, (uint32_t)width);
    put32(b, 22, (uint32_t)height);
    put16(b, 26, 1);
    put16(b, 28, depth);
    put32(b, 46, 256);
    for (int i = 0; i < 256; i++) b[54 + i * 4] = b[55 + i * 4] = b[56 + i * 4] = (unsigned char)i;
    return b;
}

// The old OS/2 header: 16-bit sides, a 3-byte palette entry.
std::vector<unsigned char> coreBmp(uint16_t width, uint16_t height, size_t dataBytes)
{
    const size_t offset = 14 + 12 + 256 * 3;
    std::vector<unsigned char> b(offset + dataBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, (uint32_t)b.size());
    put32(b, 10, (uint32_t)offset);
    put32(b, 14, 12);
    put16(b, 18, width);
    put16(b, 20, height);
    put16(b, 22, 1);
    put16(b, 24, 8);
    return b;
}

void save(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

struct HeaderCase {
    const char* name;
    std::vector<unsigned char> bytes;
    bool loads;
};

TEST(ImageHeader, ClaimsBeyondAnyPictureAreUnreadableAndTurnedAwayAtOnce)
{
    platformInitVideo();
    std::string dir = makeTempDir("bmp");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::vector<unsigned char> truncated = bmp(4, 3, 12);
    truncated.resize(20);
    const HeaderCase cases[] = {
        {"a small picture", bmp(4, 3, 12), true},
        {"a small picture stored top row first", bmp(4, -3, 12), true},
        {"a small picture in the old header", coreBmp(4, 3, 12), true},
        {"60000 x 60000 in 2 KB", bmp(60000, 60000, 1000), false},
        {"60000 x 60000 in the old header", coreBmp(60000, 60000, 1000), false},
        {"60000 rows stored top row first", bmp(4, -60000, 1000), false},
        // Every pixel is there: only the width is too much.
        {"4097 x 1, whole", bmp(4097, 1, 4100), false},
        {"zero wide", bmp(0, 3, 12), false},
        {"negative width", bmp(-4, 3, 12), false},
        {"64 bits a pixel", bmp(4, 3, 96, 64), false},
        {"cut inside the header", truncated, false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        save("back.bmp", c.bytes);
        testing::internal::CaptureStderr();
        auto start = std::chrono::steady_clock::now();
        SDL_Surface* image = platformLoadImage("back.bmp");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string err = testing::internal::GetCapturedStderr();
        if (c.loads) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->w, 4);
            EXPECT_EQ(image->h, 3);
            EXPECT_EQ(err, "");
            SDL_FreeSurface(image);
        } else {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(err, "Missing or unreadable image: back.bmp\n");
            if (image) SDL_FreeSurface(image);
        }
        // The loader took seconds and gigabytes for the big claims.
        EXPECT_LT(seconds, 1.0);
    }
    // The font comes through the same door.
    save("font2.bmp", bmp(100000, 100000, 1000));
    EXPECT_EQ(platformLoadFontImage("font2.bmp"), nullptr);
    chdirToEmpty();
}

}  // namespace
