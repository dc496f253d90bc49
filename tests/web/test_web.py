#!/usr/bin/python3
"""The browser build's checks, in headless Chromium driven by Selenium.

    test_web.py PAGE_DIR GAME_DIR

PAGE_DIR is what scripts/build-web made (build-web), GAME_DIR the desktop
build's game folder (for the MIDI tracks' lengths). The page is served from
127.0.0.1 only. Checks, in order: the page loads and draws; every sound and
track decodes, each track exactly as long as its MIDI file; a game played
with real key presses (title, menu, level 1, run right, give up, game over,
back to the menu, quit); a hidden page stops and comes back without a burst
of frames; a high score survives a reload; every level's recorded route
replayed in the page draws the pictures of tests/data/picture_checksums.txt.
No page error may occur anywhere. Prints the load time and the frame pacing.
"""
import functools
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tools", "web"))
import stage_data  # noqa: E402

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile):
    options = Options()
    for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1280,900",
                "--user-data-dir=" + profile, "--no-first-run", "--disable-extensions"):
        options.add_argument(arg)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_script_timeout(600)
    return driver


def wait_for(driver, script, what, seconds=60):
    try:
        return WebDriverWait(driver, seconds, poll_frequency=0.05).until(lambda d: d.execute_script(script))
    except TimeoutException:
        check(False, what + " (waited %d s)" % seconds)
        raise


def page_errors(driver, where):
    errors = list(driver.execute_script("return window.KavrinWeb ? KavrinWeb.errors : ['no page script'];"))
    for entry in driver.get_log("browser"):
        if entry.get("level") == "SEVERE":
            errors.append(entry.get("message", ""))
    check(not errors, "no page error " + where + ("" if not errors else ": " + "; ".join(errors)))


def open_page(driver, url):
    start = time.monotonic()
    driver.get(url)
    wait_for(driver, "return window.KavrinWeb && KavrinWeb.ready;", "the page loads its files")
    return time.monotonic() - start


def texts(driver):
    return driver.execute_script("return KavrinWeb.texts;")


def wait_text(driver, text, what, seconds=60):
    return wait_for(driver, "return KavrinWeb.texts.indexOf(%r) >= 0;" % text, what, seconds)


def press(driver, key, hold=0.08):
    ActionChains(driver).key_down(key).pause(hold).key_up(key).perform()


def canvas_picture(driver):
    return driver.execute_script("return document.getElementById('screen').toDataURL();")


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def check_load_and_sounds(driver, url, game_dir):
    loaded = open_page(driver, url)
    wait_for(driver, "return KavrinWeb.flips > 0;", "the first picture is drawn")
    first = driver.execute_script("return KavrinWeb.firstFlipAt;")
    print("load: files in place after %.2f s, first picture at %.2f s after navigation" % (loaded, first / 1000))
    names = driver.execute_script(
        "return FS.readdir('/game').filter(function (n) { return /\\.(wav|ogg)$/.test(n); });")
    check(len([n for n in names if n.endswith(".ogg")]) == 7 and len(names) >= 24,
          "the page has seven tracks and the sounds (%d files)" % len(names))
    driver.execute_script("KavrinWeb.audio.decodeAll();")
    done = "var a = KavrinWeb.audio; return Object.keys(a.decoded).length + Object.keys(a.failed).length;"
    wait_for(driver, "return (function () { %s })() >= %d;" % (done, len(names)), "every sound is decoded or refused")
    decoded = driver.execute_script("return KavrinWeb.audio.decoded;")
    failed = driver.execute_script("return KavrinWeb.audio.failed;")
    check(not failed, "every sound and track decodes" + ("" if not failed else ": %r" % failed))
    for n in sorted(names):
        if not n.endswith(".ogg") or n not in decoded:
            continue
        with open(os.path.join(game_dir, n[:-4] + ".mid"), "rb") as f:
            want = stage_data.midi_seconds(f.read())
        check(abs(decoded[n] - want) < 0.002,
              "%s lasts its MIDI file's %.3f s (decoded %.4f s), so its loop has no gap" % (n, want, decoded[n]))


