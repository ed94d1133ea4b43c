"""Working out, on the headless replay harness, key presses that play a level through: walking,
jumping onto and off the wall, getting past the trampoline, shooting, with every position known
in advance so that the real game can be checked against it."""
import json
import subprocess

KEY_CODES = {"d": 68, "a": 65, "w": 87, "space": 32}
STEP_GAP_MS = 60       # between walk steps: the pose revert's 50-ms tick comes in between
JUMP_SETTLE_MS = 1700  # long enough for a jump from the wall or a whole trampoline bounce
SHOT_SETTLE_MS = 1900  # the bullet crosses the whole screen in under 1.7 s
DROP_SETTLE_MS = 400   # a drop from the wall takes 20 ticks


# What the game keeps about a move under way, 0 once the character has come to rest on the
# ground (a jump, a bounce or a drop from the wall ends by clearing it).
GROUND_STATE = ("Jumping", "Bouncing", "OnWall")


class Replay:
    def __init__(self, binary, folder):
        self.binary, self.folder = binary, folder

    def run(self, script):
        r = subprocess.run([self.binary], input=script, capture_output=True, text=True, cwd=self.folder)
        if r.returncode != 0:
            raise RuntimeError("kladivo-replay: " + r.stderr)
        return [json.loads(line) for line in r.stdout.splitlines() if line.strip()]

    def dumps(self, script):
        return [j for j in self.run(script) if "sprites" in j]

    def hot_areas(self):
        """The map's places as the game has them: level -> (x from, x to, y from, y to), bounds in."""
        tables = next(j["tables"] for j in self.run("tables\n") if "tables" in j)
        return {a["level"]: (a["xFrom"], a["xTo"], a["yFrom"], a["yTo"]) for a in tables["hotAreas"]}


class Action:
    """Keys pressed at given delays (ms from the action's start), then a wait for things to
    settle. `kind` names it in the log."""

    def __init__(self, kind, keys, settle):
        self.kind, self.keys, self.settle = kind, keys, settle

    def script(self):
        lines, t = [], 0
        for at, key in self.keys:
            if at > t:
                lines.append("wait %d" % (at - t))
                t = at
            # The hammer is kept high at every key press here; the real run presses only while
            # it hangs high, so both see the same walk.
            lines += ["set Kladivo.Top 0", "key %d" % KEY_CODES[key]]
        lines.append("wait %d" % self.settle)
        return "\n".join(lines) + "\n"

    def span_ms(self):
        return self.keys[-1][0] if self.keys else 0

    def __repr__(self):
        return "%s%s" % (self.kind, [k for _, k in self.keys] if self.kind != "step" else "")


def step(key="d"):
    return Action("step", [(0, key)], STEP_GAP_MS)


def jump(extra=()):
    """W, and walk steps at the given delays during the jump or the bounce it leads to."""
    return Action("jump", [(0, "w")] + [(t, "d") for t in extra], JUMP_SETTLE_MS)


def shot():
    return Action("shot", [(0, "space")], SHOT_SETTLE_MS)


def settle(ms):
    return Action("wait", [], ms)


class Plan:
    """A level played on the replay: the script so far, the actions and the state after each."""

    def __init__(self, replay, seed, level, click_at, start_script=""):
        self.replay, self.level = replay, level
        self.head = start_script + "seed %d\nwait 1200\nmove %d %d\nclick %d %d\nwait 100\n" % (
            seed, click_at[0], click_at[1], click_at[0], click_at[1])
        self.actions, self.states = [], []
        self.start = self.replay.dumps(self.head + "dump\n")[-1]

    def script(self, extra=(), done=None):
        actions = self.actions if done is None else self.actions[:done]
        return self.head + "".join(a.script() for a in list(actions) + list(extra))

    def rebase(self, done, left):
        """Makes the plan start afresh after its first `done` actions, with the character moved to
        `left` on the ground (where a hammer hit and the steps after it left it in the real game).
        The caller plays the level again from there."""
        # Standing on the ground: no jump, bounce, wall or step off the wall still under way.
        self.head = self.script(done=done) + "set Postava.Left %d\nset Postava.Top 402\n" % left + "".join(
            "set %s 0\n" % name for name in GROUND_STATE)
        self.actions, self.states = [], []
        self.start = self.replay.dumps(self.head + "dump\n")[-1]

    def state_at(self, done):
        """The state after the first `done` actions."""
        return self.states[done - 1] if done else self.start

    def state(self):
        return self.states[-1] if self.states else self.start

    def trial(self, actions):
        """The dumps after each of the actions, tried after the plan so far."""
        text = self.script() + "".join(a.script() + "dump\n" for a in actions)
        return self.replay.dumps(text)[-len(actions):]

    def add(self, actions, dumps):
        self.actions += actions
        self.states += dumps


