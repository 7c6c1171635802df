"""The two game types as a player meets them. Basic Training opens with its first exercise: three
coloured pickups round the ship, the instructions above the centre, and no fire. A normal game
is played until the enemies come and the ship is lost: the ship spins in the centre with fire
held, the first wave of bums arrives after 20 seconds, fighters home in from 33 seconds, bombers
drop bombs from 50, and in the end the shield runs out and "game over" stands over the world,
which goes on running."""
import subprocess
import time

from harness import mean_brightness, run_tests
from test_menu import start_at_menu

WX, WY = 128, 128  # the game window's place on the Xvfb screen
W, H = 1024, 768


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


def enemy_hue(r, g, b):
    """Cyan (fighters) or magenta to violet (bums, bombers, splitters, minifighters), halos
    included. The ship (blue-violet with equal red and green), shots (red), roids (yellow) and
    the head-up display pass neither."""
    return (g > 6 and g > 1.4 * r and b > 1.4 * r) or (b > 6 and r > 1.6 * g and b > 1.6 * g)


def red_hue(r, g, b):
    return r > 60 and r > 2 * g and r > 2 * b


def enemy_pixels(png):
    return count_pixels(png, enemy_hue)


def shield_gone(png):
    """True when the left shield gauge shows only its dim background next to the centre, where
    any shield of 2 points or more draws its bright bar (3 pixels a point, ending 26 pixels
    left of the centre, 20 pixels above the bottom). The bar's far end, lit only by a full
    shield, gives the background's brightness; a screenshot taken before the display was drawn
    shows no gauge at all and does not count."""
    y = WY + H - 20
    bar = mean_brightness(png, WX + W // 2 - 26 - 6, y, 6, 4)
    background = mean_brightness(png, WX + W // 2 - 26 - 178, y, 6, 4)
    return background > 0.05 and bar < background * 1.15


def banner_shows(png):
    """True when bright text stands where the "game over" banner is centred."""
    return mean_brightness(png, WX + W // 2 - 220, WY + H // 2 - 100, 440, 80) > 0.03


def start_game(*keys):
    game = start_at_menu()
    game.key("Return")  # "New Game": the game-type screen
    time.sleep(0.5)
    game.key(*keys)
    time.sleep(1.0)
    return game


def start_training():
    return start_game("Down", "Return")  # "Basic Training"


def test_training_opens_with_three_pickups_its_text_and_no_fire():
    """The first exercise: a red, a green and a blue pickup round the ship, three lines of
    instructions one after another above the centre, and fire held to no effect."""
    game = start_training()
    try:
        first = game.screenshot("training-first-exercise")
        text = mean_brightness(first, WX + W // 2 - 160, WY + H // 2 - 70, 320, 20)
        assert text > 0.03, "no instructions above the centre (%f)" % text
        spots = {"red": (200, 200), "green": (824, 200), "blue": (512, 568)}
        tests = {"red": lambda r, g, b: r > 60 and r > 2 * g and r > 2 * b,
                 "green": lambda r, g, b: g > 60 and g > 2 * r and g > 2 * b,
                 "blue": lambda r, g, b: b > 60 and b > 2 * r and b > 2 * g}
        for colour, (x, y) in spots.items():
            assert count_pixels(first, tests[colour], x - 30, y - 30, 60, 60) > 20, colour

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


def test_enemies_come_and_destroy_the_ship():
    game = start_game("Return")  # "Normal Game"
    w = game.window
    try:
        subprocess.run(["xdotool", "keydown", "--window", w, "space"], check=True)
        subprocess.run(["xdotool", "keydown", "--window", w, "Left"], check=True)
        start = time.time()
        first = game.screenshot("normal-start")
        assert not shield_gone(first), "the shield gauge should be full at the start"
        assert enemy_pixels(first) < 20, "enemies before the first wave"

        # The first wave: two bums fading in after 20 s (1200 steps at 60 per second).
        best, wave = 0, None
        while time.time() - start < 40 and best < 400:
            time.sleep(1.0)
            if time.time() - start < 21:
                continue
            shot = game.screenshot("normal-poll")
            count = enemy_pixels(shot)
            if count > best:
                best, wave = count, shot
                subprocess.run(["cp", shot, shot.replace("normal-poll", "normal-wave")])
        assert best > 50, "no enemy colours on the field after 21 s (%d pixels)" % best
        assert game.alive(), game.read("stderr.txt")

        # The ship stops firing and spins on, so the waves pile up and wear its shield down.
        subprocess.run(["xdotool", "keyup", "--window", w, "space"], check=True)

        # The ship's loss: the shield gauge empties and "game over" stands over the world.
        over = None
        while time.time() - start < 180 and game.alive() and not over:
            time.sleep(0.5)
            if not shield_gone(game.screenshot("normal-poll")):
                continue
            time.sleep(1.0)  # the banner fades in over half a second
            shot = game.screenshot("normal-game-over")
            if shield_gone(shot) and banner_shows(shot):
                over = shot
        assert over, "no game over within three minutes"
        assert mean_brightness(over, WX, WY + 30, W, H - 60) > 0.004, "the world stopped"

        subprocess.run(["xdotool", "keyup", "--window", w, "Left"], check=True)
        assert game.alive(), game.read("stderr.txt")
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_training_opens_with_three_pickups_its_text_and_no_fire,
               test_enemies_come_and_destroy_the_ship])
