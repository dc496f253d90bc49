// Image files whose headers claim more than any picture of the game are
// turned away before the loader allocates for them.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "platform/platform.h"
#include "platform/bmp_header.h"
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

// An 8-bit run-length encoded BMP that claims `width` x `height` and ends its
// pixels at once: a kilobyte on disk that the loader makes into a picture of
// the whole claimed size.
std::vector<unsigned char> rle8Claiming(int32_t width, int32_t height)
{
    std::vector<unsigned char> b = bmp(width, height, 2);
    put32(b, 30, 1);  // BI_RLE8
    put32(b, 34, 2);
    b[b.size() - 2] = 0;  // end of the picture
    b[b.size() - 1] = 1;
    return b;
}

TEST(ImageHeader, AllPicturesTogetherKeepWithinOneBudgetCheckedBeforeDecoding)
{
    platformInitVideo();
    fakeReset();
    std::string dir = makeTempDir("budget");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Each claims 16 MB; two fill the budget.
    const int64_t claim = 4096LL * 4096;
    static_assert(2 * 4096LL * 4096 == IMAGE_BUDGET_BYTES, "two claims fill the budget");
    std::vector<SDL_Surface*> loaded;
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        std::string name = std::to_string(100 + i) + ".bmp";
        save(name, rle8Claiming(4096, 4096));
        testing::internal::CaptureStderr();
        SDL_Surface* image = platformLoadImage(name.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        if (i < 2) {
            ASSERT_NE(image, nullptr) << "the loader no longer makes these pictures: " << SDL_GetError();
            EXPECT_EQ((int64_t)image->h * image->pitch, claim);
            EXPECT_EQ(err, "");
            loaded.push_back(image);
        } else {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(err, "Missing or unreadable image: " + name + "\n");
            if (image) loaded.push_back(image);
        }
    }
    // Nothing is left for even the smallest picture, nor for the font.
    save("small.bmp", bmp(4, 3, 12));
    testing::internal::CaptureStderr();
    EXPECT_EQ(platformLoadImage("small.bmp"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(platformLoadFontImage("small.bmp"), nullptr);
    for (SDL_Surface* image : loaded) SDL_FreeSurface(image);

    // A new start has the whole budget again.
    fakeReset();
    SDL_Surface* small = platformLoadImage("small.bmp");
    EXPECT_NE(small, nullptr);
    if (small) SDL_FreeSurface(small);
    chdirToEmpty();
}

TEST(ImageHeader, ANamedPipeOrADeviceInAPicturesPlaceIsUnreadableAndNothingWaits)
{
    platformInitVideo();
    std::string dir = makeTempDir("pipe");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(mkfifo("back.bmp", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "logo.bmp"), 0);
    for (const char* name : {"back.bmp", "logo.bmp"}) {
        SCOPED_TRACE(name);
        int status = statusOfChild(10, [&] {
            testing::internal::CaptureStderr();
            SDL_Surface* image = platformLoadImage(name);
            std::string err = testing::internal::GetCapturedStderr();
            std::string want = std::string("The file \"") + name + "\" is not a regular file; it is not read.\n" +
                               "Missing or unreadable image: " + name + "\n";
            _exit(image ? 2 : err == want ? 0 : 3);
        });
        EXPECT_EQ(status, 0) << "-1: the load waited; 2: an image was made; 3: not said";
    }
    chdirToEmpty();
}

}  // namespace
