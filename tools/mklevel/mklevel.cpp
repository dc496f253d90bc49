// mklevel: turns a readable level map (data/levels/NN.lvl) into the level
// file the game reads: 13 lines of 400 decimal tile codes.
//
// Source format (see data/levels/README.md for the full description):
//
//   kavrin-level
//   name Green Meadows           (optional, for people only)
//   background 109 182 255       (red green blue of the flat background)
//   tile . 0                     (legend: one character per tile code)
//   tile # 1
//   ...
//   map
//   <13 lines of exactly 400 legend characters, row 0 (top) first>
//
// In the header, blank lines are ignored and a word starting with ';' begins
// a comment that runs to the end of the line.
//
// The game keeps the background colour in cells (row 0, columns 0..2), so
// those three map cells must be empty in the source: anything drawn there
// would silently vanish.
//
// Usage: mklevel SOURCE.lvl OUTPUT

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 13;
constexpr int kCols = 400;
constexpr int kMaxPlatformPaths = 30;  // the game's platform table
constexpr int kFirstLiveColumn = 26;   // enemies left of this never wake up
constexpr int kLastExitColumn = 384;   // the hero's walk ends at column 389

// Codes a map may contain. Deliberately missing: 11 and 12 (the crane
// writes them over a 2), 18..20 (no images), 22 (platform segment, placed
// by the game), 27/28 (pressed buttons), 38/39 (coin animation frames).
bool allowedCode(int c)
{
    if (c >= 0 && c <= 10) return true;
    if (c >= 13 && c <= 17) return true;
    if (c == 21 || (c >= 23 && c <= 26)) return true;
    if (c >= 29 && c <= 37) return true;
    if (c == 40 || c == 41) return true;
    if (c >= 61 && c <= 87) return true;
    if (c >= 150 && c <= 162 && c % 2 == 0) return true;
    if (c == 165) return true;
    if (c >= 200 && c <= 203) return true;
    return false;
}

bool isPath(int c) { return c >= 200 && c <= 203; }
bool isEnemy(int c) { return (c >= 150 && c <= 162 && c % 2 == 0) || c == 165; }

bool isSolid(int c)
{
    switch (c) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 25:
    case 26:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 40:
    case 41: return true;
    default: return false;
    }
}

struct Error {
    std::string text;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    std::ostringstream s;
    s << file;
    if (line > 0) s << ":" << line;
    s << ": " << what;
    throw Error{s.str()};
}

// Parses a whole decimal number in [lo, hi]; no signs, no trailing junk.
bool parseInt(const std::string& w, int lo, int hi, int& out)
{
    if (w.empty() || w.size() > 6) return false;
    long v = 0;
    for (char ch : w) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

struct Level {
    int rgb[3] = {-1, -1, -1};
    int code[kRows][kCols] = {};
};

// What the reader has met so far.
struct Source {
    std::string file;
    Level lv;
    int legend[256];
    int legendLine[256];
    bool sawMagic = false, sawBackground = false, inMap = false;
    int mapRow = 0;
    int mapStartLine = 0;
    Source()
    {
        for (int i = 0; i < 256; ++i) legend[i] = -1, legendLine[i] = 0;
    }
};

// One of the 13 map rows, each character looked up in the legend.
void readMapRow(Source& src, int lineNo, const std::string& line)
{
    const std::string& file = src.file;
    if (src.mapRow == kRows) {
        if (line.find_first_not_of(" \t") != std::string::npos) fail(file, lineNo, "text after the 13 map rows");
        return;
    }
    if (static_cast<int>(line.size()) != kCols)
        fail(file, lineNo,
             "map row " + std::to_string(src.mapRow) + " has " + std::to_string(line.size()) +
                 " characters, expected " + std::to_string(kCols));
    for (int c = 0; c < kCols; ++c) {
        unsigned char ch = static_cast<unsigned char>(line[c]);
        if (src.legend[ch] < 0) {
            std::string shown =
                (ch >= 32 && ch < 127) ? std::string("'") + char(ch) + "'" : "byte " + std::to_string(ch);
            fail(file, lineNo, "column " + std::to_string(c) + ": character " + shown + " is not in the legend");
        }
        src.lv.code[src.mapRow][c] = src.legend[ch];
    }
    ++src.mapRow;
}

// "tile CHARACTER CODE": the character itself may be any printable one
// except space.
void readLegendLine(Source& src, int lineNo, const std::vector<std::string>& w)
{
    const std::string& file = src.file;
    if (w.size() != 3 || w[1].size() != 1) fail(file, lineNo, "expected 'tile CHARACTER CODE'");
    unsigned char ch = static_cast<unsigned char>(w[1][0]);
    if (ch < 33 || ch > 126) fail(file, lineNo, "legend character must be printable");
    int code = 0;
    if (!parseInt(w[2], 0, 999, code) || !allowedCode(code))
        fail(file, lineNo, "'" + w[2] + "' is not a tile code a map may use");
    if (src.legend[ch] >= 0)
        fail(file, lineNo,
             std::string("character '") + char(ch) + "' already defined on line " + std::to_string(src.legendLine[ch]));
    src.legend[ch] = code;
    src.legendLine[ch] = lineNo;
}

// A line before the map: the magic word, the name, the background, the
// legend or the map's start.
void readHeaderLine(Source& src, int lineNo, const std::string& line)
{
    const std::string& file = src.file;
    std::vector<std::string> w = words(line);
    // A word starting with ';' opens a comment to the end of the line,
    // except the legend character itself, which may be a ';'.
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i][0] == ';' && !(i == 1 && w[0] == "tile")) {
            w.resize(i);
            break;
        }
    if (w.empty()) return;
    if (!src.sawMagic) {
        if (w.size() != 1 || w[0] != "kavrin-level") fail(file, lineNo, "expected the first line 'kavrin-level'");
        src.sawMagic = true;
        return;
    }
    if (w[0] == "name") return;
    if (w[0] == "background") {
        if (src.sawBackground) fail(file, lineNo, "second 'background' line");
        if (w.size() != 4) fail(file, lineNo, "expected 'background RED GREEN BLUE'");
        for (int i = 0; i < 3; ++i)
            if (!parseInt(w[i + 1], 0, 255, src.lv.rgb[i]))
                fail(file, lineNo, "colour value '" + w[i + 1] + "' is not 0..255");
        src.sawBackground = true;
        return;
    }
    if (w[0] == "tile") {
        readLegendLine(src, lineNo, w);
        return;
    }
    if (w[0] == "map") {
        if (w.size() != 1) fail(file, lineNo, "expected 'map' alone on its line");
        if (!src.sawBackground) fail(file, lineNo, "'background' must come before 'map'");
        src.inMap = true;
        src.mapStartLine = lineNo;
        return;
    }
    fail(file, lineNo, "unknown header line '" + w[0] + "'");
}

