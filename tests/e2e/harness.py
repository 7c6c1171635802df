"""Drives the game executable as a player would, for the end-to-end tests.

The game is copied into a fresh empty folder (a new player's install: it writes config.ini,
highscores and screenshots there), started on the X display the test runs under (Xvfb), and
driven with synthetic keys and mouse through xdotool. Screenshots of the whole screen are taken
with ImageMagick's `import` and kept in $QX_SHOTS for a person to look at.

Nothing waits a fixed time for the game: every step waits for what it expects to see (a window,
a picture in a screen region, a file) with a generous upper bound. The only fixed pauses are a
key's press and release, so the game's per-frame input polling sees each key once.

$QX_GAME is the end-to-end build of the game, which takes two test-only settings from the
environment: QX_TEST_SEED fixes the seed every new game starts from (see LOST_GAME_SEED), and
QX_TEST_SCORE_PORT points the online score table at a test score service on 127.0.0.1.
$QX_SHIPPED_GAME is the shipped executable, which reads neither.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

GAME = os.environ.get("QX_GAME", "")
SHIPPED_GAME = os.environ.get("QX_SHIPPED_GAME", "")
SCORE_SERVICE = os.environ.get("QX_SCORE_SERVICE", "")
X11CLOSE = os.environ.get("QX_X11CLOSE", "")
# One folder per script: scripts run in parallel and read their kept screenshots back.
SHOTS = os.environ.get("QX_SHOTS") or os.path.join(
    tempfile.gettempdir(), "quarrix-shots",
    os.path.splitext(os.path.basename(sys.argv[0]))[0] or "interactive")

# A normal game started from this seed with the pointer at POINTER (window pixels) and fire
# held from its start aims at the level's roid as it drifts in; the roid and its pieces usually
# finish the shield within seconds, with a score. Where the pieces hit depends on where the
# frames drew them, so a real run may come through: then the ship flies on through what is
# left (see lose_the_ship).
LOST_GAME_SEED = 14
POINTER = (130, 740)

# The game window (1024 x 768) sits at (128, 128) on the 1280 x 1024 Xvfb screen.
WX, WY = 128, 128
W, H = 1024, 768
CX, CY = W // 2, H // 2  # the window's centre in window pixels
LOGO = (WX + 200, WY + 100, 624, 150)  # the title logo over the menu and its pages


def wait_until(check, timeout, what, every=0.1):
    """Calls check() until it returns something true, which it returns; fails after `timeout` s."""
    deadline = time.time() + timeout
    while True:
        got = check()
        if got:
            return got
        if time.time() > deadline:
            raise AssertionError("%s: not seen within %s s" % (what, timeout))
        time.sleep(every)


class Game:
    def __init__(self, folder=None, env=None, exe=None):
        self.folder = folder or tempfile.mkdtemp(prefix="quarrix-e2e-")
        self.exe = os.path.join(self.folder, "quarrix")
        if not os.path.exists(self.exe):
            shutil.copy2(exe or GAME, self.exe)
        self.env = dict(os.environ)
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        for name, value in (env or {}).items():  # None removes the variable
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        # The game counts the frames it shows into this file (platform/framestats.h), outside
        # its own folder, so keys can wait for frames instead of guessing how long a frame takes.
        self.env.setdefault("QUARRIX_FRAME_STATS",
                            os.path.join(tempfile.mkdtemp(prefix="quarrix-e2e-frames-"), "frames"))
        self.proc = None
        self.window = None
        self.released = None  # when the last key's release was sent

    def start(self, timeout=60):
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
        def window():
            if self.proc.poll() is not None:
                raise AssertionError("game ended early with status %s: %s" %
                                     (self.proc.returncode, self.read("stderr.txt")))
            out = subprocess.run(["xdotool", "search", "--name", "^Quarrix$"],
                                 capture_output=True, text=True)
            ids = out.stdout.split()
            return ids[-1] if ids else None
        return wait_until(window, timeout, "the game window")

    def read(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            return f.read().decode("latin-1")

    def frames(self):
        """Frames the game has shown so far (0 before the first is counted)."""
        try:
            with open(self.env["QUARRIX_FRAME_STATS"], "rb") as f:
                data = f.read(8)
        except OSError:
            return 0
        return struct.unpack("=Q", data)[0] if len(data) == 8 else 0

    def wait_frames(self, since, count=2, least_s=0.12, stall_s=0.5):
        """Waits until the game has shown `count` frames beyond `since`, and at least least_s:
        a key held or released for that long lands in frames of its own however slowly a
        loaded machine draws. Gives up once no frame has come for stall_s (loading and the
        banner's hold show none; a key pressed then is queued all the same) or the game ends."""
        start = last = time.time()
        shown = since
        while self.proc.poll() is None:
            now = time.time()
            frames = self.frames()
            if frames != shown:
                shown, last = frames, now
            if now - start >= least_s and (frames >= since + count or now - last >= stall_s):
                return
            time.sleep(0.01)

    def key(self, *names, delay_ms=120):
        """Presses and releases each key in turn (xdotool key names: Return, Escape, Up, a...),
        each held and then released for delay_ms and for two of the game's frames, so every key
        lands in a frame of its own even when a loaded machine draws only a few frames a second
        (the menu moves once a frame, however many presses came in it)."""
        for name in names:
            shown = self.frames()
            subprocess.run(["xdotool", "keydown", "--window", self.window, name], check=True)
            self.wait_frames(shown, least_s=delay_ms / 1000.0)
            # A key that ends the game (the quit confirmation's "Yes") may close the window
            # before its release is sent. It is released all the same: the X server would
            # otherwise hold the key down, and the next game started on it would never see
            # that key pressed.
            shown = self.frames()
            up = subprocess.run(["xdotool", "keyup", "--window", self.window, name],
                                stderr=subprocess.DEVNULL)
            if up.returncode != 0:
                subprocess.run(["xdotool", "keyup", name], check=True)
            self.released = time.time()
            self.wait_frames(shown, least_s=delay_ms / 1000.0)

    def hold(self, name, seconds):
        """Holds a key down for a while: how long the player presses it, not a wait."""
        subprocess.run(["xdotool", "keydown", "--window", self.window, name], check=True)
        time.sleep(seconds)
        subprocess.run(["xdotool", "keyup", "--window", self.window, name], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--window", self.window, "--delay", "150", text],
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

    def wait_shot(self, name, test, timeout=30, what=None):
        """Takes screenshots until test(png) holds; that one is kept in $QX_SHOTS as `name` and
        its path returned. Fails when the game ends or `timeout` s pass first."""
        def seen():
            if self.proc.poll() is not None:
                raise AssertionError("game ended while waiting for %s: %s" %
                                     (what or name, self.read("stderr.txt")))
            png = self.screenshot(name + "-poll", keep=False)
            return png if test(png) else None
        png = wait_until(seen, timeout, what or name, every=0.05)
        os.makedirs(SHOTS, exist_ok=True)
        kept = os.path.join(SHOTS, name + ".png")
        shutil.copyfile(png, kept + ".part.png")  # never seen half-written
        os.replace(kept + ".part.png", kept)
        return kept

    def wait_file(self, name, test, timeout=30):
        """Waits until the game's file `name` exists and test(its text) holds; returns the text."""
        return wait_until(lambda: (lambda t: t if t and test(t) else None)(self.read(name)),
                          timeout, "%s as expected: %r" % (name, self.read(name)))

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


def brightness_at(png, x, y, w=200, h=24):
    """Mean brightness of a band centred on the window point (x, y)."""
    return mean_brightness(png, WX + x - w // 2, WY + y - h // 2, w, h)


def logo_shown(png):
    return mean_brightness(png, *LOGO) > 0.01


def main_menu(png):
    """The main menu with "New Game" highlighted: brighter than "Credits" below it."""
    return (logo_shown(png) and brightness_at(png, CX, CY + 120) > 0.003 and
            brightness_at(png, CX, CY - 30) > brightness_at(png, CX, CY) > 0.005)


def game_type_screen(png):
    """"Normal Game" highlighted over "Basic Training" and "Back"; no fourth button below."""
    return (logo_shown(png) and
            brightness_at(png, CX, CY + 90) < 0.5 * brightness_at(png, CX, CY) and
            brightness_at(png, CX, CY - 30) > brightness_at(png, CX, CY) > 0.005)


def in_play(png):
    """A game under way: the head-up display's score at the top left, no menu logo."""
    return mean_brightness(png, WX, WY, 160, 16) > 0.02 and not logo_shown(png)


def start_at_menu(game=None, exe=None, pointer_in_window=True):
    """A fresh install started and taken past the banner to the main menu, the pointer at
    POINTER (on no button), "New Game" highlighted. Without pointer_in_window the pointer is
    parked on the screen's corner, outside the window, before the game starts, and never
    moves: the game sees no motion at all."""
    if not pointer_in_window:
        subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    game = game or Game(exe=exe)
    game.start()
    game.key("space")  # ends the banner hold at once
    if pointer_in_window:
        game.mouse_move(*POINTER)
    # Fade in, loading, fade out: the menu is up once its title logo shows. Keys sent before
    # that would be flushed by start-up's last step.
    game.wait_shot("menu-up", main_menu, timeout=60, what="the main menu")
    return game


def start_game(game, *keys, test=in_play):
    """From the main menu: "New Game", then `keys` on the game-type screen; waits for test."""
    game.key("Return")
    game.wait_shot("game-type", game_type_screen, what="the game-type screen")
    game.key(*keys)
    return game.wait_shot("game-started", test, what="the game")


def start_lost_game(game):
    """From the main menu, a normal game from LOST_GAME_SEED with the pointer where that run
    needs it: the ship will be lost without a key touched."""
    # The ship's first step turns it by the pointer's distance from the window's centre line. A
    # move to where the pointer already is sends no event, and one sent while the window was
    # still coming up may have been lost: two moves, seen by the running menu before the key.
    game.mouse_move(POINTER[0] - 10, POINTER[1])
    game.mouse_move(*POINTER)
    return start_game(game, "Return")


def shield_gone(png):
    """True when the left shield gauge shows only its dim background next to the centre, where
    any shield of 2 points or more draws its bright bar (3 pixels a point, ending 26 pixels
    left of the centre, 20 pixels above the bottom). The bar's far end, lit only by a full
    shield, gives the background's brightness; a screenshot taken before the display was drawn
    shows no gauge at all and does not count. A low shield's gauge pulses between blue and
    white, down to a dim blue background."""
    y = WY + H - 20
    bar = mean_brightness(png, WX + CX - 26 - 6, y, 6, 4)
    background = mean_brightness(png, WX + CX - 26 - 178, y, 6, 4)
    return background > 0.015 and bar < background * 1.15


def banner_shows(png):
    """True when bright text stands where the "game over" banner is centred."""
    return mean_brightness(png, WX + CX - 220, WY + CY - 100, 440, 80) > 0.03


def game_over(png):
    return shield_gone(png) and banner_shows(png)


def lose_the_ship(game, name="ship-lost"):
    """Fire held, waits for the ship's loss in a game started by start_lost_game and returns
    the first screenshot of "game over". Should the roid's pieces leave the ship some shield,
    it flies on, thrust held too, through the pieces and later the enemies, until the shield is
    gone."""
    held = ["space"]
    subprocess.run(["xdotool", "keydown", "--window", game.window, "space"], check=True)
    try:
        try:
            return game.wait_shot(name, game_over, timeout=20, what="game over")
        except AssertionError:
            if not game.alive():
                raise
        held.append("Up")
        subprocess.run(["xdotool", "keydown", "--window", game.window, "Up"], check=True)
        return game.wait_shot(name, game_over, timeout=180, what="game over, thrust held")
    finally:
        subprocess.run(["xdotool", "keyup", "--window", game.window] + held, check=True)


def yellow_text(png, x, y, w, h):
    """Fraction of the screen rectangle in the headlines' yellow: red and green alike, little
    blue."""
    out = subprocess.run(["/usr/bin/convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "+repage", "-fx", "r>0.5 && g>0.5 && abs(r-g)<0.12 && b<0.4",
                          "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout.strip())


def name_entry(png):
    """The name-entry page: "You've got a high score!" in yellow, "Enter your name" below."""
    return (yellow_text(png, WX + 412, WY + 190, 200, 20) > 0.03 and
            mean_brightness(png, WX + 430, WY + 270, 164, 20) > 0.02)


def seeded_game(folder=None, env=None):
    """The end-to-end build set up for a known run (see LOST_GAME_SEED)."""
    extra = {"QX_TEST_SEED": str(LOST_GAME_SEED)}
    extra.update(env or {})
    return Game(folder=folder, env=extra)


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
