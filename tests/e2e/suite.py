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
import plan as P
import sound
from player import Player
from xdisplay import Display, Game, poll, WINDOW_X, WINDOW_Y

OFF_MAP_POINT = (600, 300)  # on the map, in no level's hot area (checked at start)
SEED_LEVEL_1 = 263          # wall first on every screen; the coin on screen 3 lies on the way
SEED_LEVEL_3 = 50
SEED_GALLERY = 7
# Level 3 is played with re-planning: a key the game takes late under load can leave the
# character a step off, or under the hammer. More than this many means the player and the game
# have stopped agreeing.
LEVEL_3_REPLANS = 3
START_TIMEOUT_S = 30
SOUND_WAIT_S = 10
# A sound counts as played at once when the recording has it within this much of the key or
# click that asked for it (the mixer decodes the whole file first; on a loaded machine that
# has measured over 0.6 s).
ONSET_BUDGET_S = 1.5
SHOT_REFERENCE_FRAMES = 16384 + 2048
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

    def start(self, name, folder=None, seed=None, audio=None, binary=None):
        # A game left from a failed case would sit over the new one's window.
        for g in self.games:
            g.stop()
        binary = binary or os.path.join(self.build, "kladivo")
        g = Game(binary, folder or self.files, self.work, name, self.pidfile, seed, audio)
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

    def map_shown(self, share=0.97):
        frame = self.display.grab()
        map_pic = self.pictures["map.jpg"]
        pts = [(x, y) for y in range(5, 580, 23) for x in range(5, 1200, 29)]
        good = sum(1 for x, y in pts if PX.close(frame.at(x, y), map_pic.at(x, y)))
        return good / len(pts) >= share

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


def wait_cursor(ctx, want):
    """The pointer's cursor once it is `want`, or what it is when the wait gives up."""
    return ctx.wait(lambda: (lambda c: c if c == want else None)(ctx.display.cursor()), 5.0) or ctx.display.cursor()


def wait_sound(ctx, audio, since, then_frames):
    """Waits until the recording holds a sound after frame `since`, followed by `then_frames`
    frames. Returns (the sound's onset in frames after `since`, the samples from there on), or
    (None, what there is). The recording runs on the game's own audio thread, so on a loaded
    machine it lags with the game instead of with the clock on the wall."""
    got = [None, None]

    def heard():
        samples = sound.read(audio, since)
        onset = sound.first_sound(samples)
        got[:] = [onset, samples]
        return onset is not None and len(samples) // 2 >= onset + then_frames
    if not ctx.wait(heard, SOUND_WAIT_S, 0.1):
        return None, got[1]
    return got[0], got[1]


def wait_quiet(ctx, audio, frames):
    """Waits until the last `frames` frames of the recording are silent (a sound has ended)."""
    def quiet():
        n = sound.frames_written(audio)
        return n >= frames and sound.first_sound(sound.read(audio, n - frames)) is None
    return ctx.wait(quiet, SOUND_WAIT_S, 0.1)


def dump_after(ctx, script):
    return ctx.replay.dumps(script + "dump\n")[-1]


