#!/usr/bin/env python3
"""The game in a phone-sized headless Chromium (WebGL2 through SwiftShader), served from build/web
on 127.0.0.1:
  - the main screen and the drive are drawn (not blank), and a real touch starts the drive;
  - the first-launch script reaches the result screen and back, and its trace is the native
    headless run's at the same fixed step;
  - after a reload the main screen shows the next level: the progress was kept in IndexedDB;
  - the page installs (manifest, service worker) and says so plainly where WebGL2 is missing.
Screenshots are kept in the artefacts directory.

Usage: web_test.py PAGE_DIR NATIVE_GAME ARTEFACTS_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))
from browser import Browser, BrowserError  # noqa: E402
import picture  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# A fixed step four times the display's keeps the scripted drive short in software rendering;
# the native run takes the same step, so the traces compare record for record.
STEP = "0.0625"
NOW = "2024-03-01T09:30:00"
LOADED = "document.body.dataset.firstFrame"

failures = []
# Figures for docs/PERFORMANCE.md, written next to the screenshots (not checked: machines differ).
measures = {}


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


def serve(page_dir):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), page_dir],
                              stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def brotli_sizes(page_dir):
    """Each file's size as the server would send it compressed with brotli at its best."""
    sizes = {}
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as file:
            packed = subprocess.run(["brotli", "-c", "-q", "11"], stdin=file, stdout=subprocess.PIPE, check=True)
        sizes[name] = len(packed.stdout)
    return sizes


def not_blank(path):
    return picture.colour_count(path) >= 12


def native_trace(native_game, script, directory):
    trace = os.path.join(directory, "native.jsonl")
    subprocess.run([native_game, "--headless", "--script", script, "--dt", STEP, "--now", NOW,
                    "--trace", trace, "--data-dir", os.path.join(directory, "native-data")],
                   check=True, stdout=subprocess.DEVNULL)
    with open(trace) as file:
        return file.read()


def comparable(trace):
    """The trace without what differs by design: the content's install path in the start record
    and pointer positions, which are in each screen's own pixels (a phone's page, the headless
    run's reference canvas)."""
    records = []
    for line in trace.splitlines():
        record = json.loads(line)
        if record.get("type") == "start":
            record.pop("content", None)
        record.pop("position", None)
        records.append(json.dumps(record, sort_keys=True))
    return "\n".join(records)


def first_difference(web, native):
    for number, (a, b) in enumerate(zip(web.splitlines(), native.splitlines()), start=1):
        if a != b:
            return f"line {number}:\n  browser: {a[:300]}\n  native:  {b[:300]}"
    return f"the browser's trace has {len(web.splitlines())} lines, the native one {len(native.splitlines())}"


def test_touch_play(address, artefacts):
    with Browser() as browser:
        browser.open(address)
        first_frame = browser.wait_for(LOADED, 60, "the page to draw its first frame")
        measures["navigation to first frame (ms)"] = int(first_frame)
        time.sleep(2)
        main = browser.screenshot(os.path.join(artefacts, "main.png"))
        check(not_blank(main), "the main screen is drawn")
        # Tap to start, then hold the finger down in the lower half: the drive, overtaking.
        browser.touch("touchStart", 195, 480)
        browser.touch("touchEnd", 195, 480)
        time.sleep(3)
        browser.touch("touchStart", 195, 600)
        time.sleep(1.5)
        drive = browser.screenshot(os.path.join(artefacts, "drive.png"))
        browser.touch("touchEnd", 195, 600)
        check(not_blank(drive), "the drive is drawn")
        check(picture.difference(main, drive) > 0.05, "a touch starts the drive (the picture changes)")
        registered = browser.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))",
                                      30, "the service worker")
        check(registered, "the service worker is active (the page works offline)")
        manifest = browser.evaluate("fetch('manifest.webmanifest').then(r => r.json())"
                                    ".then(m => m.display + ' ' + m.orientation + ' ' + m.icons.length)")
        check(manifest == "fullscreen portrait 3", f"the manifest makes it an installable portrait app ({manifest})")