Level readSource(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, 0, "cannot open the level source");

    Source src;
    src.file = file;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 4096) fail(file, lineNo, "line too long");
        if (src.inMap)
            readMapRow(src, lineNo, line);
        else
            readHeaderLine(src, lineNo, line);
    }
    if (!src.sawMagic) fail(file, lineNo, "empty file (expected 'kavrin-level')");
    if (!src.inMap) fail(file, lineNo, "no 'map' line");
    if (src.mapRow != kRows)
        fail(file, lineNo,
             "map has " + std::to_string(src.mapRow) + " rows after line " + std::to_string(src.mapStartLine) +
                 ", expected " + std::to_string(kRows));

    int firstMapLine = src.mapStartLine + 1;
    for (int c = 0; c < 3; ++c)
        if (src.lv.code[0][c] != 0)
            fail(file, firstMapLine,
                 "column " + std::to_string(c) +
                     ": the first three cells of row 0 hold the background "
                     "colour and must be empty");
    return src.lv;
}

// The game turns a sideways platform when its right edge equals the end of
// the path, testing for equality only: a platform wider than the path from
// its start never meets that and slides off through the level.
void checkSidewaysPathFits(const std::string& file, const Level& lv, int r, const std::string& where,
                           const std::vector<std::pair<int, int>>& cells)
{
    int first = kCols, last = -1, start = -1, width = 1;
    for (auto& [y, x] : cells) {
        first = std::min(first, x);
        last = std::max(last, x);
    }
    for (int x = first; x <= last; ++x) {
        int v = lv.code[r][x];
        if (v == 203)
            start = x;
        else
            width = v == 200 ? 1 : v == 201 ? 3 : 5;  // the last size mark wins
    }
    if (start < 0) start = first;
    if (start + width > last + 1)
        fail(file, 0,
             where + ": a platform " + std::to_string(width) + " wide starting at column " + std::to_string(start) +
                 " does not fit on the path (it ends at column " + std::to_string(last) + ")");
}

// The 4-connected group of path cells around (r, c), marked seen.
std::vector<std::pair<int, int>> pathGroup(const Level& lv, int r, int c, bool (&seen)[kRows][kCols])
{
    std::vector<std::pair<int, int>> stack{{r, c}}, cells;
    seen[r][c] = true;
    while (!stack.empty()) {
        auto [y, x] = stack.back();
        stack.pop_back();
        cells.push_back({y, x});
        const int dy[] = {-1, 1, 0, 0}, dx[] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
            int ny = y + dy[k], nx = x + dx[k];
            if (ny < 0 || ny >= kRows || nx < 0 || nx >= kCols) continue;
            if (seen[ny][nx] || !isPath(lv.code[ny][nx])) continue;
            seen[ny][nx] = true;
            stack.push_back({ny, nx});
        }
    }
    return cells;
}

