"""A normal game as a player meets it: started from the menu, the ship turns, thrusts and fires
among the first level's roids, and F11 saves a screenshot into an existing "ScreenShots" folder
that shows the world and the head-up display; without the folder F11 writes nothing."""
import glob
import os
import shutil
import subprocess

from harness import (SHOTS, WX, WY, logo_shown, mean_brightness, run_tests,
                     start_at_menu, start_game, wait_until)


def fly(game):
    """Turns, thrusts and fires for a few seconds, ending with fire and thrust held."""
    w = game.window
    subprocess.run(["xdotool", "keydown", "--window", w, "space"], check=True)
    game.hold("Left", 0.4)
    game.hold("Up", 0.6)
    game.hold("Right", 0.8)
    game.hold("Up", 0.5)
    subprocess.run(["xdotool", "keydown", "--window", w, "Up"], check=True)


def release(game):
    for name in ("Up", "space"):
        subprocess.run(["xdotool", "keyup", "--window", game.window, name], check=True)


ROID_YELLOW = "r>0.4 && g>0.25 && b<0.25 && r>g"
# The ship's blue-violet outline and its whiter lights.
SHIP_BLUE = "b>0.5 && b>1.15*r && abs(r-g)<0.15"


def hue_share(png, test, x, y, w, h):
    """Share of the rectangle's pixels passing the ImageMagick expression `test`."""
    out = subprocess.run(["/usr/bin/convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "+repage", "-fx", test, "-colorspace", "Gray", "-format",
                          "%[fx:mean]", "info:"], capture_output=True, text=True, check=True)
    return float(out.stdout.strip())


def ship_pixels(png, x, y):
    """Pixels in the ship's colours anywhere in the 1024 x 768 picture at screen (x, y): the
    ship may have flown to any edge or wrapped across one. The gauges' strip at the bottom
    centre, blue too, does not count."""
    parts = ((0, 0, 1024, 735), (0, 735, 300, 33), (724, 735, 300, 33))
    return sum(hue_share(png, SHIP_BLUE, x + px, y + py, w, h) * w * h
               for px, py, w, h in parts)


def size_of_png(path):
    out = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], capture_output=True,
                         text=True, check=True)
    return tuple(int(v) for v in out.stdout.split())


def saved_shots(game):
    return glob.glob(os.path.join(game.folder, "**", "shot-*.png"), recursive=True)


def test_flying_firing_and_an_f11_screenshot():
    game = start_at_menu()
    try:
        start_game(game, "Return")  # "Normal Game"
        os.makedirs(os.path.join(game.folder, "ScreenShots"))
        fly(game)
        game.key("F11")
        screen = game.screenshot("play-flying")
        release(game)
        # The file is complete once its PNG end chunk is there.
        shots = wait_until(lambda: [p for p in saved_shots(game)
                                    if open(p, "rb").read()[-8:-4] == b"IEND"],
                           20, "the F11 screenshot")
        assert len(shots) == 1, shots
        saved = shots[0]
        assert os.path.dirname(saved) == os.path.join(game.folder, "ScreenShots"), saved
        os.makedirs(SHOTS, exist_ok=True)
        shutil.copyfile(saved, os.path.join(SHOTS, "play-f11.png"))
        assert size_of_png(saved) == (1024, 768)
        # The head-up display: the score at the top left, the gauges at the bottom centre (lit
        # at least as their dim background, which a shield worn down by roids leaves).
        assert mean_brightness(saved, 0, 0, 160, 16) > 0.02, "no score text"
        assert mean_brightness(saved, 306, 749, 180, 3) > 0.015, "no left shield gauge"
        assert mean_brightness(saved, 538, 749, 180, 3) > 0.015, "no right shield gauge"
        # The world, not just the display over it: the roids' yellow on the playfield, in the
        # saved picture and in the window.
        for png, x, y in ((saved, 0, 0), (screen, WX, WY)):
            assert hue_share(png, ROID_YELLOW, x, y + 30, 1024, 700) > 0.0005, "no roid: " + png
        # And the ship. The blast of a roid shot up close can wash its colours out for a moment
        # (white and yellow over its blue): where neither picture shows it, the window does soon.
        if max(ship_pixels(saved, 0, 0), ship_pixels(screen, WX, WY)) <= 70:
            game.wait_shot("play-ship", lambda png: ship_pixels(png, WX, WY) > 70, timeout=10,
                           what="the ship")

        game.key("Escape")  # back to the menu
        game.wait_shot("play-menu", logo_shown, what="the menu")
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_f11_without_the_folder_writes_nothing_and_play_goes_on():
    game = start_at_menu()
    try:
        start_game(game, "Return")  # "Normal Game"
        # F11, then Escape: once the menu shows, the game has read the F11 press (in play or,
        # had both come in one frame, in the menu, which saves screenshots too).
        game.key("F11", "Escape")
        game.wait_shot("play-menu-after-f11", logo_shown, what="the menu")
        assert game.alive(), game.read("stderr.txt")
        assert not os.path.exists(os.path.join(game.folder, "ScreenShots"))
        assert not saved_shots(game)
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_flying_firing_and_an_f11_screenshot,
               test_f11_without_the_folder_writes_nothing_and_play_goes_on])
