"""The pages as a player meets them: a normal game lost, the name typed, the local score page
with the new row, the submission received by the test score service and its table on the online
page; options changed, applied and still in force after a restart; the instructions and credits
pages.

The online table needs the game built against a score service on the loopback interface
(QUARRIX_SCORE_HOST 127.0.0.1 or localhost, QUARRIX_SCORE_PORT a free port): the test reads the
build's generated settings to learn the port and starts the test score service there."""
import base64
import os
import re
import subprocess
import time

from harness import Game, mean_brightness, run_tests

BUILD = os.environ.get("QX_BUILD", "")  # the build folder, wherever the game lies in it
SERVICE = os.path.join(BUILD, "tests", "scores", "qx_score_service")
SETTINGS = os.path.join(BUILD, "generated", "score_settings.h")

# Screen pixels: the window's top-left corner is at (128, 128) on the Xvfb screen.
X0, Y0 = 128, 128
LOGO = (X0 + 250, Y0 + 100, 520, 150)
ENTRY_HEADLINE = (X0 + 412, Y0 + 190, 200, 20)  # "You've got a high score!"
ENTRY_PROMPT = (X0 + 430, Y0 + 270, 164, 20)    # "Enter your name"
TITLE = (X0 + 312, Y0 + 384 - 75, 400, 30)      # page titles at (W/2, H/2 - 60)
FIRST_ROW = (X0 + 112, Y0 + 384, 800, 16)       # the local page's first score row
ROWS = (X0 + 112, Y0 + 384, 800, 280)           # the band the online rows rise through


def service_port():
    with open(SETTINGS) as f:
        text = f.read()
    host = re.search(r'#define QX_SCORE_HOST "([^"]*)"', text).group(1)
    port = int(re.search(r"#define QX_SCORE_PORT (\d+)", text).group(1))
    assert host in ("127.0.0.1", "localhost"), (
        "the game is built against a score service that is not on this machine; configure the "
        "test build with QUARRIX_SCORE_HOST=127.0.0.1 and a free QUARRIX_SCORE_PORT")
    return port


def table_line(name, score, date, length, level):
    fields = [base64.b64encode(name.encode()).decode(), str(score), date, "1.0.2MacOs", length,
              str(level)]
    return "\x1f".join(fields) + "\r\n"


