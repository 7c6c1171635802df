#!/usr/bin/env python3
"""What the game costs a machine with software OpenGL, against the floor of a bare program.

Run under the test X server (Mesa's llvmpipe), from the repository root, after `make bench`:

    tests/run-xvfb.sh python3 bench/measure.py [--runs 5] [--seconds 10]

Each run starts, one after another on the same X server:
  floor  bench/floor.cpp: a 1024 x 768 OpenGL window cleared and swapped at 60 Hz;
  game   the game's executable, copied into an empty folder: the banner is skipped with a key,
         then `menu` is measured with the pointer resting in a corner, then from the menu
         "New Game" and "Normal Game" are chosen with the keyboard and `play` is measured
         with fire held and the ship turning left;
  level  bench_level's BM_LevelFrameShown: a level-10 field with a full set of waves drawn
         through the game's OpenGL drawing into a window at 60 Hz.
After a warm-up, each is watched for the given seconds: CPU per frame (the whole process, the
renderer's threads included, from /proc), frame rate, peak RSS (VmHWM) and the time from launch
to the first shown frame (for the game, the first frame of the banner's fade-in). Frames are
counted by the programs themselves when QUARRIX_FRAME_STATS names a file (platform/framestats.h).
The pixels drawn per frame (menu, play, level 10) come from the bench_* pixel benchmarks, which
do not depend on the machine and run once: the pixels covered, and the pixels a rasteriser
working in 4 x 4 blocks shades (bench/coverage.h), which is what the software renderer pays for.

Prints, for every figure, the median and range over the runs and the ratio of the median to the
floor's median (CPU per frame and frame rate as a ratio, peak RSS and first frame as a difference),
with the targets. The machine may be shared: other work inflates CPU figures and their spread.
"""
import argparse
import glob
import json
import mmap
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def find(pattern):
    hits = sorted(glob.glob(os.path.join(ROOT, pattern), recursive=True))
    return hits[0] if hits else ""


