// midicheck: checks the game's music files the way the game will loop them.
//
//   midicheck FILE.mid...      check files
//   midicheck --selftest       check the checker on a table of broken files
//
// A file passes when it is a well-formed Standard MIDI File of format 1 in
// which every track ends with an end-of-track event, all tracks end on the
// same tick, that tick is the end of a whole bar, every note is released by
// then, every channel that plays has its program set before its first note,
// the first note comes within the first bar, and the loop lasts 40 to 120 s.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Files are read whole into memory; main stops reading once more than this many bytes have arrived
// and reports the file as too large.
constexpr size_t kMaxFile = 4u << 20;

// The error text is the only pass or fail signal; seconds and tracks are filled in only after
// every other check has passed, while notes is counted as the tracks are read.
struct Result {
    std::string error;  // empty: good
    double seconds = 0;
    int tracks = 0;
    int notes = 0;
};

// A cursor over one track chunk, from pos up to end. A read past end returns 0 and clears ok
// instead of touching b, so callers can make several reads and test ok once afterwards.
struct Reader {
    const std::vector<uint8_t>& b;
    size_t pos, end;
    bool ok = true;
    int byte()
    {
        if (pos >= end) {
            ok = false;
            return 0;
        }
        return b[pos++];
    }
    // MIDI's variable-length number: 7 bits per byte, highest bit set while more bytes follow.
    // Example: 0x83 0x60 gives (3 << 7) | 0x60 = 480, and 0x8f 0x00 gives 1920.
    unsigned long varLen()
    {
        unsigned long v = 0;
        for (int i = 0; i < 4; ++i) {
            int c = byte();
            v = (v << 7) | (c & 0x7f);
            if (!(c & 0x80)) return v;
        }
        ok = false;  // more than four bytes is not a valid number
        return 0;
    }
};

// Big-endian value of n bytes starting at at; callers must keep at + n within b.
unsigned long be(const std::vector<uint8_t>& b, size_t at, int n)
{
    unsigned long v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
    return v;
}

