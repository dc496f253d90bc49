// mkmidi: turns one of the game's readable scores into a Standard MIDI File.
//
//   mkmidi SCORE.txt OUT.mid
//
// The score format is described in data/music/README.txt. In short: global
// settings (tempo, time, key), named patterns of notes or drum grids, and
// tracks (instrument, channel, mix) that play patterns one after another.
//
// Output: format 1, 480 ticks per quarter note. Track 0 carries the tempo,
// time and key signature; every other track starts with its program change
// and controller settings. Every track ends with an end-of-track event at
// exactly the end of the last bar, and every note is released by then: the
// game loops the file forever, so anything hanging past the end would either
// be cut off or leave a gap before the loop restarts.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Ticks per quarter note. A whole note is 1920 ticks, so every duration comes out whole: a
// sixty-fourth is 30 ticks, its triplet 20 and its dotted form 45.
constexpr int kPpq = 480;
constexpr int kWhole = kPpq * 4;
// Bounds: a typo must not make a gigabyte file or loop forever.
constexpr long kMaxTicks = 1L << 24;  // far beyond any loop we would write
// Checked in Builder::note before each note is added. Each track has its own Builder, so the limit
// applies per track, and a track fails once it holds more than this many events.
constexpr size_t kMaxEvents = 200000;
// Upper bound for the N in NAME*N.
constexpr int kMaxRepeat = 256;
// playRef fails when its depth reaches this value. A track body starts at depth 0 and each nested
// pattern adds one, so a pattern that plays itself, directly or through others, ends in an error
// instead of recursing without end.
constexpr int kMaxDepth = 8;  // patterns playing patterns

// The only exception main catches. Every reading and building error goes through it, so the
// message reaches the user with the score's path in front.
struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(int line, const std::string& msg)
{
    throw ScoreError("line " + std::to_string(line) + ": " + msg);
}

// A score line split into tokens. Its line number is kept so that errors found only when a pattern
// is played still name the line where it was written.
struct Line {
    int number;
    std::vector<std::string> tokens;
};

// line is where the pattern opens; playRef reports a pattern that is not a whole number of bars
// there.
struct Pattern {
    std::string name;
    int line = 0;
    std::vector<Line> lines;
};

// Field defaults apply when a track block leaves a setting out. The exception is channel, which is
// set to -1 when the block opens; parseScore rejects a track that never sets it.
struct Track {
    std::string name;
    int line = 0;
    int program = 0;
    // Written 1..16 in the score and stored minus one. 9 is General MIDI channel 10, which note
    // and playRef treat as drums and never transpose.
    int channel = 0;  // 0-based
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    int velocity = 90;
    int transpose = 0;
    // Fraction of each note's slot that the key is held, 0.05 .. 1. Grids ignore it and use 0.5.
    double gate = 0.9;
    std::vector<Line> body;  // play lines and inline notes, in order
};

struct Score {
    int tempo = 120;
    int timeNum = 4, timeDen = 4;
    int keySharps = 0;
    bool keyMinor = false;
    // Set only by a key line; without it buildMidi writes no key signature.
    bool haveKey = false;
    std::string title;
    std::map<std::string, Pattern> patterns;
    std::vector<Track> tracks;
    // Bar length in ticks, e.g. 4/4 gives 4*1920/4 = 1920 and 6/8 gives 6*1920/8 = 1440. The beat
    // unit is limited to 2, 4, 8 or 16, so the division is always exact.
    long barTicks() const { return static_cast<long>(timeNum) * kWhole / timeDen; }
};

struct Event {
    // Absolute tick from the start of the track; trackChunk turns these into deltas after sorting.
    long tick;
    int order;  // at one tick: note-offs (0) before everything else (1)
    // A complete MIDI message or meta event, without its delta time.
    std::vector<uint8_t> bytes;
};

// ---------------------------------------------------------------- reading

