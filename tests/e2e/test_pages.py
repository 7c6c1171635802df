"""The pages as a player meets them: a normal game lost, the name typed, the local score page
with the new row, the submission received by the test score service and its table on the online
page; options changed, applied and still in force after a restart; the instructions and credits
pages.

Each run starts its own test score service on a free loopback port and points the game's online
table at it (QX_TEST_SCORE_PORT), so the build's score settings do not matter and suites in
several build folders can run at once."""
import base64
import os
import re
import subprocess
import tempfile

from harness import (CX, CY, SCORE_SERVICE, WX, WY, brightness_at, Game, lit_fraction, lose_the_ship, mean_brightness, name_entry,
                     run_tests, seeded_game, start_at_menu, start_lost_game, wait_until)

TITLE = (WX + 312, WY + 384 - 75, 400, 30)      # page titles at (W/2, H/2 - 60)
ONLINE_TITLE_START = (WX + 320, WY + 309, 60, 30)  # lit by "Online Top One Hundred" only
# The score rows' duration and date columns: the local page's first row, and the band the
# online rows rise through. A row lights both; the menu's fireworks seldom do.
FIRST_ROW = [(WX + 170, WY + 382, 130, 16), (WX + 710, WY + 382, 200, 16)]
ROW_BAND = [(WX + 170, WY + 384, 130, 280), (WX + 710, WY + 384, 200, 280)]
HELP = (WX + 112, WY + 354, 800, 240)           # the instructions' text
CREDITS = (WX + 212, WY + 354, 600, 300)        # the band the credit lines rise through
OPTION_ROWS = (WX + 312, WY + 350, 400, 250)    # the settings and bindings of the options page


def table_line(name, score, date, length, level):
    fields = [base64.b64encode(name.encode()).decode(), str(score), date, "1.0.2MacOs", length,
              str(level)]
    return "\x1f".join(fields) + "\r\n"


