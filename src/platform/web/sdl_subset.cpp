/*
 * Carries out the SDL 1.2 calls the header declares on plain heap memory and stdio. Every surface
 * is 8-bit: makeSurface builds each with its own 256-entry palette, and the drawing calls index
 * pixels directly by pitch. Colours meet palettes through findColour, which both SDL_MapRGB and
 * paletteMap use, and paletteMap decides whether a conversion or blit copies indices as they are
 * or translates them. SDL_UpperBlit clips and then hands SDL_LowerBlit an in-range rectangle.
 * Failures record a fixed message that SDL_GetError returns until the next failure, and the
 * stdio-backed streams feed the BMP reader.
 */
#include <SDL/SDL.h>
#include <cstdlib>
#include <cstring>

// Holds the latest failure's message; only string literals are stored, so the pointer stays valid,
// and successful calls leave it unchanged.
static const char* lastError = "";

const char* SDL_GetError() { return lastError; }

static void setError(const char* message) { lastError = message; }

// Builds one surface with its format, palette and pixels, borrowing the caller's pixels when given
// is set; any other depth, a negative size or a side above 16384 is refused.
static SDL_Surface* makeSurface(Uint32 flags, int width, int height, int depth, void* given, int givenPitch)
{
    if (depth != 8 || width < 0 || height < 0 || width > 16384 || height > 16384) {
        setError("only 8-bit surfaces of a sensible size are made here");
        return nullptr;
    }
    SDL_Surface* s = (SDL_Surface*)calloc(1, sizeof(SDL_Surface));
    SDL_PixelFormat* f = (SDL_PixelFormat*)calloc(1, sizeof(SDL_PixelFormat));
    SDL_Palette* p = (SDL_Palette*)calloc(1, sizeof(SDL_Palette));
    SDL_Color* colours = (SDL_Color*)calloc(256, sizeof(SDL_Color));
    // Rows are padded to four bytes, as SDL lays them out.
    int pitch = given ? givenPitch : (width + 3) & ~3;
    void* pixels = given ? given : calloc((size_t)pitch * (size_t)height + 1, 1);
    // A failed allocation frees whatever did succeed, the caller's pixels excepted, and reports
    // out of memory.
    if (!s || !f || !p || !colours || !pixels) {
        free(s);
        free(f);
        free(p);
        free(colours);
        if (!given) free(pixels);
        setError("out of memory");
        return nullptr;
    }
    // A new palette is all white, as SDL 2 (under the desktop's SDL 1.2) makes it.
    memset(colours, 255, 256 * sizeof(SDL_Color));
    p->ncolors = 256;
    p->colors = colours;
    f->palette = p;
    f->BitsPerPixel = 8;
    f->BytesPerPixel = 1;
    f->alpha = 255;
    // Only the colour-key request survives from flags; SDL_PREALLOC marks borrowed pixels so
    // SDL_FreeSurface leaves them alone.
    s->flags = (flags & SDL_SRCCOLORKEY) | (given ? SDL_PREALLOC : 0);
    s->format = f;
    s->w = width;
    s->h = height;
    s->pitch = (Uint16)pitch;
    s->pixels = pixels;
    // calloc left the clip rectangle's origin at 0,0, so it covers the whole surface; SDL_FillRect
    // and SDL_UpperBlit keep inside it.
    s->clip_rect.w = (Uint16)width;
    s->clip_rect.h = (Uint16)height;
    // One reference; SDL_FreeSurface releases everything when the count reaches zero.
    s->refcount = 1;
    return s;
}

// The masks have no meaning for 8-bit surfaces and are ignored.
SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32, Uint32, Uint32, Uint32)
{
    return makeSurface(flags, width, height, depth, nullptr, 0);
}

// The pixels stay the caller's: freeing the surface leaves them.
SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, Uint32, Uint32, Uint32,
                                      Uint32)
{
    // A pitch shorter than the width is refused here, before makeSurface checks depth and size.
    if (!pixels || pitch < width) {
        setError("no pixels, or rows shorter than the width");
        return nullptr;
    }
    return makeSurface(SDL_SWSURFACE, width, height, depth, pixels, pitch);
}