def start_service(folder):
    table = os.path.join(folder, "service-table.txt")
    with open(table, "w", newline="") as f:
        f.write(table_line("Zed", 54321, "2026-01-02 03:04:05", "0:12:5", 9))
        f.write(table_line("Yolanda", 1234, "2026-01-03 04:05:06", "0:2:40", 3))
    submissions = os.path.join(folder, "service-submissions.txt")
    proc = subprocess.Popen([SERVICE, "--port", str(service_port()), "--table", table,
                             "--submissions", submissions], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    assert line.startswith("port "), "the test score service did not start"
    return proc, submissions


def yellow_text(png, x, y, w, h):
    """Fraction of the rectangle in the headline's yellow: red and green alike, little blue."""
    out = subprocess.run(["/usr/bin/convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "+repage", "-fx", "r>0.5 && g>0.5 && abs(r-g)<0.12 && b<0.4",
                          "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout.strip())


def bright(game, name, region, level=0.02):
    return mean_brightness(game.screenshot(name), *region) > level


def wait_for(game, name, region, timeout=30, level=0.02):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if bright(game, name, region, level):
            return
        time.sleep(0.2)
    raise AssertionError("%s: not seen within %s s" % (name, timeout))


def to_main_menu(game):
    """Past the banner to the menu, the pointer out of the way, "New Game" highlighted."""
    wait_for(game, "pages-banner", (X0 + 256, Y0 + 270, 512, 128), level=0.01)
    game.key("space")
    wait_for(game, "pages-menu", LOGO)
    game.mouse_move(5, 5)
    time.sleep(0.3)
    game.key("Up", "Up", "Up", "Up")


def test_a_lost_game_is_named_saved_submitted_and_listed():
    game = Game()
    service, submissions = start_service(game.folder)
    try:
        game.start()
        to_main_menu(game)
        game.key("Return")  # "New Game"
        time.sleep(0.5)
        game.key("Return")  # "Normal Game"
        # Fire and turn in short bursts for a score, then ram whatever comes until the ship is
        # lost and the name-entry page shows.
        deadline = time.time() + 180
        bursts = 0
        while True:
            assert time.time() < deadline, "no name-entry page within 180 s"
            keys = ["space", "Left"] if bursts < 25 else ["space", "Up", "Right"]
            bursts += 1
            subprocess.run(["xdotool", "keydown", "--window", game.window] + keys)
            time.sleep(1.2)
            subprocess.run(["xdotool", "keyup", "--window", game.window] + keys)
            shot = game.screenshot("pages-entry")
            if (yellow_text(shot, *ENTRY_HEADLINE) > 0.03 and
                    mean_brightness(shot, *ENTRY_PROMPT) > 0.02):
                break
        # A burst may have run into the page: whatever it typed goes.
        game.key(*(["BackSpace"] * 22), delay_ms=20)
        time.sleep(1)
        game.type("Tester")
        time.sleep(0.5)
        game.screenshot("pages-entry-typed")
        game.key("Return")
        wait_for(game, "pages-local-scores", TITLE)
        time.sleep(1)
        shot = game.screenshot("pages-local-scores")
        assert mean_brightness(shot, *FIRST_ROW) > 0.004, "no row on the local score page"

        local = game.read("highscores")
        assert base64.b64encode(b"Tester").decode() in local, "name not in the score file"
        with open(submissions) as f:
            received = [line.rstrip("\n").split("\t") for line in f if line.strip()]
        assert len(received) == 1, received
        name, score, version, length, level = received[0]
        assert (name, version) == ("Tester", "1.0.2MacOs"), received[0]
        assert int(score) != 0 and re.fullmatch(r"\d+:\d+:\d+", length) and int(level) >= 1
        assert local.count("\r\n") == 1, "one record in the score file"

        game.key("Return")  # "Show Online Scores"
        time.sleep(4)  # the rows rise into the band
        shot = game.screenshot("pages-online-scores")
        assert mean_brightness(shot, *ROWS) > 0.001, "no rows on the online score page"
        game.close_window()
        assert game.wait_exit() == 0
    finally:
        game.kill()
        service.terminate()
        service.wait()


def open_options(game):
    game.key("Down", "Down", "Down", "Down", "Return")  # New Game .. Options
    wait_for(game, "pages-options", TITLE)


def test_options_applied_survive_a_restart():
    game = Game().start()
    try:
        to_main_menu(game)
        open_options(game)
        game.key("Up", "Up", "Up", "Up", "Return")  # Back, mouse fire .. key fire: capture
        time.sleep(0.3)
        game.key("a")
        game.key(*(["Up"] * 8), "Return")  # .. Particles: Normal -> High
        time.sleep(0.5)
        game.screenshot("pages-options-changed")
        game.key(*(["Down"] * 12), "Return")  # .. Apply
        time.sleep(0.5)
        config = game.read("config.ini")
        assert "particles=2\r\n" in config and "keyfire=65\r\n" in config, config
        assert config.count("\r\n") == 13
        game.close_window()
        assert game.wait_exit() == 0

        os.remove(os.path.join(game.folder, "stderr.txt"))
        again = Game(folder=game.folder).start()
        try:
            to_main_menu(again)
            open_options(again)
            time.sleep(0.5)
            again.screenshot("pages-options-restarted")
            # VWait on and off again: "Apply" rewrites the file from the live settings, which
            # must be the ones read back at start-up.
            again.key(*(["Up"] * 13), "Return", "Return")
            again.key(*(["Down"] * 12), "Return")
            time.sleep(0.5)
            assert again.read("config.ini") == config
            again.close_window()
            assert again.wait_exit() == 0
        finally:
            again.kill()
    finally:
        game.kill()


def test_instructions_and_credits_pages():
    game = Game().start()
    try:
        to_main_menu(game)
        game.key("Down", "Down", "Down", "Return")  # Instructions
        wait_for(game, "pages-instructions", TITLE)
        time.sleep(1)
        shot = game.screenshot("pages-instructions")
        assert mean_brightness(shot, X0 + 112, Y0 + 354, 800, 240) > 0.01, "no help text"
        game.key("Return")  # Back
        time.sleep(0.3)
        game.key("Up", "Up", "Return")  # Credits
        wait_for(game, "pages-credits", TITLE)
        time.sleep(5)  # the first lines rise into the band
        shot = game.screenshot("pages-credits")
        assert mean_brightness(shot, X0 + 212, Y0 + 354, 600, 300) > 0.003, "no credit lines"
        game.close_window()
        assert game.wait_exit() == 0
    finally:
        game.kill()


if __name__ == "__main__":
    run_tests([test_a_lost_game_is_named_saved_submitted_and_listed,
               test_options_applied_survive_a_restart,
               test_instructions_and_credits_pages])