// Reads the header, then each track in file order. It gathers tempo changes, each track's end tick
// and which channels have a program across all tracks, then applies the whole-file rules.
// checkLength set to false skips only the 40 to 120 s rule.
Result checkBytes(const std::vector<uint8_t>& b, bool checkLength)
{
    Result r;
    auto bad = [&](const std::string& e) {
        r.error = e;
        return r;
    };
    // The header is 14 bytes: "MThd", a length of 6, then format, track count and division, two
    // bytes each.
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return bad("no MThd header");
    if (be(b, 4, 4) != 6) return bad("MThd length is not 6");
    unsigned format = be(b, 8, 2), ntracks = be(b, 10, 2), division = be(b, 12, 2);
    if (format != 1) return bad("format " + std::to_string(format) + ", not 1");
    if (ntracks < 2) return bad("fewer than two tracks");
    // A set top bit means SMPTE timing. Zero is refused because both the bar length and the
    // seconds are derived from the division.
    if (division == 0 || (division & 0x8000)) return bad("division is not ticks per quarter note");

    struct Tempo {
        unsigned long tick, usq;
    };
    std::vector<Tempo> tempos;
    std::vector<unsigned long> ends;
    // This map is shared by all tracks and keyed by channel only, so a program change in an
    // earlier track covers notes on that channel in later tracks.
    std::map<int, bool> programSet;
    unsigned long firstNote = ~0ul;
    // Assumes 4/4 until a time signature is read. Each time signature overwrites the value, so the
    // last one read counts for the whole file.
    unsigned barTicks = division * 4;
    size_t at = 14;
    for (unsigned t = 0; t < ntracks; ++t) {
        std::string where = "track " + std::to_string(t) + ": ";
        if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk")
            return bad(where + "missing MTrk chunk");
        size_t len = be(b, at + 4, 4);
        // The check at 874 guarantees at + 8 <= size, so this subtraction cannot wrap.
        if (len > b.size() - at - 8) return bad(where + "chunk runs past the end of the file");
        Reader rd{b, at + 8, at + 8 + len};
        at += 8 + len;
        unsigned long tick = 0;
        int status = 0;
        bool ended = false;
        std::map<int, int> sounding;  // channel*128+note -> count
        while (rd.pos < rd.end) {
            if (ended) return bad(where + "events after end-of-track");
            // Deltas add up to an absolute tick within this track.
            tick += rd.varLen();
            int c = rd.byte();
            if (!rd.ok) return bad(where + "event cut off");
            if (c == 0xff) {
                int type = rd.byte();
                unsigned long n = rd.varLen();
                if (!rd.ok || n > rd.end - rd.pos) return bad(where + "meta event runs past the chunk");
                if (type == 0x2f) {
                    if (n != 0) return bad(where + "end-of-track with data");
                    ended = true;
                    ends.push_back(tick);
                } else if (type == 0x51) {
                    if (n != 3) return bad(where + "tempo event is not 3 bytes");
                    // Microseconds per quarter note; 500000 is 120 beats per minute.
                    unsigned long usq = be(b, rd.pos, 3);
                    if (usq == 0) return bad(where + "tempo of zero");
                    tempos.push_back({tick, usq});
                } else if (type == 0x58) {
                    if (n != 4) return bad(where + "time signature is not 4 bytes");
                    if (b[rd.pos + 1] > 6) return bad(where + "odd time signature");
                    // Numerator times four quarters, shifted by the denominator's power of two.
                    // With division 480: 4/4 (4, 2) gives 480*4*4 >> 2 = 1920, and 6/8 (6, 3)
                    // gives 1440.
                    barTicks = division * 4 * b[rd.pos] >> b[rd.pos + 1];
                }
                rd.pos += n;
                // Meta and sysex events cancel running status, so a bare data byte after them
                // fails at 924.
                status = 0;
                continue;
            }
            if (c == 0xf0 || c == 0xf7) {
                unsigned long n = rd.varLen();
                if (!rd.ok || n > rd.end - rd.pos) return bad(where + "sysex runs past the chunk");
                rd.pos += n;
                status = 0;
                continue;
            }
            int d1;
            // A byte below 0x80 is the first data byte of an event that reuses the previous
            // status.
            if (c & 0x80) {
                if (c >= 0xf0) return bad(where + "system message in a file");
                status = c;
                d1 = rd.byte();
            } else {
                if (!status) return bad(where + "data byte without a status");
                d1 = c;  // running status
            }
            int kind = status & 0xf0, ch = status & 0x0f;
            // Program change and channel pressure carry a single data byte.
            int d2 = (kind == 0xc0 || kind == 0xd0) ? 0 : rd.byte();
            if (!rd.ok) return bad(where + "event cut off");
            if ((d1 | d2) & 0x80) return bad(where + "data byte above 127");
            if (kind == 0xc0) programSet[ch] = true;
            // A note-on with velocity 0 falls through to the note-off branch.
            if (kind == 0x90 && d2 > 0) {
                if (!programSet.count(ch))
                    return bad(where + "a note on channel " + std::to_string(ch + 1) + " before its program");
                // Counted per channel and note, so overlapping copies of the same note each need
                // their own release. The counts are kept separately for each track.
                ++sounding[ch * 128 + d1];
                ++r.notes;
                firstNote = std::min(firstNote, tick);
            } else if (kind == 0x80 || kind == 0x90) {
                auto it = sounding.find(ch * 128 + d1);
                if (it == sounding.end() || it->second == 0) return bad(where + "note-off for a note that is not on");
                --it->second;
            }
        }
        if (!ended) return bad(where + "no end-of-track event");
        for (const auto& s : sounding)
            if (s.second) return bad(where + "note " + std::to_string(s.first % 128) + " still sounds at the end");
    }
    // Anything after the declared number of track chunks is refused.
    if (at != b.size()) return bad("bytes after the last track");
    if (tempos.empty()) return bad("no tempo event");
    if (r.notes == 0) return bad("no notes");
    // ends cannot be empty here: there are at least two tracks and each one reached end-of-track.
    unsigned long end = ends[0];
    for (unsigned long e : ends)
        if (e != end) return bad("tracks end on different ticks");
    // Example: with 1920 ticks per bar, an end at 3840 passes and one at 3841 fails.
    if (end % barTicks) return bad("the end is not at the end of a bar");
    if (firstNote >= barTicks) return bad("silence before the first note is a bar or longer");

    // Tempo events can come from several tracks, so they are sorted before the time is summed.
    std::sort(tempos.begin(), tempos.end(), [](const Tempo& a, const Tempo& c) { return a.tick < c.tick; });
    if (tempos[0].tick != 0) return bad("no tempo at the start");
    double sec = 0;
    // Each tempo span contributes ticks / division quarters times usq microseconds. Example: 1920
    // ticks at division 480 and 500000 gives 4 * 0.5 = 2 s.
    for (size_t i = 0; i < tempos.size(); ++i) {
        unsigned long from = tempos[i].tick, to = i + 1 < tempos.size() ? tempos[i + 1].tick : end;
        // Tempo changes at or after the end add nothing.
        if (to > end) to = end;
        if (to > from) sec += double(to - from) / division * tempos[i].usq / 1e6;
    }
    r.seconds = sec;
    r.tracks = static_cast<int>(ntracks);
    if (checkLength && (sec < 40 || sec > 120)) return bad("loop lasts " + std::to_string(sec) + " s, not 40 to 120 s");
    return r;
}

