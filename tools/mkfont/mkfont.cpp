// mkfont: builds the game's bitmap font image (font2.bmp) from a readable
// glyph source (data/font/font2.txt).  Usage: mkfont IN.txt OUT.bmp
//
// The game cuts its glyphs out of one picture: row 0 is a marker row of
// magenta runs, and the gap between run k and run k+1 holds the glyph of
// character 33+k.  The gap's width is the glyph's advance, and the game copies
// from the middle of one run to the middle of the next, so a glyph may spill
// one pixel under each neighbouring run.  That spill is what gives room for
// the dark outline around every letter without widening the advance: the
// outline column between two letters is shared.
//
// Source format:
//   # comment                      (a line whose first non-blank is '#')
//   rows N                         glyph height, 1..9 (the image is N+1 high)
//   spacing S                      columns after the ink of every glyph, 1..4
//                                  (the first holds the outline; default 1)
//   background = #rrggbb           fills every glyph cell; becomes transparent
//   outline = #rrggbb              drawn around the ink (all 8 neighbours)
//   ink = #rrggbb                  ink colour for every row
//   ink FROM TO = #rrggbb          ink colour for glyph rows FROM..TO (0-based)
//   glyph C                        then N rows of '.' and 'x', all one width
//   glyph C advance A              the same, with its own advance instead of
//                                  the default (ink width + spacing)
// Every character from '!' to '~' needs exactly one glyph.  The space has no
// glyph: the game advances it by the width of the '!' gap.
//
// Anything wrong stops with "file:line: message" and no output file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kFirst = 33, kLast = 126, kGlyphs = kLast - kFirst + 1;
const int kMaxRows = 9;    // the game's text lines are 10 px apart
const int kMaxWidth = 16;  // no letter of this font is anywhere near it
const int kMaxAdvance = 24;
const int kRun = 2;       // marker run width: one column of spill each side
const int kMarker = 227;  // magenta 255,0,255 in the 3-3-2 palette
const std::streamoff kMaxFileBytes = 1 << 20;
const int kSteps[8] = {0, 36, 73, 109, 146, 182, 219, 255};
const int kBSteps[4] = {0, 85, 170, 255};

struct Glyph {
    bool defined = false;
    int line = 0;
    int width = 0, advance = 0;
    std::vector<std::string> rows;
};

std::string gPath;

[[noreturn]] void fail(int line, const std::string& msg)
{
    if (line > 0)
        std::fprintf(stderr, "mkfont: %s:%d: %s\n", gPath.c_str(), line, msg.c_str());
    else
        std::fprintf(stderr, "mkfont: %s: %s\n", gPath.c_str(), msg.c_str());
    std::exit(1);
}

int nearest(int r, int g, int b)
{
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < 256; ++i) {
        int pr = kSteps[(i >> 5) & 7], pg = kSteps[(i >> 2) & 7], pb = kBSteps[i & 3];
        long d = long(pr - r) * (pr - r) + long(pg - g) * (pg - g) + long(pb - b) * (pb - b);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "#rrggbb" -> palette index, or -1.
int parseColour(const std::string& s)
{
    if (s.size() != 7 || s[0] != '#') return -1;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        int x = 0;
        for (int j = 0; j < 2; ++j) {
            char c = s[1 + 2 * k + j];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return -1;
            x = x * 16 + d;
        }
        v[k] = x;
    }
    return nearest(v[0], v[1], v[2]);
}

bool parseInt(const std::string& s, int lo, int hi, int& out)
{
    if (s.empty() || s.size() > 4) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> w;
    std::string x;
    while (in >> x) w.push_back(x);
    return w;
}

void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// What the source says.
struct Font {
    int rows = 0, rowsLine = 0;
    int spacing = 1, spacingLine = 0;
    int background = -1, outline = -1;
    int ink[kMaxRows];
    std::vector<Glyph> glyphs = std::vector<Glyph>(kGlyphs);
    Font()
    {
        for (int& c : ink) c = -1;
    }
};

