"""The two game types as a player meets them. Basic Training opens with its first exercise: three
coloured pickups round the ship, the instructions above the centre, and no fire. A normal game
from a known layout loses its ship: the shield gauge empties, "game over" stands over the
world, which goes on running, and the name-entry page follows. (The waves of enemies and their
attacks are proven headless, by the game tests.)"""
import subprocess

from harness import (CX, CY, H, W, WX, WY, banner_shows, lose_the_ship, mean_brightness,
                     name_entry, run_tests, seeded_game, shield_gone, start_at_menu, start_game,
                     start_lost_game)


def count_pixels(png, test, x=0, y=30, w=W, h=H - 60, skip=None):
    """How many pixels of the window rectangle (x, y, w, h) pass test(r, g, b) (0..255 each),
    leaving out the window rectangle `skip` (x, y, w, h) if given."""
    args = ["/usr/bin/convert", png, "-crop", "%dx%d+%d+%d" % (w, h, WX + x, WY + y),
            "+repage", "-depth", "8", "rgb:-"]
    data = subprocess.run(args, capture_output=True, check=True).stdout
    count = 0
    for i in range(0, len(data) - 2, 3):
        if skip:
            px, py = x + (i // 3) % w, y + (i // 3) // w
            if skip[0] <= px < skip[0] + skip[2] and skip[1] <= py < skip[1] + skip[3]:
                continue
        if test(data[i], data[i + 1], data[i + 2]):
            count += 1
    return count


def red_hue(r, g, b):
    return r > 60 and r > 2 * g and r > 2 * b


def changed_pixels(a, b, x, y, w, h):
    """How many pixels of the window rectangle differ between two screenshots."""
    crop = ["-crop", "%dx%d+%d+%d" % (w, h, WX + x, WY + y), "+repage"]
    out = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", "5%",
                          "(", a] + crop + [")", "(", b] + crop + [")", "null:"],
                         capture_output=True, text=True)
    return int(float(out.stderr.split()[0]))


def test_training_opens_with_three_pickups_its_text_and_no_fire():
    """The first exercise: a red, a green and a blue pickup round the ship, three lines of
    instructions one after another above the centre, and fire held to no effect."""
    game = start_at_menu()
    try:
        spots = {"red": (200, 200), "green": (824, 200), "blue": (512, 568)}
        tests = {"red": red_hue,
                 "green": lambda r, g, b: g > 60 and g > 2 * r and g > 2 * b,
                 "blue": lambda r, g, b: b > 60 and b > 2 * r and b > 2 * g}

        def first_exercise(png):
            text = mean_brightness(png, WX + CX - 160, WY + CY - 70, 320, 20)
            return text > 0.03 and all(
                count_pixels(png, tests[colour], x - 30, y - 30, 60, 60) > 20
                for colour, (x, y) in spots.items())
        first = start_game(game, "Down", "Return", test=first_exercise)  # "Basic Training"

        red_pickup = (200 - 40, 200 - 40, 80, 80)
        before = count_pixels(first, red_hue, skip=red_pickup)
        game.hold("space", 1.5)
        held = game.screenshot("training-fire-held")
        after = count_pixels(held, red_hue, skip=red_pickup)
        assert after <= before + 20, "shots fired in training (%d -> %d)" % (before, after)
        assert game.alive(), game.read("stderr.txt")
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_the_ship_is_lost_and_the_game_is_over():
    game = start_at_menu(seeded_game())
    try:
        first = start_lost_game(game)
        assert not shield_gone(first), "the shield gauge should be full at the start"

        # The ship's loss: the shield gauge empties and "game over" fades in over the world.
        over = lose_the_ship(game, "normal-game-over")
        # The world goes on under the banner: the pieces of the roids drift on.
        game.wait_shot("normal-game-over-later", lambda png: banner_shows(png) and
                       changed_pixels(over, png, 0, 30, W, H - 60) > 50,
                       timeout=5, what="the world moving on under the banner")

        # No score file yet, so any score qualifies: the name-entry page follows the pause.
        game.wait_shot("normal-name-entry", name_entry, timeout=30, what="name entry")
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_training_opens_with_three_pickups_its_text_and_no_fire,
               test_the_ship_is_lost_and_the_game_is_over])
