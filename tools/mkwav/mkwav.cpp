// mkwav: the game's little sound-effect synthesiser.
//
//   mkwav RECIPE.txt OUT.wav
//
// Reads a readable recipe (layers of oscillators with sweeps, envelopes,
// vibrato and filters, see data/sounds/README.txt) and writes a 22050 Hz,
// 16-bit signed, mono WAV file. The whole file is scaled to the recipe's
// target loudness (RMS), but never louder than the peak ceiling, so every
// effect in the set sits at a similar level without clipping.
//
// Everything is deterministic (noise uses a fixed seed per layer), so the
// same recipe always gives the same bytes.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// Bounds on what a recipe may ask for: keeps a typo from allocating gigabytes.
constexpr double kMaxSeconds = 20.0;
constexpr int kMaxLayers = 64;
constexpr int kMaxNotes = 1024;

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    double start = 0;    // seconds from the layer's start
    double gate = 0;     // held time before the release
    double freq = 0;     // 0 = rest
    double freqEnd = 0;  // glide target for this note
};

struct Layer {
    Wave wave = Wave::Sine;
    double at = 0;
    double dur = 0.1;
    double f0 = 440, f1 = -1;  // f1 < 0: no sweep
    double sweepCurve = 0;     // 0 = exponential, otherwise a power for linear-ish sweeps
    bool sweepLinear = false;
    double a = 0.003, d = 0.0, s = 1.0, r = 0.02;
    double vol = 1.0;
    double vibRate = 0, vibDepth = 0, vibDelay = 0;  // depth in semitones
    double tremRate = 0, tremDepth = 0;
    double lpF0 = 0, lpF1 = -1, lpQ = 0.707;
    double hpF0 = 0, hpF1 = -1, hpQ = 0.707;
    double duty0 = 0.5, duty1 = -1;
    double drive = 0;
    double gateFrac = 0.85;
    std::vector<Note> notes;  // empty: one tone of length dur
    double notesEnd = 0;      // where the next 'notes' line continues
    uint32_t seed = 1;
};

struct Recipe {
    double length = -1;   // fixed file length, <0: automatic
    double level = -18;   // target RMS, dBFS
    double ceiling = -3;  // peak limit, dBFS
    double fade = 0.003;
    double echoDelay = 0, echoFeedback = 0;
    std::vector<Layer> layers;
};

// ---------------------------------------------------------------- parsing

double parseNumber(const std::string& tok, int line)
{
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(tok.c_str(), &end);
    if (tok.empty() || end != tok.c_str() + tok.size() || !std::isfinite(v))
        throw RecipeError("line " + std::to_string(line) + ": '" + tok + "' is not a number");
    return v;
}

double ranged(double v, double lo, double hi, const char* what, int line)
{
    if (v < lo || v > hi) {
        std::ostringstream os;
        os << "line " << line << ": " << what << " " << v << " is outside " << lo << " .. " << hi;
        throw RecipeError(os.str());
    }
    return v;
}

// A pitch is either a frequency in Hz ("440") or a note name ("A4", "C#5",
// "Eb3"), with A4 = 440 Hz.
double parsePitch(const std::string& tok, int line)
{
    if (!tok.empty() && std::isalpha(static_cast<unsigned char>(tok[0]))) {
        static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(tok[0])));
        if (letter < 'A' || letter > 'G')
            throw RecipeError("line " + std::to_string(line) + ": bad note name '" + tok + "'");
        int semi = semis[letter - 'A'];
        size_t i = 1;
        if (i < tok.size() && tok[i] == '#') {
            ++semi;
            ++i;
        } else if (i < tok.size() && tok[i] == 'b') {
            --semi;
            ++i;
        }
        if (i >= tok.size() || i + 2 < tok.size())
            throw RecipeError("line " + std::to_string(line) + ": note '" + tok + "' needs an octave (e.g. C5)");
        char* end = nullptr;
        long oct = std::strtol(tok.c_str() + i, &end, 10);
        if (end != tok.c_str() + tok.size() || oct < 0 || oct > 9)
            throw RecipeError("line " + std::to_string(line) + ": bad octave in '" + tok + "'");
        int midi = static_cast<int>((oct + 1) * 12 + semi);
        return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }
    return ranged(parseNumber(tok, line), 1, 11000, "frequency", line);
}

Wave parseWave(const std::string& w, int line)
{
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    throw RecipeError("line " + std::to_string(line) + ": unknown wave '" + w +
                      "' (sine, square, triangle, saw, noise)");
}

