// The pause: the player's stop in the middle of play. The frame whose event
// step reads the pause button, Start, or the news that the window lost the
// keyboard or was minimised, plays to its end; then no frame of play runs
// until the pause button or Start is pressed again. The picture that frame
// showed stays, with "PAUSED" over it, and music and effects stand still.
// Every platform delivers the same events, so the browser's page pauses by
// this same rule.
#pragma once

struct GameState;
struct World;
struct InputEvent;

// Set by the event step; the pause runs once the frame is over.
extern int pauseRequested;

// What one event does while paused: presses are dropped (nothing the player
// does while paused reaches play), the release of a held button reaches the
// game (no button is stuck after the pause), and the quit event ends play.
// Answers 1 when the event ends the pause.
int pauseEvent(GameState& gs, const InputEvent& event);

// The pause, step by step, for a platform that runs one frame at a time:
// beginPause, then pauseFrame until it answers 0, then endPause.
void beginPause(GameState& gs);
int pauseFrame(GameState& gs);
void endPause(GameState& gs);
// All of it, between two frames of play.
void runPause(GameState& gs);

// Tests call this once per frame of the pause, with the frame's number
// from 1, before the frame reads its events.
extern void (*pauseFrameHook)(int frame);
