// The font image: the bytes are "font2.bmp", made into the game's font as at
// start-up, then a string of every character is drawn at the screen's edges.
#include <cstring>
#include "fuzz_support.h"
#include "font/sfont.h"
#include "platform/platform.h"
#include "core/resources.h"
#include "shell/startup.h"

KAVRIN_FUZZ_TARGET(font)
{
    fuzzEnterScratchFolder();
    platformInitVideo();
    fuzzWriteFile("font2.bmp", data, size);
    BitmapFont* saved = gameFont;
    gameFont = nullptr;
    if (loadFont()) {
        char every[256];
        for (int c = 1; c < 256; c++) every[c - 1] = (char)c;
        every[255] = 0;
        SDL_Surface* screen = platformScreen();
        static const int places[][2] = {{0, 0}, {-40, -5}, {300, 195}, {319, 199}, {-32000, 32000}, {160, 100}};
        for (const auto& p : places) DrawText(screen, gameFont, p[0], p[1], every);
        DrawTextCentred(screen, gameFont, 90, every);
        DrawTextCentred(screen, gameFont, 90, "highscore: 0");
        (void)TextWidth(gameFont, every);
        (void)TextHeight(gameFont);
        fuzzFreeImage(gameFont->image);
        gameFont->image = nullptr;
        FreeFont(gameFont);
    }
    gameFont = saved;
    return 0;
}
