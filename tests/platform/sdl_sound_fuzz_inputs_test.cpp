// The kept inputs of the fuzz targets that feed outside bytes to the real
// sound library (SDL_mixer's chunk and music loading), replayed through the
// same target code: a crash found there, once mended, stays mended.
#include "support/fuzz_replay.h"

int fuzzTarget_wav(const uint8_t* data, size_t size);
int fuzzTarget_midi(const uint8_t* data, size_t size);

TEST(SoundFuzzInputs, SoundEffects) { replayFuzzInputs("wav", fuzzTarget_wav); }
TEST(SoundFuzzInputs, MusicTracks) { replayFuzzInputs("midi", fuzzTarget_midi); }
