"""A normal game as a player meets it: started from the menu, the ship turns, thrusts and fires
among the first level's roids, and F11 saves a screenshot into an existing "ScreenShots" folder
that shows the world and the head-up display; without the folder F11 writes nothing."""
import glob
import os
import subprocess
import time

from harness import lit_fraction, mean_brightness, run_tests
from test_menu import start_at_menu

WX, WY = 128, 128  # the game window's place on the Xvfb screen


def start_normal_game():
    game = start_at_menu()
    game.key("Return")  # "New Game": the game-type screen
    time.sleep(0.5)
    game.key("Return")  # "Normal Game"
    time.sleep(1.5)
    return game


def fly(game):
    """Turns, thrusts and fires for a few seconds, ending with fire and thrust held."""
    w = game.window
    subprocess.run(["xdotool", "keydown", "--window", w, "space"], check=True)
    game.hold("Left", 0.4)
    game.hold("Up", 0.6)
    game.hold("Right", 0.8)
    subprocess.run(["xdotool", "keydown", "--window", w, "Up"], check=True)
    time.sleep(0.5)


def release(game):
    for name in ("Up", "space"):
        subprocess.run(["xdotool", "keyup", "--window", game.window, name], check=True)


def size_of_png(path):
    out = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], capture_output=True,
                         text=True, check=True)
    return tuple(int(v) for v in out.stdout.split())


def test_flying_firing_and_an_f11_screenshot():
    game = start_normal_game()
    try:
        os.makedirs(os.path.join(game.folder, "ScreenShots"))
        fly(game)
        game.key("F11")
        release(game)
        screen = game.screenshot("play-flying")
        assert game.alive(), game.read("stderr.txt")

        shots = glob.glob(os.path.join(game.folder, "ScreenShots", "shot-*.png"))
        assert len(shots) == 1, shots
        saved = shots[0]
        subprocess.run(["cp", saved, os.path.join(os.path.dirname(screen), "play-f11.png")])
        assert size_of_png(saved) == (1024, 768)
        # The head-up display: the score at the top left, the gauges at the bottom centre.
        assert mean_brightness(saved, 0, 0, 160, 16) > 0.02, "no score text"
        assert mean_brightness(saved, 306, 749, 180, 3) > 0.05, "no left shield gauge"
        assert mean_brightness(saved, 538, 749, 180, 3) > 0.05, "no right shield gauge"
        # The world: roids, the ship and its shots light up the playfield.
        assert lit_fraction(saved, 0, 30, 1024, 700) > 0.002, "an empty playfield"
        # The live screen shows the same kind of picture in the window.
        assert lit_fraction(screen, WX, WY + 30, 1024, 700) > 0.002

        game.key("Escape")  # back to the menu
        time.sleep(0.8)
        assert game.alive()
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_f11_without_the_folder_writes_nothing_and_play_goes_on():
    game = start_normal_game()
    try:
        game.key("F11")
        time.sleep(0.5)
        assert game.alive(), game.read("stderr.txt")
        assert not os.path.exists(os.path.join(game.folder, "ScreenShots"))
        assert not glob.glob(os.path.join(game.folder, "**", "shot-*.png"), recursive=True)
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_flying_firing_and_an_f11_screenshot,
               test_f11_without_the_folder_writes_nothing_and_play_goes_on])
