// music_loop_render: plays one track through the game's own music path
// (the real platform layer: SDL_mixer, FluidSynth, the game's audio format)
// without end, into SDL's disk audio driver, past two loop points, and
// measures the sound: near-silence (10 ms windows below 1 % of full scale)
// around each loop point must stay under 100 ms, or within the longest rest
// the score itself holds (measured in the first pass), and no later silence
// may be longer than that rest either.
//
//   music_loop_render TRACK.mid LOOP_SECONDS OUT.raw
//
// Run with SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=OUT.raw and a short
// SDL_DISKAUDIODELAY so the sound is made faster than it plays.
// Exit 0 pass, 1 fail, 2 usage or set-up error.
#include <SDL/SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>
#include "platform/platform.h"

namespace {

const int RATE = 22050;
const int WINDOW = RATE / 100;       // 10 ms
const double QUIET = 0.01 * 32768;   // RMS below 1 % of full scale
const double LIMIT_AT_LOOP = 0.100;  // seconds
const double AROUND_LOOP = 1.0;      // seconds each side of a loop point

long fileSize(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 ? (long)st.st_size : -1;
}

struct Run {
    double start, end;
};

// Quiet runs between from and to (seconds of the sound), given the quiet
// flag of every window.
std::vector<Run> quietRuns(const std::vector<bool>& quiet, double from, double to)
{
    std::vector<Run> runs;
    long first = (long)(from * 100), last = std::min((long)(to * 100), (long)quiet.size());
    long start = -1;
    for (long w = std::max(first, 0L); w < last; w++) {
        if (quiet[w] && start < 0) start = w;
        if (!quiet[w] && start >= 0) {
            runs.push_back({start / 100.0, w / 100.0});
            start = -1;
        }
    }
    if (start >= 0) runs.push_back({start / 100.0, last / 100.0});
    return runs;
}

double longest(const std::vector<Run>& runs, Run* where)
{
    double best = 0;
    for (const Run& r : runs)
        if (r.end - r.start > best) {
            best = r.end - r.start;
            if (where) *where = r;
        }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: music_loop_render TRACK.mid LOOP_SECONDS OUT.raw\n");
        return 2;
    }
    const char* track = argv[1];
    double loop = atof(argv[2]);
    const char* out = argv[3];
    if (loop < 1) {
        fprintf(stderr, "music_loop_render: a loop of %s s?\n", argv[2]);
        return 2;
    }
    if (platformOpenAudio() != 0) {
        fprintf(stderr, "music_loop_render: no audio device: %s\n", SDL_GetError());
        return 2;
    }
    // The device starts at once and goes on writing silence while paused;
    // what it writes before the track plays is not part of the measure. The
    // track is loaded when it first plays (parsing the soundfont, seconds on
    // a busy machine, while the paused device writes minutes of silence at
    // its pace), so the measure starts only once it is playing.
    SDL_PauseAudio(1);
    platformLoadMusic(1, track);
    platformPlayMusic(1, -1);
    long start = fileSize(out);
    if (start < 0) {
        fprintf(stderr, "music_loop_render: the sound does not go to %s\n", out);
        return 2;
    }
    SDL_PauseAudio(0);
    double seconds = 2 * loop + 3;
    long want = start + (long)(seconds * RATE) * 4;
    while (fileSize(out) < want) SDL_Delay(10);
    platformShutdown();

    FILE* f = fopen(out, "rb");
    if (!f || fseek(f, start, SEEK_SET) != 0) {
        fprintf(stderr, "music_loop_render: cannot read %s\n", out);
        return 2;
    }
    std::vector<bool> quiet;
    std::vector<int16_t> samples(WINDOW * 2);
    while (quiet.size() < (size_t)(seconds * 100) && fread(samples.data(), 2, samples.size(), f) == samples.size()) {
        double sum = 0;
        for (int16_t s : samples) sum += (double)s * s;
        quiet.push_back(std::sqrt(sum / samples.size()) < QUIET);
    }
    fclose(f);

    int failures = 0;
    double own = longest(quietRuns(quiet, 0.5, loop - AROUND_LOOP), nullptr);
    printf("%s: %.1f s loop; longest silence of the first pass %.2f s\n", track, loop, own);
    // No score of the game rests a second; a first pass that does has lost
    // its start, and every allowance below would grow with it.
    if (own >= AROUND_LOOP) {
        printf("  the first pass holds a silence of a second or more: the track did not play from the start\n");
        failures++;
    }
    for (int k = 1; k <= 2; k++) {
        double at = k * loop;
        Run r{0, 0};
        double gap = longest(quietRuns(quiet, at - AROUND_LOOP, at + AROUND_LOOP), &r);
        printf("  loop point %d at %.2f s: longest silence %.2f s", k, at, gap);
        if (gap > 0) printf(" (%.2f to %.2f s)", r.start, r.end);
        printf("\n");
        if (gap >= LIMIT_AT_LOOP && gap > own) failures++;
    }
    Run r{0, 0};
    double later = longest(quietRuns(quiet, loop + AROUND_LOOP, seconds), &r);
    if (later > own + 0.05) {
        printf("  a later silence of %.2f s (%.2f to %.2f s) is longer than the score's own\n", later, r.start, r.end);
        failures++;
    }
    if (quiet.size() < (size_t)(seconds * 100) - 1) {
        printf("  only %.1f s of sound\n", quiet.size() / 100.0);
        failures++;
    }
    printf("%s\n", failures ? "FAIL" : "PASS");
    return failures ? 1 : 0;
}
