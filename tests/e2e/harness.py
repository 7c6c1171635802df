"""Drives the real game executable as a player would, for the end-to-end tests.

The game is copied into a fresh empty folder (a new player's install: it writes config.ini,
highscores and screenshots there), started on the X display the test runs under (Xvfb), and
driven with synthetic keys and mouse through xdotool. Screenshots of the whole screen are taken
with ImageMagick's `import` and kept in $QX_SHOTS for a person to look at.
"""
import os
import shutil
import subprocess
import tempfile
import time

GAME = os.environ.get("QX_GAME", "")
X11CLOSE = os.environ.get("QX_X11CLOSE", "")
SHOTS = os.environ.get("QX_SHOTS", os.path.join(tempfile.gettempdir(), "quarrix-shots"))


class Game:
    def __init__(self, folder=None, env=None):
        self.folder = folder or tempfile.mkdtemp(prefix="quarrix-e2e-")
        self.exe = os.path.join(self.folder, "quarrix")
        if not os.path.exists(self.exe):
            shutil.copy2(GAME, self.exe)
        self.env = dict(os.environ)
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        for name, value in (env or {}).items():  # None removes the variable
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        self.proc = None
        self.window = None

    def start(self, timeout=30):
        # Started from another folder on purpose: the game must find its own folder itself.
        self.stdout = open(os.path.join(self.folder, "stdout.txt"), "wb")
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "wb")
        self.proc = subprocess.Popen([self.exe], cwd="/", env=self.env,
                                     stdout=self.stdout, stderr=self.stderr)
        self.window = self.wait_window(timeout)
        return self

    def run_to_end(self, timeout=30):
        """Runs the game without waiting for a window; its exit status and standard error."""
        try:
            done = subprocess.run([self.exe], cwd="/", env=self.env, capture_output=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("game still running after %s s" % timeout)
        return done.returncode, done.stderr.decode("latin-1")

    def wait_window(self, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("game ended early with status %s: %s" %
                                     (self.proc.returncode, self.read("stderr.txt")))
            out = subprocess.run(["xdotool", "search", "--name", "^Quarrix$"],
                                 capture_output=True, text=True)
            ids = out.stdout.split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        raise AssertionError("no game window after %s s" % timeout)

    def read(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            return f.read().decode("latin-1")

    def key(self, *names, delay_ms=60):
        """Presses and releases each key in turn (xdotool key names: Return, Escape, Up, a...)."""
        for name in names:
            subprocess.run(["xdotool", "keydown", "--window", self.window, name], check=True)
            time.sleep(delay_ms / 1000.0)
            subprocess.run(["xdotool", "keyup", "--window", self.window, name], check=True)
            time.sleep(delay_ms / 1000.0)

    def hold(self, name, seconds):
        subprocess.run(["xdotool", "keydown", "--window", self.window, name], check=True)
        time.sleep(seconds)
        subprocess.run(["xdotool", "keyup", "--window", self.window, name], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--window", self.window, "--delay", "80", text],
                       check=True)

    def mouse_move(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)],
                       check=True)

    def click(self, button=1):
        subprocess.run(["xdotool", "click", "--window", self.window, str(button)], check=True)

    def screenshot(self, name, keep=True):
        """The whole screen as a PNG: kept in $QX_SHOTS for a person to look at, or (keep=False,
        for polling) in the game's own folder, so runs in parallel never share a file."""
        folder = SHOTS if keep else self.folder
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        partial = path + ".part.png"
        subprocess.run(["import", "-window", "root", partial], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.replace(partial, path)
        return path

    def close_window(self):
        subprocess.run([X11CLOSE, self.window], check=True)

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise AssertionError("game did not end within %s s" % timeout)

    def alive(self):
        return self.proc.poll() is None

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def mean_brightness(png, x=None, y=None, w=None, h=None):
    """Mean brightness 0..1 of a screenshot, or of the rectangle given (screen pixels)."""
    args = ["/usr/bin/convert", png]
    if x is not None:
        args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    args += ["-colorspace", "Gray", "-format", "%[fx:mean]", "info:"]
    out = subprocess.run(args, capture_output=True, text=True, check=True)
    return float(out.stdout.strip())


def lit_fraction(png, x, y, w, h, level="15%"):
    """The share of pixels in the rectangle brighter than `level`: glowing outlines on black."""
    args = ["/usr/bin/convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
            "-colorspace", "Gray", "-threshold", level, "-format", "%[fx:mean]", "info:"]
    out = subprocess.run(args, capture_output=True, text=True, check=True)
    return float(out.stdout.strip())


def run_tests(tests):
    """Runs each test function; prints a closing 'N passed, N failed' line; exits non-zero on failure."""
    import sys
    import traceback
    passed = failed = 0
    for test in tests:
        try:
            test()
            passed += 1
            print("PASS", test.__name__, flush=True)
        except Exception:
            failed += 1
            print("FAIL", test.__name__, flush=True)
            traceback.print_exc()
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)
