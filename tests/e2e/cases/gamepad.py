"""The game played from a game controller alone: virtual pads attached inside the real game
(KLADIVO_TEST_PAD) and moved by the lines this suite writes into a pipe. Level 1 is played to its
end picture, the map included (the pointer walked to the level's place with the hand showing,
the south button's click); a held D-pad repeats at the X server's own key-repeat figures,
counted in the session's milliseconds; a pad pulled out while held leaves nothing repeating,
and one plugged in afterwards plays at once; a joystick SDL cannot map is named once on stderr.
Every game's session is played back headless after its case (harness/recordings.py)."""
import errno
import os
import re
import subprocess
import time

from cases.level_1 import SEED_LEVEL_1
from harness.plan import Plan, play_level
from harness.player import Player
from harness.watching import wait_cursor

# The keyboard's keys as the plans name them, and the pad's buttons that give the same.
PAD_BUTTONS = {"d": "dpright", "a": "dpleft", "w": "a", "space": "x"}
PIPE_OPEN_TIMEOUT_S = 30
LEVEL_1_REPLANS = 3


class Pad:
    """The pipe the game reads its virtual pads' lines from (sdl_virtual_pads.h)."""

    def __init__(self, ctx, name):
        self.path = os.path.join(ctx.work, name + ".pad")
        if os.path.exists(self.path):
            os.remove(self.path)
        os.mkfifo(self.path)
        self.fd = None

    def connect(self, alive):
        """Opens the pipe once the game has opened its end; False if the game ends first."""
        deadline = time.monotonic() + PIPE_OPEN_TIMEOUT_S
        while time.monotonic() < deadline and alive():
            try:
                self.fd = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
                os.set_blocking(self.fd, True)
                return True
            except OSError as e:
                if e.errno != errno.ENXIO:  # no reader yet
                    raise
                time.sleep(0.05)
        return False

    def send(self, *lines):
        os.write(self.fd, "".join(line + "\n" for line in lines).encode())

    def tap(self, button, pad=1):
        self.send("press %d %s" % (pad, button), "release %d %s" % (pad, button))

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


class PadDisplay:
    """The suite's display, with the keys given on the pad instead of the keyboard."""

    def __init__(self, display, pad):
        self.display, self.pad = display, pad

    def __getattr__(self, name):
        return getattr(self.display, name)

    def keys(self, names, delay_ms=60):
        for i, name in enumerate(names):
            if i:
                time.sleep(delay_ms / 1000.0)
            self.pad.tap(PAD_BUTTONS[name])

    def keydown(self, name):
        self.pad.send("press 1 %s" % PAD_BUTTONS[name])

    def keyup(self, name):
        self.pad.send("release 1 %s" % PAD_BUTTONS[name])


def start_with_pad(ctx, name, seed):
    pad = Pad(ctx, name)
    os.environ["KLADIVO_TEST_PAD"] = pad.path
    try:
        game, window = ctx.start(name, seed=seed)
    finally:
        del os.environ["KLADIVO_TEST_PAD"]
    if not ctx.r.check("%s: the game opens its pad pipe" % name, pad.connect(game.alive), game.stderr()[-300:]):
        raise RuntimeError("the game did not open the pad's pipe")
    pad.send("attach")
    time.sleep(0.3)
    return game, window, pad


def choose_level_1(ctx, name, pad):
    """Left on the pad until the leftmost open place, level 1's: the hand shows at each place."""
    r = ctx.r
    hands = []
    for _ in range(5):
        pad.tap("dpleft")
        hands.append(wait_cursor(ctx, "hand2"))
    r.check("%s: the pad's left walks the pointer over the map's places, the hand showing at each" % name,
            hands == ["hand2"] * 5, str(hands))
    pad.tap("a")


def session_input(path):
    """(time, verb, numbers) of each input line of a session."""
    lines = []
    with open(path) as f:
        for line in f:
            m = re.match(r"@(\d+) (key|move|press|release)((?: -?\d+)*)", line)
            if m:
                lines.append((int(m.group(1)), m.group(2), [int(v) for v in m.group(3).split()]))
    return lines