// ---------------------------------------------------------------- self test

// Builds a small file: a conductor track and one note track whose body can
// be replaced to make broken variants.
std::vector<uint8_t> smf(std::vector<uint8_t> noteTrack, int format = 1)
{
    // Two tracks with division 0x01e0 = 480 ticks per quarter.
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format), 0, 2, 0x01, 0xe0};
    std::vector<uint8_t> cond = {0, 0xff, 0x51, 3,    0x07, 0xa1, 0x20,  // 120 bpm
                                 0, 0xff, 0x58, 4,    4,    2,    24,
                                 8, 0x8f, 0x00, 0xff, 0x2f, 0};  // end at 1920 (one bar)
    // Only the low two bytes of the chunk length are written, so a body must stay under 65536
    // bytes.
    auto add = [&](const std::vector<uint8_t>& body) {
        f.insert(f.end(),
                 {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())});
        f.insert(f.end(), body.begin(), body.end());
    };
    add(cond);
    add(noteTrack);
    return f;
}

int selftest()
{
    // A program change on channel 1 at delta 0, put in front of a body so that its notes pass the
    // program check.
    const std::vector<uint8_t> prog = {0, 0xc0, 5};
    auto with = [&](std::vector<uint8_t> rest) {
        std::vector<uint8_t> v = prog;
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* expect;
    };
    // Note on at 0, released at 480, track end at 480 + 1440 = 1920, which matches the conductor
    // track.
    const std::vector<uint8_t> goodBody = with({0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x8b, 0x20, 0xff, 0x2f, 0});
    std::vector<uint8_t> truncated = smf(goodBody);
    // Cutting the last three bytes leaves the stated chunk length longer than the file.
    truncated.resize(truncated.size() - 3);
    std::vector<Case> cases = {
        {"good file", smf(goodBody), ""},
        {"running status note-off", smf(with({0, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0x8b, 0x20, 0xff, 0x2f, 0})), ""},
        {"format 0", smf(goodBody, 0), "format 0"},
        {"no end-of-track", smf(with({0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0})), "no end-of-track"},
        {"hanging note", smf(with({0, 0x90, 60, 100, 0x8f, 0x00, 0xff, 0x2f, 0})), "still sounds"},
        {"note without program", smf({0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x8b, 0x20, 0xff, 0x2f, 0}),
         "before its program"},
        {"ends off the bar", smf(with({0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x8b, 0x21, 0xff, 0x2f, 0})),
         "different ticks"},
        {"event after the end",
         smf(with({0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x8b, 0x20, 0xff, 0x2f, 0, 0, 0xc0, 1})),
         "after end-of-track"},
        {"truncated file", truncated, "runs past"},
        {"stray data byte", smf({0, 60, 100, 0x8f, 0x00, 0xff, 0x2f, 0}), "without a status"},
        {"overlong number", smf(with({0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0x2f, 0})), "cut off"},
    };
    int failed = 0;
    for (const Case& c : cases) {
        // The self-test files last 2 s, so the length rule is turned off.
        Result r = checkBytes(c.file, false);
        // An empty expectation means the file must be accepted; otherwise the error must contain
        // the expected text.
        bool ok = std::string(c.expect).empty() ? r.error.empty() : r.error.find(c.expect) != std::string::npos;
        std::printf("%s  %-26s -> %s\n", ok ? "ok  " : "FAIL", c.name, r.error.empty() ? "accepted" : r.error.c_str());
        failed += !ok;
    }
    std::printf("midicheck self test: %zu cases, %d wrong\n", cases.size(), failed);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--selftest") return selftest();
    if (argc < 2) {
        std::fprintf(stderr, "usage: midicheck FILE.mid... | --selftest\n");
        return 2;
    }
    int bad = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        std::vector<uint8_t> b;
        Result r;
        if (!f) {
            r.error = "cannot open";
        } else {
            char buf[4096];
            // Also picks up the last partial block, whose read sets fail but whose gcount is above
            // zero. It stops once the size is over the limit, so at most one extra block is read.
            while ((f.read(buf, sizeof buf) || f.gcount() > 0) && b.size() <= kMaxFile)
                b.insert(b.end(), buf, buf + f.gcount());
            r = b.size() > kMaxFile ? Result{"larger than 4 MiB"} : checkBytes(b, true);
        }
        if (r.error.empty())
            std::printf("ok    %s: %d tracks, %d notes, %.1f s loop\n", argv[i], r.tracks, r.notes, r.seconds);
        else
            std::printf("FAIL  %s: %s\n", argv[i], r.error.c_str());
        bad += !r.error.empty();
    }
    // Every argument counts as one file, whether good or bad.
    std::printf("midicheck: %d good, %d bad\n", argc - 1 - bad, bad);
    return bad ? 1 : 0;
}
