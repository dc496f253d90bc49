/* A QEMU TCG plugin that counts the instructions a program runs between
 * calls of its function kavrinFrameEdge: kavrin-bench calls it before each
 * play frame and after the last one, so each count is one frame's. At the
 * end it writes the number of frames, the busiest frame's count and the
 * mean to the file named by its argument out=FILE:
 *   qemu-arm -plugin libframecount.so,out=FILE kavrin-bench GAME_FOLDER
 * With profile=FILE as well it writes where the busiest frame's
 * instructions went, one line per translated block: the count, the block's
 * first address and its place (the program's symbol, or for a shared
 * library the file and its offset in it, which `nm -D` of that file names),
 * busiest first (tools/armcount/profile.sh sums them per function).
 * Built against QEMU's plugin header (qemu-plugin.h), taken from the source
 * of the qemu package that runs it. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <qemu-plugin.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

static const char MARKER[] = "kavrinFrameEdge";
static char out[4096];
/* Added to by every translated block as it runs (the bench runs one
 * thread). */
static uint64_t executed;
static uint64_t lastEdge, busiest, counted, frames;
static int edgesSeen;

/* The profile: every translated block counts its own runs, and each edge
 * takes the difference since the last edge as that frame's share. */
struct Block {
    uint64_t runs;    /* instructions run, added to inline */
    uint64_t atEdge;  /* runs at the last edge */
    uint64_t busiest; /* the busiest frame's instructions */
    uint64_t vaddr;
    const void* haddr;
    const char* symbol;
};
static char profile[4096];
static struct Block** blocks;
static size_t nBlocks, roomBlocks;

static void takeShares(int busiestNow)
{
    for (size_t i = 0; i < nBlocks; i++) {
        struct Block* b = blocks[i];
        if (busiestNow) b->busiest = b->runs - b->atEdge;
        b->atEdge = b->runs;
    }
}

static void atEdge(unsigned int vcpu, void* data)
{
    (void)vcpu;
    (void)data;
    uint64_t now = executed;
    if (edgesSeen) {
        uint64_t frame = now - lastEdge;
        if (profile[0]) takeShares(frame > busiest);
        if (frame > busiest) busiest = frame;
        counted += frame;
        frames++;
    } else if (profile[0])
        takeShares(0);
    edgesSeen = 1;
    lastEdge = now;
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    size_t n = qemu_plugin_tb_n_insns(tb);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, n);
    if (profile[0] && n) {
        struct Block* b = calloc(1, sizeof *b);
        if (b && nBlocks == roomBlocks) {
            size_t room = roomBlocks ? 2 * roomBlocks : 4096;
            struct Block** more = realloc(blocks, room * sizeof *more);
            if (more) {
                blocks = more;
                roomBlocks = room;
            }
        }
        if (b && nBlocks < roomBlocks) {
            struct qemu_plugin_insn* first = qemu_plugin_tb_get_insn(tb, 0);
            b->vaddr = qemu_plugin_insn_vaddr(first);
            b->haddr = qemu_plugin_insn_haddr(first);
            b->symbol = qemu_plugin_insn_symbol(first);
            blocks[nBlocks++] = b;
            qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &b->runs, n);
        } else {
            free(b);
        }
    }
    const char* before = NULL;
    for (size_t i = 0; i < n; i++) {
        struct qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
        const char* symbol = qemu_plugin_insn_symbol(insn);
        /* The marker's first instruction: where its symbol begins in this
         * block (the marker is a leaf, so its blocks start at its entry). */
        if (symbol && strcmp(symbol, MARKER) == 0 && (!before || strcmp(before, MARKER) != 0))
            qemu_plugin_register_vcpu_insn_exec_cb(insn, atEdge, QEMU_PLUGIN_CB_NO_REGS, NULL);
        before = symbol;
    }
}

static int byBusiest(const void* a, const void* b)
{
    uint64_t x = (*(struct Block*const*)a)->busiest, y = (*(struct Block*const*)b)->busiest;
    return x < y ? 1 : x > y ? -1 : 0;
}

/* A shared library's code is mapped from its file into this (the host's)
 * process, so the host's own map names the file of a host address. */
static void writeProfile(void)
{
    FILE* f = fopen(profile, "w");
    if (!f) return;
    qsort(blocks, nBlocks, sizeof *blocks, byBusiest);
    for (size_t i = 0; i < nBlocks && blocks[i]->busiest; i++) {
        struct Block* b = blocks[i];
        char place[4200] = "?";
        if (b->symbol && b->symbol[0]) {
            snprintf(place, sizeof place, "%s", b->symbol);
        } else {
            FILE* maps = fopen("/proc/self/maps", "r");
            char line[4400];
            while (maps && fgets(line, sizeof line, maps)) {
                unsigned long long from, to, offset;
                char path[4096] = "";
                if (sscanf(line, "%llx-%llx %*s %llx %*s %*s %4095s", &from, &to, &offset, path) < 3) continue;
                uintptr_t at = (uintptr_t)b->haddr;
                if (at >= from && at < to && path[0]) {
                    snprintf(place, sizeof place, "%s+0x%llx", path, (unsigned long long)(at - from + offset));
                    break;
                }
            }
            if (maps) fclose(maps);
        }
        fprintf(f, "%" PRIu64 " 0x%" PRIx64 " %s\n", b->busiest, b->vaddr, place);
    }
    fclose(f);
}

static void atExit(qemu_plugin_id_t id, void* data)
{
    (void)id;
    (void)data;
    FILE* f = out[0] ? fopen(out, "w") : stderr;
    if (!f) return;
    fprintf(f, "frames %" PRIu64 "\nbusiest %" PRIu64 "\nmean %" PRIu64 "\n", frames, busiest,
            frames ? counted / frames : 0);
    if (f != stderr) fclose(f);
    if (profile[0]) writeProfile();
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    (void)info;
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "out=", 4) == 0 && strlen(argv[i] + 4) < sizeof out) {
            strcpy(out, argv[i] + 4);
        } else if (strncmp(argv[i], "profile=", 8) == 0 && strlen(argv[i] + 8) < sizeof profile) {
            strcpy(profile, argv[i] + 8);
        } else {
            fprintf(stderr, "frame_count: unknown argument %s (out=FILE, profile=FILE)\n", argv[i]);
            return -1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, atExit, NULL);
    return 0;
}