// Platform markers: each 4-connected group of path cells must be one
// straight run (the game follows it as a line), hold at least one width
// cell and at most one start cell.
void checkPlatformPaths(const std::string& file, const Level& lv, std::vector<std::string>& warnings)
{
    static bool seen[kRows][kCols];
    for (auto& r : seen)
        for (bool& b : r) b = false;
    int paths = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (!isPath(lv.code[r][c]) || seen[r][c]) continue;
            ++paths;
            std::vector<std::pair<int, int>> cells = pathGroup(lv, r, c, seen);
            bool sameRow = true, sameCol = true;
            int starts = 0, widths = 0;
            for (auto& [y, x] : cells) {
                sameRow = sameRow && y == r;
                sameCol = sameCol && x == c;
                if (lv.code[y][x] == 203)
                    ++starts;
                else
                    ++widths;
            }
            std::string where = "platform path at row " + std::to_string(r) + ", column " + std::to_string(c);
            if (!sameRow && !sameCol) fail(file, 0, where + " is not a straight line");
            if (starts > 1) fail(file, 0, where + " has " + std::to_string(starts) + " start cells");
            if (widths == 0) fail(file, 0, where + " has a start cell but no path cells");
            if (cells.size() == 1) {
                warnings.push_back(where + " is a single cell: no platform comes of it");
                continue;
            }
            if (sameRow) checkSidewaysPathFits(file, lv, r, where, cells);
        }
    if (paths > kMaxPlatformPaths)
        fail(file, 0,
             std::to_string(paths) + " platform paths, the game holds at most " + std::to_string(kMaxPlatformPaths));
}

void checkExitsAndEnemies(const Level& lv, std::vector<std::string>& warnings)
{
    int exits = 0, bosses = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            int v = lv.code[r][c];
            if (v == 9) {
                ++exits;
                if (c > kLastExitColumn)
                    warnings.push_back("exit at column " + std::to_string(c) + " lies past where the hero can walk");
            }
            if (v == 165) ++bosses;
            if (isEnemy(v) && c < kFirstLiveColumn)
                warnings.push_back("enemy at row " + std::to_string(r) + ", column " + std::to_string(c) +
                                   " never comes to life");
        }
    if (exits == 0 && bosses == 0) warnings.push_back("no exit (9) and no boss (165)");
    if (bosses > 1) warnings.push_back("more than one boss");
}

// The hero drops in at columns 9-10 from the top: something solid must
// catch him.
void checkHeroDrop(const Level& lv, std::vector<std::string>& warnings)
{
    for (int c = 9; c <= 10; ++c) {
        bool caught = false;
        for (int r = 0; r < kRows; ++r) {
            int v = lv.code[r][c];
            if (r < 2 && isSolid(v)) {
                warnings.push_back("solid block in the hero's drop at column " + std::to_string(c));
                break;
            }
            if (isSolid(v) || (v >= 6 && v <= 8)) {
                caught = true;
                break;
            }
        }
        if (!caught) warnings.push_back("nothing catches the hero at column " + std::to_string(c));
    }
}

// Checks that would make the level misbehave in the game. Errors stop the
// build; warnings point at design slips that the game survives.
void checkLevel(const std::string& file, const Level& lv, std::vector<std::string>& warnings)
{
    checkPlatformPaths(file, lv, warnings);
    checkExitsAndEnemies(lv, warnings);
    checkHeroDrop(lv, warnings);
}

void writeLevel(const std::string& out, const Level& lv)
{
    std::string tmp = out + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) throw Error{out + ": cannot write"};
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                int v = lv.code[r][c];
                if (r == 0 && c < 3) v = lv.rgb[c];
                if (c) f << ' ';
                f << v;
            }
            f << '\n';
        }
        f.flush();
        if (!f) {
            std::remove(tmp.c_str());
            throw Error{out + ": write failed"};
        }
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw Error{out + ": cannot replace the file"};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mklevel SOURCE.lvl OUTPUT\n"
                     "  turns a readable level map into the game's level file\n";
        return 2;
    }
    try {
        Level lv = readSource(argv[1]);
        std::vector<std::string> warnings;
        checkLevel(argv[1], lv, warnings);
        for (auto& w : warnings) std::cerr << argv[1] << ": warning: " << w << "\n";
        writeLevel(argv[2], lv);
    } catch (const Error& e) {
        std::cerr << "mklevel: " << e.text << "\n";
        return 1;
    }
    return 0;
}