std::vector<std::string> tokenize(const std::string& text, int line)
{
    // Splits on whitespace. A token starting with '[' runs to the first ']' and then on to the
    // next space, so "[c4 e4 g4]:2!" stays one token despite its inner spaces.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        size_t start = i;
        if (c == '[') {
            // A chord: everything up to ']' plus its duration is one token.
            size_t close = text.find(']', i);
            if (close == std::string::npos) fail(line, "chord '[' without ']'");
            i = close + 1;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        }
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Accepts only a whole decimal string in lo..hi inclusive. A partial parse is caught by checking
// that end reached the last character, so "12x" and "" fail, and a value too large for long falls
// outside the range.
int parseInt(const std::string& s, int lo, int hi, int line, const char* what)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end != s.c_str() + s.size()) fail(line, std::string(what) + " '" + s + "' is not a whole number");
    if (v < lo || v > hi)
        fail(line, std::string(what) + " " + s + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    return static_cast<int>(v);
}

// Block names must start with a letter and go on with letters, digits or _, which are the same
// characters playRef reads as a pattern name.
bool isName(const std::string& s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

void parseKey(Score& sc, const std::string& k, int line)
{
    // clang-format off
    static const std::map<std::string, int> major = {
        {"C", 0},   {"G", 1},   {"D", 2},   {"A", 3},   {"E", 4},   {"B", 5},  {"F#", 6}, {"C#", 7},
        {"F", -1},  {"Bb", -2}, {"Eb", -3}, {"Ab", -4}, {"Db", -5}, {"Gb", -6}, {"Cb", -7}};
    static const std::map<std::string, int> minor = {
        {"A", 0},   {"E", 1},   {"B", 2},   {"F#", 3},  {"C#", 4},  {"G#", 5}, {"D#", 6}, {"A#", 7},
        {"D", -1},  {"G", -2},  {"C", -3},  {"F", -4},  {"Bb", -5}, {"Eb", -6}, {"Ab", -7}};
    // clang-format on
    bool isMinor = k.size() > 1 && k.back() == 'm';
    // A trailing 'm' marks minor, e.g. "F#m" looks up "F#" in the minor table and gives 3. The
    // value counts sharps, negative for flats, as the MIDI key signature event expects.
    std::string root = isMinor ? k.substr(0, k.size() - 1) : k;
    const auto& table = isMinor ? minor : major;
    auto it = table.find(root);
    if (it == table.end()) fail(line, "unknown key '" + k + "' (like C, Bb, F#m, Em)");
    sc.keySharps = it->second;
    sc.keyMinor = isMinor;
    sc.haveKey = true;
}

Score parseScore(std::istream& in)
{
    // Works as a small state machine: pat or trk points at the open block, so each line goes to a
    // pattern, to a track or to the global settings. The pattern pointer into the map stays valid
    // because map nodes never move. The track pointer into the vector holds because emplace_back
    // only runs while no track block is open.
    Score sc;
    Pattern* pat = nullptr;
    Track* trk = nullptr;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Hard limit on input length, reported without a line prefix.
        if (line > 20000) throw ScoreError("score is too long");
        // '#' starts a comment only at the start of a line or after a space, so
        // sharps (c#5) stay part of the note.
        for (size_t h = raw.find('#'); h != std::string::npos; h = raw.find('#', h + 1))
            if (h == 0 || std::isspace(static_cast<unsigned char>(raw[h - 1]))) {
                // Cuts from the first '#' that begins a comment to the end of the line; "f#3"
                // survives because its '#' follows a letter.
                raw.erase(h);
                break;
            }
        std::vector<std::string> t = tokenize(raw, line);
        if (t.empty()) continue;
        const std::string& k = t[0];
        // Checks that the keyword has exactly n values, e.g. "tempo" needs one, and extra words
        // are an error rather than being ignored.
        auto need = [&](size_t n) {
            if (t.size() != n + 1) fail(line, "'" + k + "' takes " + std::to_string(n) + " value(s)");
        };

        if (k == "end") {
            need(0);
            // 'end' closes whichever block is open; both pointers are cleared because only one can
            // be set.
            if (!pat && !trk) fail(line, "'end' without 'pattern' or 'track'");
            pat = nullptr;
            trk = nullptr;
            continue;
        }
        if (k == "pattern" || k == "track") {
            // Blocks don't nest, so a forgotten 'end' shows up at the next block's opening line.
            if (pat || trk) fail(line, "'" + k + "' inside another block (missing 'end'?)");
            if (t.size() != 2 || !isName(t[1])) fail(line, k + " needs a name made of letters, digits and _");
            if (k == "pattern") {
                if (sc.patterns.count(t[1])) fail(line, "pattern '" + t[1] + "' is defined twice");
                // operator[] creates the map entry, which is why the duplicate check has to run
                // first.
                pat = &sc.patterns[t[1]];
                pat->name = t[1];
                pat->line = line;
            } else {
                // 15 instrument tracks plus the conductor track written by buildMidi make at most
                // 16 track chunks.
                if (sc.tracks.size() >= 15) fail(line, "too many tracks (15 at most)");
                sc.tracks.emplace_back();
                trk = &sc.tracks.back();
                trk->name = t[1];
                trk->line = line;
                // -1 means "not given"; the check after the loop turns it into an error naming the
                // track's line.
                trk->channel = -1;
            }
            continue;
        }
        if (pat) {
            // Pattern lines are stored unchecked and parsed only when played, so a mistake in a
            // pattern that no track plays is never reported.
            pat->lines.push_back({line, t});
            continue;
        }
        if (trk) {
            if (k == "program") {
                need(1);
                trk->program = parseInt(t[1], 0, 127, line, "program");
            } else if (k == "channel") {
                need(1);
                trk->channel = parseInt(t[1], 1, 16, line, "channel") - 1;
            } else if (k == "volume") {
                need(1);
                trk->volume = parseInt(t[1], 0, 127, line, "volume");
            } else if (k == "pan") {
                need(1);
                trk->pan = parseInt(t[1], 0, 127, line, "pan");
            } else if (k == "reverb") {
                need(1);
                trk->reverb = parseInt(t[1], 0, 127, line, "reverb");
            } else if (k == "chorus") {
                need(1);
                trk->chorus = parseInt(t[1], 0, 127, line, "chorus");
            } else if (k == "velocity") {
                need(1);
                trk->velocity = parseInt(t[1], 1, 127, line, "velocity");
            } else if (k == "transpose") {
                need(1);
                trk->transpose = parseInt(t[1], -48, 48, line, "transpose");
            } else if (k == "gate") {
                need(1);
                char* e = nullptr;
                double g = std::strtod(t[1].c_str(), &e);
                if (e != t[1].c_str() + t[1].size() || !(g >= 0.05 && g <= 1.0))
                    fail(line, "gate is a fraction 0.05 .. 1");
                trk->gate = g;
            } else {
                // Every other word, including play, grid and note lines, goes to the body in order
                // and is checked only by playLines.
                trk->body.push_back({line, t});
            }
            continue;
        }
        if (k == "tempo") {
            need(1);
            sc.tempo = parseInt(t[1], 30, 300, line, "tempo");
        } else if (k == "title") {
            // Takes the rest of the raw line rather than the tokens, so a title keeps its inner
            // spaces. The '#' comment has already been cut off, and find hits the keyword itself
            // because it is the first token.
            sc.title = raw.substr(raw.find("title") + 5);
            size_t a = sc.title.find_first_not_of(" \t");
            sc.title = a == std::string::npos ? "" : sc.title.substr(a);
            while (!sc.title.empty() && std::isspace(static_cast<unsigned char>(sc.title.back()))) sc.title.pop_back();
        } else if (k == "time") {
            need(1);
            auto slash = t[1].find('/');
            // "6/8" splits into 6 beats and unit 8. Both parts go through parseInt, so "6/" or
            // "/8" fail as empty numbers.
            if (slash == std::string::npos) fail(line, "time is like 4/4 or 6/8");
            sc.timeNum = parseInt(t[1].substr(0, slash), 1, 16, line, "beats per bar");
            sc.timeDen = parseInt(t[1].substr(slash + 1), 1, 16, line, "beat unit");
            if (sc.timeDen != 2 && sc.timeDen != 4 && sc.timeDen != 8 && sc.timeDen != 16)
                fail(line, "beat unit must be 2, 4, 8 or 16");
        } else if (k == "key") {
            need(1);
            parseKey(sc, t[1], line);
        } else
            fail(line, "unknown word '" + k + "' outside a pattern or track");
    }
    // Checks after the last line: an unclosed block first, then no tracks, then each track's
    // channel.
    if (pat || trk) throw ScoreError("the last pattern or track has no 'end'");
    if (sc.tracks.empty()) throw ScoreError("the score has no track");
    for (const Track& tr : sc.tracks)
        if (tr.channel < 0) fail(tr.line, "track " + tr.name + " has no channel");
    return sc;
}

