/* A QEMU TCG plugin that counts the instructions a program runs between
 * calls of its function kavrinFrameEdge: kavrin-bench calls it before each
 * play frame and after the last one, so each count is one frame's. At the
 * end it writes the number of frames, the busiest frame's count and the
 * mean to the file named by its argument out=FILE:
 *   qemu-arm -plugin libframecount.so,out=FILE kavrin-bench GAME_FOLDER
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

static void atEdge(unsigned int vcpu, void *data)
{
    (void)vcpu;
    (void)data;
    uint64_t now = executed;
    if (edgesSeen) {
        uint64_t frame = now - lastEdge;
        if (frame > busiest) busiest = frame;
        counted += frame;
        frames++;
    }
    edgesSeen = 1;
    lastEdge = now;
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb)
{
    (void)id;
    size_t n = qemu_plugin_tb_n_insns(tb);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, n);
    const char *before = NULL;
    for (size_t i = 0; i < n; i++) {
        struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
        const char *symbol = qemu_plugin_insn_symbol(insn);
        /* The marker's first instruction: where its symbol begins in this
         * block (the marker is a leaf, so its blocks start at its entry). */
        if (symbol && strcmp(symbol, MARKER) == 0 && (!before || strcmp(before, MARKER) != 0))
            qemu_plugin_register_vcpu_insn_exec_cb(insn, atEdge, QEMU_PLUGIN_CB_NO_REGS, NULL);
        before = symbol;
    }
}

static void atExit(qemu_plugin_id_t id, void *data)
{
    (void)id;
    (void)data;
    FILE *f = out[0] ? fopen(out, "w") : stderr;
    if (!f) return;
    fprintf(f, "frames %" PRIu64 "\nbusiest %" PRIu64 "\nmean %" PRIu64 "\n", frames, busiest,
            frames ? counted / frames : 0);
    if (f != stderr) fclose(f);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc, char **argv)
{
    (void)info;
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "out=", 4) == 0 && strlen(argv[i] + 4) < sizeof out) {
            strcpy(out, argv[i] + 4);
        } else {
            fprintf(stderr, "frame_count: unknown argument %s (out=FILE)\n", argv[i]);
            return -1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, atExit, NULL);
    return 0;
}
