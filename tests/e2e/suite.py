"""The end-to-end suite: plays the real kladivo in a virtual X display the way a person does and
checks what shows on screen, what the cursor is, what is heard, and the error boxes.
Run through run.sh, which starts the display and builds xprobe."""
import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback

import error_boxes
import install
import pictures as PX
import player_sessions
import plan as P
import screens
import sessions
import wayland_session
from level_1 import case_map_and_level_1
from player import Player
from watching import OFF_MAP_POINT, check_hammer_band, dump_after, wait_cursor
from xdisplay import Display, Game, poll

SEED_LEVEL_3 = 50
SEED_GALLERY = 7
# Level 3 is played with re-planning: a key the game takes late under load can leave the
# character a step off, or under the hammer. More than this many means the player and the game
# have stopped agreeing.
LEVEL_3_REPLANS = 3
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
        self.pictures = PX.Pictures(self.files)
        self.replay = P.Replay(os.path.join(args.build, "kladivo-replay"), self.files)
        self.r = Results(args.failures, "lane%d-" % args.lane if args.lane else "", self.display)
        # The map's places come from the game's own table; each is clicked at its middle.
        self.hot_areas = self.replay.hot_areas()
        self.level_click = {n: ((x0 + x1) // 2, (y0 + y1) // 2) for n, (x0, x1, y0, y1) in self.hot_areas.items()}
        if any(x0 <= OFF_MAP_POINT[0] <= x1 and y0 <= OFF_MAP_POINT[1] <= y1 for x0, x1, y0, y1 in self.hot_areas.values()):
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
        session = None if binary else sessions.session_path(self, name)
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
                     "%s; stderr: %s; X windows (all in %s): %s" % (what, err[-600:].strip() or "(empty)", saved,
                                                                   tree[-600:]),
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
        return PX.shows_picture(frame or self.display.grab(), self.pictures["map.jpg"], share)

    def scene_matches(self, dump, frame=None, skip_moving=True, extra_skip=(), limit=0.01):
        """Compares a grab with the layout of a replay dump, leaving out what moves on its own
        timer and the counter's text. Returns (ok, detail)."""
        scene = PX.Scene(dump, self.pictures)
        frame = frame or self.display.grab()
        exclude = ([PX.label_area(dump)] if "Label1" in dump else []) + (scene.moving_areas() if skip_moving else [])
        skip = set(extra_skip) | (PX.MOVING if skip_moving else set())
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
        subprocess.run(["import", "-window", str(window), "-crop", "%dx%d+0+0" % (PX.CLIENT_W, PX.CLIENT_H),
                        "+repage", "-strip", path], check=True, capture_output=True)
        return path

    def stop_all(self):
        for g in self.games:
            g.stop()


# ---------------------------------------------------------------------------------------------
def case_level_3(ctx):
    r, d = ctx.r, ctx.display
    game, window = ctx.start("level3", seed=SEED_LEVEL_3)
    plan = P.Plan(ctx.replay, SEED_LEVEL_3, 3, ctx.level_click[3], "wait 1200\n")
    P.play_level(plan)
    check_hammer_band(ctx, plan, 3)
    d.move(*ctx.level_click[3])
    time.sleep(0.2)
    d.click()
    ok, detail = ctx.wait_scene(plan.start)
    r.check("choosing level 3 shows its first screen as laid out", ok, detail, ctx.last_frame)
    ctx.screenshot(window, "level-3.png")
    player = Player(d, ctx.pictures, ctx.wait, r.check)
    screens = set()

    def on_state(i, dump):
        n = dump["GameState"]["ScreenNo"]
        if n not in screens and n > 1:
            screens.add(n)
            ok, detail = ctx.wait_scene(dump)
            r.check("level 3: screen %d is laid out as planned" % n, ok, detail, ctx.last_frame)

    def replan(plan, done, left):
        # The character stands elsewhere on the ground (the hammer caught it): play on from there.
        plan.rebase(done, left)
        P.play_level(plan)
    player.replan = replan

    held = 4
    player.play(plan, upto=-held, on_state=on_state)
    # The last steps as one held key: the key's auto-repeat walks the character on.
    player.until = lambda: ctx.map_shown()
    player.play(plan, hold_last=held)
    r.check("holding D walks on by auto-repeat past 1050 on screen 3, and the map returns", ctx.wait(ctx.map_shown, 5.0),
            "", d.grab())
    player.check_counts(r.check, "level 3", replans=LEVEL_3_REPLANS)
    for n, want in [(3, "left_ptr"), (1, "hand2"), (2, "hand2")]:
        d.move(*OFF_MAP_POINT)
        wait_cursor(ctx, "left_ptr")
        d.move(*ctx.level_click[n])
        got = wait_cursor(ctx, want)
        r.check("after level 3 the cursor over level %d is %s" % (n, want), got == want, got)
    # A click on the closed level chooses nothing: the map stays. The hand over level 1 after the
    # click tells that the game has taken the click (events come in order), and that the map is
    # still there to show it.
    d.move(*ctx.level_click[3])
    d.click()
    d.move(*ctx.level_click[1])
    got = wait_cursor(ctx, "hand2")
    r.check("a click on completed level 3 leaves the map on screen", got == "hand2" and ctx.map_shown(), got, d.grab())
    game.stop()


def case_gallery(ctx):
    """Levels 2, 4 and 5 as their first screens show, checked against the layout, for README."""
    r, d = ctx.r, ctx.display
    for level in (2, 4, 5):
        game, window = ctx.start("level%d" % level, seed=SEED_GALLERY)
        start = dump_after(ctx, "seed %d\nwait 1200\nmove %d %d\nclick %d %d\nwait 100\n" % (
            SEED_GALLERY, *ctx.level_click[level], *ctx.level_click[level]))
        d.move(*ctx.level_click[level])
        time.sleep(0.2)
        d.click()
        ok, detail = ctx.wait_scene(start)
        r.check("choosing level %d shows its first screen as laid out" % level, ok, detail, ctx.last_frame)
        # Let the enemy walk into view before the picture is taken.
        time.sleep(0.6)
        ctx.screenshot(window, "level-%d.png" % level)
        game.stop()


CASES = [case_map_and_level_1, case_level_3, case_gallery, error_boxes.case_missing_coin_picture,
         error_boxes.case_missing_sound] + install.CASES + screens.CASES + wayland_session.CASES + \
    player_sessions.CASES
# The cases split for three displays side by side, each lane about as long as level 1 alone:
# level 1; level 3 with the gallery and the error boxes; the other screens (the large one and
# Wayland bring displays of their own) with the installed game.
LANES = {1: [case_map_and_level_1] + player_sessions.CASES,
         2: [case_level_3, case_gallery, error_boxes.case_missing_coin_picture, error_boxes.case_missing_sound],
         3: screens.CASES + wayland_session.CASES + install.CASES}
assert sorted(c.__name__ for lane in LANES.values() for c in lane) == sorted(c.__name__ for c in CASES), \
    "every case runs in exactly one lane"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lane-count", action="store_true", help="print how many lanes the cases run in, and end")
    ap.add_argument("--build")
    ap.add_argument("--work")
    ap.add_argument("--xprobe")
    ap.add_argument("--gallery")
    ap.add_argument("--failures")
    ap.add_argument("--only", default="")
    ap.add_argument("--lane", type=int, choices=sorted(LANES), help="only this lane's cases")
    args = ap.parse_args()
    if args.lane_count:
        print(len(LANES))
        return 0
    missing = [n for n in ("build", "work", "xprobe", "gallery", "failures") if getattr(args, n) is None]
    if missing:
        ap.error("needs " + ", ".join("--" + n for n in missing))
    ctx = Context(args)
    t0 = time.monotonic()
    cases = LANES[args.lane] if args.lane else CASES
    # The cases that play only for tests/sessions/record.sh run when named.
    for case in cases + ([c for c in sessions.CASES if c not in cases] if args.only else []):
        if args.only and args.only not in case.__name__:
            continue
        print("== %s" % case.__name__[5:].replace("_", " "), flush=True)
        case_t0 = time.monotonic()
        try:
            case(ctx)
        except Exception as e:  # a case that cannot go on counts as one failure
            ctx.r.check("%s ran to its end" % case.__name__[5:], False, "%s\n%s" % (e, traceback.format_exc()))
        finally:
            ctx.stop_all()
            sessions.check_recordings(ctx)
            print("   (%.1f s)" % (time.monotonic() - case_t0), flush=True)
    print("(%.0f s)" % (time.monotonic() - t0))
    print("%d passed, %d failed" % (ctx.r.passed, ctx.r.failed))
    return 1 if ctx.r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