// One line of a recipe as words, with the checks every keyword makes.
struct RecipeLine {
    std::vector<std::string> t;
    int line = 0;
    const std::string& keyword() const { return t[0]; }
    RecipeError error(const std::string& what) const
    {
        return RecipeError("line " + std::to_string(line) + ": " + what);
    }
    void need(size_t lo, size_t hi) const
    {
        if (t.size() - 1 < lo || t.size() - 1 > hi)
            throw error("'" + keyword() + "' takes " + std::to_string(lo) +
                        (lo == hi ? "" : " to " + std::to_string(hi)) + " values");
    }
    double num(size_t i) const { return parseNumber(t[i], line); }
    double ranged(size_t i, double lo, double hi, const char* what) const
    {
        return ::ranged(num(i), lo, hi, what, line);
    }
};

// A comment starts with a # at the start of a line or after a space, so
// sharps in note names (C#5) stay part of the note.
void stripComment(std::string& raw)
{
    for (size_t h = raw.find('#'); h != std::string::npos; h = raw.find('#', h + 1)) {
        if (h == 0 || std::isspace(static_cast<unsigned char>(raw[h - 1]))) {
            raw.erase(h);
            break;
        }
    }
}

// The words that set the whole file; false for any other word.
bool readFileWord(Recipe& rc, const RecipeLine& l)
{
    const std::string& k = l.keyword();
    if (k == "length") {
        l.need(1, 1);
        rc.length = l.ranged(1, 0.01, kMaxSeconds, "length");
    } else if (k == "level") {
        l.need(1, 1);
        rc.level = l.ranged(1, -40, -6, "level");
    } else if (k == "ceiling") {
        l.need(1, 1);
        rc.ceiling = l.ranged(1, -20, -1, "ceiling");
    } else if (k == "fade") {
        l.need(1, 1);
        rc.fade = l.ranged(1, 0.001, 0.5, "fade");
    } else if (k == "echo") {
        l.need(2, 2);
        rc.echoDelay = l.ranged(1, 0.01, 1.0, "echo delay");
        rc.echoFeedback = l.ranged(2, 0, 0.8, "echo feedback");
    } else {
        return false;
    }
    return true;
}

// notes STEP tok tok ...   tok = PITCH[:STEPS] | PITCH>PITCH[:STEPS] | -[:STEPS]
// Several 'notes' lines in one layer continue one after the other.
void readNotes(Layer& layer, const RecipeLine& l)
{
    const std::vector<std::string>& t = l.t;
    const int line = l.line;
    if (t.size() < 3) throw l.error("notes STEP NOTE...");
    double step = l.ranged(1, 0.005, 5, "step");
    double pos = layer.notesEnd;
    for (size_t i = 2; i < t.size(); ++i) {
        std::string tok = t[i];
        double steps = 1;
        auto colon = tok.find(':');
        if (colon != std::string::npos) {
            steps = ranged(parseNumber(tok.substr(colon + 1), line), 0.125, 64, "steps", line);
            tok.erase(colon);
        }
        Note n;
        n.start = pos;
        n.gate = step * steps * layer.gateFrac;
        if (tok != "-") {
            auto gt = tok.find('>');
            n.freq = parsePitch(tok.substr(0, gt), line);
            n.freqEnd = gt == std::string::npos ? n.freq : parsePitch(tok.substr(gt + 1), line);
        }
        if (static_cast<int>(layer.notes.size()) >= kMaxNotes) throw l.error("too many notes");
        layer.notes.push_back(n);
        pos += step * steps;
        if (pos > kMaxSeconds) throw l.error("notes run too long");
    }
    layer.notesEnd = pos;
}

