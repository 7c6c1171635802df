"""The menu as a player meets it: from the banner to the main menu, a normal game started and
left with Escape, "Resume", training started, and quitting through the quit confirmation. Also
the mouse: hovering a button highlights it and a click chooses it."""
import subprocess
import time

from harness import Game, mean_brightness, run_tests

# The game window (1024 x 768) sits at (128, 128) on the 1280 x 1024 screen.
WX, WY = 128, 128
CX, CY = 512, 384  # the window's centre in window pixels


def start_at_menu(pointer_in_window=True):
    if not pointer_in_window:
        # Parked on the screen's corner, outside the window, before the game starts; it never
        # moves, so the game sees no motion at all.
        subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    game = Game().start()
    time.sleep(0.3)
    game.key("space")  # ends the banner hold at once
    if pointer_in_window:
        game.mouse_move(1000, 740)  # the pointer away from the buttons, so it highlights none
    # Fade in, loading, fade out: the menu is up once its title logo shows. Keys sent before
    # that would be flushed by start-up's last step.
    deadline = time.time() + 30
    while mean_brightness(game.screenshot("menu-wait", keep=False),
                          WX + 200, WY + 100, 624, 150) <= 0.01:
        assert time.time() < deadline, "the menu did not come up"
        time.sleep(0.2)
    time.sleep(0.5)
    return game


def brightness_at(shot, x, y, w=200, h=24):
    """Mean brightness of a band centred on the window point (x, y)."""
    return mean_brightness(shot, WX + x - w // 2, WY + y - h // 2, w, h)


def test_keyboard_round_trip_through_both_game_types():
    game = start_at_menu()
    try:
        main = game.screenshot("menu-main")
        # The title logo above, "New Game" highlighted brighter than "Credits" below it.
        assert mean_brightness(main, WX + 200, WY + 100, 624, 150) > 0.01, "no title logo"
        assert brightness_at(main, CX, CY - 30) > brightness_at(main, CX, CY) > 0.005

        game.key("Return")  # "New Game": the game-type screen
        time.sleep(0.5)
        types = game.screenshot("menu-game-type")
        assert brightness_at(types, CX, CY - 30) > brightness_at(types, CX, CY) > 0.005
        assert brightness_at(types, CX, CY + 90) < 0.5 * brightness_at(main, CX, CY + 90), \
            "main menu buttons still shown"

        game.key("Return")  # "Normal Game" starts
        time.sleep(2.0)
        play = game.screenshot("menu-normal-game")
        assert brightness_at(play, CX, CY - 30) < brightness_at(types, CX, CY - 30)

        game.key("Escape")  # back to the menu, "Resume" offered above "New Game"
        time.sleep(0.8)
        paused = game.screenshot("menu-paused")
        assert brightness_at(paused, CX, CY - 60) > 0.003, "no Resume button"
        game.key("Up", "Return")  # "Resume"
        time.sleep(1.0)
        assert game.alive()

        game.key("Escape")
        time.sleep(0.8)
        game.key("Return")  # "New Game"
        time.sleep(0.3)
        game.key("Down", "Return")  # "Basic Training"
        time.sleep(2.0)
        game.screenshot("menu-training")
        assert game.alive()

        game.key("Escape")  # menu; then Escape again opens the quit confirmation
        time.sleep(0.8)
        game.key("Escape")
        time.sleep(0.5)
        quit_screen = game.screenshot("menu-quit")
        assert brightness_at(quit_screen, CX, CY + 120) > brightness_at(quit_screen, CX, CY + 150)
        game.key("Return")  # "Yes"
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_mouse_hover_and_click():
    game = start_at_menu()
    try:
        game.mouse_move(CX, CY + 120)  # over "Quit"
        time.sleep(0.5)
        shot = game.screenshot("menu-hover-quit")
        assert brightness_at(shot, CX, CY + 120) > brightness_at(shot, CX, CY + 90)
        game.click(1)  # the quit confirmation
        time.sleep(0.5)
        game.mouse_move(CX, CY + 150)  # over "No"
        time.sleep(0.3)
        game.click(1)  # back to the main menu with "Quit" highlighted
        time.sleep(0.5)
        game.mouse_move(CX + 300, CY + 300)
        time.sleep(0.3)
        game.key("Return")  # "Quit" again, then "Yes"
        time.sleep(0.3)
        game.key("Return")
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_return_at_once_chooses_new_game_with_the_pointer_outside():
    game = start_at_menu(pointer_in_window=False)
    try:
        main = game.screenshot("menu-pointer-outside")
        assert brightness_at(main, CX, CY - 30) > brightness_at(main, CX, CY) > 0.005, \
            "New Game is not the highlighted button"
        game.key("Return")
        time.sleep(0.5)
        types = game.screenshot("menu-pointer-outside-return")
        # The game-type screen: its first button highlighted, the main menu's buttons gone.
        assert brightness_at(types, CX, CY - 30) > brightness_at(types, CX, CY) > 0.005
        assert brightness_at(types, CX, CY + 90) < 0.5 * brightness_at(main, CX, CY + 90), \
            "main menu buttons still shown"
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_keyboard_round_trip_through_both_game_types, test_mouse_hover_and_click,
               test_return_at_once_chooses_new_game_with_the_pointer_outside])