def check_real_play(driver):
    # The title runs until a Start press; the menu shows the score.
    wait_text(driver, "presents", "the title sequence shows", 30)
    press(driver, Keys.RETURN)
    wait_text(driver, "score:", "Return leaves the title for the menu")
    check("time:" not in texts(driver), "the menu is not play")
    driver.execute_script("KavrinWeb.frameGaps = [];")
    time.sleep(2)
    menu_gaps = driver.execute_script("return KavrinWeb.frameGaps;")
    press(driver, Keys.RETURN)
    wait_text(driver, "time:", "Return in the menu starts level 1", 30)
    check(driver.execute_script("return KavrinWeb.log.indexOf('music 1') >= 0;"), "the menu's music was started")
    wait_for(driver, "var m = KavrinWeb.audio.music; return m && m.slot === 1 && m.source.loop;",
             "the menu's track plays, looping", 10)
    check(driver.execute_script("return KavrinWeb.audio.started;"), "the first key press started the sound")
    before = canvas_picture(driver)
    driver.execute_script("KavrinWeb.frameGaps = [];")
    actions = ActionChains(driver)
    actions.key_down(Keys.SHIFT).key_down(Keys.ARROW_RIGHT).pause(2.5).key_up(Keys.ARROW_RIGHT).key_up(Keys.SHIFT)
    actions.perform()
    play_gaps = driver.execute_script("return KavrinWeb.frameGaps;")
    check(canvas_picture(driver) != before, "running right moves the world on the screen")
    check("level:" in texts(driver), "still playing after the run")
    # P pauses: the picture holds (pause frames draw no HUD of their own)
    # and the sound stands still, through a hidden page too, until P again.
    press(driver, "p")
    sound_state = "return KavrinWeb.audio.context.state === %r;"
    wait_for(driver, sound_state % "suspended", "P pauses the game and its sound", 10)
    time.sleep(0.3)
    check("time:" not in texts(driver), "no play frame is drawn in the pause")
    hide = ("Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});"
            "document.dispatchEvent(new Event('visibilitychange'));")
    driver.execute_script(hide % "true")
    time.sleep(0.5)
    driver.execute_script(hide % "false")
    time.sleep(0.5)
    check(driver.execute_script(sound_state % "suspended"), "the sound stays still in the pause after the page is shown again")
    press(driver, "p")
    wait_for(driver, sound_state % "running", "P again ends the pause and the sound goes on", 10)
    wait_text(driver, "time:", "play goes on after the pause", 10)
    press(driver, Keys.ESCAPE)
    wait_text(driver, "your score: ", "Escape gives up: the game-over screen", 30)
    check(driver.execute_script("return KavrinWeb.log.indexOf('chunk 10') >= 0;"), "the game-over sound plays")
    press(driver, Keys.RETURN)
    wait_for(driver, "return KavrinWeb.texts.indexOf('score:') >= 0 && KavrinWeb.texts.indexOf('your score: ') < 0;",
             "Return leaves the game-over screen for the menu", 30)
    for _ in range(3):
        press(driver, Keys.ARROW_DOWN)
        time.sleep(0.1)
    press(driver, Keys.RETURN)
    wait_for(driver, "return KavrinWeb.ended;", "the menu's quit entry ends the game", 30)
    check("Reload" in driver.find_element("id", "status").text, "the page says the game has ended")
    return menu_gaps, play_gaps


# A gamepad in the browser's standard layout, whose buttons the test sets.
FAKE_PAD = """
window.fakePad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                  buttons: Array.from({length: 17}, function () { return {pressed: false, value: 0}; })};
navigator.getGamepads = function () { return [window.fakePad]; };
"""


def pad_press(driver, button):
    driver.execute_script("fakePad.buttons[%d] = {pressed: true, value: 1};" % button)
    time.sleep(0.1)
    driver.execute_script("fakePad.buttons[%d] = {pressed: false, value: 0};" % button)
    time.sleep(0.1)


def check_hidden_page(driver, url):
    open_page(driver, url)
    driver.execute_script(FAKE_PAD)
    wait_text(driver, "presents", "the title sequence shows", 30)
    pad_press(driver, 9)
    wait_text(driver, "score:", "the gamepad's Start leaves the title for the menu")
    # Here no track was decoded before: the menu's is, when it first plays.
    wait_for(driver, "var m = KavrinWeb.audio.music; return m && m.slot === 1;",
             "the menu's track is decoded and plays when it is first asked for", 20)
    # The d-pad's down moves the menu on one entry, which pays a point.
    pad_press(driver, 13)
    wait_for(driver, "return KavrinWeb.texts.indexOf('1') >= 0;", "the gamepad's d-pad moves through the menu", 10)
    hide = ("Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});"
            "document.dispatchEvent(new Event('visibilitychange'));")
    driver.execute_script(hide % "true")
    time.sleep(0.5)
    flips = driver.execute_script("return KavrinWeb.flips;")
    time.sleep(1.5)
    check(driver.execute_script("return KavrinWeb.flips;") == flips, "a hidden page draws no frames")
    driver.execute_script("KavrinWeb.frameGaps = []; KavrinWeb.shownAt = performance.now();")
    driver.execute_script(hide % "false")
    wait_for(driver, "return KavrinWeb.flips >= %d;" % (flips + 30), "the page plays on when shown again", 30)
    # Frames made up for the two seconds away would come as fast as they can
    # be drawn; the game's frame clock allows one per 10 ms at most.
    shown = driver.execute_script("return [KavrinWeb.flips, performance.now() - KavrinWeb.shownAt];")
    check(shown[0] - flips <= shown[1] / 10 + 5,
          "no burst of frames after the pause (%d frames in %.0f ms)" % (shown[0] - flips, shown[1]))
    page_errors(driver, "around hiding the page")