std::vector<std::string> readLines()
{
    std::ifstream in(gPath, std::ios::binary);
    if (!in) fail(0, "cannot open");
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) fail(0, "missing or larger than 1 MiB");
    in.seekg(0);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// "background = ...", "outline = ...", "ink = ..." and "ink FROM TO = ...".
void readColourLine(Font& font, int ln, const std::string& t, const std::string& keyword)
{
    size_t eq = t.find('=');
    if (eq == std::string::npos) fail(ln, "expected '" + keyword + " ... = #rrggbb'");
    int c = parseColour(trim(t.substr(eq + 1)));
    if (c < 0) fail(ln, "bad colour '" + trim(t.substr(eq + 1)) + "' (want #rrggbb)");
    std::vector<std::string> lhs = words(t.substr(0, eq));
    if (keyword == "background" && lhs.size() == 1)
        font.background = c;
    else if (keyword == "outline" && lhs.size() == 1)
        font.outline = c;
    else if (keyword == "ink" && lhs.size() == 1) {
        for (int& x : font.ink) x = c;
    } else if (keyword == "ink" && lhs.size() == 3) {
        int a, b;
        if (!parseInt(lhs[1], 0, kMaxRows - 1, a) || !parseInt(lhs[2], 0, kMaxRows - 1, b) || a > b)
            fail(ln, "expected 'ink FROM TO = #rrggbb' with rows 0.." + std::to_string(kMaxRows - 1));
        for (int r = a; r <= b; ++r) font.ink[r] = c;
    } else {
        fail(ln, "unexpected words before '=' in '" + t + "'");
    }
}

// A "glyph" line at lines[n - 1] and its rows, which follow; n ends past them.
void readGlyph(Font& font, const std::vector<std::string>& lines, size_t& n, int ln, const std::string& t)
{
    if (!font.rowsLine) fail(ln, "'glyph' before 'rows N'");
    // The character is the one right after "glyph ": it may be any
    // printable character, including '#' and '='.
    size_t p = t.find_first_not_of(" \t", 5);
    if (p == std::string::npos || t.compare(0, 5, "glyph") != 0) fail(ln, "expected 'glyph C'");
    unsigned char ch = static_cast<unsigned char>(t[p]);
    if (ch < kFirst || ch > kLast) fail(ln, "glyph character must be one of '!' .. '~'");
    std::vector<std::string> rest = words(t.substr(p + 1));
    int adv = -1;
    if (rest.size() == 2 && rest[0] == "advance") {
        if (!parseInt(rest[1], 1, kMaxAdvance, adv)) fail(ln, "advance must be 1.." + std::to_string(kMaxAdvance));
    } else if (!rest.empty()) {
        fail(ln, "expected 'glyph C' or 'glyph C advance A'");
    }
    Glyph& g = font.glyphs[ch - kFirst];
    if (g.defined) fail(ln, std::string("glyph '") + char(ch) + "' already defined on line " + std::to_string(g.line));
    g.defined = true;
    g.line = ln;
    const int rows = font.rows;
    for (int r = 0; r < rows; ++r) {
        if (n >= lines.size())
            fail(int(lines.size()), std::string("glyph '") + char(ch) + "' needs " + std::to_string(rows) + " rows");
        int rl = int(n) + 1;
        std::string row = trim(lines[n++]);
        if (row.empty()) fail(rl, "blank line inside a glyph (needs " + std::to_string(rows) + " rows)");
        if (int(row.size()) > kMaxWidth) fail(rl, "glyph row wider than " + std::to_string(kMaxWidth));
        for (char c : row)
            if (c != '.' && c != 'x') fail(rl, std::string("glyph rows use only '.' and 'x', not '") + c + "'");
        if (r > 0 && row.size() != g.rows[0].size())
            fail(rl, "glyph row is " + std::to_string(row.size()) + " wide, the first is " +
                         std::to_string(g.rows[0].size()));
        g.rows.push_back(row);
    }
    g.width = int(g.rows[0].size());
    g.advance = adv < 0 ? g.width + font.spacing : adv;
    // The outline's right column must stay inside the glyph's own gap, or
    // it would land on the next letter's first ink column.
    if (g.advance < g.width + 1)
        fail(ln, "advance " + std::to_string(g.advance) + " leaves no room for the outline (needs " +
                     std::to_string(g.width + 1) + ")");
}

