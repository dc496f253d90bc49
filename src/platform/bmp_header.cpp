#include "platform/bmp_header.h"
#include <SDL/SDL.h>
#include <cstdint>
#include "platform/data_file.h"
#include "platform/platform.h"

enum {
    FILE_HEADER_SIZE = 14,
    CORE_HEADER_SIZE = 12,  // the old OS/2 header: 16-bit sides
    INFO_HEADER_SIZE = 40,  // the Windows header and its longer successors
    READ_SIZE = FILE_HEADER_SIZE + INFO_HEADER_SIZE
};

static uint32_t le16(const unsigned char* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

// No format has more than 32 bits a pixel; the loader turns down the odd
// depths below that itself.
static bool depthFits(uint32_t bits) { return bits >= 1 && bits <= 32; }

static bool sideFits(int64_t side) { return side >= 1 && side <= BMP_SIDE_LIMIT; }

int64_t bmpPixelBytes(SDL_RWops* stream)
{
    unsigned char bytes[READ_SIZE];
    size_t have = 0;
    while (have < sizeof bytes) {
        // A read error answers -1.
        int got = SDL_RWread(stream, bytes + have, 1, (int)(sizeof bytes - have));
        if (got <= 0) break;
        have += (size_t)got;
    }
    if (SDL_RWseek(stream, 0, RW_SEEK_SET) != 0) return -1;
    if (have < FILE_HEADER_SIZE + 4 || bytes[0] != 'B' || bytes[1] != 'M') return -1;
    const unsigned char* info = bytes + FILE_HEADER_SIZE;
    uint32_t infoSize = le32(info);
    int64_t width, height;
    uint32_t depth;
    if (infoSize == CORE_HEADER_SIZE) {
        if (have < FILE_HEADER_SIZE + CORE_HEADER_SIZE) return -1;
        width = le16(info + 4);
        height = le16(info + 6);
        depth = le16(info + 10);
    } else if (infoSize >= INFO_HEADER_SIZE) {
        if (have < READ_SIZE) return -1;
        width = (int32_t)le32(info + 4);
        // A negative height is a picture stored top row first.
        height = (int32_t)le32(info + 8);
        if (height < 0) height = -height;
        depth = le16(info + 14);
    } else {
        return -1;
    }
    if (!sideFits(width) || !sideFits(height) || !depthFits(depth)) return -1;
    // Pictures of fewer bits a pixel are loaded as one byte a pixel.
    int64_t pixelBytes = depth <= 8 ? 1 : (depth + 7) / 8;
    return height * ((width * pixelBytes + 3) & ~(int64_t)3);
}

bool bmpHeaderWithinLimits(SDL_RWops* stream) { return bmpPixelBytes(stream) >= 0; }

static int64_t budgetLeft = IMAGE_BUDGET_BYTES;

void resetImageBudget() { budgetLeft = IMAGE_BUDGET_BYTES; }

SDL_Surface* loadBmpWithinLimits(const char* name)
{
    FILE* file = openDataFile(name);
    if (!file) return nullptr;
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        fclose(file);
        return nullptr;
    }
    int64_t bytes = bmpPixelBytes(stream);
    if (bytes < 0 || bytes > budgetLeft) {
        SDL_RWclose(stream);
        return nullptr;
    }
    SDL_Surface* image = SDL_LoadBMP_RW(stream, 1);
    if (image) budgetLeft -= bytes;
    return image;
}

// Every platform layer loads the game's images through its own font image
// loader (the fake one also notes the name), and names what is missing.
SDL_Surface* platformLoadImage(const char* name)
{
    SDL_Surface* image = platformLoadFontImage(name);
    if (!image) fprintf(stderr, "Missing or unreadable image: %s\n", name);
    return image;
}