class Watched:
    """A started program, its frame counter and its /proc figures."""

    def __init__(self, argv, cwd, env=None):
        self.stats_path = tempfile.mktemp(prefix="qx-frames-")
        with open(self.stats_path, "wb") as f:
            f.write(bytes(16))
        self.env = dict(os.environ, QUARRIX_FRAME_STATS=self.stats_path,
                        SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        if env:
            self.env.update(env)
        self.log = open(self.stats_path + ".log", "wb")
        self.launched = time.monotonic_ns()
        self.proc = subprocess.Popen(argv, cwd=cwd, env=self.env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        f = open(self.stats_path, "rb")
        self.stats = mmap.mmap(f.fileno(), 16, access=mmap.ACCESS_READ)
        f.close()

    def frames(self):
        return struct.unpack_from("=Q", self.stats, 0)[0]

    def first_frame_ms(self):
        first = struct.unpack_from("=Q", self.stats, 8)[0]
        return (first - self.launched) / 1e6

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime of all threads

    def peak_rss_mb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def wait_frames(self, count, timeout=60):
        deadline = time.time() + timeout
        while self.frames() < count:
            if self.proc.poll() is not None:
                raise RuntimeError("%s ended early: %s" % (self.proc.args[0], self.output()))
            if time.time() > deadline:
                raise RuntimeError("%s showed %d frames of %d" %
                                   (self.proc.args[0], self.frames(), count))
            time.sleep(0.01)

    def watch(self, seconds):
        """CPU per frame (ms) and frame rate over the next `seconds`."""
        c0, f0, t0 = self.cpu_seconds(), self.frames(), time.monotonic()
        time.sleep(seconds)
        c1, f1, t1 = self.cpu_seconds(), self.frames(), time.monotonic()
        frames = max(f1 - f0, 1)
        return {"cpu_ms": (c1 - c0) * 1000 / frames, "fps": (f1 - f0) / (t1 - t0)}

    def output(self):
        self.log.flush()
        with open(self.stats_path + ".log", "rb") as f:
            return f.read().decode("latin-1")[-2000:]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit request
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.stats.close()
        self.log.close()
        for path in (self.stats_path, self.stats_path + ".log"):
            os.unlink(path)


def window_of(title, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        out = subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.05)
    raise RuntimeError("no window named %s" % title)


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def tap(window, key):
    xdo("keydown", "--window", window, key)
    time.sleep(0.06)
    xdo("keyup", "--window", window, key)
    time.sleep(0.06)


def measure_floor(exe, warmup, seconds):
    p = Watched([exe], cwd="/")
    try:
        p.wait_frames(1)
        first = p.first_frame_ms()
        time.sleep(warmup)
        out = p.watch(seconds)
        out.update(first_ms=first, rss_mb=p.peak_rss_mb())
        return {"floor": out}
    finally:
        p.stop()


# Frames of start-up the game shows before the menu: 51 fading in, "Loading...", the banner
# once more, 51 fading out.
STARTUP_FRAMES = 104


def measure_game(exe, warmup, seconds):
    folder = tempfile.mkdtemp(prefix="qx-measure-")
    game = os.path.join(folder, "quarrix")
    shutil.copy2(exe, game)
    p = Watched([game], cwd="/")
    try:
        p.wait_frames(1)
        first = p.first_frame_ms()
        w = window_of("Quarrix")
        xdo("mousemove", "--window", w, 1000, 740)  # away from the buttons: no highlight
        tap(w, "space")  # ends the banner's hold
        p.wait_frames(STARTUP_FRAMES + 10)
        time.sleep(warmup)
        menu = p.watch(seconds)
        menu.update(first_ms=first, rss_mb=p.peak_rss_mb())

        tap(w, "Return")  # "New Game"
        time.sleep(0.5)
        tap(w, "Return")  # "Normal Game"
        xdo("keydown", "--window", w, "space")
        xdo("keydown", "--window", w, "Left")
        time.sleep(warmup)
        play = p.watch(seconds)
        play.update(rss_mb=p.peak_rss_mb())
        xdo("keyup", "--window", w, "space")
        xdo("keyup", "--window", w, "Left")
        return {"menu": menu, "play": play}
    finally:
        p.stop()
        shutil.rmtree(folder, ignore_errors=True)


def measure_level(exe, warmup, seconds):
    p = Watched([exe, "--benchmark_filter=BM_LevelFrameShown", "--benchmark_min_time=600"],
                cwd="/")
    try:
        p.wait_frames(1)
        # Start-up's banner frames come first (all at once, on a fake clock); the field follows.
        p.wait_frames(STARTUP_FRAMES + 60, timeout=120)
        time.sleep(warmup)
        out = p.watch(seconds)
        out.update(rss_mb=p.peak_rss_mb())
        return {"level 10": out}
    finally:
        p.proc.kill()  # a benchmark does not stop on a quit request
        p.proc.wait()
        p.stop()


def pixels(bench_dir):
    """Pixels drawn per frame beyond the clear, by scene, with where they go."""
    out = {}
    for exe, name, scene in (("bench_menu", "BM_MenuPixels", "menu"),
                             ("bench_play", "BM_NormalGamePixels", "play"),
                             ("bench_level", "BM_LevelPixels", "level 10")):
        res = subprocess.run([os.path.join(bench_dir, exe), "--benchmark_filter=" + name,
                              "--benchmark_format=json"], capture_output=True, text=True,
                             check=True)
        bench = json.loads(res.stdout)["benchmarks"][0]
        out[scene] = {k: v for k, v in bench.items()
                      if k in ("pixels", "shaded") or k.startswith("px ")}
    return out


def spread(values):
    return statistics.median(values), min(values), max(values)


# Targets: (figure, scene) -> (limit, "x" ratio to the floor or "+" difference from it).
TARGETS = {("cpu_ms", "play"): (2, "x"), ("cpu_ms", "menu"): (3, "x"),
           ("cpu_ms", "level 10"): (3, "x"), ("rss_mb", "menu"): (25, "+"),
           ("rss_mb", "play"): (25, "+"), ("first_ms", "menu"): (60, "+")}
PIXEL_TARGETS = {"play": 200e3, "menu": 400e3}


def report(runs, pix):
    scenes = ["floor", "menu", "play", "level 10"]
    figures = [("cpu_ms", "CPU per frame (ms)", "x"), ("fps", "frame rate", "x"),
               ("rss_mb", "peak RSS (MB)", "+"), ("first_ms", "first frame (ms)", "+")]
    lines = []
    for key, title, how in figures:
        lines.append(title)
        floor = None
        for scene in scenes:
            values = [r[scene][key] for r in runs if scene in r and key in r[scene]]
            if not values:
                continue
            med, lo, hi = spread(values)
            row = "  %-9s median %8.2f  range %8.2f .. %8.2f" % (scene, med, lo, hi)
            if scene == "floor":
                floor = med
            elif floor:
                if how == "x":
                    row += "   %5.2f x floor" % (med / floor)
                else:
                    row += "   floor %+8.2f" % (med - floor)
                target = TARGETS.get((key, scene))
                if target:
                    ok = (med / floor if how == "x" else med - floor) <= target[0]
                    row += "   (target %s%g: %s)" % (target[1], target[0],
                                                   "met" if ok else "NOT met")
            lines.append(row)
    lines.append("pixels drawn per frame beyond the clear")
    for scene, figures_ in pix.items():
        row = "  %-9s %9.0f" % (scene, figures_["pixels"])
        if scene in PIXEL_TARGETS:
            row += "   (target %d: %s)" % (PIXEL_TARGETS[scene], "met" if figures_["pixels"] <=
                                            PIXEL_TARGETS[scene] else "NOT met")
        parts = sorted(((v, k[3:]) for k, v in figures_.items() if k.startswith("px ")),
                       reverse=True)
        row += "   " + ", ".join("%s %.0f" % (name, v) for v, name in parts)
        lines.append(row)
    lines.append("pixels shaded per frame in 4 x 4 blocks, each triangle's own (the software "
                 "rasteriser's work)")
    for scene, figures_ in pix.items():
        lines.append("  %-9s %9.0f" % (scene, figures_.get("shaded", float("nan"))))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", default=find("build/bench/**/quarrix"))
    ap.add_argument("--bench-dir", default=os.path.join(ROOT, "build/bench/bench"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--warmup", type=float, default=2)
    ap.add_argument("--json", help="also write every run's figures to this file")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no X display: run under tests/run-xvfb.sh")
    floor = os.path.join(args.bench_dir, "qx_floor")
    level = os.path.join(args.bench_dir, "bench_level")
    for exe in (args.game, floor, level):
        if not os.access(exe, os.X_OK):
            sys.exit("missing %s: build with `make bench` first" % (exe or "the game"))

    print("game %s; %d runs of %g s after %g s warm-up; load average %s" %
          (args.game, args.runs, args.seconds, args.warmup, os.getloadavg()), flush=True)
    # A first launch fills the driver's caches and the page cache; it is not counted.
    measure_floor(floor, 0, 0.5)
    runs = []
    for i in range(args.runs):
        run = {}
        run.update(measure_floor(floor, args.warmup, args.seconds))
        run.update(measure_game(args.game, args.warmup, args.seconds))
        run.update(measure_level(level, args.warmup, args.seconds))
        runs.append(run)
        print("run %d: %s" % (i + 1, "; ".join(
            "%s %.2f ms %.1f fps" % (k, v["cpu_ms"], v["fps"]) for k, v in run.items())),
            flush=True)
    pix = pixels(args.bench_dir)
    print(report(runs, pix))
    print("load average after: %s" % (os.getloadavg(),))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": runs, "pixels": pix}, f, indent=1)


if __name__ == "__main__":
    main()
