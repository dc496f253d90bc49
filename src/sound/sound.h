// The game's sound effects and music tracks.
#pragma once

// Effect chunks, in the order they are loaded.
enum Sound {
    SOUND_JUMP = 1,        // "sprung.wav"
    SOUND_PUNCH,           // "punch.wav"
    SOUND_STOMP,           // "punch2.wav"
    SOUND_CEILING,         // "andecke.wav"
    SOUND_LAUNCH,          // "kanone.wav"
    SOUND_COIN,            // "coins.wav"
    SOUND_TICK,            // "TIC_TOC.wav"
    SOUND_HURT,            // "treffer.wav"
    SOUND_DEATH,           // "tot.wav"
    SOUND_GAME_OVER,       // "gameover.wav"
    SOUND_LEVEL_FINISHED,  // "levelfinish.wav"
    SOUND_GAME_FINISHED,   // "gamefinish.wav"
    SOUND_COUNT_BONUS,     // "boing.wav", first chunk
    SOUND_HIGH_SCORE,      // "highscore.wav"
    SOUND_CRANE,           // "kran.wav"
    SOUND_BUTTON,          // "button.wav"
    SOUND_CHECKPOINT,      // "boing.wav", second chunk
    SOUND_BOSS_DEFEATED    // "boss_tot.wav"
};

enum { SOUND_CHUNKS = 18, MUSIC_TRACKS = 7, NO_TRACK = 0 };

const char* soundFileName(int sound);
void loadSounds();
void playSound(int sound);
// The time warning: started again every frame, looping without end.
void playTickLoop();
// The track of a level, or NO_TRACK outside 1..20.
int trackForLevel(int level);
void startTrack(int track);
void startLevelMusic(int level);
void fadeOutMusic();
void haltSounds();
