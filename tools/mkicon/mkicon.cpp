// mkicon: turns one of the game's pictures into a square desktop icon.
//
//   mkicon IMAGE.bmp CANVAS SIZE OUT.png
//
// The picture is centred on a transparent CANVAS x CANVAS square and scaled
// to SIZE x SIZE by nearest neighbour, so the pixel art stays sharp; pure
// white is transparent, as it is in the game. With a canvas of 32, the icon
// sizes 32, 64, 128 and 256 are whole multiples and 16 keeps every second
// pixel; only 48 mixes one- and two-pixel steps.
//
// The PNG is written here (zlib "stored" blocks, no compression): the icons
// are small and the project needs no image library for them.
#include <SDL.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int MAX_CANVAS = 1024;
const int MAX_SIZE = 1024;

uint32_t crcTable[256];

void makeCrcTable()
{
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < size; i++) crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void putBE32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)(v >> 24));
    out.push_back((uint8_t)(v >> 16));
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body)
{
    putBE32(out, (uint32_t)body.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBE32(out, crc32(&out[start], out.size() - start) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored blocks holding the raw scanlines.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = raw.size() - pos;
        if (n > 65535) n = 65535;
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back((uint8_t)(n & 0xFF));
        z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)(~n & 0xFF));
        z.push_back((uint8_t)((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + (long)pos, raw.begin() + (long)(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBE32(z, (b << 16) | a);
    return z;
}

// rgba holds size*size pixels, 4 bytes each.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int size)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBE32(header, (uint32_t)size);
    putBE32(header, (uint32_t)size);
    header.push_back(8);  // bits per channel
    header.push_back(6);  // RGBA
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);
    putChunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    raw.reserve((size_t)size * (size * 4 + 1));
    for (int y = 0; y < size; y++) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba.begin() + (long)y * size * 4, rgba.begin() + (long)(y + 1) * size * 4);
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

bool readNumber(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    value = (int)v;
    return true;
}

int fail(const std::string& message)
{
    fprintf(stderr, "mkicon: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) return fail("usage: mkicon IMAGE.bmp CANVAS SIZE OUT.png");
    const char* source = argv[1];
    const char* target = argv[4];
    int canvas = 0, size = 0;
    if (!readNumber(argv[2], 1, MAX_CANVAS, canvas))
        return fail(std::string("the canvas must be a number from 1 to 1024: ") + argv[2]);
    if (!readNumber(argv[3], 1, MAX_SIZE, size))
        return fail(std::string("the size must be a number from 1 to 1024: ") + argv[3]);

    SDL_Surface* loaded = SDL_LoadBMP(source);
    if (!loaded) return fail(std::string(source) + ": " + SDL_GetError());
    // Converted to 32 bits so every depth and palette reads the same way.
    SDL_PixelFormat want;
    memset(&want, 0, sizeof want);
    want.BitsPerPixel = 32;
    want.BytesPerPixel = 4;
    want.Rmask = 0x00FF0000;
    want.Gmask = 0x0000FF00;
    want.Bmask = 0x000000FF;
    want.Rshift = 16;
    want.Gshift = 8;
    want.Bshift = 0;
    SDL_Surface* image = SDL_ConvertSurface(loaded, &want, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (!image) return fail(std::string(source) + ": " + SDL_GetError());
    if (image->w > canvas || image->h > canvas) {
        std::string m = std::string(source) + " is " + std::to_string(image->w) + "x" + std::to_string(image->h) +
                        ", larger than the canvas of " + std::to_string(canvas);
        SDL_FreeSurface(image);
        return fail(m);
    }

    // The canvas: transparent, with the picture in the middle.
    std::vector<uint8_t> square((size_t)canvas * canvas * 4, 0);
    int left = (canvas - image->w) / 2, top = (canvas - image->h) / 2;
    SDL_LockSurface(image);
    for (int y = 0; y < image->h; y++) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)image->pixels + y * image->pitch);
        for (int x = 0; x < image->w; x++) {
            uint32_t p = row[x] & 0xFFFFFF;
            if (p == 0xFFFFFF) continue;
            uint8_t* d = &square[((size_t)(top + y) * canvas + left + x) * 4];
            d[0] = (uint8_t)(p >> 16);
            d[1] = (uint8_t)(p >> 8);
            d[2] = (uint8_t)p;
            d[3] = 255;
        }
    }
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);

    std::vector<uint8_t> icon((size_t)size * size * 4);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int sx = x * canvas / size, sy = y * canvas / size;
            memcpy(&icon[((size_t)y * size + x) * 4], &square[((size_t)sy * canvas + sx) * 4], 4);
        }

    makeCrcTable();
    std::vector<uint8_t> png = encodePng(icon, size);
    // Written beside the target and renamed, so a failed run leaves no
    // half-written icon for the build to take as done.
    std::string temp = std::string(target) + ".part";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot write " + temp + ": " + strerror(errno));
    bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = (fclose(f) == 0) && ok;
    if (!ok || rename(temp.c_str(), target) != 0) {
        remove(temp.c_str());
        return fail(std::string("cannot write ") + target);
    }
    return 0;
}
