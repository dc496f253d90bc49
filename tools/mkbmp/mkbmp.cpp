// mkbmp: turns one readable picture source (data/images/*.img) into the 8-bit
// BMP the game loads.  Usage: mkbmp IN.img OUT.bmp
//
// Source format, in short:
//   # comment                 (a line whose first non-blank character is '#')
//   size W H
//   colours common            (load data/images/common.pal first)
//   k = #1a1c2c               (a character and a colour)
//   grid                      (then exactly H rows of exactly W characters)
// or, instead of size/grid, one of
//   mirror NAME | copy NAME | base NAME
// optionally followed by "patch X Y" blocks whose rows paint over the start
// picture ('_' keeps the pixel underneath).
//
// Every colour is snapped to the nearest entry of the screen's 3-3-2 palette.
// Index 255 is pure white and doubles as the transparent colour key, so a
// colour is never snapped to it: only '.' produces transparency.  (A near
// white highlight therefore lands on a very light tint instead of a hole.)
//
// Any problem stops the build with "file:line: message" on stderr and no
// output file is left behind, so a half-written BMP can never be shipped.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Red and green take 3 bits each, so eight levels from 0 to 255 with i*255/7 rounded (2 gives
// 72.9, stored as 73). Blue has 2 bits and four levels in kBStep.
const int kStep[8] = {0, 36, 73, 109, 146, 182, 219, 255};
const int kBStep[4] = {0, 85, 170, 255};
const int kTransparent = 255;
const int kMaxSide = 4096;  // no picture of the game comes near this
// Four MiB (4 << 20 bytes). readLines checks this against the file's size before reading, for
// picture sources and palettes alike.
const std::streamoff kMaxFileBytes = 4 << 20;
// Compared with the length of `chain` in Loader::load, so at most 32 pictures can be in the middle
// of loading at once.
const int kMaxNesting = 32;  // base/mirror/copy chains

struct Rgb {
    int r, g, b;
};

// An index packs red in bits 7..5, green in bits 4..2 and blue in bits 1..0. For 255 all three are
// at their top level, which is pure white, the colour key; 0 is black.
Rgb paletteEntry(int i) { return {kStep[(i >> 5) & 7], kStep[(i >> 2) & 7], kBStep[i & 3]}; }

