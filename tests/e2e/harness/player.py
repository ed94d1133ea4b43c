"""Plays a planned level in the real game: sends the plan's keys through the X server, pressing
only while the falling hammer hangs high wherever it could catch the character."""
import time

from harness.pictures import MOVING, Scene, find_sprite_left, label_area
from harness.plan import STEP_GAP_MS, finished, on_ground
from harness.xdisplay import poll

# A key press catches the character, widened by this much on each side, under a low hammer.
HIT_MARGIN = 5
SAFE_AFTER_LANDING_MS = 780  # the hammer hangs above the danger line for 850 ms after landing
BURST = 8   # steps per burst where the hammer cannot reach the character
# Steps per burst where it can, sent right after a landing: 180 ms of keys leave over 600 ms of
# the hammer's safe time for xdotool and the game to come late on a loaded machine.
BURST_IN_BAND = 4
SETTLE_TIMEOUT_S = 6.0  # longer than a jump or a drop takes on the most loaded machine seen
# A character seen at its place must stay there over this many looks in a row spanning this long;
# one seen elsewhere on the ground, twice as many and twice as long, so that a move still on its
# way is not taken for where it stays.
STEADY_LOOKS, STEADY_SPAN_S = 3, 0.3
GROUND = 402      # the character's Top when it stands on the ground
MAX_HOLDS_AGAIN = 4  # times the last steps are played again when the held key stops short
# A share of the character's sampled points under what moves on its own (the hammer's column,
# the enemy's walk, the bullet's row) above which the plan itself says it may not be seen.
HIDDEN_SHARE = 0.6


def steady(seen, n, span):
    """Whether the looks (time, what was seen) end in an unbroken run of looks that agree with
    the latest one, at least `n` of them, the first and the last at least `span` seconds apart.
    The run, not the last n looks: on a quiet machine looks come 0.12 s apart, and three of them
    span only 0.24 s."""
    if not seen or seen[-1][1] is None:
        return False
    latest, first = seen[-1][1], len(seen) - 1
    while first > 0 and seen[first - 1][1] == latest:
        first -= 1
    return len(seen) - first >= n and seen[-1][0] - seen[first][0] >= span


def what_looks_saw(seen):
    """The looks in a few words: how many saw the character where, over how long."""
    counts = {}
    for _, v in seen:
        key = "where planned" if v == "plan" else "nowhere" if v is None else "at %d" % v
        counts[key] = counts.get(key, 0) + 1
    span = seen[-1][0] - seen[0][0] if seen else 0.0
    return "%d looks in %.1f s saw it %s" % (len(seen), span, ", ".join(
        "%s %d times" % kv for kv in sorted(counts.items(), key=lambda kv: -kv[1])))


def plan_hides(dump, pic, hide):
    """Whether the plan itself says the character may not be seen: it is not shown, or most of it
    stands where the hammer, the enemy or the bullet can cover it."""
    me = dump["sprites"]["Postava"]
    if not me["Visible"]:
        return True
    points = [(me["Left"] + x, me["Top"] + y) for y in range(0, pic.height, 3) for x in range(0, pic.width, 3)
              if pic.opaque(x, y, True)]
    covered = sum(1 for px, py in points if any(x0 <= px < x1 and y0 <= py < y1 for x0, y0, x1, y1 in hide))
    return not points or covered > HIDDEN_SHARE * len(points)