def progress(dump):
    gs = dump["GameState"]
    return gs["ScreenNo"] * 10000 + dump["sprites"]["Postava"]["Left"]


def on_ground(dump):
    return dump["sprites"]["Postava"]["Top"] == 402 and not dump["GameState"]["Jumping"] \
        and not dump["GameState"]["Bouncing"]


def finished(dump, level):
    return dump["GameState"]["LevelOpen"][level - 1] == 0


def walk_right(plan, limit=None, max_steps=30):
    """As many steps right as are taken, up to `limit` (a Left on the current screen) or a new
    screen. Returns the number of steps."""
    here = plan.state()
    tries = [step() for _ in range(max_steps)]
    dumps = plan.trial(tries)
    taken, prev = 0, here
    for d in dumps:
        moved = d["sprites"]["Postava"]["Left"] - prev["sprites"]["Postava"]["Left"]
        new_screen = d["GameState"]["ScreenNo"] != prev["GameState"]["ScreenNo"]
        if finished(d, plan.level):
            taken += 1
            break
        if not new_screen and moved != 10:
            break
        if limit is not None and not new_screen and d["sprites"]["Postava"]["Left"] > limit:
            break
        taken += 1
        prev = d
        if new_screen:
            break
    plan.add(tries[:taken], dumps[:taken])
    return taken


def get_past_obstacle(plan):
    """The character stands blocked on the ground: tries a jump, then jumps with walk steps in
    the air, and keeps the first that gets it further on, settled, with the next step free.
    Steps whose effect depends on the moment they land (such as during a trampoline bounce,
    whose drift counts ticks) are refused: the real game could not be predicted after them."""
    before = progress(plan.state())
    candidates = [[jump()], [jump([100, 160])], [jump([140, 200])], [jump([170, 230])], [jump([100, 160, 220])],
                  [jump([150])], [jump([190])],
                  [step("a"), step("a"), step("d"), jump()], [step("a"), step("d"), jump([100, 160])]]
    for cand in candidates:
        dumps = plan.trial(cand + [step()])
        after = dumps[-2]
        if after["GameState"]["ScreenNo"] > 3 or finished(after, plan.level) or progress(after) <= before:
            continue
        if not on_ground(after) and not after["GameState"]["OnWall"]:
            continue
        if progress(dumps[-1]) <= progress(after) and not finished(dumps[-1], plan.level):
            continue
        air = [t for t, _ in cand[-1].keys[1:]]
        if air and not all(progress(plan.trial(cand[:-1] + [jump([t + shift for t in air])])[-1]) == progress(after)
                           for shift in (-30, 30)):
            continue
        plan.add(cand, dumps[:-1])
        return True
    return False


def leave_wall(plan):
    """On top of the wall: walks off its far end and drops, or, where the drop would leave the
    character stuck on the trampoline, jumps off from near the end instead."""
    here = plan.state()
    wall, me = here["sprites"]["murik"], here["sprites"]["Postava"]
    n = max(1, -(-(wall["Left"] + wall["Width"] - me["Left"]) // 10))
    candidates = [[step()] * n + [settle(DROP_SETTLE_MS)]]
    candidates += [[step()] * k + [jump()] for k in range(n - 1, 0, -1)]
    for cand in candidates:
        dumps = plan.trial(cand + [step()])
        after = dumps[-2]
        if after["GameState"]["ScreenNo"] > 3 or finished(after, plan.level) or not on_ground(after):
            continue
        if (progress(dumps[-1]) <= progress(after) and not finished(dumps[-1], plan.level)) \
                or progress(after) <= progress(here):
            continue
        plan.add(cand, dumps[:-1])
        return True
    return False


def play_level(plan, shots_on_screen=(), coin=False, max_rounds=200):
    """Plays to the level's completion: walks, jumps over what blocks, and fires three shots
    on each screen named in `shots_on_screen` once the wall is behind. Returns the plan."""
    shot_done = set()
    for _ in range(max_rounds):
        here = plan.state()
        if finished(here, plan.level):
            return plan
        screen = here["GameState"]["ScreenNo"]
        wall = here["sprites"]["murik"]
        past_wall = here["sprites"]["Postava"]["Left"] >= wall["Left"] + wall["Width"]
        if screen in shots_on_screen and screen not in shot_done and on_ground(here) and (past_wall or screen == 3):
            acts = [shot(), shot(), shot()]
            plan.add(acts, plan.trial(acts))
            shot_done.add(screen)
            continue
        if here["GameState"]["OnWall"] and here["sprites"]["Postava"]["Top"] < 402:
            if not leave_wall(plan):
                raise RuntimeError("stuck on the wall at %s" % progress(here))
            continue
        if walk_right(plan):
            continue
        if not get_past_obstacle(plan):
            raise RuntimeError("no way past the obstacle at %s" % progress(here))
    raise RuntimeError("the level was not finished")
