// kavrin-startup: how long the real game takes from its start to the first
// picture of the title, and where that time goes. Runs the game's own
// start-up (real SDL, real SDL_mixer with the soundfont, under whatever
// drivers the environment names: the dummy ones headless) several times, each
// in a fresh process started by exec, and prints the median of each part:
//   kavrin-startup GAME_FOLDER [RUNS]
// The parts are the time before main (loading the program and its libraries)
// and the time spent inside the library calls start-up makes; what is left
// is the game's own work. The library calls are timed by wrapping them here:
// the game's code, linked into this program, calls these wrappers, which call
// the libraries' own functions.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/world.h"
#include "shell/play_loop.h"
#include "core/resources.h"
#include "shell/startup.h"

namespace {

long long now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The main thread's processor time: on a busy machine the wall clock also
// counts the time other programs ran; this does not (nor does it count the
// libraries' own threads, such as the mixer's).
long long cpu()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

enum Part {
    SDL_INIT,
    VIDEO_MODE,
    LOAD_BMP,
    CONVERT,
    OPEN_AUDIO,
    LOAD_MUSIC,
    LOAD_WAV,
    PLAY_MUSIC,
    FLIP,
    OTHER_SDL,
    PARTS
};
// clang-format off
const char* PART_NAMES[PARTS] = {"SDL_Init", "SDL_SetVideoMode", "SDL_LoadBMP_RW (images, font)",
                                 "SDL_ConvertSurface", "Mix_OpenAudio",
                                 "Mix_LoadMUS (the title's track)", "Mix_LoadWAV_RW (18 sounds)",
                                 "Mix_PlayMusic (the title's track)", "SDL_Flip (the first picture)",
                                 "SDL_JoystickOpen, SDL_PollEvent, SDL_ShowCursor"};
// clang-format on
long long spent[PARTS], spentCpu[PARTS];
long long startedAt = 0, mainAt = 0, mainCpu = 0;
bool child = false;

template <typename F>
F real(const char* name)
{
    static_assert(sizeof(F) == sizeof(void*), "function pointer");
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) {
        fprintf(stderr, "kavrin-startup: no %s\n", name);
        _exit(3);
    }
    F f;
    memcpy(&f, &p, sizeof f);
    return f;
}

struct Timer {
    Part part;
    long long begun, begunCpu;
    explicit Timer(Part p) : part(p), begun(now()), begunCpu(cpu()) {}
    ~Timer()
    {
        spent[part] += now() - begun;
        spentCpu[part] += cpu() - begunCpu;
    }
};

}  // namespace

extern "C" {
int SDL_Init(Uint32 flags)
{
    static auto f = real<int (*)(Uint32)>("SDL_Init");
    Timer t(SDL_INIT);
    return f(flags);
}
SDL_Surface* SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags)
{
    static auto f = real<SDL_Surface* (*)(int, int, int, Uint32)>("SDL_SetVideoMode");
    Timer t(VIDEO_MODE);
    return f(w, h, bpp, flags);
}
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* src, int freesrc)
{
    static auto f = real<SDL_Surface* (*)(SDL_RWops*, int)>("SDL_LoadBMP_RW");
    Timer t(LOAD_BMP);
    return f(src, freesrc);
}
SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt, Uint32 flags)
{
    static auto f = real<SDL_Surface* (*)(SDL_Surface*, SDL_PixelFormat*, Uint32)>("SDL_ConvertSurface");
    Timer t(CONVERT);
    return f(src, fmt, flags);
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
    static auto f = real<int (*)(int, Uint16, int, int)>("Mix_OpenAudio");
    Timer t(OPEN_AUDIO);
    return f(frequency, format, channels, chunksize);
}
Mix_Music* Mix_LoadMUS(const char* file)
{
    static auto f = real<Mix_Music* (*)(const char*)>("Mix_LoadMUS");
    Timer t(LOAD_MUSIC);
    return f(file);
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc)
{
    static auto f = real<Mix_Chunk* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    Timer t(LOAD_WAV);
    return f(src, freesrc);
}
int Mix_PlayMusic(Mix_Music* music, int loops)
{
    static auto f = real<int (*)(Mix_Music*, int)>("Mix_PlayMusic");
    Timer t(PLAY_MUSIC);
    return f(music, loops);
}
SDL_Joystick* SDL_JoystickOpen(int index)
{
    static auto f = real<SDL_Joystick* (*)(int)>("SDL_JoystickOpen");
    Timer t(OTHER_SDL);
    return f(index);
}
int SDL_PollEvent(SDL_Event* event)
{
    static auto f = real<int (*)(SDL_Event*)>("SDL_PollEvent");
    Timer t(OTHER_SDL);
    return f(event);
}
int SDL_ShowCursor(int toggle)
{
    static auto f = real<int (*)(int)>("SDL_ShowCursor");
    Timer t(OTHER_SDL);
    return f(toggle);
}
// The first flip of the title is the first picture: the run ends there.
int SDL_Flip(SDL_Surface* screen)
{
    static auto f = real<int (*)(SDL_Surface*)>("SDL_Flip");
    long long begun = now(), begunCpu = cpu();
    int answer = f(screen);
    if (child) {
        long long end = now(), endCpu = cpu();
        spent[FLIP] += end - begun;
        spentCpu[FLIP] += endCpu - begunCpu;
        printf("%lld %lld %lld", end - startedAt, mainAt - startedAt, endCpu - mainCpu);
        for (int part = 0; part < PARTS; part++) printf(" %lld %lld", spent[part], spentCpu[part]);
        printf("\n");
        fflush(stdout);
        _exit(0);
    }
    return answer;
}
}

