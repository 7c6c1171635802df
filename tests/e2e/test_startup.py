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


def test_fresh_install_holds_the_banner_then_closes_cleanly():
    game = Game(exe=SHIPPED_GAME).start()
    try:
        shown = wait_for(game, "startup-banner", BANNER)
        menu = wait_for(game, "startup-menu", LOGO)
        # Fade-in, a 4 s hold from its end, fade-out, then the state loop's first frame.
        assert menu - shown > 4.5, "banner shown for only %.1f s" % (menu - shown)
        assert game.alive()
        game.close_window()
        status = game.wait_exit()
        assert status == 0, "exit status %s, stderr: %s" % (status, game.read("stderr.txt"))
        # A fresh install writes nothing until the player saves something.
        assert not os.path.exists(os.path.join(game.folder, "highscores"))
    finally:
        game.kill()


def test_key_press_during_the_fade_in_ends_the_hold_early():
    game = Game(exe=SHIPPED_GAME).start()
    try:
        shown = wait_for(game, "startup-skip-banner", BANNER)
        game.key("space")
        menu = wait_for(game, "startup-skipped", LOGO)
        assert menu - shown < 4.0, "banner held %.1f s after a key press" % (menu - shown)
        game.close_window()
        assert game.wait_exit() == 0
    finally:
        game.kill()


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
    run_tests([test_fresh_install_holds_the_banner_then_closes_cleanly,
               test_key_press_during_the_fade_in_ends_the_hold_early,
               test_without_a_display_it_ends_at_once_saying_why])