// The words that shape one layer; false for any other word. A known word
// outside a layer (cur null) is an error once its values are counted.
bool readLayerWord(Layer* cur, const RecipeLine& l)
{
    const std::string& k = l.keyword();
    const int line = l.line;
    const std::vector<std::string>& t = l.t;
    auto inLayer = [&]() {
        if (!cur) throw l.error("'" + k + "' belongs inside a layer");
    };
    if (k == "at") {
        l.need(1, 1);
        inLayer();
        cur->at = l.ranged(1, 0, kMaxSeconds, "start");
    } else if (k == "dur") {
        l.need(1, 1);
        inLayer();
        cur->dur = l.ranged(1, 0.001, kMaxSeconds, "duration");
    } else if (k == "freq") {
        l.need(1, 2);
        inLayer();
        cur->f0 = parsePitch(t[1], line);
        cur->f1 = t.size() > 2 ? parsePitch(t[2], line) : -1;
    } else if (k == "sweep") {
        l.need(1, 2);
        inLayer();
        if (t[1] == "exp")
            cur->sweepLinear = false;
        else if (t[1] == "lin")
            cur->sweepLinear = true;
        else
            throw l.error("sweep is 'exp' or 'lin'");
        // Optional curve: >1 stays near the start pitch longer, <1 moves away fast.
        cur->sweepCurve = t.size() > 2 ? l.ranged(2, 0.1, 10, "sweep curve") : 0;
    } else if (k == "env") {
        l.need(4, 4);
        inLayer();
        cur->a = l.ranged(1, 0.0005, 5, "attack");
        cur->d = l.ranged(2, 0, 5, "decay");
        cur->s = l.ranged(3, 0, 1, "sustain");
        cur->r = l.ranged(4, 0.001, 10, "release");
    } else if (k == "vol") {
        l.need(1, 1);
        inLayer();
        cur->vol = l.ranged(1, 0, 4, "volume");
    } else if (k == "vib") {
        l.need(2, 3);
        inLayer();
        cur->vibRate = l.ranged(1, 0, 100, "vibrato rate");
        cur->vibDepth = l.ranged(2, 0, 12, "vibrato depth");
        cur->vibDelay = t.size() > 3 ? l.ranged(3, 0, 10, "vibrato delay") : 0;
    } else if (k == "trem") {
        l.need(2, 2);
        inLayer();
        cur->tremRate = l.ranged(1, 0, 100, "tremolo rate");
        cur->tremDepth = l.ranged(2, 0, 1, "tremolo depth");
    } else if (k == "lowpass" || k == "highpass") {
        l.need(1, 3);
        inLayer();
        double f0 = l.ranged(1, 10, 10000, "cutoff");
        double f1 = t.size() > 2 ? l.ranged(2, 10, 10000, "cutoff") : -1;
        double q = t.size() > 3 ? l.ranged(3, 0.3, 20, "resonance") : 0.707;
        if (k == "lowpass") {
            cur->lpF0 = f0;
            cur->lpF1 = f1;
            cur->lpQ = q;
        } else {
            cur->hpF0 = f0;
            cur->hpF1 = f1;
            cur->hpQ = q;
        }
    } else if (k == "duty") {
        l.need(1, 2);
        inLayer();
        cur->duty0 = l.ranged(1, 0.05, 0.95, "duty");
        cur->duty1 = t.size() > 2 ? l.ranged(2, 0.05, 0.95, "duty") : -1;
    } else if (k == "drive") {
        l.need(1, 1);
        inLayer();
        cur->drive = l.ranged(1, 0, 50, "drive");
    } else if (k == "gate") {
        l.need(1, 1);
        inLayer();
        cur->gateFrac = l.ranged(1, 0.05, 1, "gate");
    } else if (k == "notes") {
        inLayer();
        readNotes(*cur, l);
    } else {
        return false;
    }
    return true;
}

Recipe parseRecipe(std::istream& in)
{
    Recipe rc;
    Layer* cur = nullptr;
    std::string raw;
    RecipeLine l;
    while (std::getline(in, raw)) {
        ++l.line;
        if (l.line > 10000) throw RecipeError("recipe is too long");
        stripComment(raw);
        std::istringstream ls(raw);
        l.t.clear();
        for (std::string w; ls >> w;) l.t.push_back(w);
        if (l.t.empty()) continue;
        const std::string& k = l.keyword();
        if (k == "layer") {
            l.need(1, 1);
            if (cur) throw l.error("'layer' before 'end'");
            if (static_cast<int>(rc.layers.size()) >= kMaxLayers) throw l.error("too many layers");
            rc.layers.emplace_back();
            cur = &rc.layers.back();
            cur->wave = parseWave(l.t[1], l.line);
            cur->seed = 0x9E3779B9u * static_cast<uint32_t>(rc.layers.size()) + 12345u;
        } else if (k == "end") {
            l.need(0, 0);
            if (!cur) throw l.error("'end' belongs inside a layer");
            cur = nullptr;
        } else if (!readFileWord(rc, l) && !readLayerWord(cur, l)) {
            throw l.error("unknown word '" + k + "'");
        }
    }
    if (cur) throw RecipeError("the last layer has no 'end'");
    if (rc.layers.empty()) throw RecipeError("the recipe has no layer");
    return rc;
}

// ---------------------------------------------------------------- synthesis

