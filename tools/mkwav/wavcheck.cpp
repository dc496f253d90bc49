// wavcheck: checks the game's sound effects the way the game will meet them.
//
//   wavcheck [--samples N] FILE.wav...
//
// Each file must be a RIFF/WAVE PCM file at 22050 Hz, 16 bit, with a data
// chunk that fits inside the file. Its samples must stay under the -3 dBFS
// ceiling (so nothing reaches full scale, even after mixing two effects with
// some headroom), must not be silent, and must start and end near zero so
// the effect never clicks in or out (TIC_TOC is played as a loop).
// With --samples N each file must also be exactly N samples long (the
// looping tick-tock must last a whole number of beats, or the loop drifts
// against the beat). Prints one line per file; exits 1 if any file fails.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxFile = 16u << 20;  // no effect comes anywhere near this
constexpr int kEdge = 64;               // largest first/last sample that can't be heard as a click

uint32_t le32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Returns an empty string when the file is good, otherwise what is wrong.
std::string check(const std::string& path, long wantSamples, std::string& info)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return "cannot open";
    std::vector<unsigned char> b;
    char buf[4096];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        b.insert(b.end(), buf, buf + f.gcount());
        if (b.size() > kMaxFile) return "larger than 16 MiB";
    }
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return "not a RIFF/WAVE file";
    if (le32(b, 4) + 8ull != b.size()) return "RIFF size does not match the file size";

    bool haveFmt = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataLen = 0;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t len = le32(b, at + 4);
        if (len > b.size() - at - 8) return "chunk '" + id + "' runs past the end of the file";
        if (id == "fmt ") {
            if (len < 16) return "fmt chunk too short";
            format = le16(b, at + 8);
            channels = le16(b, at + 10);
            rate = le32(b, at + 12);
            bits = le16(b, at + 22);
            haveFmt = true;
        } else if (id == "data") {
            dataAt = at + 8;
            dataLen = len;
            haveData = true;
        }
        at += 8 + len + (len & 1);
    }
    if (!haveFmt) return "no fmt chunk";
    if (!haveData) return "no data chunk";
    if (format != 1) return "not PCM (format " + std::to_string(format) + ")";
    if (rate != 22050) return "sample rate " + std::to_string(rate) + ", not 22050";
    if (bits != 16) return std::to_string(bits) + " bit, not 16";
    if (channels < 1 || channels > 2) return std::to_string(channels) + " channels";
    if (dataLen % (2u * channels) != 0) return "data chunk is not whole frames";
    size_t n = dataLen / 2;
    if (n == 0) return "no samples";

    int peak = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int s = static_cast<int16_t>(le16(b, dataAt + 2 * i));
        peak = std::max(peak, std::abs(s));
        sum += double(s) * s;
    }
    double peakDb = 20 * std::log10(std::max(peak, 1) / 32768.0);
    double rmsDb = 20 * std::log10(std::max(std::sqrt(sum / n), 1e-9) / 32768.0);
    char line[160];
    std::snprintf(line, sizeof line, "%.3f s, peak %.1f dBFS, rms %.1f dBFS", double(n / channels) / rate, peakDb,
                  rmsDb);
    info = line;
    if (wantSamples >= 0 && static_cast<long>(n / channels) != wantSamples)
        return std::to_string(n / channels) + " samples, not " + std::to_string(wantSamples);
    if (peak >= 32767) return "a sample reaches full scale";
    if (peakDb > -2.9) return "peak above -3 dBFS";
    if (peakDb < -30) return "practically silent";
    for (size_t c = 0; c < channels; ++c) {
        int first = static_cast<int16_t>(le16(b, dataAt + 2 * c));
        int last = static_cast<int16_t>(le16(b, dataAt + 2 * (n - channels + c)));
        if (std::abs(first) > kEdge) return "starts with a click (first sample " + std::to_string(first) + ")";
        if (std::abs(last) > kEdge) return "ends with a click (last sample " + std::to_string(last) + ")";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv)
{
    long wantSamples = -1;
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--samples") {
        wantSamples = std::strtol(argv[2], nullptr, 10);
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: wavcheck [--samples N] FILE.wav...\n");
        return 2;
    }
    int bad = 0;
    for (int i = first; i < argc; ++i) {
        std::string info;
        std::string err = check(argv[i], wantSamples, info);
        if (err.empty()) {
            std::printf("ok    %s: %s\n", argv[i], info.c_str());
        } else {
            std::printf("FAIL  %s: %s%s%s\n", argv[i], err.c_str(), info.empty() ? "" : " -- ", info.c_str());
            ++bad;
        }
    }
    std::printf("wavcheck: %d good, %d bad\n", argc - first - bad, bad);
    return bad ? 1 : 0;
}
