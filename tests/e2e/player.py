"""Plays a planned level in the real game: sends the plan's keys through the X server, pressing
only while the falling hammer hangs high wherever it could catch the character."""
import time

from pictures import Scene
import plan as P

HAMMER_BAND = (47, 60)   # a key press with P.Left in (K.Left - 47, K.Left + 60) can be hit
SAFE_AFTER_LANDING_MS = 780  # the hammer hangs above the danger line for 850 ms after landing
BURST = 8   # steps per burst: 480 ms, well inside the hammer's safe time even when xdotool starts late


class Player:
    def __init__(self, display, pictures):
        self.display, self.pictures = display, pictures
        self.syncs = 0
        self.sync_misses = 0

    def hammer_probe(self, dump):
        """A point near the top of the window that shows the hammer only while it hangs at Top
        0, the 50 ms after each landing, with the colour it shows then."""
        k = dump["sprites"]["Kladivo"]
        pic = self.pictures[k["Picture"]]
        scene = Scene(dump, self.pictures)
        best = None
        for y in range(0, 12):
            for x in range(0, min(pic.width, k["Width"])):
                if not pic.opaque(x, y, True):
                    continue
                under = scene.expected(k["Left"] + x, y, skip=("Kladivo",))
                if under is None or not 0 <= k["Left"] + x < 1200:
                    continue
                colour = pic.at(x, y)
                d = max(abs(a - b) for a, b in zip(colour, under[0]))
                if best is None or d > best[0]:
                    best = (d, k["Left"] + x, y, colour)
        return best

    def wait_hammer_landing(self, dump):
        probe = self.hammer_probe(dump)
        self.syncs += 1
        if probe is None or probe[0] < 40:
            raise RuntimeError("no point tells the hammer at the top from what lies under it")
        _, x, y, colour = probe
        # Under load a 50-ms frame can be shown late or not at all: give it a few falls.
        for _ in range(3):
            if self.display.wait_pixel(x, y, colour, 8, 1600):
                return time.monotonic()
            self.sync_misses += 1
        raise RuntimeError("the hammer was not seen landing in three falls")

    @staticmethod
    def in_band(dump, lefts):
        k = dump["sprites"]["Kladivo"]
        lo, hi = k["Left"] - HAMMER_BAND[0] - 10, k["Left"] + HAMMER_BAND[1] + 10
        return any(lo < x < hi for x in lefts)

    def play(self, plan, upto=None, on_state=None, hold_last=0):
        """Plays actions [already played, upto) of the plan. `on_state(i, dump)` runs after each
        group with the index of its last action. With `hold_last` > 0 the last that many walk
        steps are played as one held key, auto-repeat doing the rest."""
        upto = len(plan.actions) if upto is None else upto
        i = getattr(self, "_next", 0)
        while i < upto:
            before = plan.start if i == 0 else plan.states[i - 1]
            act = plan.actions[i]
            if act.kind == "step":
                j = i
                while (j < upto and plan.actions[j].kind == "step" and j - i < BURST
                       and plan.actions[j].keys[0][1] == act.keys[0][1]):
                    nxt = plan.states[j]
                    j += 1
                    if nxt["GameState"]["ScreenNo"] != before["GameState"]["ScreenNo"]:
                        break
                lefts = [before["sprites"]["Postava"]["Left"]] + [
                    plan.states[m]["sprites"]["Postava"]["Left"] for m in range(i, j)]
                if hold_last and j == upto and j - i <= hold_last:
                    self.hold(before, act.keys[0][1], lefts, plan.states[j - 1])
                else:
                    if self.in_band(before, lefts):
                        self.wait_hammer_landing(before)
                    self.display.keys([act.keys[0][1]] * (j - i), P.STEP_GAP_MS)
                    time.sleep(0.12)
                i = j
            else:
                after = plan.states[i]
                lefts = range(min(before["sprites"]["Postava"]["Left"], after["sprites"]["Postava"]["Left"]) - 110,
                              max(before["sprites"]["Postava"]["Left"], after["sprites"]["Postava"]["Left"]) + 111, 10)
                if act.keys and self.in_band(before, lefts):
                    self.wait_hammer_landing(before)
                start = time.monotonic()
                settle = act.settle
                if act.kind == "shot" and self.shot_hit:
                    # Under load the game's ticks come late and the bullet flies slower than on
                    # the replay's clock: wait for the hit itself, so a shot never cuts the last.
                    settle = 0
                for at, key in act.keys:
                    delay = start + at / 1000.0 - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
                    self.display.keys([key], 0)
                time.sleep(max(0.0, start + (act.span_ms() + settle) / 1000.0 - time.monotonic()))
                if act.kind == "shot" and self.shot_hit:
                    self.shot_hit(i)
                i += 1
            if on_state:
                on_state(i - 1, plan.states[i - 1])
        self._next = i

    def hold(self, before, key, lefts, goal):
        """Holds the key down until the goal state shows on screen (the map back, for a finished
        level), or for the hammer's safe time."""
        start, limit = time.monotonic(), 1.6
        if self.in_band(before, lefts):
            start, limit = self.wait_hammer_landing(before), SAFE_AFTER_LANDING_MS / 1000.0
        self.display.keydown(key)
        try:
            # The first repeat comes 660 ms after the press, then one every 40 ms.
            while time.monotonic() < start + limit and not (self.until and self.until()):
                time.sleep(0.01)
        finally:
            self.display.keyup(key)
        time.sleep(0.15)

    until = None
    shot_hit = None  # shot_hit(action index) waits until the shot's bullet has hit