// ---------------------------------------------------------------- notes

// General MIDI percussion on channel 10, by readable name.
int drumNote(const std::string& s)
{
    // Key numbers on the General MIDI percussion map. parsePitch tries these names first on any
    // channel, so on a melodic channel "kick" is simply note 36.
    static const std::map<std::string, int> drums = {
        {"kick", 36},     {"kick2", 35},    {"rim", 37},     {"snare", 38},  {"clap", 39},  {"snare2", 40},
        {"lotom", 41},    {"hat", 42},      {"tom3", 43},    {"phat", 44},   {"tom2", 45},  {"ohat", 46},
        {"tom1", 48},     {"crash", 49},    {"hitom", 50},   {"ride", 51},   {"china", 52}, {"bell", 53},
        {"tamb", 54},     {"splash", 55},   {"cowbell", 56}, {"crash2", 57}, {"ride2", 59}, {"hibongo", 60},
        {"lobongo", 61},  {"conga", 63},    {"shaker", 70},  {"cabasa", 69}, {"wood", 76},  {"lowood", 77},
        {"triangle", 81}, {"otriangle", 81}};
    auto it = drums.find(s);
    // -1 means "not a drum name"; no drum key is negative.
    return it == drums.end() ? -1 : it->second;
}

// "c4" = middle C (60), "a4" = 69, "f#3", "bb2"; drum names; "n36" = raw number.
int parsePitch(const std::string& s, int line)
{
    if (s.empty()) fail(line, "empty note");
    int d = drumNote(s);
    if (d >= 0) return d;
    // "n" followed by a digit is a raw key number 0..127. It is checked after drum names and
    // before note letters.
    if (s[0] == 'n' && s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1])))
        return parseInt(s.substr(1), 0, 127, line, "note number");
    // Semitones above C for letters a..g, indexed by letter minus 'a'. Example "f#3": f gives 5,
    // '#' makes 6, and octave 3 gives (3+1)*12+6 = 54; "bb2" gives (2+1)*12+10 = 46. The letter
    // may be upper case, but the flat sign must be a lower-case b.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    if (l < 'a' || l > 'g') fail(line, "'" + s + "' is not a note (like c4, f#3, bb2) or drum name");
    int semi = semis[l - 'a'];
    size_t i = 1;
    if (i < s.size() && s[i] == '#') {
        ++semi;
        ++i;
    } else if (i < s.size() && s[i] == 'b') {
        --semi;
        ++i;
    }
    // Octave -1..9 follows the convention in which c4 is 60, so c-1 is 0. Sums outside 0..127,
    // like b#9 giving 132, are rejected below.
    if (i >= s.size()) fail(line, "note '" + s + "' needs an octave (like c4)");
    int oct = parseInt(s.substr(i), -1, 9, line, "octave");
    int n = (oct + 1) * 12 + semi;
    if (n < 0 || n > 127) fail(line, "note '" + s + "' is outside the MIDI range");
    return n;
}