void SDL_FreeSurface(SDL_Surface* s)
{
    // Each call drops one reference; only the last frees the pixels (unless borrowed), the
    // palette's colours, the palette, the format and the surface.
    if (!s || --s->refcount > 0) return;
    if (!(s->flags & SDL_PREALLOC)) free(s->pixels);
    free(s->format->palette->colors);
    free(s->format->palette);
    free(s->format);
    free(s);
}

// Pixels live in ordinary memory, so locking has nothing to do and reports success.
int SDL_LockSurface(SDL_Surface*) { return 0; }
void SDL_UnlockSurface(SDL_Surface*) {}

int SDL_SetColors(SDL_Surface* s, SDL_Color* colors, int first, int n)
{
    // Answers 1 when any colour was copied and 0 when none was.
    if (!s || !colors) return 0;
    SDL_Palette* p = s->format->palette;
    if (first < 0 || first >= p->ncolors) return 0;
    // A run past the palette's end is cut short: first 250 and n 10 on 256 colours copies 6.
    if (n > p->ncolors - first) n = p->ncolors - first;
    if (n <= 0) return 0;
    memcpy(p->colors + first, colors, (size_t)n * sizeof(SDL_Color));
    return 1;
}

// The palette entry nearest the colour (squared distance; the first of equals).
static Uint8 findColour(const SDL_Palette* p, int r, int g, int b)
{
    // Scans every entry for the smallest squared distance; strict less-than keeps the first of
    // equals, and an exact match stops the scan. For (200,200,200) against black and white, black
    // scores 120000 and white 9075, so white's index wins.
    int best = 0;
    long bestDistance = 0x7fffffffL;
    for (int i = 0; i < p->ncolors; i++) {
        int dr = p->colors[i].r - r, dg = p->colors[i].g - g, db = p->colors[i].b - b;
        long d = (long)dr * dr + (long)dg * dg + (long)db * db;
        if (d < bestDistance) {
            best = i;
            if (d == 0) break;
            bestDistance = d;
        }
    }
    return (Uint8)best;
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b)
{
    // Without a format or palette the answer is index 0.
    return format && format->palette ? findColour(format->palette, r, g, b) : 0;
}

int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key)
{
    if (!s) return -1;
    // Only the key's low byte is kept, as pixels are single bytes; SDL_RLEACCEL is recorded only
    // alongside a key, and clearing the key clears both flags.
    if (flag & SDL_SRCCOLORKEY) {
        s->flags |= SDL_SRCCOLORKEY | (flag & SDL_RLEACCEL);
        s->format->colorkey = key & 0xff;
    } else {
        s->flags &= ~(Uint32)(SDL_SRCCOLORKEY | SDL_RLEACCEL);
        s->format->colorkey = 0;
    }
    return 0;
}

// Which target index each source index becomes: itself between equal
// palettes (the game's case: every image has the screen's palette), else
// the nearest colour, as SDL maps between palettes.
static bool paletteMap(const SDL_Surface* src, const SDL_Surface* dst, Uint8 map[256])
{
    // same holds when the source's colours are a byte-for-byte prefix of the target's, unused
    // bytes included.
    const SDL_Palette* from = src->format->palette;
    const SDL_Palette* to = dst->format->palette;
    bool same = from->ncolors <= to->ncolors &&
                memcmp(from->colors, to->colors, (size_t)from->ncolors * sizeof(SDL_Color)) == 0;
    // Indices past the source palette map to themselves; the rest take the nearest target colour.
    for (int i = 0; i < 256; i++) {
        if (same || i >= from->ncolors)
            map[i] = (Uint8)i;
        else
            map[i] = findColour(to, from->colors[i].r, from->colors[i].g, from->colors[i].b);
    }
    if (same) return true;
    // Colours equal up to the unused byte still copy unchanged.
    for (int i = 0; i < 256; i++)
        if (map[i] != i) return false;
    return true;
}

SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt, Uint32 flags)
{
    // Only 8-bit target formats are accepted; the result is a fresh surface of the source's size.
    if (!src || !fmt || fmt->BitsPerPixel != 8) {
        setError("only 8-bit surfaces convert here");
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, 8, 0, 0, 0, 0);
    if (!out) return nullptr;
    // The new surface takes fmt's colour count and colours, so the map below translates into fmt's
    // palette.
    out->format->palette->ncolors = fmt->palette->ncolors;
    memcpy(out->format->palette->colors, fmt->palette->colors, (size_t)fmt->palette->ncolors * sizeof(SDL_Color));
    Uint8 map[256];
    // When the map is the identity each row is one memcpy; otherwise every pixel goes through the
    // map.
    bool identity = paletteMap(src, out, map);
    for (int y = 0; y < src->h; y++) {
        const Uint8* from = (const Uint8*)src->pixels + y * src->pitch;
        Uint8* to = (Uint8*)out->pixels + y * out->pitch;
        if (identity)
            memcpy(to, from, (size_t)src->w);
        else
            for (int x = 0; x < src->w; x++) to[x] = map[from[x]];
    }
    // The key is carried over only when both the caller and the source ask for it, translated
    // through the same map so it still marks the pixels it marked before.
    if ((flags & SDL_SRCCOLORKEY) && (src->flags & SDL_SRCCOLORKEY))
        SDL_SetColorKey(out, SDL_SRCCOLORKEY | (flags & SDL_RLEACCEL), map[src->format->colorkey & 0xff]);
    return out;
}

int SDL_FillRect(SDL_Surface* dst, SDL_Rect* rect, Uint32 color)
{
    if (!dst) return -1;
    // With no rectangle the whole clip rectangle is filled and nothing is written back.
    SDL_Rect area = dst->clip_rect;
    if (rect) {
        // The rectangle is intersected with the clip rectangle: x -5 and w 20 against a clip
        // starting at 0 gives x0 0 and x1 15, so 15 columns are filled. An empty intersection
        // zeroes w and h and fills nothing; otherwise the clipped area is written back into rect.
        int x0 = rect->x > area.x ? rect->x : area.x;
        int y0 = rect->y > area.y ? rect->y : area.y;
        int x1 = rect->x + rect->w < area.x + area.w ? rect->x + rect->w : area.x + area.w;
        int y1 = rect->y + rect->h < area.y + area.h ? rect->y + rect->h : area.y + area.h;
        if (x1 <= x0 || y1 <= y0) {
            rect->w = rect->h = 0;
            return 0;
        }
        area.x = (Sint16)x0;
        area.y = (Sint16)y0;
        area.w = (Uint16)(x1 - x0);
        area.h = (Uint16)(y1 - y0);
        *rect = area;
    }
    // Only the low byte of color is used, one memset per row.
    for (int y = 0; y < area.h; y++)
        memset((Uint8*)dst->pixels + (area.y + y) * dst->pitch + area.x, (int)(color & 0xff), area.w);
    return 0;
}

int SDL_LowerBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    // Both rectangles must already lie inside their surfaces, as SDL_UpperBlit arranges; only null
    // arguments are refused, with -1.
    if (!src || !dst || !srcrect || !dstrect) return -1;
    Uint8 map[256];
    bool identity = paletteMap(src, dst, map);
    // The game's images go to the game's own blitter (sdl_drawing.cpp); this
    // copy serves the rest: an image of another palette, a part of the font.
    const Uint8* from = (const Uint8*)src->pixels + srcrect->y * src->pitch + srcrect->x;
    Uint8* to = (Uint8*)dst->pixels + dstrect->y * dst->pitch + dstrect->x;
    // The key is tested against the source index before mapping, so keyed pixels are skipped
    // whatever they map to; the size comes from srcrect, dstrect giving only the position.
    bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    Uint8 key = (Uint8)src->format->colorkey;
    for (int y = 0; y < srcrect->h; y++, from += src->pitch, to += dst->pitch)
        for (int x = 0; x < srcrect->w; x++)
            if (!keyed || from[x] != key) to[x] = identity ? from[x] : map[from[x]];
    return 0;
}

