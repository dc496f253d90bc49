// What the browser's platform layer offers beyond platform.h: a replay mode
// for the page's own checks, in which the clock is virtual (one millisecond
// a reading, as in the headless runner), nothing waits for real time and
// the buttons come from a script instead of the keyboard.
#pragma once

void webUseVirtualClock();
void webPushEvent(int type, int button);
// FNV-1a over the screen's palette (red, green, blue a colour) and its
// pixels, row by row from the top: the picture checks' checksum, as 16 hex
// digits.
const char* webScreenChecksum();