// ":4" quarter, ":8." dotted eighth, ":8t" eighth triplet, ":2+8" tied sum.
long parseDuration(const std::string& s, int line)
{
    // Sums the '+'-separated parts. Each part is 1..64 and a power of two, with an optional '.'
    // (times 3/2) or 't' (times 2/3). Example "2+8.": 960 + 360 = 1320 ticks. A trailing or
    // doubled '+' leaves an empty part and fails.
    long total = 0;
    size_t i = 0;
    while (i <= s.size()) {
        size_t plus = s.find('+', i);
        std::string part = s.substr(i, plus == std::string::npos ? std::string::npos : plus - i);
        if (part.empty()) fail(line, "empty duration in ':" + s + "'");
        char mod = 0;
        if (part.back() == '.' || part.back() == 't') {
            mod = part.back();
            part.pop_back();
        }
        int n = parseInt(part, 1, 64, line, "duration");
        // n & (n-1) is zero only for powers of two, so values like 3 or 12 are refused.
        if (n & (n - 1)) fail(line, "duration " + part + " is not 1, 2, 4, 8, 16, 32 or 64");
        long ticks = kWhole / n;
        if (mod == '.') ticks = ticks * 3 / 2;
        if (mod == 't') ticks = ticks * 2 / 3;
        total += ticks;
        if (plus == std::string::npos) break;
        i = plus + 1;
    }
    return total;
}