// SDL 1.2's own clipping, with its 16-bit rectangle arithmetic.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    // Null surfaces fail with -1 and a message; a null dstrect means position 0,0, and the clipped
    // size written into it is then discarded.
    if (!src || !dst) {
        setError("SDL_UpperBlit passed a NULL surface");
        return -1;
    }
    SDL_Rect fulldst;
    if (!dstrect) {
        fulldst.x = fulldst.y = 0;
        dstrect = &fulldst;
    }
    int srcx, srcy, w, h;
    // A negative source origin shrinks the width and pushes the target right by as much, then the
    // width is cut to what the source has left: x -3, w 10 and target x 5 become source x 0, w 7,
    // target x 8.
    if (srcrect) {
        srcx = srcrect->x;
        w = srcrect->w;
        if (srcx < 0) {
            w += srcx;
            dstrect->x = (Sint16)(dstrect->x - srcx);
            srcx = 0;
        }
        int maxw = src->w - srcx;
        if (maxw < w) w = maxw;
        srcy = srcrect->y;
        h = srcrect->h;
        if (srcy < 0) {
            h += srcy;
            dstrect->y = (Sint16)(dstrect->y - srcy);
            srcy = 0;
        }
        int maxh = src->h - srcy;
        if (maxh < h) h = maxh;
    } else {
        // Without srcrect the whole source is drawn.
        srcx = srcy = 0;
        w = src->w;
        h = src->h;
    }
    // The target is then cut to the clip rectangle, the source origin moving with a cut left or
    // top edge: target x -4, w 10 against a clip from 0 becomes target x 0, source x 4, w 6;
    // target x 316, w 10 against a clip 320 wide loses 6 columns on the right.
    const SDL_Rect& clip = dst->clip_rect;
    int dx = clip.x - dstrect->x;
    if (dx > 0) {
        w -= dx;
        dstrect->x = (Sint16)(dstrect->x + dx);
        srcx += dx;
    }
    dx = dstrect->x + w - clip.x - clip.w;
    if (dx > 0) w -= dx;
    int dy = clip.y - dstrect->y;
    if (dy > 0) {
        h -= dy;
        dstrect->y = (Sint16)(dstrect->y + dy);
        srcy += dy;
    }
    dy = dstrect->y + h - clip.y - clip.h;
    if (dy > 0) h -= dy;
    // Whatever is left is drawn, and its size goes into dstrect as well as the source rectangle.
    if (w > 0 && h > 0) {
        SDL_Rect sr;
        sr.x = (Sint16)srcx;
        sr.y = (Sint16)srcy;
        sr.w = dstrect->w = (Uint16)w;
        sr.h = dstrect->h = (Uint16)h;
        return SDL_LowerBlit(src, &sr, dst, dstrect);
    }
    // Nothing left to draw: dstrect gets zero size and the call still succeeds.
    dstrect->w = dstrect->h = 0;
    return 0;
}

// Opens with stdio's mode strings; the stream owns the file and SDL_RWclose closes it. If the
// record cannot be allocated the file is closed again.
SDL_RWops* SDL_RWFromFile(const char* name, const char* mode)
{
    if (!name || !mode) return nullptr;
    FILE* f = fopen(name, mode);
    if (!f) {
        setError("cannot open the file");
        return nullptr;
    }
    SDL_RWops* rw = (SDL_RWops*)calloc(1, sizeof(SDL_RWops));
    if (!rw) {
        fclose(f);
        return nullptr;
    }
    rw->file = f;
    rw->autoclose = 1;
    return rw;
}

SDL_RWops* SDL_RWFromFP(FILE* file, int autoclose)
{
    if (!file) return nullptr;
    SDL_RWops* rw = (SDL_RWops*)calloc(1, sizeof(SDL_RWops));
    if (!rw) return nullptr;
    rw->file = file;
    rw->autoclose = autoclose;
    return rw;
}

