#!/usr/bin/env python3
"""Gathers the game's files for the browser build.

    stage_data.py GAME_DIR OUT_DIR SOUNDFONT

Copies the pictures, sounds, texts and levels from the desktop build's game
folder, and renders each MIDI track with the fluidsynth program and the
desktop's soundfont (gain 0.8, 22050 Hz, as the desktop's mixer plays it) to
Ogg Vorbis under the track's name with ".ogg". Browsers cannot play MIDI.

A track is cut to exactly its own length, the time of its end-of-track
events, so that looping the whole recording plays it on without a gap; what
the synthesizer still sounds after that (releases, reverb) is laid over the
recording's start, where the next round of the loop plays it. Rendered
tracks are kept and remade only when the MIDI file or the soundfont changes.
OUT_DIR.state/files.txt lists every file, so a build can tell when they
changed; OUT_DIR holds the game's files only.
"""
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050


def midi_seconds(data):
    """The time of the latest end-of-track event, through the tempo map."""
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    length, _, tracks, division = struct.unpack(">IHHh", data[4:14])
    if division <= 0:
        raise ValueError("only tick-based MIDI timing is read")
    pos = 8 + length
    tempos = []   # (tick, microseconds a quarter note)
    end_tick = 0
    for _ in range(tracks):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError("a track is missing")
        size = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        p, stop = pos + 8, pos + 8 + size
        if stop > len(data):
            raise ValueError("a track is cut short")
        tick, status = 0, 0

        def number():
            nonlocal p
            value = 0
            for _ in range(4):
                b = data[p]
                p += 1
                value = (value << 7) | (b & 0x7F)
                if not b & 0x80:
                    return value
            raise ValueError("a number runs too long")

        while p < stop:
            tick += number()
            b = data[p]
            if b & 0x80:
                status = b
                p += 1
            if status == 0xFF:
                kind = data[p]
                p += 1
                n = number()
                if kind == 0x51 and n == 3:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], "big")))
                if kind == 0x2F:
                    end_tick = max(end_tick, tick)
                p += n
            elif status in (0xF0, 0xF7):
                p += number()
            elif status & 0xF0 in (0xC0, 0xD0):
                p += 1
            else:
                p += 2
        pos = stop
    tempos.sort()
    seconds, last_tick, tempo = 0.0, 0, 500000
    for tick, value in tempos:
        if tick >= end_tick:
            break
        seconds += (tick - last_tick) * tempo / 1e6 / division
        last_tick, tempo = tick, value
    return seconds + (end_tick - last_tick) * tempo / 1e6 / division


def loop_exactly(path, frames):
    """Cuts the stereo 16-bit recording to frames, laying what is past the
    end over its start."""
    import array
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2:
            raise ValueError("fluidsynth did not write 16-bit stereo")
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    want = frames * 2
    if len(samples) < want:
        samples.extend([0] * (want - len(samples)))
    tail = samples[want:]
    del samples[want:]
    for i, s in enumerate(tail):
        j = i % want
        samples[j] = max(-32768, min(32767, samples[j] + s))
    if sys.byteorder != "little":
        samples.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def render(mid, ogg, soundfont):
    with open(mid, "rb") as f:
        data = f.read()
    frames = round(midi_seconds(data) * RATE)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "track.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.8", "-r", str(RATE), "-T", "wav", "-O", "s16",
                        "-F", raw, soundfont, mid], check=True, stdout=subprocess.DEVNULL)
        loop_exactly(raw, frames)
        subprocess.run(["oggenc", "-Q", "-q", "3", "-o", ogg + ".new", raw], check=True)
    os.replace(ogg + ".new", ogg)
    return frames


def wanted(name):
    return name.endswith((".bmp", ".wav")) or name in ("instructions.txt", "about.txt") or name.isdigit()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: stage_data.py GAME_DIR OUT_DIR SOUNDFONT")
    game, out, soundfont = sys.argv[1:]
    state = out.rstrip("/") + ".state"
    os.makedirs(out, exist_ok=True)
    os.makedirs(state, exist_ok=True)
    with open(soundfont, "rb") as f:
        font_hash = hashlib.sha256(f.read()).hexdigest()
    listed = []
    for name in sorted(os.listdir(game)):
        source = os.path.join(game, name)
        if not os.path.isfile(source):
            continue
        if wanted(name):
            target = os.path.join(out, name)
            with open(source, "rb") as f:
                data = f.read()
            if not os.path.exists(target) or open(target, "rb").read() != data:
                shutil.copyfile(source, target)
            listed.append((name, hashlib.sha256(data).hexdigest()))
        elif name.endswith(".mid"):
            with open(source, "rb") as f:
                key = hashlib.sha256(f.read()).hexdigest() + " " + font_hash
            ogg = os.path.join(out, name[:-4] + ".ogg")
            stamp = os.path.join(state, name + ".source")
            if not (os.path.exists(ogg) and os.path.exists(stamp) and open(stamp).read() == key):
                frames = render(source, ogg, soundfont)
                print("rendered %s: %.3f s" % (os.path.basename(ogg), frames / RATE))
                with open(stamp, "w") as f:
                    f.write(key)
            listed.append((os.path.basename(ogg), key))
    text = "".join("%s %s\n" % entry for entry in listed)
    index = os.path.join(state, "files.txt")
    if not os.path.exists(index) or open(index).read() != text:
        with open(index, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