// Collects the events of one track; buildMidi makes a fresh Builder for each track. playLines and
// playRef call each other to walk nested patterns, and note turns each hit into a note-on and a
// note-off.
struct Builder {
    const Score& sc;
    std::vector<Event> events;
    std::string trackName;

    // start and len are in ticks. pitch already carries the pattern transposition and gets the
    // track's transpose here, except on channel 10.
    void note(long start, long len, int pitch, int vel, const Track& tr, double gate, int line)
    {
        if (start + len > kMaxTicks) fail(line, "the music runs far too long");
        if (events.size() > kMaxEvents) fail(line, "too many notes");
        bool drums = tr.channel == 9;
        if (!drums) pitch += tr.transpose;
        if (pitch < 0 || pitch > 127) fail(line, "a transposed note leaves the MIDI range");
        // Held length is the slot times gate, rounded and never below one tick, e.g. a 480-tick
        // quarter at gate 0.9 holds 432. Since gate is at most 1, the note-off never passes the
        // slot end, which keeps every note inside the track length.
        long held = std::max(1L, static_cast<long>(std::lround(len * gate)));
        // Accents and soft grid hits can push velocity out of range; clamping keeps the byte
        // valid, e.g. 110 + 25 becomes 127.
        vel = std::clamp(vel, 1, 127);
        uint8_t ch = static_cast<uint8_t>(tr.channel);
        events.push_back(
            {start, 1, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(pitch), static_cast<uint8_t>(vel)}});
        // Order 0 sorts this note-off ahead of a note-on at the same tick. A note of the same
        // pitch that starts exactly where this one ends is therefore not cut off by it.
        events.push_back({start + held, 0, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(pitch), 64}});
    }

    // Plays the lines of a pattern (or a track's inline notes) from 'pos'.
    // Returns the length: the sequence end or the longest drum grid.
    long playLines(const std::vector<Line>& lines, long pos0, const Track& tr, int transpose, int depth,
                   const std::string& where)
    {
        // pos follows the note sequence from pos0, and longest records grid lengths. dur starts at
        // a quarter and, like vel, carries from one note to the next within this call, across
        // lines too, but not into nested patterns, which start fresh.
        long pos = pos0, longest = 0;
        long dur = kPpq;
        int vel = tr.velocity;
        for (const Line& ln : lines) {
            const auto& t = ln.tokens;
            if (t[0] == "play") {
                if (t.size() < 2) fail(ln.number, "play needs pattern names");
                // Each reference plays after the previous one, so "play A B" puts B at A's end.
                for (size_t i = 1; i < t.size(); ++i) pos += playRef(t[i], pos, tr, transpose, depth, ln.number);
                continue;
            }
            if (t[0] == "grid") {
                // grid STEP NAME steps...   x = hit, X = accent, o = soft, . or - = nothing
                if (t.size() < 4) fail(ln.number, "grid STEP NOTE x.x.");
                // step is the length of one cell. The grid pitch takes no pattern transposition,
                // only the track transpose applied in note.
                long step = parseDuration(t[1], ln.number);
                int pitch = parsePitch(t[2], ln.number);
                std::string cells;
                // Cells from all remaining tokens are joined, so spaces inside a grid are only for
                // reading.
                for (size_t i = 3; i < t.size(); ++i) cells += t[i];
                // Every grid starts at pos0, not at pos, so the grids in one block play together
                // with each other and with the note sequence.
                long at = pos0;
                for (char c : cells) {
                    if (c == '|') {
                        // Bar lines are checked against the block's start, e.g. in 4/4 with eighth
                        // steps a '|' must come after a multiple of 8 cells.
                        if ((at - pos0) % sc.barTicks() != 0) fail(ln.number, "bar line '|' in the middle of a bar");
                        continue;
                    }
                    int v = 0;
                    if (c == 'x')
                        v = vel;
                    else if (c == 'X')
                        v = vel + 25;
                    else if (c == 'o')
                        v = vel - 30;
                    else if (c != '.' && c != '-')
                        fail(ln.number, std::string("grid cell '") + c + "' is not x, X, o, . or -");
                    // A v of zero means an empty cell; hits use a fixed gate of 0.5.
                    if (v) note(at, step, pitch, v, tr, 0.5, ln.number);
                    at += step;
                }
                longest = std::max(longest, at - pos0);
                continue;
            }
            for (const std::string& tok : t) {
                if (tok == "|") {
                    if ((pos - pos0) % sc.barTicks() != 0)
                        fail(ln.number, "bar line '|' in the middle of a bar in " + where);
                    continue;
                }
                // "v80" sets the velocity for the following notes in this call.
                if (tok.size() > 1 && tok[0] == 'v' && std::isdigit(static_cast<unsigned char>(tok[1]))) {
                    vel = parseInt(tok.substr(1), 1, 127, ln.number, "velocity");
                    continue;
                }
                std::string body = tok;
                bool accent = false;
                // A trailing '!' accents this one note by 20.
                if (!body.empty() && body.back() == '!') {
                    accent = true;
                    body.pop_back();
                }
                std::string durText;
                size_t colon = body.rfind(':');
                // The colon counts only if no ']' follows it, so in "[c4 e4]:2" the duration is
                // "2", while a colon inside the brackets is left to parsePitch. Example "e4:8.!"
                // gives pitch 64, 360 ticks and an accent.
                if (colon != std::string::npos && body.find(']', colon) == std::string::npos) {
                    durText = body.substr(colon + 1);
                    body.erase(colon);
                    dur = parseDuration(durText, ln.number);
                }
                std::vector<int> pitches;
                if (!body.empty() && body[0] == '[') {
                    if (body.back() != ']') fail(ln.number, "chord '" + tok + "' must end with ']'");
                    std::istringstream cs(body.substr(1, body.size() - 2));
                    // Every chord note starts at pos and lasts the full dur.
                    for (std::string p; cs >> p;) pitches.push_back(parsePitch(p, ln.number) + transpose);
                    if (pitches.empty()) fail(ln.number, "empty chord");
                } else if (body != "r") {
                    int p = parsePitch(body, ln.number);
                    pitches.push_back(tr.channel == 9 ? p : p + transpose);
                }
                for (int p : pitches) note(pos, dur, p, accent ? vel + 20 : vel, tr, tr.gate, ln.number);
                // Notes follow one another, so pos after the last token gives the sequence length.
                pos += dur;
            }
        }
        // The block's length is the longer of the note sequence and the longest grid.
        return std::max(pos - pos0, longest);
    }

    // NAME, NAME*3, NAME+5, NAME-2*2: a pattern, transposed, repeated.
    long playRef(const std::string& ref, long pos, const Track& tr, int transpose, int depth, int line)
    {
        // depth counts pattern levels; see kMaxDepth.
        if (depth >= kMaxDepth) fail(line, "patterns play each other too deeply (a loop?)");
        size_t end = 0;
        while (end < ref.size() && (std::isalnum(static_cast<unsigned char>(ref[end])) || ref[end] == '_')) ++end;
        std::string name = ref.substr(0, end);
        // Parses NAME, then an optional +N or -N of 0..48 semitones, then an optional *N. For
        // example, "bass-2*3" plays bass three times, a whole tone down. Anything left over, or an
        // empty name, is an error.
        int shift = 0, times = 1;
        size_t i = end;
        if (i < ref.size() && (ref[i] == '+' || ref[i] == '-')) {
            size_t j = i + 1;
            while (j < ref.size() && std::isdigit(static_cast<unsigned char>(ref[j]))) ++j;
            shift = parseInt(ref.substr(i + 1, j - i - 1), 0, 48, line, "transposition");
            if (ref[i] == '-') shift = -shift;
            i = j;
        }
        if (i < ref.size() && ref[i] == '*') {
            times = parseInt(ref.substr(i + 1), 1, kMaxRepeat, line, "repeat count");
            i = ref.size();
        }
        if (i != ref.size() || name.empty()) fail(line, "'" + ref + "' is not NAME, NAME*N or NAME+N");
        auto it = sc.patterns.find(name);
        if (it == sc.patterns.end()) fail(line, "no pattern named '" + name + "'");
        const Pattern& p = it->second;
        long total = 0;
        for (int k = 0; k < times; ++k) {
            // Each repetition starts where the previous one ended. The shift adds to the
            // transposition already inherited and is dropped on channel 10.
            long len = playLines(p.lines, pos + total, tr, transpose + (tr.channel == 9 ? 0 : shift), depth + 1,
                                 "pattern " + name);
            // Each pass must fill whole bars; the error names the pattern's own line rather than
            // the play line.
            if (len % sc.barTicks() != 0)
                fail(p.line, "pattern " + name + " is not a whole number of bars (" + std::to_string(len) +
                                 " ticks, a bar is " + std::to_string(sc.barTicks()) + ")");
            total += len;
        }
        return total;
    }
};

