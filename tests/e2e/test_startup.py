"""Start-up of a fresh install: banner in, loading, hold, banner out, state loop; the window's
close button ends the program with status 0. These run the shipped executable itself."""
import os
import threading
import time

from harness import SHIPPED_GAME, Game, mean_brightness, run_tests

# Screen pixels (the window sits at (128, 128) on the Xvfb screen): the banner, 512 x 128
# centred 50 px above the middle of the window; the title logo the first menu frame shows.
BANNER = (128 + 512 - 256, 128 + 334 - 64, 512, 128)
LOGO = (128 + 250, 128 + 100, 520, 150)


def wait_for(game, name, region, timeout=60):
    """The time the region first shows bright in a screenshot."""
    game.wait_shot(name, lambda png: mean_brightness(png, *region) > 0.01, timeout)
    return time.time()


# Frames the banner shows (numbered from 1, as the frame counter counts them): 51 fading in,
# "Loading...", the banner once more when loading is done, then the fade-out's first.
LOADED_FRAME = 53
FADE_OUT_FRAME = 54


class FrameTimes:
    """When each shown frame was counted: the game's frame counter (Game.frames) is read every
    millisecond from a thread of its own, so a loaded machine that is slow to take screenshots
    still times the frames to a few milliseconds."""

    def __init__(self, game):
        self.game = game
        self.seen = {}  # frame number -> time.time() it was first counted
        self.done = False
        self.thread = threading.Thread(target=self.watch, daemon=True)

    def watch(self):
        while not self.done:
            count = self.game.frames()
            now = time.time()
            for n in range(len(self.seen) + 1, count + 1):
                self.seen[n] = now
            time.sleep(0.001)

    def at(self, frame):
        assert frame in self.seen, "frame %d never shown (%d were)" % (frame, len(self.seen))
        return self.seen[frame]


def banner_to_menu(name, press_key):
    """A fresh install started: seconds from its window's showing to the menu's first frame,
    the banner seen on the way (and a key pressed as it shows, or not), and how long the banner
    then stayed once loading was done (from the key, if pressed later). Timed from the window,
    found at once, rather than from the banner, whose first screenshot a loaded machine may take
    late; load only lengthens the time."""
    game = Game(exe=SHIPPED_GAME)
    frames = FrameTimes(game)
    frames.thread.start()
    try:
        game.start()
        start = time.time()
        wait_for(game, name + "-banner", BANNER)
        if press_key:
            game.key("space")
        menu = wait_for(game, name + "-menu", LOGO)
        assert game.alive()
        game.close_window()
        status = game.wait_exit()
        assert status == 0, "exit status %s, stderr: %s" % (status, game.read("stderr.txt"))
        # A fresh install writes nothing until the player saves something.
        assert not os.path.exists(os.path.join(game.folder, "highscores"))
        # The hold ends on a key pressed and released: timed from the release.
        held_from = max(frames.at(LOADED_FRAME), game.released or 0)
        return menu - start, frames.at(FADE_OUT_FRAME) - held_from
    finally:
        frames.done = True
        game.kill()
        frames.thread.join()


def test_the_banner_holds_a_key_ends_the_hold_and_the_window_closes_cleanly():
    # Fade-in, a 4 s hold from its end, fade-out, then the state loop's first frame.
    held, hold = banner_to_menu("startup-held", press_key=False)
    assert held > 4.5, "banner shown for only %.1f s" % held
    # A key during the fade-in ends the hold: once loading is done (or the key is in, if later)
    # the fade-out starts at once. Without the key the banner would stay until 4 s after the
    # fade-in, unless loading took that long itself, which a loaded machine may; the key then has
    # no hold left to end, and the check still holds.
    skipped, after_key = banner_to_menu("startup-skipped", press_key=True)
    assert after_key < 1.0, ("the banner stayed %.1f s after loading and the key (%.1f s without "
                             "a key); window to menu %.1f s, %.1f s without" % (
                                 after_key, hold, skipped, held))


def test_without_a_display_it_ends_at_once_saying_why():
    # Without an X display SDL falls back to a driver that shows nothing; the dummy driver,
    # asked for by name, has no OpenGL.
    no_display = {"DISPLAY": None, "WAYLAND_DISPLAY": None}
    cases = [
        (no_display, "no display was found"),
        (dict(no_display, SDL_VIDEODRIVER="dummy"), "the window could not be made (OpenGL"),
    ]
    for env, reason in cases:
        status, stderr = Game(exe=SHIPPED_GAME, env=env).run_to_end()
        assert status == 1, "status %s, stderr: %s" % (status, stderr)
        assert "The display could not be opened: " + reason in stderr, stderr


if __name__ == "__main__":
    run_tests([test_the_banner_holds_a_key_ends_the_hold_and_the_window_closes_cleanly,
               test_without_a_display_it_ends_at_once_saying_why])