def start_service(folder):
    """The test score service on a free loopback port, serving a two-row table; returns the
    process, its port and the file it appends submissions to."""
    table = os.path.join(folder, "service-table.txt")
    with open(table, "w", newline="") as f:
        f.write(table_line("Zed", 54321, "2026-01-02 03:04:05", "0:12:5", 9))
        f.write(table_line("Yolanda", 1234, "2026-01-03 04:05:06", "0:2:40", 3))
    submissions = os.path.join(folder, "service-submissions.txt")
    proc = subprocess.Popen([SCORE_SERVICE, "--port", "0", "--table", table,
                             "--submissions", submissions], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    assert line.startswith("port "), "the test score service did not start"
    return proc, int(line.split()[1]), submissions


def name_shown(png):
    """White text where the name-entry page writes the name, centred 374 pixels down."""
    out = subprocess.run(["/usr/bin/convert", png, "-crop", "240x26+%d+%d" % (WX + 392, WY + 361),
                          "+repage", "-fx", "r>0.6 && g>0.6 && b>0.6", "-colorspace", "Gray",
                          "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout.strip()) > 0.02


def enter_name(game, name, attempts=3):
    """Types the name until the page shows it; a try whose letters did not arrive is cleared
    and typed again."""
    for attempt in range(attempts):
        game.type(name)
        try:
            game.wait_shot("pages-entry-typed", name_shown, timeout=5, what="the typed name")
            return
        except AssertionError:
            if attempt == attempts - 1:
                raise
            game.key(*(["BackSpace"] * (len(name) + 2)))


def bright(region, level=0.02):
    return lambda png: mean_brightness(png, *region) > level


def test_a_lost_game_is_named_saved_submitted_and_listed():
    folder = tempfile.mkdtemp(prefix="quarrix-e2e-")
    service, port, submissions = start_service(folder)
    game = seeded_game(folder=folder, env={"QX_TEST_SCORE_PORT": str(port)})
    try:
        start_at_menu(game)
        start_lost_game(game)
        lose_the_ship(game, "pages-game-over")
        game.wait_shot("pages-entry", name_entry, timeout=30, what="the name-entry page")
        enter_name(game, "Tester")
        game.key("Return")
        local = game.wait_file("highscores", lambda text: text.count("\r\n") == 1)
        assert base64.b64encode(b"Tester").decode() in local, "name not in the score file"
        received = wait_until(lambda: open(submissions).read().splitlines()
                              if os.path.exists(submissions) else None,
                              10, "the submission at the score service")
        assert len(received) == 1, received
        name, score, version, length, level = received[0].split("\t")
        assert (name, version) == ("Tester", "1.0.2MacOs"), received[0]
        assert int(score) >= 0 and re.fullmatch(r"\d+:\d+:\d+", length) and int(level) >= 1
        # The local page lists every record but those of score 0 (a ship lost before it hit
        # anything).
        game.wait_shot("pages-local-scores", lambda png: bright(TITLE)(png) and (
            int(score) == 0 or all(lit_fraction(png, *column) > 0.05 for column in FIRST_ROW)),
            what="the new row on the local score page")

        game.key("Return")  # "Show Online Scores": the service's rows rise into the band
        game.wait_shot("pages-online-scores", lambda png: bright(ONLINE_TITLE_START)(png) and
                       all(lit_fraction(png, *column) > 0.004 for column in ROW_BAND),
                       what="rows on the online score page")
        game.close_window()
        assert game.wait_exit() == 0
    finally:
        game.kill()
        service.terminate()
        service.wait()


def open_options(game):
    game.key("Down", "Down", "Down", "Down", "Return")  # New Game .. Options
    return game.wait_shot("pages-options", lambda png: bright(TITLE)(png) and
                          bright(OPTION_ROWS, 0.005)(png), what="the options page")


def test_options_applied_survive_a_restart():
    game = start_at_menu()
    try:
        open_options(game)
        game.key("Up", "Up", "Up", "Up", "Return")  # Back, mouse fire .. key fire: capture
        game.key("a")
        game.key(*(["Up"] * 8), "Return")  # .. Particles: Normal -> High
        game.key(*(["Down"] * 12), "Return")  # .. Apply
        config = game.wait_file("config.ini", lambda text: "particles=2\r\n" in text and
                                "keyfire=65\r\n" in text, timeout=20)
        game.screenshot("pages-options-changed")
        assert config.count("\r\n") == 13, config
        game.close_window()
        assert game.wait_exit() == 0

        os.remove(os.path.join(game.folder, "stderr.txt"))
        again = start_at_menu(Game(folder=game.folder))
        try:
            open_options(again)
            # VWait off and on again: "Apply" rewrites the file from the live settings, which
            # must be the ones read back at start-up. The file is taken away first, so the one
            # waited for is the new one.
            os.remove(os.path.join(again.folder, "config.ini"))
            again.key(*(["Up"] * 13), "Return", "Return")  # Back .. VWait
            again.key(*(["Down"] * 13), "Return")  # .. the bindings, Apply
            assert again.wait_file("config.ini", lambda text: text.count("\r\n") == 13) == config
            again.screenshot("pages-options-restarted")
            again.close_window()
            assert again.wait_exit() == 0
        finally:
            again.kill()
    finally:
        game.kill()


def test_instructions_and_credits_pages():
    game = start_at_menu()
    try:
        game.key("Down", "Down", "Down", "Return")  # Instructions
        game.wait_shot("pages-instructions", lambda png: bright(TITLE)(png) and
                       bright(HELP, 0.01)(png), what="the help text")
        game.key("Return")  # Back
        game.wait_shot("pages-back-from-instructions", lambda png: not bright(TITLE, 0.005)(png)
                       and brightness_at(png, CX, CY + 120) > 0.003, what="the main menu")
        game.key("Up", "Up", "Return")  # Credits
        game.wait_shot("pages-credits", lambda png: bright(TITLE)(png) and
                       bright(CREDITS, 0.003)(png), what="the credit lines")
        game.close_window()
        assert game.wait_exit() == 0
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_a_lost_game_is_named_saved_submitted_and_listed,
               test_options_applied_survive_a_restart,
               test_instructions_and_credits_pages])
