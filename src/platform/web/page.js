// The page's side of the browser build's platform layer (web_platform.cpp):
// the canvas, keys and gamepads, Web Audio, the high score's storage and
// the figures the page's checks read. Runs before the game's code starts.
var KavrinWeb = (function () {
    'use strict';
    var SDL_ACTIVEEVENT = 1, SDL_APPINPUTFOCUS = 2, SDL_APPACTIVE = 4;
    var SDL_KEYDOWN = 2, SDL_KEYUP = 3, SDL_JOYAXISMOTION = 7, SDL_JOYBUTTONDOWN = 10, SDL_JOYBUTTONUP = 11;
    var KMOD_LALT = 0x0100;

    var self = {
        ready: false,      // the game's files are in place
        flips: 0,
        ended: false,
        errors: [],
        texts: [],         // the texts the last finished frame drew
        log: [],           // sounds and tracks started, in order
        frameGaps: [],     // milliseconds between flips, the last few thousand
        savedScore: null   // the high score last put into the browser's storage
    };

    function note(text) {
        self.log.push(text);
        if (self.log.length > 500) self.log.shift();
    }

    window.addEventListener('error', function (e) { self.errors.push(String(e.message || e)); });
    window.addEventListener('unhandledrejection', function (e) { self.errors.push('unhandled: ' + String(e.reason)); });

    // --- the picture ---------------------------------------------------
    var canvas = null, context = null, picture = null, lastFlip = 0;
    var pendingTexts = [];

    function status(text) {
        var s = document.getElementById('status');
        if (s) s.textContent = text;
    }
    self.status = status;

    // The picture is scaled by whole multiples only, so every pixel stays
    // square and sharp; what is left of the window stays black around it.
    function fit() {
        if (!canvas) return;
        var stage = document.getElementById('stage');
        var full = document.fullscreenElement === stage;
        var w = full ? window.innerWidth : Math.min(window.innerWidth - 16, 1280);
        var h = full ? window.innerHeight : Math.max(200, window.innerHeight - 200);
        var scale = Math.max(1, Math.floor(Math.min(w / 320, h / 200)));
        canvas.style.width = (320 * scale) + 'px';
        canvas.style.height = (200 * scale) + 'px';
    }
    self.fit = fit;

    self.initScreen = function () {
        canvas = document.getElementById('screen');
        context = canvas.getContext('2d', { alpha: false });
        picture = context.createImageData(320, 200);
        window.addEventListener('resize', fit);
        document.addEventListener('fullscreenchange', fit);
        fit();
    };

    self.present = function (rgba) {
        picture.data.set(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
        context.putImageData(picture, 0, 0);
        var now = performance.now();
        if (lastFlip) {
            self.frameGaps.push(now - lastFlip);
            if (self.frameGaps.length > 5000) self.frameGaps.shift();
        }
        lastFlip = now;
        if (!self.flips) self.firstFlipAt = now;
        self.flips++;
        self.texts = pendingTexts;
        pendingTexts = [];
    };

    self.noteText = function (x, y, text) { pendingTexts.push(text); };

    self.hideCursor = function () { if (canvas) canvas.style.cursor = 'none'; };

    self.toggleFullScreen = function () {
        var stage = document.getElementById('stage');
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(function () {});
        }
    };

    self.shutdown = function () {
        self.ended = true;
        self.audio.stopAll();
        status('The game has ended. Reload the page to play again.');
        persistScore();
    };

    // --- keys and gamepads -----------------------------------------------
    var queue = [];
    var held = {};
    // SDL 1.2's key symbols for the keys the game knows. Letters follow the
    // keyboard's layout, as on the desktop; the rest go by position.
    var CODES = {
        ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276,
        Enter: 13, NumpadEnter: 271, Tab: 9, ShiftLeft: 304, ShiftRight: 303,
        Space: 32, Escape: 27, Digit1: 49, Digit2: 50, Digit3: 51, Digit4: 52,
        AltLeft: 308, AltRight: 307, Pause: 19
    };

    function symbolOf(e) {
        if (e.key && e.key.length === 1) {
            var k = e.key.toLowerCase();
            if (k === 'z') return 122;
            if (k === 'x') return 120;
            if (k === 'p') return 112;
        }
        return CODES[e.code] || 0;
    }

    function push(type, a, b) {
        queue.push([type, a, b]);
        if (queue.length > 256) queue.shift();
    }

    window.addEventListener('keydown', function (e) {
        self.audio.start();
        var sym = symbolOf(e);
        if ((sym === 13 || sym === 271) && e.altKey) {
            e.preventDefault();
            if (!e.repeat) self.toggleFullScreen();
            return;
        }
        if (!sym) return;
        e.preventDefault();
        if (e.repeat || held[sym]) return;
        held[sym] = true;
        push(SDL_KEYDOWN, sym, e.altKey ? KMOD_LALT : 0);
    });
    window.addEventListener('keyup', function (e) {
        var sym = symbolOf(e);
        if (!sym) return;
        e.preventDefault();
        if (!held[sym]) return;
        delete held[sym];
        push(SDL_KEYUP, sym, 0);
    });
    // Keys held while the page loses the focus are never seen going up. The
    // game hears of it as a desktop window losing the keyboard, and of a
    // hidden page as a minimised window: both pause a game in play.
    window.addEventListener('blur', function () {
        Object.keys(held).forEach(function (sym) { push(SDL_KEYUP, Number(sym), 0); });
        held = {};
        push(SDL_ACTIVEEVENT, 0, SDL_APPINPUTFOCUS);
    });
    document.addEventListener('visibilitychange', function () {
        if (document.hidden) push(SDL_ACTIVEEVENT, 0, SDL_APPACTIVE);
    });
    ['mousedown', 'touchstart'].forEach(function (name) {
        window.addEventListener(name, function () { self.audio.start(); });
    });

    // The browser's standard gamepad layout, as the numbers of SDL's game
    // controller layout, which the desktop's event mapping reads: south,
    // east, west, north, the shoulders, Back, Start, the stick clicks, the
    // d-pad and Guide. The triggers become axes 4 and 5.
    var PAD_BUTTONS = { 0: 0, 1: 1, 2: 2, 3: 3, 4: 9, 5: 10, 8: 4, 9: 6, 10: 7, 11: 8, 12: 11, 13: 12, 14: 13, 15: 14, 16: 5 };
    var pad = { buttons: {}, axes: {} };
    var lastPadPoll = 0;

    function axisValue(v) { return Math.max(-32768, Math.min(32767, Math.round(v * 32767))); }

    function pollPad() {
        var now = performance.now();
        if (now - lastPadPoll < 4 || !navigator.getGamepads) return;
        lastPadPoll = now;
        var pads = navigator.getGamepads();
        var p = null;
        for (var i = 0; i < pads.length; i++) if (pads[i] && pads[i].connected) { p = pads[i]; break; }
        if (!p) return;
        for (var b = 0; b < p.buttons.length; b++) {
            var down = !!p.buttons[b].pressed;
            if (b === 6 || b === 7) {
                var v = axisValue(p.buttons[b].value || (down ? 1 : 0));
                var axis = b === 6 ? 4 : 5;
                if (pad.axes[axis] !== v) { pad.axes[axis] = v; push(SDL_JOYAXISMOTION, axis, v); }
                continue;
            }
            if (!(b in PAD_BUTTONS) || !!pad.buttons[b] === down) continue;
            pad.buttons[b] = down;
            push(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP, PAD_BUTTONS[b], 0);
        }
        for (var a = 0; a < 2 && a < p.axes.length; a++) {
            var value = axisValue(p.axes[a]);
            if (pad.axes[a] !== value) { pad.axes[a] = value; push(SDL_JOYAXISMOTION, a, value); }
        }
    }
    window.addEventListener('gamepadconnected', function () { status('Gamepad connected.'); });

    self.nextEvent = function (out) {
        if (queue.length === 0) pollPad();
        if (queue.length === 0) return 0;
        var e = queue.shift();
        HEAP32[out >> 2] = e[0];
        HEAP32[(out >> 2) + 1] = e[1];
        HEAP32[(out >> 2) + 2] = e[2];
        return 1;
    };

    // --- the hidden page ---------------------------------------------------
    self.hidden = function () { return document.hidden; };
    self.paused = function (on) {
        self.audio.hold('hidden', on);
        if (on) persistScore();
    };

    // --- sound ---------------------------------------------------------------
    // SDL_mixer's model: eight effect channels, a chunk takes the first free
    // one or is not played; one music track, which may fade out.
    var audio = {
        context: null,
        started: false,
        chunks: [],
        tracks: [],
        trackNames: [],
        decoding: [],
        pendingMusic: null,
        decoded: {},    // file name -> seconds
        failed: {},     // file name -> why
        channels: [null, null, null, null, null, null, null, null],
        music: null,
        fadeEnd: 0
    };
    self.audio = audio;

    audio.open = function () {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) { status('This browser plays no sound.'); return; }
        // The game's own rate, the mixer's on the desktop: the decoded music
        // then takes half the memory it would at the usual 48 kHz.
        try {
            audio.context = new Context({ sampleRate: 22050 });
        } catch (e) {
            audio.context = new Context();
        }
        if (audio.context.state === 'running') audio.started = true;
        else if (audio.wanted) audio.start();
    };

    // Browsers let a page make sound only after the player has done something.
    audio.start = function () {
        audio.wanted = true;
        if (audio.started || !audio.context) return;
        audio.started = true;
        if (Object.keys(audio.holds).length === 0) audio.context.resume();
        status('Sound on.');
    };
    // The sound stands still while the game is paused or the page hidden,
    // and goes on only when neither holds it: a pause outlasts a hidden page.
    audio.holds = {};
    audio.hold = function (why, on) {
        if (on) audio.holds[why] = true;
        else delete audio.holds[why];
        if (!audio.context || !audio.started) return;
        if (Object.keys(audio.holds).length) audio.context.suspend();
        else audio.context.resume();
    };

    // Effects are decoded at once; a track only when it first plays (a
    // decoded minute of music is megabytes), or when decodeAll asks.
    audio.load = function (kind, slot, name) {
        var bytes;
        try {
            bytes = FS.readFile(name);
        } catch (e) {
            audio.failed[name] = 'missing';
            return;
        }
        if (!audio.context) { audio.failed[name] = 'no sound in this browser'; return; }
        if (kind === 1) {
            audio.trackNames[slot] = name;
            return;
        }
        decode(audio.chunks, slot, name, bytes);
    };

    function decode(table, slot, name, bytes) {
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        return audio.context.decodeAudioData(copy).then(function (buffer) {
            table[slot] = buffer;
            audio.decoded[name] = buffer.duration;
        }, function (e) {
            audio.failed[name] = String(e);
        });
    }

    function decodeTrack(slot) {
        var name = audio.trackNames[slot];
        if (!name) return Promise.resolve();
        if (!audio.decoding[slot]) audio.decoding[slot] = decode(audio.tracks, slot, name, FS.readFile(name));
        return audio.decoding[slot];
    }

    audio.decodeAll = function () {
        for (var slot = 1; slot <= 7; slot++) decodeTrack(slot);
    };

    function channelBusy(i) { return audio.channels[i] !== null; }

    audio.playChunk = function (slot, loops) {
        note('chunk ' + slot);
        var buffer = audio.chunks[slot];
        if (!audio.context || !buffer) return;
        for (var i = 0; i < 8; i++) {
            if (channelBusy(i)) continue;
            var source = audio.context.createBufferSource();
            source.buffer = buffer;
            source.connect(audio.context.destination);
            if (loops !== 0) source.loop = true;
            audio.channels[i] = source;
            (function (channel, s) {
                s.onended = function () { if (audio.channels[channel] === s) audio.channels[channel] = null; };
            })(i, source);
            source.start();
            if (loops > 0) source.stop(audio.context.currentTime + buffer.duration * (loops + 1));
            return;
        }
    };

    audio.haltChannels = function () {
        for (var i = 0; i < 8; i++) {
            var s = audio.channels[i];
            audio.channels[i] = null;
            if (s) try { s.stop(); } catch (e) {}
        }
    };

    function stopMusic() {
        var m = audio.music;
        audio.music = null;
        audio.pendingMusic = null;
        audio.fadeEnd = 0;
        if (m) try { m.source.stop(); } catch (e) {}
    }

    // Each track was rendered to exactly its own length, so looping the whole
    // buffer plays it on without a gap. A track still being decoded starts
    // when it is ready, unless another has been asked for meanwhile.
    audio.playMusic = function (slot, loops) {
        stopMusic();
        note('music ' + slot);
        if (!audio.context || !audio.trackNames[slot]) return;
        if (!audio.tracks[slot]) {
            var wanted = { slot: slot, loops: loops };
            audio.pendingMusic = wanted;
            decodeTrack(slot).then(function () {
                if (audio.pendingMusic === wanted) {
                    audio.pendingMusic = null;
                    if (audio.tracks[slot]) startMusic(slot, loops);
                }
            });
            return;
        }
        startMusic(slot, loops);
    };

    function startMusic(slot, loops) {
        var buffer = audio.tracks[slot];
        var gain = audio.context.createGain();
        gain.connect(audio.context.destination);
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = loops !== 0;
        source.connect(gain);
        source.start();
        if (loops > 0) source.stop(audio.context.currentTime + buffer.duration * (loops + 1));
        audio.music = { source: source, gain: gain, slot: slot };
    }

    audio.fadeOutMusic = function (ms) {
        audio.pendingMusic = null;
        var m = audio.music;
        if (!m || audio.fadeEnd) return;
        note('fade ' + ms);
        var now = audio.context.currentTime;
        m.gain.gain.setValueAtTime(1, now);
        m.gain.gain.linearRampToValueAtTime(0, now + ms / 1000);
        audio.fadeEnd = performance.now() + ms;
        setTimeout(function () { if (audio.music === m) stopMusic(); }, ms);
    };

    audio.fading = function () {
        if (audio.fadeEnd && performance.now() >= audio.fadeEnd) stopMusic();
        return audio.fadeEnd !== 0;
    };

    audio.stopAll = function () {
        audio.haltChannels();
        stopMusic();
    };

    // --- the high score --------------------------------------------------------
    // The game keeps its high score in "scr" in its own folder, /game; the
    // browser keeps a copy in IndexedDB under /save, put back at every start.
    var SAVE = '/save/scr', GAME = '/game/scr';
    var saving = false;

    function readBytes(path) {
        try { return FS.readFile(path); } catch (e) { return null; }
    }

    function same(a, b) {
        if (!a || !b || a.length !== b.length) return false;
        for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
        return true;
    }

    function persistScore() {
        if (!self.ready || saving) return;
        var now = readBytes(GAME);
        if (!now || same(now, readBytes(SAVE))) return;
        FS.writeFile(SAVE, now);
        saving = true;
        FS.syncfs(false, function (err) {
            saving = false;
            if (err) self.errors.push('the high score could not be stored: ' + err);
            else self.savedScore = new TextDecoder().decode(now);
        });
    }
    self.persistScore = persistScore;

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        FS.mkdir('/save');
        FS.mount(IDBFS, {}, '/save');
        addRunDependency('kavrin-storage');
        FS.syncfs(true, function (err) {
            if (err) status('The high score cannot be kept in this browser.');
            removeRunDependency('kavrin-storage');
        });
    });

    Module.onRuntimeInitialized = function () {
        var saved = readBytes(SAVE);
        if (saved) {
            FS.writeFile(GAME, saved);
            self.savedScore = new TextDecoder().decode(saved);
        }
        FS.chdir('/game');
        self.ready = true;
        setInterval(persistScore, 1000);
        document.addEventListener('visibilitychange', function () { if (document.hidden) persistScore(); });
        window.addEventListener('pagehide', persistScore);
        if (Module.onKavrinReady) Module.onKavrinReady();
    };

    return self;
})();