Font readFont(const std::vector<std::string>& lines)
{
    Font font;
    size_t n = 0;
    while (n < lines.size()) {
        int ln = int(n) + 1;
        std::string t = trim(lines[n++]);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> w = words(t);
        if (w[0] == "rows") {
            if (font.rowsLine) fail(ln, "second 'rows' line (first on line " + std::to_string(font.rowsLine) + ")");
            if (w.size() != 2 || !parseInt(w[1], 1, kMaxRows, font.rows))
                fail(ln, "expected 'rows N' with N from 1 to " + std::to_string(kMaxRows));
            font.rowsLine = ln;
        } else if (w[0] == "spacing") {
            if (font.spacingLine)
                fail(ln, "second 'spacing' line (first on line " + std::to_string(font.spacingLine) + ")");
            if (w.size() != 2 || !parseInt(w[1], 1, 4, font.spacing))
                fail(ln, "expected 'spacing S' with S from 1 to 4");
            font.spacingLine = ln;
        } else if (w[0] == "background" || w[0] == "outline" || w[0] == "ink") {
            readColourLine(font, ln, t, w[0]);
        } else if (w[0] == "glyph") {
            readGlyph(font, lines, n, ln, t);
        } else {
            fail(ln, "unknown line '" + t + "'");
        }
    }
    return font;
}

void checkFont(const Font& font)
{
    if (!font.rowsLine) fail(0, "no 'rows N' line");
    if (font.background < 0) fail(0, "no 'background = #rrggbb' line");
    if (font.outline < 0) fail(0, "no 'outline = #rrggbb' line");
    for (int r = 0; r < font.rows; ++r)
        if (font.ink[r] < 0) fail(0, "no ink colour for row " + std::to_string(r));
    // The background becomes the transparent colour: any ink or outline of the
    // same colour would vanish, and a marker-coloured background would add runs.
    if (font.background == kMarker) fail(0, "background must not be the marker colour (magenta)");
    if (font.outline == kMarker || font.outline == font.background)
        fail(0, "outline must differ from background and marker");
    for (int r = 0; r < font.rows; ++r)
        if (font.ink[r] == kMarker || font.ink[r] == font.background)
            fail(0, "ink of row " + std::to_string(r) + " must differ from background and marker");
    for (int i = 0; i < kGlyphs; ++i)
        if (!font.glyphs[i].defined) fail(0, std::string("no glyph for '") + char(kFirst + i) + "'");
}

// The picture, one palette index a pixel, top row first.
struct Picture {
    int W = 0, H = 0;
    std::vector<uint8_t> px;
    uint8_t& at(int x, int y) { return px[size_t(y) * W + x]; }
};