def case_level_1_from_a_pad(ctx):
    r, d = ctx.r, ctx.display
    name = "pad-level1"
    game, window, pad = start_with_pad(ctx, name, SEED_LEVEL_1)
    try:
        plan = Plan(ctx.replay, SEED_LEVEL_1, 1, ctx.level_click[1], "wait 1200\n")
        play_level(plan, shots_on_screen=(1, 3))
        choose_level_1(ctx, name, pad)
        ok, detail = ctx.wait_scene(plan.start)
        r.check("%s: the pad's south button on level 1's place starts the level" % name, ok, detail, ctx.last_frame)
        player = Player(PadDisplay(d, pad), ctx.pictures, ctx.wait, r.check)

        def replan(plan, done, left):
            plan.rebase(done, left)
            play_level(plan)
        player.replan = replan
        player.play(plan)
        black = {"sprites": {"black": {"Left": 0, "Top": 0, "Width": 1217, "Height": 620, "Visible": True,
                                       "Picture": "black.jpg"}}, "GameState": {}}
        ok, detail = ctx.wait_scene(black, skip_moving=False, limit=0.005)
        r.check("%s: level 1 played from the pad alone ends in the end picture" % name, ok, detail, ctx.last_frame)
        player.check_counts(r.check, name, replans=LEVEL_1_REPLANS)
        err = game.stderr()
        r.check("%s: no error and no bad pad line" % name, "Cannot" not in err and "test pad" not in err, err[-300:])
    finally:
        pad.close()
        game.stop()
    # The rules were given only the pad's keys and the map's move and click at level 1's place.
    lines = session_input(game.session)
    clicks = [v for _, verb, v in lines if verb == "press"]
    r.check("%s: the session's one click is at level 1's place" % name, clicks == [list(ctx.level_click[1])],
            str(clicks))
    keys = sorted({v[0] for _, verb, v in lines if verb == "key"})
    r.check("%s: the session holds the keyboard's own codes for Left, Up, Right and Space" % name,
            set(keys) <= {32, 37, 38, 39} and {32, 38, 39} <= set(keys), str(keys))


def x_key_repeat():
    """The X server's key-repeat delay and interval in ms, as xset tells them."""
    out = subprocess.run(["xset", "q"], capture_output=True, text=True).stdout
    m = re.search(r"auto repeat delay:\s*(\d+)\s+repeat rate:\s*(\d+)", out)
    return int(m.group(1)), 1000.0 / int(m.group(2))


def case_pad_repeat_and_hot_plug(ctx):
    r = ctx.r
    name = "pad-hotplug"
    game, window, pad = start_with_pad(ctx, name, SEED_LEVEL_1)
    try:
        pad.send("attach unmapped")  # pad 2: a joystick SDL has no mapping for
        choose_level_1(ctx, name, pad)
        time.sleep(1.5)
        delay, interval = x_key_repeat()
        pad.send("press 1 dpright")
        time.sleep(1.5)
        pad.send("release 1 dpright")
        time.sleep(1.0)
        # Held again, then pulled out while held; a new pad (3) shoots a second later.
        pad.send("press 1 dpright")
        time.sleep(1.0)
        pad.send("detach 1")
        time.sleep(1.2)
        pad.send("attach")
        time.sleep(0.3)
        pad.tap("x", pad=3)
        time.sleep(0.5)
        err = game.stderr()
    finally:
        pad.close()
        game.stop()
    r.check("%s: the joystick SDL has no mapping for is named once on stderr" % name,
            err.count("has no mapping and is ignored") == 1, err[-300:])
    r.check("%s: every pad line was done" % name, "test pad" not in err, err[-300:])
    keys = [(t, v[0]) for t, verb, v in session_input(game.session) if verb == "key"]
    runs = []  # (key, [times])
    for t, k in keys:
        if runs and runs[-1][0] == k:
            runs[-1][1].append(t)
        else:
            runs.append((k, [t]))
    r.check("%s: two walks, then the new pad's shot, and no other key" % name,
            [k for k, _ in runs] == [39, 32], str([(k, len(t)) for k, t in runs]))
    if not runs:
        return
    # Two walks come as one run of Right: the first ends at its first gap after its first repeat
    # that is longer than two repeats' time (each walk's first gap is its delay).
    walks = runs[0][1]
    if len(runs) == 2 and len(walks) > 1:
        cut = next((i for i in range(2, len(walks)) if walks[i] - walks[i - 1] > 2 * interval), len(walks))
        first, second = walks[:cut], walks[cut:]
    else:
        first, second = walks, []
    gaps = [b - a for a, b in zip(first, first[1:])]
    # The press's key is stamped at the game's clock as the loop last set it (up to one 10-ms
    # tick before the press); each repeat at its own time.
    r.check("%s: the first repeat comes the X server's delay (%d ms) after the press" % (name, delay),
            bool(gaps) and delay <= gaps[0] <= delay + interval, str(gaps[:3]))
    steady = sorted(gaps[1:])
    median = steady[len(steady) // 2] if steady else None
    r.check("%s: then one every %.0f ms, the X server's rate, over a 1.5 s hold" % (name, interval),
            len(first) >= 10 and median is not None and abs(median - interval) <= 1,
            "%d key-downs, median gap %s" % (len(first), median))
    shot = runs[-1][1][0] if runs[-1][0] == 32 else None
    r.check("%s: a pad pulled out while held leaves nothing repeating" % name,
            bool(second) and shot is not None and shot - second[-1] >= 1200,
            "last Right at %s, the new pad's shot at %s" % (second[-1] if second else None, shot))


CASES = [case_level_1_from_a_pad, case_pad_repeat_and_hot_plug]
