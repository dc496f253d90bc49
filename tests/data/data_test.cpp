// The shipped game folder: every file the game reads at start-up is there
// after a build, loads, and has the shape the code that draws or plays it
// relies on. These tests read the built folder (GAME_DIR), not data/, so they
// also catch a build step that silently produced nothing or the wrong thing.
#include <gtest/gtest.h>
#include <SDL.h>
#include <sys/wait.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "font/sfont.h"
#include "support/fixture.h"

namespace {

std::string gamePath(const std::string& name) { return std::string(GAME_DIR) + "/" + name; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

// ---- the list of files start-up opens ----

std::vector<std::string> tileImageNames()
{
    std::vector<std::string> names;
    for (int n = 0; n <= 87; n++) {
        if ((n >= 18 && n <= 20) || (n >= 42 && n <= 60)) continue;  // slots never loaded
        names.push_back(std::to_string(n) + ".bmp");
    }
    return names;
}

std::vector<std::string> spriteImageNames()
{
    std::vector<std::string> names;
    for (int n = 100; n <= 146; n++) names.push_back(std::to_string(n) + ".bmp");
    for (int n = 150; n <= 167; n++) names.push_back(std::to_string(n) + ".bmp");
    for (const char* n : {"98.bmp", "dorvane.bmp", "menu1.bmp", "menu2.bmp", "menu3.bmp", "menu4.bmp", "back.bmp",
                          "instructions.bmp", "about.bmp", "gameover.bmp", "levelfinished.bmp", "logo.bmp"})
        names.push_back(n);
    return names;
}

const char* const kSounds[] = {"sprung.wav",      "punch.wav",      "punch2.wav",  "andecke.wav",   "kanone.wav",
                               "coins.wav",       "TIC_TOC.wav",    "treffer.wav", "tot.wav",       "gameover.wav",
                               "levelfinish.wav", "gamefinish.wav", "boing.wav",   "highscore.wav", "kran.wav",
                               "button.wav",      "boss_tot.wav"};

std::vector<std::string> everyStartUpFile()
{
    std::vector<std::string> names = tileImageNames();
    for (const std::string& n : spriteImageNames()) names.push_back(n);
    names.push_back("font2.bmp");
    for (int n = 1; n <= 7; n++) names.push_back("musik" + std::to_string(n) + ".mid");
    for (const char* n : kSounds) names.push_back(n);
    for (int n = 1; n <= 20; n++) names.push_back(std::to_string(n));
    // Not start-up, but read by the menu's pages.
    names.push_back("instructions.txt");
    names.push_back("about.txt");
    return names;
}

TEST(GameFolder, EveryFileTheGameOpensIsThere)
{
    for (const std::string& name : everyStartUpFile())
        EXPECT_TRUE(exists(gamePath(name))) << name << " is missing from " << GAME_DIR;
}

// ---- images ----

struct Loaded {
    SDL_Surface* s;
    explicit Loaded(const std::string& name) : s(SDL_LoadBMP(gamePath(name).c_str())) {}
    ~Loaded()
    {
        if (s) SDL_FreeSurface(s);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

// The screen's own palette: the blits copy bytes unchanged, so an image
// with any other palette shows wrong colours.
SDL_Color screenColour(int i)
{
    static const uint8_t step[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    static const uint8_t bstep[4] = {0, 85, 170, 255};
    SDL_Color c;
    c.r = step[(i >> 5) & 7];
    c.g = step[(i >> 2) & 7];
    c.b = bstep[i & 3];
    c.unused = 0;
    return c;
}

TEST(GameImages, EveryImageIsEightBitWithTheScreensPalette)
{
    std::vector<std::string> names = tileImageNames();
    for (const std::string& n : spriteImageNames()) names.push_back(n);
    names.push_back("font2.bmp");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Loaded img(name);
        ASSERT_NE(img.s, nullptr) << SDL_GetError();
        ASSERT_EQ(img.s->format->BitsPerPixel, 8);
        SDL_Palette* pal = img.s->format->palette;
        ASSERT_NE(pal, nullptr);
        ASSERT_EQ(pal->ncolors, 256);
        int wrong = 0;
        for (int i = 0; i < 256; i++) {
            SDL_Color want = screenColour(i), got = pal->colors[i];
            if (got.r != want.r || got.g != want.g || got.b != want.b) {
                if (wrong++ == 0)
                    ADD_FAILURE() << "palette index " << i << " is " << int(got.r) << "," << int(got.g) << ","
                                  << int(got.b) << " instead of " << int(want.r) << "," << int(want.g) << ","
                                  << int(want.b);
            }
        }
        EXPECT_EQ(wrong, 0) << "palette entries differ from the screen's";
    }
}

struct ImageSize {
    std::string name;
    int w, h;
    const char* why;
};

std::vector<ImageSize> expectedSizes()
{
    std::vector<ImageSize> sizes;
    for (const std::string& n : tileImageNames()) sizes.push_back({n, 16, 16, "a map cell"});
    for (int n = 100; n <= 138; n++)
        if (n != 126) sizes.push_back({std::to_string(n) + ".bmp", 16, 26, "the hero's 16x26 box"});
    sizes.push_back({"126.bmp", 32, 200, "the crane hook, grip 190 below its top"});
    sizes.push_back({"139.bmp", 16, 16, "the projectile's cell"});
    sizes.push_back({"140.bmp", 8, 26, "right armour beside the HUD hero"});
    sizes.push_back({"141.bmp", 8, 26, "left armour beside the HUD hero"});
    sizes.push_back({"142.bmp", 16, 8, "bottom armour under the HUD hero"});
    sizes.push_back({"143.bmp", 16, 8, "top armour over the HUD hero"});
    sizes.push_back({"144.bmp", 16, 26, "checkpoint flag, hero-sized"});
    sizes.push_back({"145.bmp", 5, 8, "one coin mark, 6 px apart"});
    sizes.push_back({"146.bmp", 122, 10, "the coin bar frame around 20 marks"});
    sizes.push_back({"98.bmp", 24, 20, "the ending's gift, on the ground at y 176"});
    for (int n = 150; n <= 163; n++)
        sizes.push_back({std::to_string(n) + ".bmp", 24, 20, "enemy box 16x16 drawn 4 px in"});
    for (int n = 164; n <= 167; n++)
        sizes.push_back({std::to_string(n) + ".bmp", 80, 52, "boss, foot box at 32..47 x 36..51"});
    for (int n = 1; n <= 4; n++)
        sizes.push_back({"menu" + std::to_string(n) + ".bmp", 120, 118, "menu panel at (100,40)"});
    sizes.push_back({"back.bmp", 60, 24, "the backdrop lattice spacing"});
    sizes.push_back({"instructions.bmp", 300, 190, "instructions frame at (10,5)"});
    sizes.push_back({"about.bmp", 200, 140, "about frame at (60,30)"});
    sizes.push_back({"gameover.bmp", 200, 80, "score panel at (60,60)"});
    sizes.push_back({"levelfinished.bmp", 200, 80, "score panel at (60,60)"});
    sizes.push_back({"logo.bmp", 130, 34, "logo at (95,4)"});
    sizes.push_back({"dorvane.bmp", 44, 40, "maker's logo at x 138"});
    return sizes;
}

TEST(GameImages, EveryImageHasTheSizeItsPlacementNeeds)
{
    for (const ImageSize& want : expectedSizes()) {
        Loaded img(want.name);
        ASSERT_NE(img.s, nullptr) << want.name << ": " << SDL_GetError();
        EXPECT_EQ(img.s->w, want.w) << want.name << " (" << want.why << ")";
        EXPECT_EQ(img.s->h, want.h) << want.name << " (" << want.why << ")";
    }
}

// The hero hangs from the hook by his middle (x 152 on screen, x 16 in the
// image) 190 pixels below its top: the rope runs unbroken down the middle
// to the hook's block, and the hook is drawn around row 190.
TEST(GameImages, TheCraneHookRopeReachesTheGrip)
{
    Loaded img("126.bmp");
    ASSERT_NE(img.s, nullptr);
    SDL_LockSurface(img.s);
    auto opaque = [&](int x, int y) { return static_cast<uint8_t*>(img.s->pixels)[y * img.s->pitch + x] != 255; };
    for (int y = 0; y < 170; y++) EXPECT_TRUE(opaque(15, y) || opaque(16, y)) << "rope broken at row " << y;
    bool gripDrawn = false;
    for (int y = 186; y <= 194; y++)
        for (int x = 8; x < 24; x++) gripDrawn = gripDrawn || opaque(x, y);
    EXPECT_TRUE(gripDrawn) << "nothing drawn around the grip at row 190";
    SDL_UnlockSurface(img.s);
}

// 165 is drawn nowhere and is the one image without a colour key; every
// other image shows its white as transparent, so a sprite that is all white
// would be invisible.
TEST(GameImages, SpritesAreNotBlank)
{
    for (const std::string& name : spriteImageNames()) {
        Loaded img(name);
        ASSERT_NE(img.s, nullptr) << name;
        SDL_LockSurface(img.s);
        bool anything = false;
        for (int y = 0; y < img.s->h && !anything; y++)
            for (int x = 0; x < img.s->w && !anything; x++)
                anything = static_cast<uint8_t*>(img.s->pixels)[y * img.s->pitch + x] != 255;
        SDL_UnlockSurface(img.s);
        EXPECT_TRUE(anything) << name << " is all transparent white";
    }
}

// ---- font ----

TEST(GameFont, HoldsTheNinetyFourPrintableCharactersInNineRows)
{
    SDL_Surface* image = SDL_LoadBMP(gamePath("font2.bmp").c_str());
    ASSERT_NE(image, nullptr) << SDL_GetError();
    // Text page lines are 10 px apart: the glyph rows (all but the marker
    // row) must fit in 9.
    EXPECT_LE(image->h - 1, 9);
    EXPECT_GE(image->h - 1, 5);
    int width = image->w;
    BitmapFont* font = CreateFont(image);
    ASSERT_NE(font, nullptr);
    // 95 marker runs cut 94 gaps: "!" (33) to "~" (126).
    EXPECT_EQ(font->spanCount, 2 * 95);
    for (int c = 33; c <= 126; c++) {
        int index = 2 * c - 65;
        ASSERT_LT(index + 2, font->spanCount) << "glyph '" << char(c) << "' lies past the last marker run";
        EXPECT_GT(font->spans[index + 1], font->spans[index]) << "glyph '" << char(c) << "' has no width";
    }
    // The space advances by the first gap; a zero-width space would run
    // words together.
    EXPECT_GT(font->spans[2] - font->spans[1], 0);
    // The last run must not end at the right edge; otherwise lastColumn = W
    // and a drawn glyph's right middle reads a column past the image.
    EXPECT_LT(font->spans[font->spanCount - 1], width);
    FreeFont(font);
}

// ---- sounds ----

TEST(GameSounds, EveryEffectLoadsAsSixteenBitAt22050WithoutClipping)
{
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(gamePath(name).c_str(), &format, &buffer, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(format.freq, 22050);
        EXPECT_EQ(format.format, AUDIO_S16LSB);
        EXPECT_GT(length, 0u) << "no samples";
        // A sound at full scale was clipped by its recipe and crackles.
        const Uint8* p = buffer;
        int clipped = 0;
        for (Uint32 i = 0; i + 1 < length; i += 2) {
            int16_t sample = int16_t(uint16_t(p[i] | (p[i + 1] << 8)));
            if (sample == 32767 || sample == -32768) clipped++;
        }
        EXPECT_EQ(clipped, 0) << clipped << " samples at full scale";
        SDL_FreeWAV(buffer);
    }
}

// ---- music ----

// Bounded reader of a Standard MIDI File; answers an error text or "".
std::string checkMidi(const std::string& data, int* tracksOut)
{
    size_t pos = 0;
    auto need = [&](size_t n) { return pos + n <= data.size(); };
    auto u8 = [&]() { return uint8_t(data[pos++]); };
    auto be = [&](int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = (v << 8) | u8();
        return v;
    };
    if (!need(14) || data.compare(0, 4, "MThd") != 0) return "no MThd header";
    pos = 4;
    if (be(4) != 6) return "header length is not 6";
    uint32_t format = be(2), tracks = be(2), division = be(2);
    if (format > 2) return "format above 2";
    if (tracks == 0) return "no tracks";
    if (division == 0) return "division 0";
    *tracksOut = int(tracks);
    for (uint32_t t = 0; t < tracks; t++) {
        std::string where = "track " + std::to_string(t) + ": ";
        if (!need(8) || data.compare(pos, 4, "MTrk") != 0) return where + "no MTrk chunk";
        pos += 4;
        uint32_t length = be(4);
        if (!need(length)) return where + "runs past the file";
        size_t end = pos + length;
        uint8_t status = 0;
        bool ended = false;
        auto varlen = [&](uint32_t& v) {
            v = 0;
            for (int i = 0; i < 4; i++) {
                if (pos >= end) return false;
                uint8_t b = u8();
                v = (v << 7) | (b & 0x7F);
                if (!(b & 0x80)) return true;
            }
            return false;
        };
        while (pos < end) {
            if (ended) return where + "events after end-of-track";
            uint32_t delta;
            if (!varlen(delta)) return where + "bad delta time";
            if (pos >= end) return where + "delta without event";
            uint8_t b = uint8_t(data[pos]);
            if (b & 0x80) {
                status = b;
                pos++;
            } else if (status == 0)
                return where + "running status without a status";
            if (status == 0xFF) {
                if (pos >= end) return where + "truncated meta event";
                uint8_t type = u8();
                uint32_t len;
                if (!varlen(len) || pos + len > end) return where + "bad meta length";
                pos += len;
                if (type == 0x2F) ended = true;
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t len;
                if (!varlen(len) || pos + len > end) return where + "bad sysex length";
                pos += len;
                status = 0;
            } else {
                int kind = status >> 4;
                size_t n = (kind == 0xC || kind == 0xD) ? 1 : 2;
                if (pos + n > end) return where + "truncated channel event";
                for (size_t i = 0; i < n; i++)
                    if (u8() & 0x80) return where + "data byte with the top bit set";
            }
        }
        if (!ended) return where + "no end-of-track";
    }
    return "";
}

TEST(GameMusic, EveryTrackIsAStandardMidiFileWithEndedTracks)
{
    for (int n = 1; n <= 7; n++) {
        std::string name = "musik" + std::to_string(n) + ".mid";
        std::string data = readFile(gamePath(name));
        int tracks = 0;
        EXPECT_EQ(checkMidi(data, &tracks), "") << name;
        EXPECT_GE(tracks, 1) << name;
    }
}

TEST(GameMusic, TheReaderRefusesBrokenFiles)
{
    // One track: a note on, a note off, end of track.
    std::string good("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0b\0\x90\x3c\x40\x10\x3c\0\0\xff\x2f\0", 33);
    int tracks = 0;
    EXPECT_EQ(checkMidi(good, &tracks), "");
    EXPECT_EQ(tracks, 1);
    std::string noEnd = good;
    noEnd[31] = '\x01';  // the last meta event is a text, not end-of-track
    EXPECT_NE(checkMidi(noEnd, &tracks), "");
    std::string longer = good;
    longer[21] = '\x40';  // the chunk claims more than the file holds
    EXPECT_NE(checkMidi(longer, &tracks), "");
    EXPECT_NE(checkMidi("RIFF", &tracks), "");
}

// ---- text pages ----

std::vector<std::string> textLines(const std::string& data, bool* endsWithBreak)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : data) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else
            line += c;
    }
    *endsWithBreak = line.empty();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The page reads a line with a bounded read that keeps the line break: a
// line of more than 48 (29) characters is split, and its rest pushes every
// later line down and the last one out of the page.
TEST(GameTexts, PagesHoldExactlyTheirLinesAndEachFitsOneRead)
{
    struct Page {
        const char* name;
        size_t lines, width;
    } pages[] = {{"instructions.txt", 34, 48}, {"about.txt", 23, 29}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        std::string data = readFile(gamePath(page.name));
        bool endsWithBreak = false;
        std::vector<std::string> lines = textLines(data, &endsWithBreak);
        EXPECT_EQ(lines.size(), page.lines);
        EXPECT_TRUE(endsWithBreak);
        for (size_t i = 0; i < lines.size(); i++) {
            const std::string& l = lines[i];
            EXPECT_LE(l.size(), page.width) << "line " << i + 1 << ": " << l;
            for (char c : l)
                EXPECT_TRUE(c >= 32 && c <= 126)
                    << "line " << i + 1 << " has character code " << int(uint8_t(c)) << " that the font does not draw";
        }
        EXPECT_GT(data.size(), 0u);
    }
}

// ---- levels ----

struct LevelWords {
    std::vector<std::string> words;
};

LevelWords readLevel(int level)
{
    LevelWords lw;
    std::istringstream in(readFile(gamePath(std::to_string(level))));
    std::string w;
    while (in >> w) lw.words.push_back(w);
    return lw;
}

TEST(GameLevels, EveryLevelIsAFullMapOfValidCodes)
{
    for (int level = 1; level <= 20; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelWords lw = readLevel(level);
        ASSERT_EQ(lw.words.size(), 5200u);
        std::vector<int> cell(5200);
        for (size_t i = 0; i < lw.words.size(); i++) {
            const std::string& w = lw.words[i];
            // The loader reads words of at most four digits.
            ASSERT_TRUE(w.size() <= 4 && w.find_first_not_of("0123456789") == std::string::npos)
                << "word " << i << " is \"" << w << "\"";
            cell[i] = atoi(w.c_str());
            ASSERT_LT(cell[i], 65536);
        }
        // Row 0, columns 0..2: the background colour's red, green and blue.
        for (int c = 0; c < 3; c++) EXPECT_LE(cell[c], 255) << "colour component " << c;
        auto count = [&](int code) {
            int n = 0;
            for (int v : cell) n += v == code;
            return n;
        };
        if (level < 20) {
            EXPECT_GT(count(9), 0) << "no exit";
            EXPECT_EQ(count(165), 0) << "a boss outside the last level";
        } else {
            EXPECT_EQ(count(165), 1) << "the last level needs its one boss";
        }
        // The hero drops in at column 9-10 and must land on something.
        bool ground = false;
        for (int r = 1; r < 13; r++)
            for (int c = 9; c <= 10; c++) {
                int v = cell[r * 400 + c];
                ground = ground || (v >= 1 && v <= 20 && v != 9);
            }
        EXPECT_TRUE(ground) << "nothing under the hero's start";
    }
}

// ---- the real game, headless ----

TEST(GameFolder, TheGameStartsWithoutMissingFiles)
{
    std::string dir = makeTempDir("startup");
    std::string out = dir + "/out.txt", err = dir + "/err.txt";
    // Under an emulator loading takes many times as long.
    const bool emulated = sizeof(KAVRIN_RUN) > 1;
    std::string limits = emulated ? "-k 120 30" : "-k 20 4";
    std::string cmd = std::string("cd '") + GAME_DIR + "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                      limits + " " KAVRIN_RUN "'" KAVRIN_BINARY "' >'" + out + "' 2>'" + err + "'";
    int raw = system(cmd.c_str());
    // It waits in the menu until the timeout stops it (124); an earlier end
    // is a start-up failure. The grace after the stop is long because a
    // loaded machine (or a sanitizer build) may still be loading the music
    // when the stop arrives, and the game only answers it from the menu.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 124) << readFile(out) << readFile(err);
    std::string errText = readFile(err), outText = readFile(out);
    EXPECT_EQ(errText.find("Missing"), std::string::npos) << errText;
    EXPECT_EQ(errText.find("unreadable"), std::string::npos) << errText;
    EXPECT_EQ(errText.find("font"), std::string::npos) << errText;
    EXPECT_EQ(outText.find("ACHTUNG"), std::string::npos) << outText;
    EXPECT_EQ(outText.find("Unable"), std::string::npos) << outText;
    system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
