"""A small client for headless Chromium's DevTools protocol, shared by page-shot and
browser-test. Only the standard library: the protocol is spoken over a plain WebSocket
written here, and screenshots are read back with a PNG reader of our own.
"""
import base64, json, os, shutil, signal, socket, struct, subprocess, tempfile, time
import urllib.request, zlib


class Socket:
    def __init__(self, url):
        assert url.startswith("ws://")
        host, _, path = url[5:].partition("/")
        name, _, port = host.partition(":")
        self.s = socket.create_connection((name, int(port)))
        key = base64.b64encode(os.urandom(16)).decode()
        self.s.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
                        f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                        "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            head += self.s.recv(1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("DevTools refused the WebSocket: " + head.decode(errors="replace"))
        self.next_id = 0
        # Events that came while waiting for answers, for callers that look at them.
        self.events = []

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.s.recv(n - len(data))
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            data += chunk
        return data

    def send(self, method, **params):
        self.next_id += 1
        body = json.dumps({"id": self.next_id, "method": method, "params": params}).encode()
        mask = os.urandom(4)
        n = len(body)
        head = b"\x81" + (bytes([0x80 | n]) if n < 126 else
                          bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 else
                          bytes([0x80 | 127]) + struct.pack(">Q", n))
        self.s.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(body)))
        while True:
            message = self.receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            if "method" in message:
                self.events.append(message)

    def receive(self):
        text = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            text += self._read(n)
            if b0 & 0x80:
                return json.loads(text)


class Browser:
    """Headless Chromium in its own process group with a profile of its own, which lives
    as long as this object does: pages loaded one after another share its storage."""

    def __init__(self, width, height):
        browser = shutil.which("chromium") or shutil.which("chromium-browser")
        if not browser:
            raise RuntimeError("no chromium (apt-get install chromium)")
        self.profile = tempfile.mkdtemp(prefix="inkflow-browser-")
        self.proc = subprocess.Popen(
            [browser, "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             "--no-first-run", "--no-default-browser-check", "--disable-gpu",
             "--disable-dev-shm-usage",
             f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            port_file = os.path.join(self.profile, "DevToolsActivePort")
            deadline = time.time() + 90  # a busy small machine starts it slowly
            while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
                if self.proc.poll() is not None:
                    raise RuntimeError(f"chromium exited with status {self.proc.returncode}")
                if time.time() > deadline:
                    raise RuntimeError("chromium did not open its DevTools port")
                time.sleep(0.05)
            port = open(port_file).read().split()[0]
            targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
            page = next(t for t in targets if t["type"] == "page")
            self.ws = Socket(page["webSocketDebuggerUrl"])
            self.ws.send("Page.enable")
            self.ws.send("Runtime.enable")
            self.ws.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                         deviceScaleFactor=1, mobile=False)
        except BaseException:
            self.close()
            raise

    def close(self):
        # By its process group: the browser's helpers go with it, and outlive the browser
        # itself by a moment, so the group is waited for until it is empty.
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        # Killed after 10 s; after 15 s what is left can only be zombies nobody reaps.
        started = time.time()
        killed = False
        while time.time() - started < 15:
            self.proc.poll()
            try:
                os.killpg(self.proc.pid, 0)
            except ProcessLookupError:
                break
            if not killed and time.time() - started > 10:
                os.killpg(self.proc.pid, signal.SIGKILL)
                killed = True
            time.sleep(0.05)
        self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def evaluate(self, expression):
        r = self.ws.send("Runtime.evaluate", expression=expression, awaitPromise=True,
                         returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError("the page failed: " + json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def open_game(self, url, timeout):
        """Loads the page and waits until the game has started (main has run); returns
        the seconds that took, measured here."""
        # The old page may still answer for a moment: marked, it is told from the new one.
        self.evaluate("window.inkflowOldPage = true")
        started = time.time()
        self.ws.send("Page.navigate", url=url)
        while not self.evaluate("!window.inkflowOldPage && typeof Module !== 'undefined' && "
                                "!!Module.inkflowStartedAt"):
            aborted = self.evaluate("typeof Module !== 'undefined' && Module.inkflowAborted")
            if aborted:
                raise RuntimeError("the game stopped: " + str(aborted))
            if time.time() - started > timeout:
                raise RuntimeError(f"the game did not start within {timeout} s: {url}")
            time.sleep(0.05)
        return time.time() - started

    def frames(self, n):
        # Frames drawn by the game's loop come one per animation frame.
        self.evaluate("new Promise(done => { let n = %d; const tick = () => --n > 0 ? "
                      "requestAnimationFrame(tick) : done(); requestAnimationFrame(tick); })"
                      % max(1, n))

    def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.time() > deadline:
                raise RuntimeError(f"{what}: not within {timeout} s")
            time.sleep(0.05)

    def screenshot(self):
        return base64.b64decode(self.ws.send("Page.captureScreenshot", format="png")["data"])

    def console_lines(self):
        """Text of every console call seen so far, oldest first."""
        lines = []
        for e in self.ws.events:
            if e["method"] == "Runtime.consoleAPICalled":
                args = e["params"].get("args", [])
                lines.append(" ".join(str(a.get("value", a.get("description", "")))
                                      for a in args))
        return lines


def read_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG, as Chromium writes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"PNG kind not read here: depth {depth}, colour {colour}")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        prev = line
        if channels == 3:
            line = bytearray(v for px in range(width) for v in (*line[px * 3:px * 3 + 3], 255))
        rows.append(bytes(line))
    return width, height, rows
