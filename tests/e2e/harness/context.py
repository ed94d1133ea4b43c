"""What every case plays with: the checks' results, and the context of a run (the build, the
display, the game's pictures, the replay harness, the map's places) with the game's start and the
waits and comparisons on what the window shows."""
import os
import shutil
import subprocess

from harness import pictures
from harness.plan import Replay
from harness.recordings import session_path
from harness.watching import OFF_MAP_POINT
from harness.xdisplay import Display, Game, poll

START_TIMEOUT_S = 30
FONT_NAME = "DejaVu Sans"


class Results:
    def __init__(self, failure_dir=None, prefix="", display=None):
        self.passed, self.failed = 0, 0
        self.failure_dir, self.prefix = failure_dir, prefix
        self.display = display

    def check(self, name, ok, detail="", frame=None):
        # A screen grab that failed since the last check leaves that check unproven: it fails
        # with the grab's cause instead of passing on a black frame.
        cause = self.display.take_grab_failure() if self.display else None
        if cause:
            ok, frame = False, None
            detail = (detail + "; " if detail else "") + "a screen grab failed: " + cause
        if not ok and frame is not None and self.failure_dir:
            # What the screen showed, for whoever reads the failure.
            os.makedirs(self.failure_dir, exist_ok=True)
            path = os.path.join(self.failure_dir, "%s%02d.png" % (self.prefix, self.failed + 1))
            subprocess.run(["convert", "-size", "%dx%d" % (frame.width, frame.height), "-depth", "8", "rgb:-", path],
                           input=frame.rgb, capture_output=True)
            detail += " (screen saved in %s)" % path
        if ok:
            self.passed += 1
            print("ok   %s" % name, flush=True)
        else:
            self.failed += 1
            print("FAIL %s%s" % (name, (": " + detail) if detail else ""), flush=True)
        return ok


class Context:
    def __init__(self, args):
        self.build = args.build
        self.files = os.path.join(args.build, "game")
        self.work = args.work
        self.gallery = args.gallery
        self.pidfile = os.path.join(args.work, "pids")
        self.display = Display(args.xprobe)
        self.pictures = pictures.Pictures(self.files)
        self.replay = Replay(os.path.join(args.build, "kladivo-replay"), self.files)
        self.r = Results(args.failures, "lane%d-" % args.lane if args.lane else "", self.display)
        # The map's places come from the game's own table; each is clicked at its middle.
        self.hot_areas = self.replay.hot_areas()
        self.level_click = {n: ((x0 + x1) // 2, (y0 + y1) // 2) for n, (x0, x1, y0, y1) in self.hot_areas.items()}
        if any(x0 <= OFF_MAP_POINT[0] <= x1 and y0 <= OFF_MAP_POINT[1] <= y1
               for x0, x1, y0, y1 in self.hot_areas.values()):
            raise RuntimeError("the point off the map's places lies in a hot area")
        # The counter's text is read against the font that fontconfig gives the game.
        self.font = subprocess.run(["fc-match", "-f", "%{file}", FONT_NAME], capture_output=True, text=True).stdout
        if not os.path.isfile(self.font):
            raise RuntimeError("fontconfig gives no file for %s" % FONT_NAME)
        self.games = []
        self.current = None
        self.last_frame = None

    def start(self, name, folder=None, seed=None, audio=None, binary=None, args=()):
        # A game left from a failed case would sit over the new one's window.
        for g in self.games:
            g.stop()
        # The build's game records its session, which is played back headless after the case.
        session = None if binary else session_path(self, name)
        if session:
            args = list(args) + ["--record", session]
        binary = binary or os.path.join(self.build, "kladivo")
        g = Game(binary, folder or self.files, self.work, name, self.pidfile, seed, audio, args)
        g.session, g.session_checked = session, False
        self.games.append(g)
        self.current = g
        # A start gets one chance: a window that never shows, or a game that ends (or refuses to
        # start) before it shows, fails the run with what the display and the game said.
        window = poll(lambda: self.single_window(g), START_TIMEOUT_S, alive=g.alive)
        if not window:
            self.start_failed(name, g)
        # The window shows the map once the first frame is up.
        ok = self.wait(self.map_shown, 10, 0.1)
        if not self.r.check("%s: the window shows the map once it is up" % name, ok, "", self.display.grab()):
            raise RuntimeError("the map did not show after the start")
        return g, window

    def start_failed(self, name, game):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
        os.makedirs(self.r.failure_dir, exist_ok=True)
        saved = os.path.join(self.r.failure_dir, "%s-windows.txt" % name)
        with open(saved, "w") as f:
            f.write(tree)
        if game.alive():
            what = "the game's window did not show within %d s (the game still runs)" % START_TIMEOUT_S
        else:
            what = "the game ended with status %s before its window showed" % game.proc.returncode
        err = game.stderr()
        shutil.copy(game.err_path, os.path.join(self.r.failure_dir, "%s.stderr" % name))
        self.r.check("%s: the game starts and its window shows" % name, False,
                     "%s; stderr: %s; X windows (all in %s): %s" % (
                         what, err[-600:].strip() or "(empty)", saved, tree[-600:]),
                     self.display.grab(0, 0, 1600, 900))
        raise RuntimeError(what)

    def wait(self, condition, timeout, interval=0.05):
        """Polls while the game last started runs: a game that has ended changes nothing more."""
        return poll(condition, timeout, interval, alive=self.current.alive if self.current else None)

    def single_window(self, game):
        if not game.alive():
            return None
        w = self.display.windows("Form1")
        return w[0] if len(w) == 1 else None

    def map_shown(self, share=0.97, frame=None):
        return pictures.shows_picture(frame or self.display.grab(), self.pictures["map.jpg"], share)

    def scene_matches(self, dump, frame=None, skip_moving=True, extra_skip=(), limit=0.01):
        """Compares a grab with the layout of a replay dump, leaving out what moves on its own
        timer and the counter's text. Returns (ok, detail)."""
        scene = pictures.Scene(dump, self.pictures)
        frame = frame or self.display.grab()
        exclude = (([pictures.label_area(dump)] if "Label1" in dump else [])
                   + (scene.moving_areas() if skip_moving else []))
        skip = set(extra_skip) | (pictures.MOVING if skip_moving else set())
        n, shown, bad = scene.compare(frame, skip=skip, exclude=exclude)
        ok = n > 500 and bad <= limit * n
        self.last_frame = frame
        return ok, "%d of %d points differ, e.g. %s" % (bad, n, shown[:3])

    def wait_scene(self, dump, timeout=10.0, **kw):
        result = [False, ""]

        def matches():
            result[:] = self.scene_matches(dump, **kw)
            return result[0]
        self.wait(matches, timeout, 0.1)
        return result

    def screenshot(self, window, name):
        os.makedirs(self.gallery, exist_ok=True)
        path = os.path.join(self.gallery, name)
        subprocess.run(["import", "-window", str(window), "-crop", "%dx%d+0+0" % (pictures.CLIENT_W, pictures.CLIENT_H),
                        "+repage", "-strip", path], check=True, capture_output=True)
        return path

    def stop_all(self):
        for g in self.games:
            g.stop()