def read_counter(ctx, dump, frame):
    """Reads the coin counter's text: the pixels that differ from the scene under the label,
    matched against DejaVu Sans renderings of "x 0" .. "x 9". Returns the best caption."""
    scene = PX.Scene(dump, ctx.pictures)
    x0, y0, x1, y1 = PX.label_area(dump)
    ink = set()
    for y in range(y0, min(y1, PX.CLIENT_H)):
        for x in range(x0, x1):
            under = scene.expected(x, y)
            if under and not PX.close(frame.at(x, y), under[0], 60):
                ink.add((x, y))
    if not ink:
        return None, 0.0
    ax, ay = min(x for x, _ in ink), min(y for _, y in ink)
    ink = {(x - ax, y - ay) for x, y in ink}
    best, best_score = None, 0.0
    for n in range(10):
        text = "x %d" % n
        r = subprocess.run(["convert", "-font", ctx.font, "-density", "72", "-pointsize", "13", "label:" + text,
                            "-depth", "8", "gray:-"], capture_output=True)
        size = subprocess.run(["convert", "-font", ctx.font, "-density", "72", "-pointsize", "13", "label:" + text,
                               "-format", "%w %h", "info:"], capture_output=True, text=True).stdout.split()
        w, h = int(size[0]), int(size[1])
        dots = {(i % w, i // w) for i, v in enumerate(r.stdout) if v < 128}
        bx, by = min(x for x, _ in dots), min(y for _, y in dots)
        dots = {(x - bx, y - by) for x, y in dots}
        score = len(ink & dots) / len(ink | dots)
        if score > best_score:
            best, best_score = text, score
    return best, best_score


def check_hammer_band(ctx, plan, level):
    """The player presses keys near the hammer only right after it lands: asks the replay where
    a key press with the hammer low catches the character on the level's first screen, and
    checks that the player counts every such place as within the hammer's reach."""
    k = plan.start["sprites"]["Kladivo"]
    lefts = range(k["Left"] - 120, k["Left"] + k["Width"] + 120, 2)
    script = plan.head + "".join(
        "set Postava.Left %d\nset Postava.Top 402\nset Kladivo.Top 330\nkey %d\nset Jumping 0\ndump\n"
        % (x, P.KEY_CODES["w"]) for x in lefts)
    caught = [x for x, d in zip(lefts, ctx.replay.dumps(script)[-len(lefts):])
              if d["sprites"]["Postava"]["Left"] == 10 and x != 10]
    missed = [x for x in caught if not Player.in_band(plan.start, [x])]
    ctx.r.check("level %d: the player waits for the hammer wherever a key press can be caught" % level,
                caught and not missed, "caught at %s..%s, not counted at %s" % (
                    caught[0] if caught else None, caught[-1] if caught else None, missed[:5]))


# ---------------------------------------------------------------------------------------------
def case_map_and_level_1(ctx):
    r, d = ctx.r, ctx.display
    audio = os.path.join(ctx.work, "level1.raw")
    game, window = ctx.start("level1", seed=SEED_LEVEL_1, audio=audio)

    r.check("window title is Form1", d.title(window) == "Form1", d.title(window))
    geo = d.geometry(window)
    r.check("window client area is 1201 x 581 at 268, 128", geo == (WINDOW_X, WINDOW_Y, PX.CLIENT_W, PX.CLIENT_H), str(geo))
    start = dump_after(ctx, "wait 1200\n")
    ok, detail = ctx.scene_matches(start, skip_moving=False, limit=0.005)
    r.check("the map picture covers the window at start", ok, detail, ctx.last_frame)
    ctx.screenshot(window, "map.png")

    # The pointer: an arrow off the hot areas, a hand over every open level, bounds included.
    d.move(*OFF_MAP_POINT)
    got = d.cursor()
    r.check("cursor over the map off the places is an arrow, not the hand", got == "left_ptr", got)
    x0, x1, y0, y1 = ctx.hot_areas[1]
    for name, (x, y), want in [("level 1's corner %d,%d" % (x0, y0), (x0, y0), "hand2"),
                               ("just left of level 1 (%d,%d)" % (x0 - 1, y0), (x0 - 1, y0), "left_ptr"),
                               ("level 1's corner %d,%d" % (x1, y1), (x1, y1), "hand2"),
                               ("just below level 1 (%d,%d)" % (x1, y1 + 1), (x1, y1 + 1), "left_ptr"),
                               ("off the places again", OFF_MAP_POINT, "left_ptr")] + [
            ("level %d" % n, ctx.level_click[n], "hand2") for n in (2, 3, 4, 5)]:
        d.move(x, y)
        got = wait_cursor(ctx, want)
        r.check("cursor over the map %s is %s" % (name, want), got == want, got)

    # Nothing sounds on the map; Space there fires no bullet but plays the shot.
    d.move(*OFF_MAP_POINT)
    ctx.wait(lambda: sound.frames_written(audio) >= sound.RATE // 2, SOUND_WAIT_S, 0.1)
    quiet = sound.read(audio)
    r.check("the map is silent before any level", len(quiet) >= sound.RATE and sound.first_sound(quiet) is None,
            "%d frames written" % (len(quiet) // 2))
    at_space = sound.frames_written(audio)
    d.keys(["space"])
    onset, shot_audio = wait_sound(ctx, audio, at_space, SHOT_REFERENCE_FRAMES)
    r.check("Space on the map plays the shot sound at once", onset is not None and onset < ONSET_BUDGET_S * sound.RATE,
            "onset %s frames after the key" % onset)
    reference = shot_audio[onset * 2:] if onset is not None else None
    onsets = {"shot": onset}

    # Choosing level 1 starts its music and shows its first screen.
    wait_quiet(ctx, audio, sound.RATE // 5)
    at_click = sound.frames_written(audio)
    d.move(*ctx.level_click[1])
    d.click()
    head = "wait 1200\nmove %d %d\nkey 32\nwait 900\n" % OFF_MAP_POINT
    plan = P.Plan(ctx.replay, SEED_LEVEL_1, 1, ctx.level_click[1], head)
    ok, detail = ctx.wait_scene(plan.start)
    r.check("choosing level 1 shows its first screen as laid out", ok, detail, ctx.last_frame)
    onset, music = wait_sound(ctx, audio, at_click, sound.RATE)
    onsets["music"] = onset
    loud = sound.loud_blocks(music[onset * 2:onset * 2 + 2 * sound.RATE], threshold=100) if onset is not None else 0
    r.check("the level's music starts after the click", onset is not None and onset < ONSET_BUDGET_S * sound.RATE
            and loud > 20, "onset %s, %d loud blocks of 10 ms in its first second" % (onset, loud))
    print("     (onsets in the recording: %s)" % ", ".join(
        "%s %s" % (k, "%.3f s" % (v / sound.RATE) if v is not None else "none") for k, v in onsets.items()), flush=True)
    ctx.screenshot(window, "level-1.png")

    P.play_level(plan, shots_on_screen=(1, 3))
    check_hammer_band(ctx, plan, 1)
    player = Player(d, ctx.pictures, ctx.wait, r.check)
    seen = {}
    enemy_pic = ctx.pictures[plan.start["sprites"]["ImageEnemy"]["Picture"]]
    bar_pic = ctx.pictures["zivot-enemy.jpg"]
    coin_pic = ctx.pictures["logo.bmp"]

    def enemy_share(dump, frame):
        e = dump["sprites"]["ImageEnemy"]
        base = dump["GameState"]["EnemyBaseX"]
        lefts = range(min(base, e["Left"]) - 5, max(base, e["Left"]) + 120)
        return PX.find_sprite_left(frame, enemy_pic, e["Top"], lefts)

    def bar(dump, frame=None):
        return PX.bar_width(frame or d.grab(), bar_pic, range(-300, 1200))[1]

    last_bar = [137]

    def shot_hit(i):
        """Waits until the health bar is shorter than before the shot (or gone)."""
        def shorter():
            w = bar(plan.states[i])
            return [w] if w < last_bar[0] - 20 else None
        got = ctx.wait(shorter, 10.0, 0.1)
        w = got[0] if got else None
        last_bar[0] = w if w is not None else bar(plan.states[i])
        if last_bar[0] < 20:
            last_bar[0] = 137  # the next screen's enemy comes back with a full bar
        return w

    def on_state(i, dump):
        gs, me = dump["GameState"], dump["sprites"]["Postava"]
        act = plan.actions[i]
        if "wall" not in seen and gs["OnWall"] and me["Top"] < 402:
            seen["wall"] = True
            ok, detail = ctx.wait_scene(dump)
            r.check("the jump lands the character on top of the wall", ok, detail, ctx.last_frame)
        elif "wall" in seen and "off" not in seen and me["Top"] == 402:
            seen["off"] = True
            ok, detail = ctx.wait_scene(dump)
            r.check("walking off the wall's end drops the character to the ground", ok, detail, ctx.last_frame)
        for n in (2, 3):
            if gs["ScreenNo"] == n and "screen%d" % n not in seen:
                seen["screen%d" % n] = True
                ok, detail = ctx.wait_scene(dump)
                r.check("walking past the right edge lays out screen %d" % n, ok, detail, ctx.last_frame)

    # Screen 1 up to the first shot, then the shots one by one with their checks.
    first_shot = next(i for i, a in enumerate(plan.actions) if a.kind == "shot")
    player.play(plan, upto=first_shot, on_state=on_state)
    hits = []
    player.shot_hit = lambda i: hits.append(shot_hit(i))
    key_at = []
    player.on_keys = lambda act: key_at.append(sound.frames_written(audio)) if act.kind == "shot" else None
    for k in range(3):
        player.play(plan, upto=first_shot + k + 1, on_state=on_state)
        if k == 0 and reference is not None:
            at_key = key_at[0]
            search_to = at_key + int(ONSET_BUDGET_S * sound.RATE)
            ctx.wait(lambda: sound.frames_written(audio) >= search_to + 16384, SOUND_WAIT_S, 0.1)
            mix = sound.read(audio)
            frame, share = sound.find_added(mix, reference, at_key - 4 * sound.BUFFER_FRAMES, search_to)
            # Where the sound really starts the share is 1 give or take the music's chance
            # likeness to it; anywhere else it is about -1.
            r.check("a shot in the level adds the shot sound to the music at the key press",
                    share > 0.5, "best match %.2f at frame %s (key at %d)" % (share, frame, at_key))
            _, before_share = sound.find_added(mix, reference, at_key - 5 * sound.RATE // 2, at_key - sound.RATE // 2)
            r.check("the shot sound is not found in the music of the seconds before the shot", before_share < 0.3,
                    "match %.2f" % before_share)
    r.check("the enemy's health bar shows 94, then 51 px, then nothing after three hits", hits == [94, 51, 0],
            str(hits))
    dump = plan.states[first_shot + 2]
    frame = d.grab()
    _, share = enemy_share(dump, frame)
    r.check("the third hit makes the enemy vanish", share < 0.5, "enemy still matches %.2f" % share)
    r.check("the health bar vanishes with it", bar(dump) < 10)

    # On to screen 3: its shots kill the enemy, which leaves the coin.
    third_shots = [i for i, a in enumerate(plan.actions) if a.kind == "shot" and plan.states[i]["GameState"]["ScreenNo"] == 3]
    player.play(plan, upto=third_shots[-1] + 1, on_state=on_state)
    dump = plan.states[third_shots[-1]]
    frame = d.grab()
    # The enemy may have walked in from where it stood on screen 2, so the coin can lie anywhere.
    coin_left, coin_share = PX.find_sprite_left(frame, coin_pic, 280, range(-280, 1200))
    r.check("the enemy killed on screen 3 leaves the coin", coin_share > 0.9, "best %.2f at %s" % (coin_share, coin_left))
    _, share = enemy_share(dump, frame)
    r.check("the enemy on screen 3 vanishes at the third hit", share < 0.5, "%.2f" % share)

    # Walk on, over the coin, up to the step that ends the level.
    player.play(plan, upto=len(plan.actions) - 1, on_state=on_state)
    dump = plan.states[-2]
    frame = d.grab()
    caption, score = read_counter(ctx, dump, frame)
    r.check("picking up the coin makes the counter read x 1", caption == "x 1", "read %s (%.2f)" % (caption, score))
    _, share = PX.find_sprite_left(frame, coin_pic, 280, [coin_left]) if coin_left is not None else (None, 0)
    r.check("the picked-up coin is gone", share < 0.5, "%.2f" % share)
    player.play(plan)
    black = {"sprites": {"black": {"Left": 0, "Top": 0, "Width": 1217, "Height": 620, "Visible": True,
                                   "Picture": "black.jpg"}}, "GameState": {}}
    ok, detail = ctx.wait_scene(black, skip_moving=False, limit=0.005)
    r.check("walking past 1050 on screen 3 of level 1 ends the game: the end picture covers the window", ok, detail, ctx.last_frame)
    r.check("the level-1 run reported no error", "Cannot" not in game.stderr() and "error" not in game.stderr().lower(),
            game.stderr()[-300:])
    player.check_counts(r.check, "level 1")
    status = game.stop()
    r.check("the game ends with status 0 when told to quit", status == 0, str(status))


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
         error_boxes.case_missing_sound] + install.CASES
# The cases split for two displays side by side: level 1 takes about as long as all the others.
LANES = {1: [case_map_and_level_1], 2: [c for c in CASES if c is not case_map_and_level_1]}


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
    for case in LANES[args.lane] if args.lane else CASES:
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
            print("   (%.1f s)" % (time.monotonic() - case_t0), flush=True)
    print("(%.0f s)" % (time.monotonic() - t0))
    print("%d passed, %d failed" % (ctx.r.passed, ctx.r.failed))
    return 1 if ctx.r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