def replay(driver, url, level, frames, give_up=0):
    open_page(driver, url + "?replay")
    with open(os.path.join(SOURCE, "data", "levels", "routes", "%02d.route" % level)) as f:
        route = f.read()
    driver.execute_script("FS.writeFile('/tmp/route', arguments[0]);", route)
    # The replay never waits for real time, so it runs to its end in one call.
    script = ("try { return Module.ccall('kavrinReplay', 'string', ['number', 'string', 'string', 'number'],"
              " [arguments[0], '/tmp/route', arguments[1], arguments[2]]); } catch (e) { return 'error ' + e; }")
    answer = driver.execute_script(script, level, " ".join(str(f) for f in frames), give_up)
    if answer.startswith("error"):
        check(False, "level %d's replay runs: %s" % (level, answer))
    result = {}
    for line in answer.splitlines():
        key, _, value = line.partition(" ")
        result[key] = value
    return result


def check_high_score(driver, url):
    # Level 1's route finishes the level with a score; giving up a little
    # later in level 2 costs a life, still leaving more than no high score.
    with open(os.path.join(SOURCE, "data", "levels", "routes", "01.route")) as f:
        last = max(int(line.split()[0]) for line in f if line.strip() and not line.lstrip().startswith("#"))
    result = replay(driver, url, 1, [], give_up=last + 300)
    score = result.get("score", "?")
    check(result.get("playing") == "0" and int(score) > 0, "the game ended with a score to keep (%s)" % score)
    wait_for(driver, "return KavrinWeb.savedScore !== null && KavrinWeb.savedScore.trim() === %r;" % score, "the high score is stored in the browser", 20)
    open_page(driver, url + "?replay")
    kept = driver.execute_script("try { return new TextDecoder().decode(FS.readFile('/game/scr')); }"
                                 " catch (e) { return null; }")
    check(kept is not None and kept.strip() == score, "the high score survives a reload (%r)" % kept)
    page_errors(driver, "around the high score")


def check_routes(driver, url):
    shots = {}
    with open(os.path.join(SOURCE, "tests", "data", "picture_checksums.txt")) as f:
        for line in f:
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            level, frame, checksum = line.split()[:3]
            shots.setdefault(int(level), []).append((int(frame), checksum))
    same = total = 0
    for level in sorted(shots):
        start = time.monotonic()
        result = replay(driver, url, level, [frame for frame, _ in shots[level]])
        differ = []
        for frame, checksum in shots[level]:
            total += 1
            if result.get(str(frame)) == checksum:
                same += 1
            else:
                differ.append("frame %d: %s" % (frame, result.get(str(frame), "not drawn")))
        check(not differ, "level %d's route draws its %d pictures (%.1f s)%s" % (
            level, len(shots[level]), time.monotonic() - start, "" if not differ else ": " + ", ".join(differ)))
        page_errors(driver, "replaying level %d" % level)
    print("pictures: %d of %d equal" % (same, total))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: test_web.py PAGE_DIR GAME_DIR")
    page_dir, game_dir = sys.argv[1:]
    server = serve(page_dir)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="kavrin-web-")
    driver = browser(profile)
    try:
        check_load_and_sounds(driver, url, game_dir)
        menu_gaps, play_gaps = check_real_play(driver)
        page_errors(driver, "in the played game")
        for name, gaps in (("menu", menu_gaps), ("play", play_gaps)):
            if gaps:
                print("frame pacing, %s: %d frames, median %.2f ms, 99th percentile %.2f ms" % (
                    name, len(gaps), statistics.median(gaps), percentile(gaps, 99)))
        check(bool(play_gaps) and 10.5 <= statistics.median(play_gaps) <= 13.5,
              "play runs at the game's pace of a frame per 11 ms (median)")
        check_hidden_page(driver, url)
        check_high_score(driver, url)
        check_routes(driver, url)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
