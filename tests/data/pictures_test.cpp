// Every picture the game draws stays the same to the pixel: chosen frames of
// each level's recorded route (the HUD, coins, enemies, the crane fetching
// gear, a launch, the boss) are pictured by the headless runner and their
// screen pixels and palette compared with checksums kept in
// tests/data/picture_checksums.txt. A change to how images are loaded,
// prepared or blitted that is meant to be invisible must leave them all
// equal; a deliberate change of a picture records the new checksums
// (KAVRIN_RECORD_PICTURES=1 rewrites the file) in the same commit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Not from __FILE__: a compiler cache may make that path relative to the
// build folder, and other tests change the working folder.
std::string sourceDir() { return std::string(KAVRIN_SOURCE_DIR) + "/tests/data"; }

std::string checksumFile() { return sourceDir() + "/picture_checksums.txt"; }

std::string routeFile(int level)
{
    char name[16];
    snprintf(name, sizeof name, "/%02d.route", level);
    return sourceDir() + "/../../data/levels/routes" + name;
}

struct Shot {
    int level;
    long frame;
    std::string sum;   // 16 hex digits
    std::string note;  // what the frame shows, kept when recording
};

std::vector<Shot> readChecksums(std::string& error)
{
    std::vector<Shot> shots;
    std::ifstream in(checksumFile());
    if (!in) {
        error = "cannot read " + checksumFile();
        return shots;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        lineNumber++;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Shot s;
        if (!(words >> s.level >> s.frame >> s.sum) || s.level < 1 || s.level > 20 || s.frame < 1 ||
            s.sum.size() != 16) {
            error =
                checksumFile() + " line " + std::to_string(lineNumber) + " is not \"LEVEL FRAME CHECKSUM\": " + line;
            return {};
        }
        std::getline(words, s.note);
        shots.push_back(s);
    }
    return shots;
}

// FNV-1a over the palette (256 x red, green, blue) and then the pixel rows
// from the top, 320 bytes each: the picture itself, whatever the file's
// row order, padding or header fields. An empty answer with a reason when
// the file is not the 8-bit 320 x 200 screen.
std::string pictureChecksum(const std::string& path, std::string& why)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        why = "no picture written";
        return "";
    }
    std::vector<unsigned char> bytes(400000);
    size_t size = fread(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    auto u16 = [&](size_t at) { return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (size < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        why = "not a BMP file";
        return "";
    }
    uint32_t pixelsAt = u32(10), infoSize = u32(14);
    int32_t width = (int32_t)u32(18), height = (int32_t)u32(22);
    uint32_t bits = u16(28), colours = u32(46);
    if (colours == 0) colours = 256;
    bool topDown = height < 0;
    if (topDown) height = -height;
    size_t pitch = ((size_t)width + 3) & ~(size_t)3;
    size_t paletteAt = 14 + (size_t)infoSize;
    if (bits != 8 || width != 320 || height != 200 || colours > 256 || infoSize > 200 ||
        paletteAt + colours * 4 > size || pixelsAt + pitch * height > size) {
        why = "not an 8-bit 320 x 200 picture";
        return "";
    }
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](unsigned char b) { hash = (hash ^ b) * 1099511628211ull; };
    for (uint32_t i = 0; i < 256; i++)
        for (int c = 2; c >= 0; c--) mix(i < colours ? bytes[paletteAt + i * 4 + c] : 0);
    for (int row = 0; row < height; row++) {
        size_t at = pixelsAt + pitch * (size_t)(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; x++) mix(bytes[at + x]);
    }
    char text[17];
    snprintf(text, sizeof text, "%016llx", (unsigned long long)hash);
    return text;
}