// Layout: one background column, then run, gap, run, gap, ... run, one
// background column.  Column 0 keeps the bottom-left pixel (the game's key)
// the background colour whatever the first glyph looks like.
Picture drawFont(const Font& font)
{
    const std::vector<Glyph>& glyphs = font.glyphs;
    const int rows = font.rows;
    Picture pic;
    pic.H = rows + 1;
    pic.W = 1 + kRun;
    std::vector<int> gapStart(kGlyphs);
    for (int i = 0; i < kGlyphs; ++i) {
        gapStart[i] = pic.W;
        pic.W += glyphs[i].advance + kRun;
    }
    pic.W += 1;
    pic.px.assign(size_t(pic.W) * pic.H, uint8_t(font.background));
    for (int i = 0; i <= kGlyphs; ++i) {
        int x0 = (i == 0) ? 1 : gapStart[i - 1] + glyphs[i - 1].advance;
        for (int k = 0; k < kRun; ++k) pic.at(x0 + k, 0) = kMarker;
    }
    for (int i = 0; i < kGlyphs; ++i) {
        const Glyph& g = glyphs[i];
        auto inkAt = [&](int c, int r) { return c >= 0 && c < g.width && r >= 0 && r < rows && g.rows[r][c] == 'x'; };
        // Outline first over the glyph's whole copy area (one column each side),
        // then the ink; image row 0 stays the marker row.
        for (int r = 0; r < rows; ++r)
            for (int c = -1; c <= g.width; ++c) {
                if (inkAt(c, r)) continue;
                bool near = false;
                for (int dr = -1; dr <= 1 && !near; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (inkAt(c + dc, r + dr)) {
                            near = true;
                            break;
                        }
                if (near) pic.at(gapStart[i] + c, r + 1) = uint8_t(font.outline);
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < g.width; ++c)
                if (inkAt(c, r)) pic.at(gapStart[i] + c, r + 1) = uint8_t(font.ink[r]);
    }
    return pic;
}

// Reads the picture back the way the game does and makes sure it holds what
// the game expects: the run count, the advances, the key pixel.
void checkReadBack(Picture& pic, const Font& font)
{
    std::vector<int> spans;
    for (int x = 0; x < pic.W; ++x) {
        if (pic.at(x, 0) == kMarker) {
            spans.push_back(x);
            while (x < pic.W && pic.at(x, 0) == kMarker) ++x;
            spans.push_back(x);
        }
    }
    if (int(spans.size()) != 2 * (kGlyphs + 1)) fail(0, "internal: marker scan found the wrong run count");
    for (int i = 0; i < kGlyphs; ++i)
        if (spans[2 * i + 2] - spans[2 * i + 1] != font.glyphs[i].advance) fail(0, "internal: advance mismatch");
    if (pic.at(0, pic.H - 1) != font.background) fail(0, "internal: key pixel is not the background");
}

// An 8-bit BMP with the screen's 3-3-2 palette, bottom row first.
std::vector<uint8_t> encodeBmp(Picture& pic)
{
    const int W = pic.W, H = pic.H;
    std::vector<uint8_t> bmp;
    const int stride = (W + 3) & ~3;
    const uint32_t offset = 14 + 40 + 256 * 4;
    const uint32_t fileSize = offset + uint32_t(stride) * H;
    bmp.push_back('B');
    bmp.push_back('M');
    put32(bmp, fileSize);
    put32(bmp, 0);
    put32(bmp, offset);
    put32(bmp, 40);
    put32(bmp, uint32_t(W));
    put32(bmp, uint32_t(H));
    put16(bmp, 1);
    put16(bmp, 8);
    put32(bmp, 0);
    put32(bmp, uint32_t(stride) * H);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 256);
    put32(bmp, 0);
    for (int i = 0; i < 256; ++i) {  // B, G, R, reserved
        bmp.push_back(uint8_t(kBSteps[i & 3]));
        bmp.push_back(uint8_t(kSteps[(i >> 2) & 7]));
        bmp.push_back(uint8_t(kSteps[(i >> 5) & 7]));
        bmp.push_back(0);
    }
    for (int y = H - 1; y >= 0; --y) {
        for (int x = 0; x < W; ++x) bmp.push_back(pic.at(x, y));
        for (int x = W; x < stride; ++x) bmp.push_back(0);
    }
    return bmp;
}

// Written beside the target and renamed over it, so a failed write leaves
// no half a font.
bool writeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "mkfont: cannot write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfont IN.txt OUT.bmp\n");
        return 2;
    }
    gPath = argv[1];
    Font font = readFont(readLines());
    checkFont(font);
    Picture pic = drawFont(font);
    checkReadBack(pic, font);
    return writeFile(argv[2], encodeBmp(pic)) ? 0 : 1;
}