class Player:
    def __init__(self, display, pictures, wait=poll, check=None):
        self.display, self.pictures = display, pictures
        self.syncs = 0
        self.sync_misses = 0
        self.hits = 0
        self.short_holds = 0
        self.unsettled = 0
        self.hidden = 0
        self.holds_again = 0
        # Polls with a deadline; the suite's also stops when the game has ended.
        self.wait = wait
        # check(name, ok, detail, frame): the suite's results, where a wait for the character that
        # never settles fails the run with what the looks saw and the last screen.
        self.check = check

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
        """Whether a key press with the character at any of the Lefts can be caught by the
        hammer (with 10 px to spare): the hammer's own width counts, and it differs by level."""
        k, me = dump["sprites"]["Kladivo"], dump["sprites"]["Postava"]
        lo = k["Left"] - me["Width"] - HIT_MARGIN - 10
        hi = k["Left"] + k["Width"] + HIT_MARGIN + 10
        return any(lo < x < hi for x in lefts)

    def play(self, plan, upto=None, on_state=None, hold_last=0):
        """Plays actions [already played, upto) of the plan. `on_state(i, dump)` runs after each
        group with the index of its last action. With `hold_last` > 0 the last that many walk
        steps are played as one held key, auto-repeat doing the rest."""
        i = getattr(self, "_next", 0)
        while i < self.end_of(plan, upto):
            i, as_planned = self.play_group(plan, i, self.end_of(plan, upto), hold_last)
            if as_planned and on_state:
                on_state(i - 1, plan.states[i - 1])
        self._next = i

    @staticmethod
    def end_of(plan, upto):
        """Where play stops: a negative `upto` counts from the plan's end, which moves when the
        plan is made again."""
        return len(plan.actions) if upto is None else upto if upto >= 0 else len(plan.actions) + upto

    def play_group(self, plan, i, end, hold_last):
        """Plays the group of actions that starts at i: a burst of walk steps, the last steps as
        one held key, or one other action. Returns where play goes on and whether the group
        ended as planned; 0 and False when the plan was made again from where the character
        stands (it is played from its new start)."""
        if plan.actions[i].kind != "step":
            return self.play_action(plan, i)
        j, lefts = self.burst(plan, i, end)
        if hold_last and j == end and end - i <= hold_last:
            return self.play_held(plan, i, end)
        return self.play_burst(plan, i, j, lefts)

    def burst(self, plan, i, end):
        """The walk steps from i sent as one burst of keys: where the burst ends, and the Lefts the
        character passes through. A burst keeps one key, stops at a screen advance, and where the
        hammer can reach it starts right after a landing (not partway through a burst that began
        out of its reach) and stays short."""
        before = plan.state_at(i)
        key = plan.actions[i].keys[0][1]
        lefts = [before["sprites"]["Postava"]["Left"]]
        j = i
        while j < end and plan.actions[j].kind == "step" and j - i < BURST and plan.actions[j].keys[0][1] == key:
            nxt = plan.states[j]
            if j > i and self.in_band(before, lefts + [nxt["sprites"]["Postava"]["Left"]]) and (
                    j - i >= BURST_IN_BAND or not self.in_band(before, lefts)):
                break
            lefts.append(nxt["sprites"]["Postava"]["Left"])
            j += 1
            if nxt["GameState"]["ScreenNo"] != before["GameState"]["ScreenNo"]:
                break
        return j, lefts

    def play_burst(self, plan, i, j, lefts):
        """Sends walk steps [i, j) as one burst, after the hammer's landing where it can reach
        them, and waits for the character to stand where the plan has it."""
        before = plan.state_at(i)
        if self.in_band(before, lefts):
            self.wait_hammer_landing(before)
        self.display.keys([plan.actions[i].keys[0][1]] * (j - i), STEP_GAP_MS)
        time.sleep(0.12)
        # Steps off the wall's end leave the character dropping: it is looked for where the drop's
        # own wait has it, on the ground.
        dropping = j < len(plan.actions) and plan.actions[j].kind == "wait"
        if not dropping and not self.settled(plan, j):
            return 0, False
        return j, True

    def play_held(self, plan, i, end):
        """Plays walk steps [i, end) as one held key. When the held key does not reach the goal
        (the hammer caught the character, or the key repeated less than planned), play goes on
        from where it stands, or, when it stands one step short as planned, from that step."""
        before = plan.state_at(i)
        lefts = [before["sprites"]["Postava"]["Left"]] + [
            plan.states[m]["sprites"]["Postava"]["Left"] for m in range(i, end)]
        if not self.hold(before, plan.actions[i].keys[0][1], lefts, plan.states[end - 1]) and self.replan \
                and self.holds_again < MAX_HOLDS_AGAIN:
            self.holds_again += 1
            if end - 1 >= 1 and not self.settled(plan, end - 1):
                return 0, False
            return end - 1, False
        return end, True

    def play_action(self, plan, i):
        """Plays one action other than a walk step (a jump, a shot, a wait) at its keys' planned
        times, after the hammer's landing where it can reach the character on the way, and waits
        for the character to stand where the plan has it."""
        before, after, act = plan.state_at(i), plan.states[i], plan.actions[i]
        lefts = range(min(before["sprites"]["Postava"]["Left"], after["sprites"]["Postava"]["Left"]) - 110,
                      max(before["sprites"]["Postava"]["Left"], after["sprites"]["Postava"]["Left"]) + 111, 10)
        if act.keys and self.in_band(before, lefts):
            self.wait_hammer_landing(before)
        if self.on_keys:
            self.on_keys(act)
        start = time.monotonic()
        settle = act.settle
        if act.kind == "shot" and self.shot_hit:
            # Under load the game's ticks come late and the bullet flies slower than on the
            # replay's clock: wait for the hit itself, so a shot never cuts the last.
            settle = 0
        for at, key in act.keys:
            delay = start + at / 1000.0 - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            self.display.keys([key], 0)
        time.sleep(max(0.0, start + (act.span_ms() + settle) / 1000.0 - time.monotonic()))
        if act.kind == "shot" and self.shot_hit:
            self.shot_hit(i)
        if not self.settled(plan, i + 1):
            return 0, False
        return i + 1, True

    def settled(self, plan, j):
        """Waits until the character stands still where the plan has it after action j - 1, on
        the planned screen: on a loaded machine the game's ticks come late, and the next keys
        must not meet a jump, a drop or queued steps that the plan has already finished. A
        character seen once at its place may only be passing through it, so it must be seen
        there over consecutive looks. When it stands still on the ground somewhere else, or on
        another of the plan's screens (the hammer came down before the game took every key and
        sent it back to the left edge; the game took fewer or more steps than planned), the plan
        is made again from there and False is returned. A wait that never settles fails the run,
        unless the plan itself says the character may not be seen then (a finished level's map
        or end picture covers it; the hammer, the enemy or the bullet may stand over it)."""
        want = plan.states[j - 1]
        if finished(want, plan.level):
            return True
        me = want["sprites"]["Postava"]
        pic = self.pictures[me["Picture"]]
        hide = Scene(want, self.pictures).moving_areas()
        seen = []   # (time, "plan" or a Left on the ground, or None)
        last = [None]

        def look():
            frame = last[0] = self.display.grab()
            _, share = find_sprite_left(frame, pic, me["Top"], [me["Left"]], hide=hide)
            value = None
            if share > 0.8:
                value = "plan"
            elif self.replan:
                prev = seen[-1][1] if seen else None
                if isinstance(prev, int):
                    left, share = find_sprite_left(frame, pic, GROUND, [prev], hide=hide)
                if not isinstance(prev, int) or share <= 0.8:
                    left, share = find_sprite_left(frame, pic, GROUND, range(0, 1160), samples=80)
                value = left if share > 0.8 else None
            seen.append((time.monotonic(), value))
            if value == "plan":
                return steady(seen, STEADY_LOOKS, STEADY_SPAN_S)
            return steady(seen, 2 * STEADY_LOOKS, 2 * STEADY_SPAN_S)

        # A character hidden for one wait may show once the hammer rises or the enemy walks on.
        for _ in range(2):
            if self.wait(look, SETTLE_TIMEOUT_S, 0.1):
                break
        else:
            if plan_hides(want, pic, hide):
                self.hidden += 1
            else:
                self.unsettled += 1
                self.unsettled_wait(j, want, seen, last[0])
            return True
        where = seen[-1][1]
        if self.same_screen(want):
            if where == "plan":
                return True
            done = j
        else:
            done = self.shown_screen(plan, j) if self.replan else None
            if done is None:
                # Not a screen of the plan: the game is too far off to play on from a guess.
                self.unsettled += 1
                self.unsettled_wait(j, want, seen, last[0], "on a screen that is none of the plan's")
                return True
        if where == "plan":
            where = me["Left"]
        self.hits += 1
        print("     (the character stands at %d, %d on screen %d instead of %d, %d on screen %d after action %d: "
              "playing on from there)" % (where, GROUND, plan.state_at(done)["GameState"]["ScreenNo"], me["Left"],
                                          me["Top"], want["GameState"]["ScreenNo"], j - 1), flush=True)
        self.replan(plan, done, where)
        self._next = 0
        return False

    def unsettled_wait(self, j, want, seen, frame, where=""):
        me = want["sprites"]["Postava"]
        if self.check:
            self.check("after action %d the character stands still where planned (%d, %d on screen %d)"
                       % (j - 1, me["Left"], me["Top"], want["GameState"]["ScreenNo"]), False,
                       what_looks_saw(seen) + ("; " + where if where else ""), frame)

    def counts(self):
        return ("waited for the hammer %d times, missed its landing %d times, played on from an unplanned place %d "
                "times, the character not seen where planned %d times (hidden by the plan %d times), held the key "
                "again %d times" % (self.syncs, self.sync_misses, self.hits, self.unsettled, self.hidden,
                                    self.short_holds))

    def check_counts(self, check, name, replans=0):
        """The player's own counts as checks, against what the level's plan allows (each wait for
        the character that did not settle has failed already): the hammer's landing missed in at
        most half of the waits for it (a wait that misses three falls fails at once), at most
        `replans` plays on from an unplanned place, and the held key held again no more often
        than the player may."""
        print("     (%s: %s)" % (name, self.counts()), flush=True)
        check("%s: the hammer's landing was missed in at most half of the waits for it" % name,
              self.sync_misses <= self.syncs // 2, self.counts())
        check("%s: played on from an unplanned place at most %d times" % (name, replans), self.hits <= replans,
              self.counts())
        check("%s: the held key was held again at most %d times" % (name, MAX_HOLDS_AGAIN),
              self.short_holds <= MAX_HOLDS_AGAIN, self.counts())

    def shown_screen(self, plan, j):
        """Where the window shows another of the plan's screens than the one after action j - 1:
        the number of actions after which the plan stands on that screen, nearest to j (the last
        such place on the ground for a screen the game has not yet left, the first for one it has
        already reached). None when no screen of the plan shows."""
        here = plan.state_at(j)["GameState"]["ScreenNo"]
        places = {}
        for done in range(0, len(plan.states) + 1):
            d = plan.state_at(done)
            n = d["GameState"]["ScreenNo"]
            if n == here:
                continue
            if n < here and done <= j and (on_ground(d) or n not in places):
                places[n] = done
            elif n > here and done > j and n not in places:
                places[n] = done
        for n, done in sorted(places.items(), key=lambda kv: abs(kv[0] - here)):
            if self.same_screen(plan.state_at(done)):
                return done
        return None

    def same_screen(self, dump):
        """Whether the window shows the screen of the dump: its fixed pieces where they stand,
        leaving out the character and whatever moves on its own."""
        scene = Scene(dump, self.pictures)
        n, _, bad = scene.compare(self.display.grab(), step=11, skip=MOVING | {"Postava"},
                                  exclude=[label_area(dump)] + scene.moving_areas())
        return n > 500 and bad <= 0.01 * n

    def hold(self, before, key, lefts, goal):
        """Holds the key down until `until` says the goal shows (the map back, for a finished
        level), or for the hammer's safe time. A loaded machine may take fewer repeats in that
        time than planned: then, where the plan cannot be made again, the key is held again after
        the next landing, up to three times. True when the goal shows."""
        for _ in range(1 if self.replan else 3):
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
            if not self.until or poll(self.until, 0.5, 0.1):
                return True
            self.short_holds += 1
        if self.replan:
            # Fewer repeats than planned leave the character a step or two short: single
            # presses, each right after a landing where the hammer can reach, finish the walk.
            for _ in range(len(lefts)):
                if self.in_band(before, lefts):
                    self.wait_hammer_landing(before)
                self.display.keys([key], 0)
                if poll(self.until, 0.5, 0.1):
                    return True
        return False

    until = None
    shot_hit = None  # shot_hit(action index) waits until the shot's bullet has hit
    on_keys = None   # on_keys(action) runs just before an action's keys are sent
    # replan(plan, j, left) makes the plan again from its first j actions with the character at
    # `left` on the ground; None where a character out of place must show as a failure.
    replan = None