def test_first_launch_and_reload(address, native_game, artefacts):
    script = os.path.join(ROOT, "content", "scripts", "first_launch.jsonl")
    with tempfile.TemporaryDirectory() as scratch, Browser() as browser:
        browser.open(f"{address}?script=first_launch&trace=1&dt={STEP}&now={NOW}")
        ended = browser.wait_for("document.body.dataset.ended", 400, "the first-launch script to end")
        report = browser.evaluate("document.getElementById('report').textContent")
        browser.screenshot(os.path.join(artefacts, "first_launch_end.png"))
        check(ended == "0", f"the first-launch script runs to its end (exit code {ended})")
        timing = browser.evaluate("[document.body.dataset.firstFrame, document.body.dataset.endedAt]")
        frames = int(report.split("frames ", 1)[1].split()[0]) if "frames " in report else 0
        if frames:
            measures["first launch: frames"] = frames
            measures["first launch: ms per frame (game and drawing)"] = round(
                (int(timing[1]) - int(timing[0])) / frames, 2)
        check("levels finished 1" in report and "stored level index 1" in report,
              "the first launch finishes the level and stores the next one:\n" + report)
        web = browser.evaluate("document.getElementById('trace').textContent")
        with open(os.path.join(artefacts, "first_launch.browser.jsonl"), "w") as file:
            file.write(web)
        web, native = comparable(web), comparable(native_trace(native_game, script, scratch))
        check(web == native, "the browser's trace is the native headless one at the same step" +
              ("" if web == native else ": first difference at " + first_difference(web, native)))

        browser.wait_for("Number(document.body.dataset.saved || 0) > 0", 20, "the progress to be saved")
        steps = urllib.parse.quote('{"wait_for": {"screen": "Main"}, "timeout": 5}\n{"wait": 1}\n')
        browser.open(f"{address}?steps={steps}")
        browser.wait_for("document.body.dataset.ended", 60, "the reloaded page to show the main screen")
        report = browser.evaluate("document.getElementById('report').textContent")
        reloaded = browser.screenshot(os.path.join(artefacts, "after_reload.png"))
        check("stored level index 1" in report and "screen Main" in report,
              "after a reload the main screen offers the next level:\n" + report)
        check(not_blank(reloaded), "the reloaded main screen is drawn")


def test_without_webgl(address, artefacts):
    with Browser() as browser:
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source":
                     "HTMLCanvasElement.prototype.getContext = function () { return null; };"}, session=True)
        browser.open(address)
        ended = browser.wait_for("document.body.dataset.ended", 30, "the page to give up")
        message = browser.evaluate("document.getElementById('message').textContent")
        browser.screenshot(os.path.join(artefacts, "no_webgl.png"))
        check(ended == "message" and "WebGL2" in message, f"without WebGL2 the page says so: {message!r}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    page_dir, native_game, artefacts = sys.argv[1:]
    os.makedirs(artefacts, exist_ok=True)
    sizes = brotli_sizes(page_dir)
    measures["brotli transfer size (bytes)"] = sum(sizes.values())
    measures["brotli size per file (bytes)"] = sizes
    server, address = serve(page_dir)
    try:
        for test in (lambda: test_touch_play(address, artefacts),
                     lambda: test_first_launch_and_reload(address, native_game, artefacts),
                     lambda: test_without_webgl(address, artefacts)):
            try:
                test()
            except BrowserError as error:
                check(False, str(error))
    finally:
        server.terminate()
        server.wait()
    with open(os.path.join(artefacts, "measures.json"), "w") as file:
        json.dump(measures, file, indent=2)
    print("measured:", json.dumps(measures))
    print(f"screenshots and traces in {artefacts}")
    if failures:
        print(f"{len(failures)} browser check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
