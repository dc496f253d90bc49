// Start-up: the screen, the images, the font, the first reset and the audio.
#pragma once

struct World;

int initVideo();  // 0 when the screen could not be opened
void loadImages();
// Makes the font from "font2.bmp"; answers 0 when it cannot be made.
int loadFont();
// Opens the audio device and loads the music and effects; answers 0 when
// the device cannot be opened.
int openAudioDevice();
// The whole start-up: answers the exit status of a failure, or 0.
// Without sound the audio device is not opened at all.
int startUp(World& world, bool withSound = true);