static World world;

static double ms(long long ns) { return ns / 1e6; }

int main(int argc, char** argv)
{
    mainAt = now();
    mainCpu = cpu();
    if (argc == 4 && strcmp(argv[1], "--child") == 0) {
        child = true;
        startedAt = atoll(argv[2]);
        if (chdir(argv[3]) != 0) return 2;
        int status = startUp(world);
        if (status != 0) return status;
        runOuterLoop(world);
        fprintf(stderr, "kavrin-startup: the title was never shown\n");
        return 4;
    }
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: kavrin-startup GAME_FOLDER [RUNS]\n");
        return 2;
    }
    int runs = argc == 3 ? atoi(argv[2]) : 5;
    if (runs < 1 || runs > 100) runs = 5;
    std::vector<std::vector<long long>> results;
    for (int run = 0; run < runs; run++) {
        int out[2];
        if (pipe(out) != 0) return 1;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::string started = std::to_string(now());
            execl("/proc/self/exe", argv[0], "--child", started.c_str(), argv[1], (char*)nullptr);
            _exit(5);
        }
        close(out[1]);
        std::string text;
        char buffer[512];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, (size_t)n);
        close(out[0]);
        int raw = 0;
        waitpid(pid, &raw, 0);
        std::vector<long long> values;
        const char* p = text.c_str();
        char* end;
        for (long long v = strtoll(p, &end, 10); end != p; v = strtoll(p, &end, 10)) {
            values.push_back(v);
            p = end;
        }
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0 || values.size() != 3 + 2 * PARTS) {
            fprintf(stderr, "kavrin-startup: run %d failed (status %d)\n", run + 1, raw);
            return 1;
        }
        results.push_back(values);
    }
    auto median = [&](size_t column) {
        std::vector<long long> v;
        for (const auto& r : results) v.push_back(r[column]);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    long long total = median(0), libraries = 0, librariesCpu = 0;
    printf("start to first title picture: %.1f ms (median of %d runs)\n", ms(total), runs);
    printf("  %-50s %9s %9s\n", "", "wall ms", "cpu ms");
    printf("  %-50s %9.1f\n", "before main (loading, linking)", ms(median(1)));
    for (int part = 0; part < PARTS; part++) {
        printf("  %-50s %9.1f %9.1f\n", PART_NAMES[part], ms(median(3 + 2 * part)), ms(median(4 + 2 * part)));
        libraries += median(3 + 2 * part);
        librariesCpu += median(4 + 2 * part);
    }
    // The game's own share, from the medians: an estimate, not a median.
    // Its processor time is the main thread's from main on, less the calls.
    printf("  %-50s %9.1f %9.1f\n", "the game's own work (the rest)", ms(total - median(1) - libraries),
           ms(median(2) - librariesCpu));
    return 0;
}
