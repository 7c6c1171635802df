"""Start-up of a fresh install: banner in, loading, hold, banner out, state loop; the window's
close button ends the program with status 0. These run the shipped executable itself."""
import os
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


def banner_to_menu(name, press_key):
    """A fresh install started: seconds from its window's showing to the menu's first frame,
    the banner seen on the way (and a key pressed as it shows, or not). Timed from the window,
    found at once, rather than from the banner, whose first screenshot a loaded machine may take
    late; load only lengthens the time."""
    game = Game(exe=SHIPPED_GAME).start()
    try:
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
        return menu - start
    finally:
        game.kill()


def test_the_banner_holds_a_key_ends_the_hold_and_the_window_closes_cleanly():
    # Fade-in, a 4 s hold from its end, fade-out, then the state loop's first frame.
    held = banner_to_menu("startup-held", press_key=False)
    assert held > 4.5, "banner shown for only %.1f s" % held
    # A key during the fade-in ends the hold early. Against the run just before: a loaded
    # machine stretches the loading of both alike, while the 4 s hold is the clock's.
    skipped = banner_to_menu("startup-skipped", press_key=True)
    assert skipped < held - 2.0, "window to menu: %.1f s with a key press, %.1f s without" % (
        skipped, held)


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
