#include "sound/sound.h"
#include "platform/platform.h"

// clang-format off
static const char* const SOUND_FILES[SOUND_CHUNKS + 1] = {
    "",
    "sprung.wav", "punch.wav", "punch2.wav", "andecke.wav", "kanone.wav", "coins.wav",
    "TIC_TOC.wav", "treffer.wav", "tot.wav", "gameover.wav", "levelfinish.wav",
    "gamefinish.wav", "boing.wav", "highscore.wav", "kran.wav", "button.wav", "boing.wav",
    "boss_tot.wav",
};
// clang-format on

static const char* const MUSIC_FILES[MUSIC_TRACKS + 1] = {
    "", "musik1.mid", "musik2.mid", "musik3.mid", "musik4.mid", "musik5.mid", "musik6.mid", "musik7.mid",
};

static const int LEVEL_TRACKS[21] = {
    NO_TRACK, 1, 4, 6, 5, 3, 1, 4, 2, 7, 6, 1, 4, 2, 4, 3, 1, 5, 2, 7, 3,
};

const char* soundFileName(int sound) { return sound >= 1 && sound <= SOUND_CHUNKS ? SOUND_FILES[sound] : ""; }

void loadSounds()
{
    for (int track = 1; track <= MUSIC_TRACKS; track++) platformLoadMusic(track, MUSIC_FILES[track]);
    for (int sound = 1; sound <= SOUND_CHUNKS; sound++) platformLoadChunk(sound, SOUND_FILES[sound]);
}

void playSound(int sound) { platformPlayChunk(sound, 0); }
void playTickLoop() { platformPlayChunk(SOUND_TICK, -1); }

int trackForLevel(int level) { return level >= 1 && level <= 20 ? LEVEL_TRACKS[level] : NO_TRACK; }

// While a fade-out runs, the mixer's play call waits for it to end; the game
// relies on that pause after a death or a finished level.
void startTrack(int track)
{
    if (track != NO_TRACK) platformPlayMusic(track, -1);
}

void startLevelMusic(int level) { startTrack(trackForLevel(level)); }
void fadeOutMusic() { platformFadeOutMusic(3000); }
void haltSounds() { platformHaltChannels(); }