int SDL_RWread(SDL_RWops* rw, void* ptr, int size, int maxnum)
{
    // Counts whole items as fread does; -1 only when nothing was read and the file reports an
    // error, so 0 can also mean end of file.
    if (!rw || size <= 0 || maxnum <= 0) return 0;
    size_t n = fread(ptr, (size_t)size, (size_t)maxnum, rw->file);
    if (n == 0 && ferror(rw->file)) return -1;
    return (int)n;
}

int SDL_RWwrite(SDL_RWops* rw, const void* ptr, int size, int num)
{
    if (!rw || size <= 0 || num <= 0) return 0;
    return (int)fwrite(ptr, (size_t)size, (size_t)num, rw->file);
}

int SDL_RWseek(SDL_RWops* rw, int offset, int whence)
{
    if (!rw) return -1;
    // An unknown whence counts from the start; success answers the new position from ftell.
    int origin = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END : SEEK_SET;
    if (fseek(rw->file, offset, origin) != 0) return -1;
    return (int)ftell(rw->file);
}

int SDL_RWclose(SDL_RWops* rw)
{
    if (!rw) return -1;
    // The FILE is closed only when the stream owns it; the record itself is freed either way.
    int status = rw->autoclose ? fclose(rw->file) : 0;
    free(rw);
    return status == 0 ? 0 : -1;
}

// Little-endian readers for the BMP headers: bytes 01 02 read as 0x0201.
static Uint32 le16(const Uint8* p) { return (Uint32)p[0] | (Uint32)p[1] << 8; }
static Uint32 le32(const Uint8* p) { return le16(p) | le16(p + 2) << 16; }

// True only when exactly size bytes arrived, read as single-byte items.
static bool readAll(SDL_RWops* rw, void* to, int size) { return SDL_RWread(rw, to, 1, size) == size; }

static SDL_Surface* loadBMP(SDL_RWops* rw)
{
    // Room for the 14-byte file header and a 40-byte info header; the first read takes the file
    // header plus the info header's size field.
    Uint8 head[14 + 40];
    if (!readAll(rw, head, 14 + 4) || head[0] != 'B' || head[1] != 'M') {
        setError("not a BMP file");
        return nullptr;
    }
    // The pixels' offset sits at byte 10; the info header's size at byte 14 tells the two layouts
    // apart.
    Uint32 pixelsAt = le32(head + 10);
    Uint32 infoSize = le32(head + 14);
    int width, height, bits, colours = 0;
    Uint32 compression = 0;
    // A 12-byte header has 16-bit sizes and 3-byte palette entries; one of 40 bytes or more has
    // 32-bit sizes, compression and a colour count, and is skipped to its end so the palette comes
    // next.
    bool core = infoSize == 12;
    if (core) {
        if (!readAll(rw, head + 18, 8)) return setError("the BMP header is cut short"), nullptr;
        width = (int)le16(head + 18);
        // Read as signed 16 bits so a negative height survives.
        height = (int)(Sint16)le16(head + 20);
        bits = (int)le16(head + 24);
    } else if (infoSize >= 40) {
        if (!readAll(rw, head + 18, 36)) return setError("the BMP header is cut short"), nullptr;
        width = (Sint32)le32(head + 18);
        height = (Sint32)le32(head + 22);
        bits = (int)le16(head + 28);
        compression = le32(head + 30);
        colours = (int)le32(head + 46);
        if (SDL_RWseek(rw, 14 + (int)infoSize, RW_SEEK_SET) < 0) return setError("the BMP file is cut short"), nullptr;
    } else {
        setError("unknown BMP header");
        return nullptr;
    }
    // A negative height marks rows stored top first; otherwise the file's first row is the image's
    // bottom.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (bits != 8 || compression != 0) {
        setError("only uncompressed 8-bit BMP files are read here");
        return nullptr;
    }
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        setError("the BMP file's size is out of range");
        return nullptr;
    }
    // A colour count of zero, or one above 256, means a full 256-entry palette.
    if (colours <= 0 || colours > 256) colours = 256;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    if (!s) return nullptr;
    SDL_Palette* p = s->format->palette;
    p->ncolors = colours;
    // Entries are stored blue, green, red; the 4-byte form's extra byte is not kept.
    int entry = core ? 3 : 4;
    for (int i = 0; i < colours; i++) {
        Uint8 bgr[4];
        if (!readAll(rw, bgr, entry)) {
            SDL_FreeSurface(s);
            setError("the BMP palette is cut short");
            return nullptr;
        }
        p->colors[i].b = bgr[0];
        p->colors[i].g = bgr[1];
        p->colors[i].r = bgr[2];
        p->colors[i].unused = 0;
    }
    if (SDL_RWseek(rw, (int)pixelsAt, RW_SEEK_SET) < 0) {
        SDL_FreeSurface(s);
        setError("the BMP file is cut short");
        return nullptr;
    }
    // File rows are padded to four bytes, the rule makeSurface uses for pitch, so each row reads
    // straight into the surface: width 10 reads 12 bytes.
    int filePitch = (width + 3) & ~3;
    for (int row = 0; row < height; row++) {
        // Bottom-up files fill the last surface row first.
        int y = topDown ? row : height - 1 - row;
        if (!readAll(rw, (Uint8*)s->pixels + y * s->pitch, filePitch)) {
            SDL_FreeSurface(s);
            setError("the BMP pixels are cut short");
            return nullptr;
        }
        // A pixel past the palette would index colours the image has not got.
        const Uint8* px = (const Uint8*)s->pixels + y * s->pitch;
        for (int x = 0; x < width; x++)
            if (px[x] >= colours) {
                SDL_FreeSurface(s);
                setError("a BMP pixel is outside its palette");
                return nullptr;
            }
    }
    return s;
}

SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* rw, int freesrc)
{
    if (!rw) return nullptr;
    SDL_Surface* s = loadBMP(rw);
    // With freesrc the stream is closed whether or not the image loaded.
    if (freesrc) SDL_RWclose(rw);
    return s;
}

// The table is searched first, so numbers such as 32 and 127 get word names.
const char* SDL_GetKeyName(SDLKey key)
{
    struct Named {
        int key;
        const char* name;
    };
    // clang-format off
    static const Named NAMES[] = {
        {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"},
        {32, "space"}, {127, "delete"},
        {256, "[0]"}, {257, "[1]"}, {258, "[2]"}, {259, "[3]"}, {260, "[4]"}, {261, "[5]"}, {262, "[6]"},
        {263, "[7]"}, {264, "[8]"}, {265, "[9]"}, {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"},
        {270, "[+]"}, {271, "enter"}, {272, "equals"},
        {273, "up"}, {274, "down"}, {275, "right"}, {276, "left"}, {277, "insert"}, {278, "home"},
        {279, "end"}, {280, "page up"}, {281, "page down"},
        {282, "f1"}, {283, "f2"}, {284, "f3"}, {285, "f4"}, {286, "f5"}, {287, "f6"}, {288, "f7"},
        {289, "f8"}, {290, "f9"}, {291, "f10"}, {292, "f11"}, {293, "f12"}, {294, "f13"}, {295, "f14"},
        {296, "f15"}, {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"}, {303, "right shift"},
        {304, "left shift"}, {305, "right ctrl"}, {306, "left ctrl"}, {307, "right alt"}, {308, "left alt"},
    };
    // clang-format on
    for (const Named& n : NAMES)
        if (n.key == key) return n.name;
    // The printable keys are named by their own character.
    static char single[128][2];
    // Other printable ASCII from 33 to 126 names itself through its own static two-byte buffer, so
    // the text outlives the call; capitals, like every other unlisted number, answer unknown key.
    if (key >= 33 && key <= 126 && !(key >= 'A' && key <= 'Z')) {
        single[key][0] = (char)key;
        single[key][1] = 0;
        return single[key];
    }
    return "unknown key";
}
