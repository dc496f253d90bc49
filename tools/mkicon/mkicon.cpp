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
// The PNG is written here, with a small deflate of its own (each row filtered
// by whichever of "none", "left" and "up" leaves the smallest bytes, then
// LZ77 matches in fixed Huffman codes): the project needs no image or
// compression library for it, on the desktop or when cross-built, and icons
// scaled up from pixel art are long runs that this packs to a few hundred
// bytes to a few kilobytes.
#include <SDL.h>
#include <algorithm>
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

// Bits are put into bytes from the lowest bit up, as deflate packs them.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t bits = 0;
    int count = 0;

    explicit BitWriter(std::vector<uint8_t>& o) : out(o) {}

    void put(uint32_t value, int n)
    {
        bits |= value << count;
        count += n;
        while (count >= 8) {
            out.push_back((uint8_t)bits);
            bits >>= 8;
            count -= 8;
        }
    }

    // Huffman codes are sent from their highest bit down.
    void putCode(uint32_t code, int n)
    {
        uint32_t reversed = 0;
        for (int i = 0; i < n; i++) reversed |= ((code >> i) & 1) << (n - 1 - i);
        put(reversed, n);
    }

    void flush()
    {
        if (count > 0) out.push_back((uint8_t)bits);
        bits = 0;
        count = 0;
    }
};

// The fixed Huffman code of a literal/length symbol (0-287).
void putSymbol(BitWriter& w, int symbol)
{
    if (symbol < 144)
        w.putCode(0x30 + symbol, 8);
    else if (symbol < 256)
        w.putCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.putCode(symbol - 256, 7);
    else
        w.putCode(0xC0 + symbol - 280, 8);
}

const int LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int DISTANCE_BASE[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void putMatch(BitWriter& w, int length, int distance)
{
    int l = 28;
    while (LENGTH_BASE[l] > length) l--;
    putSymbol(w, 257 + l);
    w.put((uint32_t)(length - LENGTH_BASE[l]), LENGTH_EXTRA[l]);
    int d = 29;
    while (DISTANCE_BASE[d] > distance) d--;
    w.putCode((uint32_t)d, 5);
    w.put((uint32_t)(distance - DISTANCE_BASE[d]), DISTANCE_EXTRA[d]);
}

// A zlib stream of one fixed-Huffman block. Matches are found greedily
// through chains of earlier places with the same three bytes.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& raw)
{
    const int WINDOW = 32768, MIN_MATCH = 3, MAX_MATCH = 258, MAX_CHAIN = 128;
    const int HASH_SIZE = 1 << 15;
    std::vector<uint8_t> z = {0x78, 0x01};
    BitWriter w(z);
    w.put(1, 1);  // the last block
    w.put(1, 2);  // fixed Huffman codes
    std::vector<int> head(HASH_SIZE, -1), previous(raw.size(), -1);
    const size_t n = raw.size();
    auto hashAt = [&](size_t i) { return (int)(((raw[i] << 10) ^ (raw[i + 1] << 5) ^ raw[i + 2]) & (HASH_SIZE - 1)); };
    auto remember = [&](size_t i) {
        if (i + MIN_MATCH > n) return;
        int h = hashAt(i);
        previous[i] = head[h];
        head[h] = (int)i;
    };
    size_t i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + MIN_MATCH <= n) {
            int limit = (int)std::min<size_t>(MAX_MATCH, n - i);
            int chain = MAX_CHAIN;
            for (int c = head[hashAt(i)]; c >= 0 && (int)i - c <= WINDOW && chain-- > 0; c = previous[c]) {
                int length = 0;
                while (length < limit && raw[c + length] == raw[i + length]) length++;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = (int)i - c;
                    if (length == limit) break;
                }
            }
        }
        if (bestLength >= MIN_MATCH) {
            putMatch(w, bestLength, bestDistance);
            for (int k = 0; k < bestLength; k++) remember(i + k);
            i += bestLength;
        } else {
            putSymbol(w, raw[i]);
            remember(i);
            i++;
        }
    }
    putSymbol(w, 256);  // end of block
    w.flush();
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBE32(z, (b << 16) | a);
    return z;
}

// PNG's row filters 0 (none), 1 (left: the byte four before) and 2 (up: the
// byte above); the one with the smallest sum of bytes taken as signed wins,
// the usual guess at what compresses best.
void putFilteredRow(std::vector<uint8_t>& raw, const uint8_t* row, const uint8_t* above, int bytes)
{
    uint8_t best[3 * 4 * MAX_SIZE];
    long bestCost = -1;
    int bestFilter = 0;
    for (int filter = 0; filter < 3; filter++) {
        if (filter == 2 && !above) continue;
        uint8_t* out = best + filter * 4 * MAX_SIZE;
        long cost = 0;
        for (int x = 0; x < bytes; x++) {
            uint8_t predicted = filter == 1 ? (x >= 4 ? row[x - 4] : 0) : filter == 2 ? above[x] : 0;
            out[x] = (uint8_t)(row[x] - predicted);
            cost += out[x] < 128 ? out[x] : 256 - out[x];
        }
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            bestFilter = filter;
        }
    }
    raw.push_back((uint8_t)bestFilter);
    const uint8_t* chosen = best + bestFilter * 4 * MAX_SIZE;
    raw.insert(raw.end(), chosen, chosen + bytes);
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
        const uint8_t* row = &rgba[(size_t)y * size * 4];
        putFilteredRow(raw, row, y > 0 ? row - (size_t)size * 4 : nullptr, size * 4);
    }
    putChunk(out, "IDAT", zlibCompress(raw));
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
