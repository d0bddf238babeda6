"""A headless Chromium driven over the DevTools protocol through a pipe (no network port, no
libraries beyond Python's own): open a page at phone size, wait for what the page says, touch the
screen, take screenshots."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}


def find_chromium():
    return shutil.which("chromium") or shutil.which("chromium-browser")


class BrowserError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with a profile of its own (kept across pages, as a phone keeps the
    browser's storage) and one tab."""

    def __init__(self, profile_dir=None):
        self.profile_dir = profile_dir or tempfile.mkdtemp(prefix="pl-browser-")
        to_chrome_read, to_chrome_write = os.pipe()
        from_chrome_read, from_chrome_write = os.pipe()
        # The protocol pipe is fds 3 (commands in) and 4 (replies out) of the browser.
        def connect():
            commands, replies = os.dup(to_chrome_read), os.dup(from_chrome_write)
            os.dup2(commands, 3)
            os.dup2(replies, 4)

        args = [find_chromium(), "--headless", "--no-sandbox", "--remote-debugging-pipe",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--hide-scrollbars",
                "--mute-audio", "--autoplay-policy=no-user-gesture-required", "--no-first-run",
                "--user-data-dir=" + self.profile_dir, "about:blank"]
        self.process = subprocess.Popen(args, preexec_fn=connect, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_read)
        os.close(from_chrome_write)
        self._out = os.fdopen(to_chrome_write, "wb", buffering=0)
        self._in = os.fdopen(from_chrome_read, "rb", buffering=0)
        self._buffer = b""
        self._next_id = 0
        self.console = []
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(domain + ".enable", session=True)
        self.send("Emulation.setDeviceMetricsOverride", PHONE, session=True)
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=True)

    def close(self):
        try:
            self.send("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = self._in.read(1 << 16)
            if not chunk:
                raise BrowserError("the browser closed its protocol pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=False):
        self._next_id += 1
        command = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = self.session
        self._out.write(json.dumps(command).encode() + b"\0")
        while True:
            message = self._read_message()
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append(" ".join(str(arg.get("value", "")) for arg in args))
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})

    def open(self, url):
        self.send("Page.navigate", {"url": url}, session=True)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True}, session=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls `expression` until it is truthy; its value. Raises naming `what` on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None  # the page is still on its way (no body yet)
            if value:
                return value
            time.sleep(0.2)
        raise BrowserError(f"timed out after {timeout} s waiting for {what}; console: {self.console[-5:]}")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"}, session=True)["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))
        return path

    def canvas_pixels(self):
        """The canvas's picture, shrunk, as a list of (r, g, b) tuples read back in the page."""
        return self.evaluate("""(() => {
            const source = document.getElementById('canvas');
            const small = document.createElement('canvas');
            small.width = 39; small.height = 84;
            const context = small.getContext('2d');
            context.drawImage(source, 0, 0, small.width, small.height);
            const data = context.getImageData(0, 0, small.width, small.height).data;
            const pixels = [];
            for (let i = 0; i < data.length; i += 4) pixels.push([data[i], data[i + 1], data[i + 2]]);
            return pixels;
        })()""")

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points}, session=True)
