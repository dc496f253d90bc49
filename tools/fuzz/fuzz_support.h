// Shared set-up of the fuzz targets. Each target is one function over a byte
// string; under libFuzzer it is LLVMFuzzerTestOneInput, in the test suite it
// is an ordinary function that replays the kept inputs, so a finding stays a
// test in every build (also the sanitizer build).
#pragma once
#include <cstddef>
#include <cstdint>

#ifdef KAVRIN_FUZZ_REPLAY
#define KAVRIN_FUZZ_TARGET(name) int fuzzTarget_##name(const uint8_t* data, size_t size)
#else
#define KAVRIN_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif

struct World;
struct SDL_Surface;

// The game reads its files by name from the working directory: the targets
// stand in a private scratch folder (made once, entered at every input,
// removed at exit) and write the bytes under test there. libFuzzer must
// therefore be given absolute paths for its corpus and artifacts.
void fuzzEnterScratchFolder();
void fuzzWriteFile(const char* name, const uint8_t* data, size_t size);

// At every input (the expensive part once per process): the scratch folder,
// the fake platform without its call log, a small image in every slot and a
// small font, empty level files for every level, and screens outside play
// that close at their first reading.
void fuzzSetUpGame();
World& fuzzWorld();

// Takes the moving lattice's image out of its slot until the next set-up: the
// screens outside play then skip its 231 blits a frame, which have nothing to
// do with the bytes under test.
void fuzzHideBackdrop();

// Frees an image that the fake platform loaded and forgets its name.
void fuzzFreeImage(SDL_Surface* image);