// Squared distance in RGB, searched over indices 0..254. Because the test is a strict '<', the
// lowest index wins a tie. For #ffffff, index 223 (219,255,255) and index 251 (255,219,255) both
// lie 1296 away, so 223 is chosen.
int nearestIndex(Rgb c)
{
    int best = 0;
    // -1 means nothing has been measured yet, so the first entry always becomes the best.
    long bestDist = -1;
    for (int i = 0; i < 255; ++i) {  // 255 excluded: it is the colour key
        Rgb p = paletteEntry(i);
        long d = long(p.r - c.r) * (p.r - c.r) + long(p.g - c.g) * (p.g - c.g) + long(p.b - c.b) * (p.b - c.b);
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Thrown by fail() and caught only in main, which prints the message and deletes the output.
struct Failure {
    std::string message;
};

// A line of 0 leaves out the number, giving "file: message". It is used for errors about a whole
// file.
[[noreturn]] void fail(const std::string& file, int line, const std::string& msg)
{
    std::ostringstream os;
    os << file;
    if (line > 0) os << ":" << line;
    os << ": " << msg;
    throw Failure{os.str()};
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // row-major, top row first
};

// "a/b/c.img" -> "a/b/", "c.img" -> "".
std::string dirOf(const std::string& path)
{
    std::string::size_type s = path.find_last_of('/');
    return s == std::string::npos ? std::string() : path.substr(0, s + 1);
}

// A file that cannot be opened is reported at the caller's file and line (the 'colours' line, for
// a palette). A file that is too large is reported against itself. Trailing '\r' is dropped so
// CRLF sources read the same as LF ones.
std::vector<std::string> readLines(const std::string& path, const std::string& who, int whoLine)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(who, whoLine, "cannot open '" + path + "'");
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size > kMaxFileBytes) fail(path, 0, "file is too large for a picture source");
    in.seekg(0, std::ios::beg);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string trim(const std::string& s)
{
    std::string::size_type a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Directive lines may end with "  # remark".
std::string stripRemark(const std::string& s)
{
    // '#' counts as a remark only after a blank, and the scan starts at index 1. A line whose
    // first non-blank is '#' has already been skipped as a comment, so what is left is never
    // empty. Colour definitions ("k = #1a1c2c") would lose their colour here, so load matches them
    // against the raw line.
    for (std::string::size_type i = 1; i < s.size(); ++i)
        if (s[i] == '#' && std::isspace(static_cast<unsigned char>(s[i - 1]))) return trim(s.substr(0, i));
    return trim(s);
}

bool isComment(const std::string& s)
{
    std::string t = trim(s);
    return !t.empty() && t[0] == '#';
}

bool isBlank(const std::string& s) { return trim(s).empty(); }

std::vector<std::string> words(const std::string& s)
{
    std::istringstream is(s);
    std::vector<std::string> out;
    std::string w;
    while (is >> w) out.push_back(w);
    return out;
}

// Allows at most 6 characters counting the sign, so the value never goes past 999999 and cannot
// overflow before the range check. A leading '+' is rejected.
bool parseInt(const std::string& s, int lo, int hi, int& out)
{
    if (s.empty() || s.size() > 6) return false;
    std::string::size_type i = 0;
    bool neg = false;
    if (s[0] == '-') {
        neg = true;
        i = 1;
    }
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs exactly '#' and six hex digits in either case: "#1a1c2c" gives (26,28,44). Three-digit
// forms fail.
bool parseColour(const std::string& s, Rgb& out)
{
    if (s.size() != 7 || s[0] != '#') return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hexDigit(s[i + 1])) < 0) return false;
    out = {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
    return true;
}

// '.' (transparent), '_' (keep, in patches), '#' (comments) and '=' are part
// of the syntax; anything else printable and not blank may name a colour.
bool definableKey(char c) { return c > ' ' && c < 127 && c != '.' && c != '_' && c != '#' && c != '='; }

// "k = #rrggbb" -> true with key/colour; false if the line is not shaped so.
bool splitDefinition(const std::string& line, char& key, std::string& value)
{
    // Splits at the first '=' only, and the left side must be one character once trimmed. "k =
    // #1a1c2c # dark" gives the value "#1a1c2c". With "k = #1a1c2c x" the whole right side becomes
    // the value, so parseColour rejects it and the message shows all of it.
    std::string t = trim(line);
    std::string::size_type eq = t.find('=');
    if (eq == std::string::npos) return false;
    std::string left = trim(t.substr(0, eq));
    if (left.size() != 1) return false;
    key = left[0];
    // The colour itself starts with '#', so a remark may only follow it.
    std::vector<std::string> rest = words(t.substr(eq + 1));
    value = rest.empty() ? std::string() : rest[0];
    if (rest.size() > 1 && rest[1][0] != '#') value = trim(t.substr(eq + 1));
    return true;
}

typedef std::map<char, uint8_t> ColourMap;

struct Definition {
    uint8_t index;
    int line;
};

// Each colour is snapped to a palette index as it is read. A key repeated within the palette
// fails; a key already in `into` is overwritten.
void loadPalette(const std::string& path, const std::string& who, int whoLine, ColourMap& into)
{
    std::vector<std::string> lines = readLines(path, who, whoLine);
    std::map<char, int> seen;
    for (size_t n = 0; n < lines.size(); ++n) {
        int ln = int(n) + 1;
        if (isBlank(lines[n]) || isComment(lines[n])) continue;
        char key;
        std::string value;
        if (!splitDefinition(lines[n], key, value)) fail(path, ln, "expected 'c = #rrggbb'");
        if (!definableKey(key)) fail(path, ln, std::string("'") + key + "' cannot name a colour");
        Rgb c;
        if (!parseColour(value, c)) fail(path, ln, "bad colour '" + value + "' (want #rrggbb)");
        if (seen.count(key))
            fail(path, ln, std::string("'") + key + "' already defined on line " + std::to_string(seen[key]));
        seen[key] = ln;
        into[key] = uint8_t(nearestIndex(c));
    }
}

struct Row {
    std::string text;
    int line;
};

struct PatchBlock {
    int x, y, line;
    std::vector<Row> rows;
};

// Holds no state. `chain` holds the paths of the pictures whose loading is still under way,
// outermost first. `keysOut`, when given, receives the final key map so a derived picture can
// inherit it.
class Loader {
public:
    // Loads NAME-or-path into a picture; `chain` guards against loops.
    Picture load(const std::string& path, std::vector<std::string>& chain, ColourMap* keysOut);
};

// Ends a patch block at the first line that is not a row, and tells an extra grid row apart from
// an unknown directive. An empty line is not a row.
bool isPatchRow(const std::string& s)
{
    // Patch and grid rows never contain blanks or '=', directives always do.
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '=') return false;
    return !s.empty() && s[0] != '#';
}

Picture Loader::load(const std::string& path, std::vector<std::string>& chain, ColourMap* keysOut)
{
    // An error opening a nested picture is reported against the picture that named it. Its
    // existence has already been checked at its 'base'/'copy'/'mirror' line.
    std::vector<std::string> lines = readLines(path, chain.empty() ? path : chain.back(), 0);
    const std::string dir = dirOf(path);

    // Palette entries come first and the picture's own definitions overwrite them. This order is
    // kept because 'colours' is refused once an own definition has been seen.
    ColourMap keys;  // result of palette + own definitions
    std::map<char, int> ownDefs;
    int sizeLine = 0, gridLine = 0, startLine = 0;
    int w = 0, h = 0;
    std::string startKind, startName;
    std::vector<Row> grid;
    std::vector<PatchBlock> patches;
    bool paletteLoaded = false;

    size_t n = 0;
    while (n < lines.size()) {
        const std::string& raw = lines[n];
        int ln = int(n) + 1;
        ++n;
        if (isBlank(raw) || isComment(raw)) continue;
        std::string t = stripRemark(raw);
        std::vector<std::string> wd = words(t);
        char key;
        std::string value;
        if (wd[0] == "size") {
            if (sizeLine) fail(path, ln, "second 'size' (first on line " + std::to_string(sizeLine) + ")");
            if (wd.size() != 3 || !parseInt(wd[1], 1, kMaxSide, w) || !parseInt(wd[2], 1, kMaxSide, h))
                fail(path, ln, "expected 'size W H' with W and H from 1 to " + std::to_string(kMaxSide));
            sizeLine = ln;
        } else if (wd[0] == "colours" || wd[0] == "colors") {
            if (wd.size() != 2) fail(path, ln, "expected 'colours NAME'");
            if (paletteLoaded) fail(path, ln, "only one 'colours' line per picture");
            if (!ownDefs.empty()) fail(path, ln, "'colours' must come before the picture's own colour definitions");
            const std::string& name = wd[1];
            if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
                fail(path, ln, "palette name '" + name + "' must be a plain name");
            loadPalette(dir + name + ".pal", path, ln, keys);
            paletteLoaded = true;
        } else if (wd[0] == "grid") {
            if (wd.size() != 1) fail(path, ln, "'grid' takes no arguments");
            if (!sizeLine) fail(path, ln, "'grid' before 'size W H'");
            if (gridLine) fail(path, ln, "second 'grid' (first on line " + std::to_string(gridLine) + ")");
            gridLine = ln;
            // Comment lines inside the grid are skipped and do not count toward H. A blank line
            // has width 0, never W (at least 1), so it fails with its own message.
            while (int(grid.size()) < h) {
                // Reported at the file's last line, where the rows ran out.
                if (n >= lines.size())
                    fail(path, int(lines.size()),
                         "grid has " + std::to_string(grid.size()) + " rows, expected " + std::to_string(h));
                const std::string& row = lines[n];
                int rl = int(n) + 1;
                ++n;
                if (isComment(row)) continue;
                if (int(row.size()) != w) {
                    std::string why =
                        "row is " + std::to_string(row.size()) + " characters wide, expected " + std::to_string(w);
                    if (!row.empty() && std::isspace(static_cast<unsigned char>(row.back())))
                        why += " (trailing blanks?)";
                    if (isBlank(row))
                        why = "blank line inside the grid: expected " + std::to_string(h) + " rows of " +
                              std::to_string(w) + " characters";
                    fail(path, rl, why);
                }
                grid.push_back({row, rl});
            }
        } else if (wd[0] == "mirror" || wd[0] == "copy" || wd[0] == "base") {
            if (wd.size() != 2) fail(path, ln, "expected '" + wd[0] + " NAME'");
            if (!startKind.empty())
                fail(path, ln,
                     "second '" + wd[0] + "' (picture already starts from line " + std::to_string(startLine) + ")");
            const std::string& name = wd[1];
            if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
                fail(path, ln, "picture name '" + name + "' must be a plain name");
            startKind = wd[0];
            startName = name;
            startLine = ln;
        } else if (wd[0] == "patch") {
            PatchBlock pb;
            if (wd.size() != 3 || !parseInt(wd[1], -kMaxSide, kMaxSide, pb.x) ||
                !parseInt(wd[2], -kMaxSide, kMaxSide, pb.y))
                fail(path, ln, "expected 'patch X Y'");
            pb.line = ln;
            // Collects rows until a line with a blank or '=', or an empty line. Every row must be
            // as wide as the first, and comment lines between rows are skipped.
            while (n < lines.size()) {
                const std::string& row = lines[n];
                if (isComment(row)) {
                    ++n;
                    continue;
                }
                if (!isPatchRow(row)) break;
                int rl = int(n) + 1;
                if (!pb.rows.empty() && row.size() != pb.rows[0].text.size())
                    fail(path, rl,
                         "patch row is " + std::to_string(row.size()) + " characters wide, the first is " +
                             std::to_string(pb.rows[0].text.size()));
                pb.rows.push_back({row, rl});
                ++n;
            }
            if (pb.rows.empty()) fail(path, ln, "'patch' without any rows under it");
            patches.push_back(pb);
        } else if (splitDefinition(raw, key, value)) {
            if (!definableKey(key)) fail(path, ln, std::string("'") + key + "' cannot name a colour");
            Rgb c;
            if (!parseColour(value, c)) fail(path, ln, "bad colour '" + value + "' (want #rrggbb)");
            if (ownDefs.count(key))
                fail(path, ln, std::string("'") + key + "' already defined on line " + std::to_string(ownDefs[key]));
            ownDefs[key] = ln;
            keys[key] = uint8_t(nearestIndex(c));
        } else if (gridLine && isPatchRow(raw)) {
            fail(path, ln, "extra grid row: 'size' says " + std::to_string(h) + " rows");
        } else {
            fail(path, ln, "unknown line '" + t + "'");
        }
    }

    Picture pic;
    // A picture either starts from another picture or is drawn from size and grid; it cannot be
    // both.
    if (!startKind.empty()) {
        if (sizeLine || gridLine)
            fail(path, sizeLine ? sizeLine : gridLine,
                 "a picture is either 'size'+'grid' or '" + startKind + "' (line " + std::to_string(startLine) +
                     "), not both");
        std::string sub = dir + startName + ".img";
        if (!std::ifstream(sub)) fail(path, startLine, "cannot open '" + sub + "'");
        // Only pictures still being loaded are in `chain`, so a loop shows up when its start comes
        // round again. Paths are compared as strings, and the depth limit below ends any chain at
        // 32 levels whatever its spelling.
        for (const std::string& c : chain)
            if (c == sub) fail(path, startLine, "'" + startName + "' leads back to itself");
        if (int(chain.size()) >= kMaxNesting) fail(path, startLine, "pictures nested too deeply");
        chain.push_back(path);
        ColourMap inherited;
        // `inherited` receives the base's final keys, which already include what the base
        // inherited from its own base.
        pic = load(sub, chain, &inherited);
        chain.pop_back();
        // A derived picture may use its base's colour letters in its patches
        // without repeating them; its own 'colours'/definitions win.
        for (auto& kv : inherited)
            if (!keys.count(kv.first)) keys[kv.first] = kv.second;
        // Flips each row left to right. For width 5 it swaps columns 0↔4 and 1↔3, and column 2
        // stays. 'copy' and 'base' both keep the loaded picture as it is.
        if (startKind == "mirror") {
            for (int y = 0; y < pic.h; ++y)
                for (int x = 0; x < pic.w / 2; ++x)
                    std::swap(pic.px[size_t(y) * pic.w + x], pic.px[size_t(y) * pic.w + (pic.w - 1 - x)]);
        }
    } else {
        if (!sizeLine) fail(path, 0, "no 'size W H' (nor mirror/copy/base)");
        if (!gridLine) fail(path, sizeLine, "no 'grid' after 'size'");
        pic.w = w;
        pic.h = h;
        // Starts fully transparent, so '.' cells can simply be skipped.
        pic.px.assign(size_t(w) * h, kTransparent);
        for (int y = 0; y < h; ++y) {
            const Row& r = grid[y];
            for (int x = 0; x < w; ++x) {
                char c = r.text[x];
                if (c == '.') continue;
                auto it = keys.find(c);
                if (it == keys.end())
                    fail(path, r.line,
                         std::string("undefined character '") + c + "' in column " + std::to_string(x + 1));
                pic.px[size_t(y) * w + x] = it->second;
            }
        }
    }

    for (const PatchBlock& pb : patches) {
        int pw = int(pb.rows[0].text.size()), ph = int(pb.rows.size());
        // A patch must fit wholly inside the picture. A 3x2 patch at 14,0 in a 16-wide picture
        // fails, because 14 + 3 = 17 > 16.
        if (pb.x < 0 || pb.y < 0 || pb.x + pw > pic.w || pb.y + ph > pic.h)
            fail(path, pb.line,
                 "patch of " + std::to_string(pw) + "x" + std::to_string(ph) + " at " + std::to_string(pb.x) + "," +
                     std::to_string(pb.y) + " does not fit in the " + std::to_string(pic.w) + "x" +
                     std::to_string(pic.h) + " picture");
        for (int y = 0; y < ph; ++y) {
            const Row& r = pb.rows[y];
            for (int x = 0; x < pw; ++x) {
                char c = r.text[x];
                // '_' keeps what is underneath, '.' writes the colour key (punching a hole) and
                // any other character must be a defined key.
                if (c == '_') continue;
                uint8_t v = kTransparent;
                if (c != '.') {
                    auto it = keys.find(c);
                    if (it == keys.end())
                        fail(path, r.line,
                             std::string("undefined character '") + c + "' in column " + std::to_string(x + 1));
                    v = it->second;
                }
                pic.px[size_t(pb.y + y) * pic.w + pb.x + x] = v;
            }
        }
    }
    if (keysOut) *keysOut = keys;
    return pic;
}

void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

std::vector<uint8_t> encodeBmp(const Picture& p)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8. Pixel data
    // starts after the 14-byte file header, the 40-byte info header and 256 four-byte palette
    // entries, at 1078. A 5x3 picture therefore makes a 1102-byte file.
    const uint32_t stride = (uint32_t(p.w) + 3) & ~3u;
    const uint32_t dataOffset = 14 + 40 + 256 * 4;
    const uint32_t imageSize = stride * uint32_t(p.h);
    std::vector<uint8_t> b;
    b.reserve(dataOffset + imageSize);
    b.push_back('B');
    b.push_back('M');
    put32(b, dataOffset + imageSize);
    put32(b, 0);
    put32(b, dataOffset);
    put32(b, 40);  // BITMAPINFOHEADER
    put32(b, uint32_t(p.w));
    put32(b, uint32_t(p.h));  // positive: rows stored bottom-up
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);  // BI_RGB, uncompressed
    put32(b, imageSize);
    put32(b, 2835);  // 72 dpi, for image viewers
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    // Writes all 256 entries of the 3-3-2 palette in BMP's blue, green, red, zero order. Entry 255
    // is white, matching the colour key.
    for (int i = 0; i < 256; ++i) {
        Rgb c = paletteEntry(i);
        b.push_back(uint8_t(c.b));
        b.push_back(uint8_t(c.g));
        b.push_back(uint8_t(c.r));
        b.push_back(0);
    }
    // Rows go out last first, because the positive height written above means bottom-up storage.
    for (int y = p.h - 1; y >= 0; --y) {
        for (int x = 0; x < p.w; ++x) b.push_back(p.px[size_t(y) * p.w + x]);
        for (uint32_t x = uint32_t(p.w); x < stride; ++x) b.push_back(0);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkbmp IN.img OUT.bmp\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    try {
        Loader loader;
        std::vector<std::string> chain;
        Picture pic = loader.load(in, chain, nullptr);
        std::vector<uint8_t> bytes = encodeBmp(pic);
        // Write beside the target and rename, so a failed or interrupted run
        // never leaves a truncated picture that make would treat as up to date.
        const std::string tmp = out + ".tmp";
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) fail(out, 0, "cannot write");
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // fclose is checked too, since a buffered write error may only show up when the file is
        // closed.
        ok = (std::fclose(f) == 0) && ok;
        // On any write or rename failure the temporary file is deleted before failing, so neither
        // name holds a partial picture.
        if (!ok || std::rename(tmp.c_str(), out.c_str()) != 0) {
            std::remove(tmp.c_str());
            fail(out, 0, "cannot write");
        }
    } catch (const Failure& e) {
        std::fprintf(stderr, "mkbmp: %s\n", e.message.c_str());
        // Also deletes an output left by an earlier run, so after a failure no file of that name
        // remains for make to find.
        std::remove(out.c_str());
        return 1;
    }
    return 0;
}