// ---------------------------------------------------------------- writing

void putVarLen(std::string& b, unsigned long v)
{
    // Writes v as a MIDI variable-length quantity: 7-bit groups, most significant first, with the
    // top bit set on all but the last. Example 480: the low group is 0x60, then 3 with the flag
    // gives 0x83, so the bytes are 0x83 0x60.
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while ((v >>= 7) && n < 5) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
    while (n) b += static_cast<char>(buf[--n]);
}

void putBE(std::string& b, unsigned long v, int bytes)
{
    // Big-endian, most significant byte first, as the chunk headers need.
    for (int i = bytes - 1; i >= 0; --i) b += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::vector<uint8_t> meta(uint8_t type, const std::string& data)
{
    // Meta event: 0xff, the type, a variable-length size, then the text. Here it is used for names
    // (type 3).
    std::vector<uint8_t> e = {0xff, type};
    std::string len;
    putVarLen(len, data.size());
    e.insert(e.end(), len.begin(), len.end());
    e.insert(e.end(), data.begin(), data.end());
    return e;
}

std::string trackChunk(std::vector<Event> ev, long endTick)
{
    // Sorted by tick and then by order. The sort is stable, so events equal in both keys keep the
    // order they were added in, which keeps setup messages in sequence and a chord's notes in
    // written order.
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    long last = 0;
    for (const Event& e : ev) {
        // Deltas from the previous event; sorting made them non-negative.
        putVarLen(body, static_cast<unsigned long>(e.tick - last));
        body.append(e.bytes.begin(), e.bytes.end());
        last = e.tick;
    }
    // End-of-track goes at endTick, the common length of all tracks, so every chunk ends at the
    // same tick even when its last note ends earlier.
    putVarLen(body, static_cast<unsigned long>(endTick - last));
    body += "\xff\x2f";
    // Appended separately because a zero byte inside a string literal would end it.
    body += '\0';
    std::string chunk = "MTrk";
    // The chunk length counts the body only, not the "MTrk" tag or the length field itself.
    putBE(chunk, body.size(), 4);
    return chunk + body;
}

std::string buildMidi(const Score& sc, double& seconds, long& bars)
{
    std::vector<std::vector<Event>> trackEvents;
    std::vector<long> lengths;
    for (const Track& tr : sc.tracks) {
        // A fresh Builder per track; the body is played from tick 0 with no pattern transposition,
        // at depth 0.
        Builder b{sc, {}, tr.name};
        long len = b.playLines(tr.body, 0, tr, 0, 0, "track " + tr.name);
        if (len % sc.barTicks() != 0) fail(tr.line, "track " + tr.name + " is not a whole number of bars");
        // A track without any note fails, even if its length is right.
        if (b.events.empty()) fail(tr.line, "track " + tr.name + " plays no note");
        trackEvents.push_back(std::move(b.events));
        lengths.push_back(len);
    }
    // Every track must be exactly as long as the longest; a mismatch would let one part drift
    // against the others each time the file loops.
    long end = *std::max_element(lengths.begin(), lengths.end());
    for (size_t i = 0; i < sc.tracks.size(); ++i)
        if (lengths[i] != end)
            fail(sc.tracks[i].line, "track " + sc.tracks[i].name + " is " + std::to_string(lengths[i] / sc.barTicks()) +
                                        " bars long, the longest track is " + std::to_string(end / sc.barTicks()) +
                                        ": the loop would go out of step");
    bars = end / sc.barTicks();
    // Length in quarter notes times seconds per quarter, e.g. 8 bars of 4/4 is 15360 ticks, or 32
    // quarters, which is 16 s at 120. The tempo always counts quarter notes, whatever the time
    // signature.
    seconds = end / double(kPpq) * 60.0 / sc.tempo;

    std::string out = "MThd";
    putBE(out, 6, 4);
    putBE(out, 1, 2);                     // format 1
    putBE(out, sc.tracks.size() + 1, 2);  // conductor + tracks
    // Division: ticks per quarter note.
    putBE(out, kPpq, 2);

    std::vector<Event> cond;
    // All conductor events sit at tick 0 with order 1, so the stable sort keeps them in the order
    // pushed here. The title falls back to a fixed name when the score gives none.
    cond.push_back({0, 1, meta(0x03, sc.title.empty() ? "Kavrin" : sc.title)});
    // dd is the beat unit as a power of two, which is how the time signature event stores it, e.g.
    // 8 gives 3. The 24 and 8 after it are MIDI clocks per metronome click and 32nd notes per
    // quarter.
    int dd = 0;
    while ((1 << dd) < sc.timeDen) ++dd;
    cond.push_back({0, 1, {0xff, 0x58, 4, static_cast<uint8_t>(sc.timeNum), static_cast<uint8_t>(dd), 24, 8}});
    // Written only when a key line was given. The sharps count goes out as a signed byte, so -3 is
    // stored as 0xfd.
    if (sc.haveKey)
        cond.push_back({0,
                        1,
                        {0xff, 0x59, 2, static_cast<uint8_t>(static_cast<int8_t>(sc.keySharps)),
                         static_cast<uint8_t>(sc.keyMinor ? 1 : 0)}});
    // Microseconds per quarter note in three bytes, e.g. tempo 120 gives 500000. The lowest
    // allowed tempo, 30, gives 2000000, which still fits.
    unsigned long usq = 60000000UL / static_cast<unsigned long>(sc.tempo);
    cond.push_back(
        {0,
         1,
         {0xff, 0x51, 3, static_cast<uint8_t>(usq >> 16), static_cast<uint8_t>(usq >> 8), static_cast<uint8_t>(usq)}});
    out += trackChunk(cond, end);

    for (size_t i = 0; i < sc.tracks.size(); ++i) {
        const Track& tr = sc.tracks[i];
        uint8_t ch = static_cast<uint8_t>(tr.channel);
        std::vector<Event> setup;
        setup.push_back({0, 0, meta(0x03, tr.name)});
        // Control change on the track's channel. The numbers used are General MIDI controllers: 0
        // bank select, 7 volume, 10 pan, 91 reverb and 93 chorus depth.
        auto cc = [&](uint8_t n, int v) {
            setup.push_back({0, 0, {static_cast<uint8_t>(0xb0 | ch), n, static_cast<uint8_t>(v)}});
        };
        cc(0, 0);  // bank 0: plain General MIDI sounds
        // The program change follows the bank select, so the instrument is taken from bank 0.
        setup.push_back({0, 0, {static_cast<uint8_t>(0xc0 | ch), static_cast<uint8_t>(tr.program)}});
        cc(7, tr.volume);
        cc(10, tr.pan);
        cc(91, tr.reverb);
        cc(93, tr.chorus);
        // Set-up first, then the notes (at tick 0 note-offs cannot occur, so the
        // order key 0 keeps these ahead of the first notes).
        setup.insert(setup.end(), trackEvents[i].begin(), trackEvents[i].end());
        out += trackChunk(setup, end);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 for any read, score or write error, 0 on success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkmidi SCORE.txt OUT.mid\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mkmidi: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string midi;
    double seconds = 0;
    long bars = 0;
    Score sc;
    // The whole file is built in memory before the output is opened, so a score error never
    // creates or truncates the output file.
    try {
        sc = parseScore(in);
        midi = buildMidi(sc, seconds, bars);
    } catch (const ScoreError& e) {
        std::fprintf(stderr, "mkmidi: %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    if (!out || !out.write(midi.data(), static_cast<std::streamsize>(midi.size()))) {
        std::fprintf(stderr, "mkmidi: cannot write %s\n", argv[2]);
        return 1;
    }
    // If the path has no '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole path
    // is shown.
    std::string path = argv[2];
    std::printf("mkmidi: %-12s %zu tracks, %ld bars at %d bpm = %.1f s loop\n",
                path.substr(path.find_last_of('/') + 1).c_str(), sc.tracks.size(), bars, sc.tempo, seconds);
    return 0;
}
