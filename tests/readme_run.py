"""Runs the README's run command as a new player would, then closes the game it started.

The command is the first line of the README's first shell block, so a README and a Makefile
that drift apart fail here. Runs under Xvfb (tests/run-xvfb.sh): waits until the game's window
is shown, asks it to close the way a window manager's close button does, and expects the command
to end with status 0. The command builds the game first, so the wait allows for a whole build.

Usage: readme_run.py X11CLOSE   (the close helper built with the tests)
"""
import os
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD_AND_START_S = 1800  # a fresh release build on a slow machine, then the window
EXIT_S = 60  # from the close request to the end of the command (the banner may still be up)


def readme_run_command():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    block = re.search(r"^```(?:sh|bash)\n(.*?)^```", text, re.S | re.M)
    if not block:
        sys.exit("README.md has no shell block naming the run command")
    for line in block.group(1).splitlines():
        command = line.split("#", 1)[0].strip()
        if command:
            return command
    sys.exit("README.md's first shell block is empty")


def find_window():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quarrix$"],
                         capture_output=True, text=True)
    ids = out.stdout.split()
    return ids[-1] if ids else None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    close = sys.argv[1]
    command = readme_run_command()
    print("README run command:", command, flush=True)
    # Its own process group, so that a failure can stop the build or game it started.
    proc = subprocess.Popen(command, shell=True, cwd=ROOT, start_new_session=True)
    try:
        deadline = time.time() + BUILD_AND_START_S
        window = None
        while window is None:
            if proc.poll() is not None:
                sys.exit("'%s' ended with status %s before showing the game's window"
                         % (command, proc.returncode))
            if time.time() > deadline:
                sys.exit("'%s' showed no game window within %s s" % (command, BUILD_AND_START_S))
            time.sleep(0.2)
            window = find_window()
        subprocess.run([close, window], check=True)
        try:
            status = proc.wait(EXIT_S)
        except subprocess.TimeoutExpired:
            sys.exit("'%s' did not end within %s s of closing its window" % (command, EXIT_S))
        if status != 0:
            sys.exit("'%s' ended with status %s after its window was closed" % (command, status))
        print("'%s' showed the game and ended with status 0" % command)
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


if __name__ == "__main__":
    main()