struct TempDir {
    std::string path;
    TempDir()
    {
        char name[] = "/tmp/kavrin-pictures-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~TempDir()
    {
        if (!path.empty()) (void)!system(("rm -rf '" + path + "'").c_str());
    }
};

// Replays the level's route with a picture at each of its frames; answers
// the checksum (or "?reason") per frame.
std::map<long, std::string> picture(int level, const std::vector<long>& frames, std::string& error)
{
    std::map<long, std::string> sums;
    TempDir dir;
    if (dir.path.empty()) {
        error = "cannot make a folder for the pictures";
        return sums;
    }
    long last = 0;
    std::string cmd = KAVRIN_RUN "'" KAVRIN_SIM "' --dir '" GAME_DIR "' --level " + std::to_string(level) +
                      " --input '" + routeFile(level) + "'";
    for (long frame : frames) {
        cmd += " --shot " + std::to_string(frame) + " '" + dir.path + "/" + std::to_string(frame) + ".bmp'";
        if (frame > last) last = frame;
    }
    cmd += " --frames " + std::to_string(last) + " >/dev/null 2>&1";
    int raw = system(cmd.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
        error = "the runner failed: " + cmd;
        return sums;
    }
    for (long frame : frames) {
        std::string why;
        std::string sum = pictureChecksum(dir.path + "/" + std::to_string(frame) + ".bmp", why);
        sums[frame] = sum.empty() ? "?" + why : sum;
    }
    return sums;
}

TEST(Pictures, ChosenFramesOfEveryRouteAreUnchanged)
{
    std::string error;
    std::vector<Shot> shots = readChecksums(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(shots.empty()) << checksumFile() << " holds no pictures";
    std::map<int, std::vector<long>> framesOf;
    for (const Shot& s : shots) framesOf[s.level].push_back(s.frame);
    std::map<int, std::map<long, std::string>> actual;
    for (const auto& entry : framesOf) {
        actual[entry.first] = picture(entry.first, entry.second, error);
        ASSERT_TRUE(error.empty()) << "level " << entry.first << ": " << error;
    }

    if (getenv("KAVRIN_RECORD_PICTURES")) {
        std::ifstream in(checksumFile());
        std::string line, header;
        while (std::getline(in, line) && (line.empty() || line[0] == '#')) header += line + "\n";
        std::ofstream out(checksumFile());
        out << header;
        for (const Shot& s : shots)
            out << s.level << " " << s.frame << " " << actual[s.level][s.frame] << s.note << "\n";
        GTEST_SKIP() << "recorded " << shots.size() << " pictures into " << checksumFile();
    }

    for (const Shot& s : shots) {
        const std::string& got = actual[s.level][s.frame];
        size_t start = s.note.find_first_not_of(" \t");
        std::string what = start == std::string::npos ? "" : " (" + s.note.substr(start) + ")";
        EXPECT_EQ(got, s.sum) << "level " << s.level << ", frame " << s.frame << what
                              << ": the picture changed, checksum now " << got;
    }
}

// The checksum sees a single pixel and the palette, and not the file's
// layout: the same picture written bottom-up and top-down sums alike.
TEST(Pictures, ChecksumSeesOnePixelAndThePalette)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto write = [&](const std::string& name, bool topDown, int pixelX, int pixelY, int paletteEntry) {
        std::vector<unsigned char> b(54 + 1024 + 320 * 200, 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put32(2, (uint32_t)b.size());
        put32(10, 54 + 1024);
        put32(14, 40);
        put32(18, 320);
        put32(22, topDown ? (uint32_t)-200 : 200u);
        b[26] = 1;
        b[28] = 8;
        put32(46, 256);
        for (int i = 0; i < 256; i++) b[54 + i * 4] = b[54 + i * 4 + 1] = b[54 + i * 4 + 2] = (unsigned char)i;
        if (paletteEntry >= 0) b[54 + paletteEntry * 4] ^= 1;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                int fileRow = topDown ? y : 199 - y;
                unsigned char v = (unsigned char)(x * 7 + y);
                if (x == pixelX && y == pixelY) v ^= 0x10;
                b[54 + 1024 + fileRow * 320 + x] = v;
            }
        std::string path = dir.path + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
        std::string why;
        std::string sum = pictureChecksum(path, why);
        EXPECT_FALSE(sum.empty()) << why;
        return sum;
    };
    std::string plain = write("plain.bmp", false, -1, -1, -1);
    EXPECT_EQ(write("topdown.bmp", true, -1, -1, -1), plain);
    EXPECT_NE(write("pixel.bmp", false, 319, 0, -1), plain);
    EXPECT_NE(write("corner.bmp", false, 0, 199, -1), plain);
    EXPECT_NE(write("palette.bmp", false, -1, -1, 200), plain);
}

}  // namespace
