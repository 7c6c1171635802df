"""The menu as a player meets it: from the banner to the main menu, a normal game started and
left with Escape, "Resume", training started, and quitting through the quit confirmation. Also
the mouse: hovering a button highlights it and a click chooses it."""
from harness import (CX, CY, brightness_at, game_type_screen, in_play, logo_shown, main_menu,
                     run_tests, start_at_menu, start_game)


def paused_menu(png):
    """The menu over a game under way: "Resume" above a highlighted "New Game"."""
    return main_menu(png) and brightness_at(png, CX, CY - 60) > 0.003


def quit_screen(png):
    """"Quit?" with "Yes" highlighted over "No", the main menu's buttons gone."""
    return (logo_shown(png) and brightness_at(png, CX, CY - 30) < 0.002 and
            brightness_at(png, CX, CY + 120) > brightness_at(png, CX, CY + 150) > 0.003)


def open_game_types(game, main_shot):
    """From a main menu with "New Game" highlighted, Return opens the game-type screen in its
    place: the band of the main menu's "Options" goes dark."""
    main = game.screenshot(main_shot)
    assert main_menu(main), "no main menu with New Game highlighted"
    options = brightness_at(main, CX, CY + 90)
    # The menu's background world (fireworks, enemies) drifts through the band now and then, so
    # one frame proves nothing either way: wait for a frame in which the band is dark. With the
    # main menu's buttons still drawn there is none.
    game.key("Return")
    game.wait_shot("game-type", lambda png: game_type_screen(png) and
                   brightness_at(png, CX, CY + 90) < 0.5 * options,
                   what="the game-type screen in place of the main menu's buttons")


def test_keyboard_round_trip_through_both_game_types():
    game = start_at_menu()
    try:
        open_game_types(game, "menu-main")

        game.key("Return")  # "Normal Game" starts
        game.wait_shot("menu-normal-game", in_play, what="the normal game")

        game.key("Escape")  # back to the menu, "Resume" offered above "New Game"
        game.wait_shot("menu-paused", paused_menu, what="the menu with Resume")
        game.key("Up", "Return")  # "Resume"
        game.wait_shot("menu-resumed", in_play, what="the resumed game")

        game.key("Escape")
        game.wait_shot("menu-paused-again", paused_menu, what="the menu with Resume")
        start_game(game, "Down", "Return")  # "Basic Training"
        game.screenshot("menu-training")

        game.key("Escape")  # menu; then Escape again opens the quit confirmation
        game.wait_shot("menu-from-training", paused_menu, what="the menu over training")
        game.key("Escape")
        game.wait_shot("menu-quit", quit_screen, what="the quit confirmation")
        game.key("Return")  # "Yes"
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_mouse_hover_and_click():
    game = start_at_menu()
    try:
        game.mouse_move(CX, CY + 120)  # over "Quit"
        game.wait_shot("menu-hover-quit", lambda png: brightness_at(png, CX, CY + 120) >
                       brightness_at(png, CX, CY + 90), what="Quit highlighted")
        game.click(1)  # the quit confirmation
        game.wait_shot("menu-quit-clicked", lambda png: logo_shown(png) and
                       brightness_at(png, CX, CY - 30) < 0.002, what="the quit confirmation")
        game.mouse_move(CX, CY + 150)  # over "No"
        game.wait_shot("menu-hover-no", lambda png: brightness_at(png, CX, CY + 150) >
                       brightness_at(png, CX, CY + 120) > 0.003, what="No highlighted")
        game.click(1)  # back to the main menu with "Quit" highlighted
        game.mouse_move(CX + 300, CY + 300)
        game.wait_shot("menu-back-on-quit", lambda png: brightness_at(png, CX, CY) > 0.003 and
                       brightness_at(png, CX, CY + 120) > brightness_at(png, CX, CY + 90),
                       what="the main menu with Quit highlighted")
        game.key("Return")  # "Quit" again, then "Yes"
        game.wait_shot("menu-quit-by-key", quit_screen, what="the quit confirmation")
        game.key("Return")
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


def test_return_at_once_chooses_new_game_with_the_pointer_outside():
    game = start_at_menu(pointer_in_window=False)
    try:
        open_game_types(game, "menu-pointer-outside")
        game.close_window()
        assert game.wait_exit() == 0, game.read("stderr.txt")
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_keyboard_round_trip_through_both_game_types, test_mouse_hover_and_click,
               test_return_at_once_chooses_new_game_with_the_pointer_outside])