struct Rng {
    uint32_t s;
    double next()
    {  // -1 .. 1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

// PolyBLEP smooths the jumps of square and saw so high notes don't alias
// into a harsh buzz at our low sample rate.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Zero-delay-feedback state variable filter: stays stable while the cutoff
// sweeps, which the simple textbook versions do not.
struct Svf {
    double ic1 = 0, ic2 = 0;
    void run(double in, double fc, double q, double& low, double& high)
    {
        fc = std::min(fc, kRate * 0.45);
        double g = std::tan(kPi * fc / kRate), k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = in - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        high = in - k * v1 - v2;
    }
};

double envelope(const Layer& L, double t, double gate)
{
    // ADSR; a note released during its attack or decay releases from where it is.
    auto held = [&](double x) {
        if (x < L.a) return x / L.a;
        x -= L.a;
        if (L.d > 0 && x < L.d) return 1.0 - (1.0 - L.s) * (x / L.d);
        return L.s;
    };
    if (t < gate) return held(t);
    double rel = t - gate;
    if (rel >= L.r) return 0.0;
    return held(gate) * (1.0 - rel / L.r);
}

double lerpSweep(double a, double b, double x, bool linear, double curve)
{
    if (curve > 0) x = std::pow(x, curve);
    if (linear) return a + (b - a) * x;
    return a * std::pow(b / a, x);
}

void renderVoice(const Layer& L, const Note& n, std::vector<double>& out, size_t offset, Rng& rng)
{
    double total = n.gate + L.r;
    size_t len = static_cast<size_t>(total * kRate);
    double phase = 0, noiseVal = 0, noisePhase = 1.0;
    for (size_t i = 0; i < len && offset + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = total > 0 ? t / total : 0;
        double f = n.freqEnd != n.freq ? lerpSweep(n.freq, n.freqEnd, x, L.sweepLinear, L.sweepCurve) : n.freq;
        if (L.vibRate > 0 && t >= L.vibDelay)
            f *= std::pow(2.0, L.vibDepth / 12.0 * std::sin(2 * kPi * L.vibRate * (t - L.vibDelay)));
        double dt = std::min(f / kRate, 0.5);
        double duty = L.duty1 >= 0 ? L.duty0 + (L.duty1 - L.duty0) * x : L.duty0;
        double v = 0;
        switch (L.wave) {
        case Wave::Sine: v = std::sin(2 * kPi * phase); break;
        case Wave::Triangle: v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case Wave::Saw: v = 2 * phase - 1 - polyBlep(phase, dt); break;
        case Wave::Square: {
            v = phase < duty ? 1.0 : -1.0;
            v += polyBlep(phase, dt);
            double p2 = phase - duty;
            if (p2 < 0) p2 += 1;
            v -= polyBlep(p2, dt);
            v -= 2 * duty - 1;  // keep narrow pulses centred on zero
            break;
        }
        case Wave::Noise:
            // Sample-and-hold noise: 'freq' is how often a new random value is
            // drawn, so low rates rumble and high rates hiss.
            noisePhase += dt * 2;
            if (noisePhase >= 1.0) {
                noisePhase -= std::floor(noisePhase);
                noiseVal = rng.next();
            }
            v = noiseVal;
            break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        double amp = envelope(L, t, n.gate);
        out[offset + i] += v * amp;
    }
}

std::vector<double> render(const Recipe& rc)
{
    double end = 0;
    for (const Layer& L : rc.layers) {
        double e = L.at + L.dur + L.r;
        if (!L.notes.empty()) {
            const Note& last = L.notes.back();
            e = L.at + last.start + last.gate + L.r;
        }
        end = std::max(end, e);
    }
    // Echo tail: until the repeats have died down to about -40 dB.
    if (rc.echoDelay > 0 && rc.echoFeedback > 0)
        end += rc.echoDelay * std::min(8.0, std::ceil(std::log(0.01) / std::log(rc.echoFeedback)));
    double seconds = rc.length > 0 ? rc.length : end + 0.01;
    seconds = std::min(seconds, kMaxSeconds);
    size_t total = static_cast<size_t>(std::ceil(seconds * kRate));
    std::vector<double> mix(total, 0.0);

    for (const Layer& L : rc.layers) {
        size_t start = static_cast<size_t>(L.at * kRate);
        if (start >= total) continue;
        std::vector<double> buf(total - start, 0.0);
        Rng rng{L.seed};
        if (L.notes.empty()) {
            Note n;
            n.gate = L.dur;
            n.freq = L.f0;
            n.freqEnd = L.f1 > 0 ? L.f1 : L.f0;
            renderVoice(L, n, buf, 0, rng);
        } else {
            for (const Note& n : L.notes)
                if (n.freq > 0) renderVoice(L, n, buf, static_cast<size_t>(n.start * kRate), rng);
        }
        // Filters, tremolo and drive work on the whole layer; cutoff sweeps run
        // over the layer's sounding time.
        double span = L.notes.empty() ? L.dur + L.r : L.notes.back().start + L.notes.back().gate + L.r;
        Svf lp, hp;
        for (size_t i = 0; i < buf.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double x = std::min(1.0, t / span);
            double v = buf[i], low, high;
            if (L.hpF0 > 0) {
                double fc = L.hpF1 > 0 ? L.hpF0 * std::pow(L.hpF1 / L.hpF0, x) : L.hpF0;
                hp.run(v, fc, L.hpQ, low, high);
                v = high;
            }
            if (L.lpF0 > 0) {
                double fc = L.lpF1 > 0 ? L.lpF0 * std::pow(L.lpF1 / L.lpF0, x) : L.lpF0;
                lp.run(v, fc, L.lpQ, low, high);
                v = low;
            }
            if (L.tremRate > 0) v *= 1.0 - L.tremDepth * 0.5 * (1 - std::cos(2 * kPi * L.tremRate * t));
            if (L.drive > 0) v = std::tanh(v * (1 + L.drive)) / std::tanh(1 + L.drive);
            mix[start + i] += v * L.vol;
        }
    }

    // A gentle DC blocker: noise holds and sweeps can leave the wave off-centre.
    {
        double x1 = 0, y1 = 0, R = 1.0 - 2 * kPi * 15.0 / kRate;
        for (double& v : mix) {
            double y = v - x1 + R * y1;
            x1 = v;
            y1 = y;
            v = y;
        }
    }

    if (rc.echoDelay > 0) {
        size_t d = static_cast<size_t>(rc.echoDelay * kRate);
        for (size_t i = d; i < mix.size(); ++i) mix[i] += mix[i - d] * rc.echoFeedback;
    }

    // Fades at both ends: the first and last samples are exactly zero, so a
    // sound never clicks in or out, and a looping sound joins seamlessly.
    size_t fade = std::min(static_cast<size_t>(rc.fade * kRate), mix.size() / 2);
    for (size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / fade;
        g = g * g * (3 - 2 * g);
        mix[i] *= g;
        mix[mix.size() - 1 - i] *= g;
    }
    return mix;
}

struct Levels {
    double peak, rms;
};

Levels measure(const std::vector<double>& s)
{
    double peak = 0, sum = 0;
    for (double v : s) {
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    return {peak, s.empty() ? 0.0 : std::sqrt(sum / s.size())};
}

double db(double x) { return x > 0 ? 20 * std::log10(x) : -999; }

void put16(std::string& b, uint16_t v)
{
    b += char(v & 0xff);
    b += char(v >> 8);
}
void put32(std::string& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm)
{
    std::string b;
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    b += "RIFF";
    put32(b, 36 + dataBytes);
    b += "WAVE";
    b += "fmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    put32(b, kRate * 2);  // bytes per second
    put16(b, 2);          // block align
    put16(b, 16);         // bits
    b += "data";
    put32(b, dataBytes);
    for (int16_t s : pcm) put16(b, static_cast<uint16_t>(s));
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkwav RECIPE.txt OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mkwav: cannot read %s\n", argv[1]);
        return 1;
    }
    Recipe rc;
    try {
        rc = parseRecipe(in);
    } catch (const RecipeError& e) {
        std::fprintf(stderr, "mkwav: %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::vector<double> mix = render(rc);
    Levels lv = measure(mix);
    if (lv.rms <= 0) {
        std::fprintf(stderr, "mkwav: %s: the recipe makes only silence\n", argv[1]);
        return 1;
    }
    // Loudness first, then the ceiling wins: a sound with sharp peaks ends up
    // a little quieter rather than clipped.
    double gain = std::pow(10.0, rc.level / 20) / lv.rms;
    double ceiling = std::pow(10.0, rc.ceiling / 20);
    bool limited = false;
    if (lv.peak * gain > ceiling) {
        gain = ceiling / lv.peak;
        limited = true;
    }

    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double v = std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<int16_t>(std::lround(v));
    }
    if (!writeWav(argv[2], pcm)) {
        std::fprintf(stderr, "mkwav: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("mkwav: %-16s %.3f s  peak %5.1f dBFS  rms %5.1f dBFS%s\n",
                argv[2] + std::string(argv[2]).find_last_of('/') + 1, mix.size() / double(kRate), db(lv.peak * gain),
                db(lv.rms * gain), limited ? "  (held at the ceiling)" : "");
    return 0;
}
