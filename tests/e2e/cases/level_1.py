"""Level 1 played through in the real window, phase by phase: the window and the map with its
pointer and sounds, the level chosen, the wall, the shots and the enemy's health bar, the coin on
screen 3, the counter, and the end picture. The game's sound output is recorded throughout."""
import os

from harness import pictures
from harness.plan import Plan, play_level
from harness import sound
from harness.player import Player
from harness.watching import (OFF_MAP_POINT, ONSET_BUDGET_S, SOUND_WAIT_S, check_hammer_band, dump_after,
                              read_counter, wait_cursor, wait_quiet, wait_sound)
from harness.xdisplay import WINDOW_X, WINDOW_Y

SEED_LEVEL_1 = 263  # wall first on every screen; the coin on screen 3 lies on the way
SHOT_REFERENCE_FRAMES = 16384 + 2048
FULL_BAR = 137      # the enemy's health bar, in px, before its first hit


class LevelOne:
    def __init__(self, ctx):
        self.ctx, self.r, self.d = ctx, ctx.r, ctx.display
        self.audio = os.path.join(ctx.work, "level1.raw")
        self.onsets = {}
        self.reference = None  # the shot sound as the recording has it alone
        self.seen = {}
        self.last_bar = FULL_BAR

    def run(self):
        self.window_and_map()
        self.pointer_over_the_map()
        self.sounds_on_the_map()
        self.choose_the_level()
        self.walk_to_the_first_shot()
        self.three_shots_on_screen_1()
        self.kill_the_enemy_on_screen_3()
        self.pick_up_the_coin_and_finish()

    def window_and_map(self):
        ctx, r, d = self.ctx, self.r, self.d
        self.game, self.window = ctx.start("level1", seed=SEED_LEVEL_1, audio=self.audio)
        r.check("window title is Form1", d.title(self.window) == "Form1", d.title(self.window))
        geo = d.geometry(self.window)
        r.check("window client area is 1201 x 581 at 268, 128",
                geo == (WINDOW_X, WINDOW_Y, pictures.CLIENT_W, pictures.CLIENT_H), str(geo))
        start = dump_after(ctx, "wait 1200\n")
        ok, detail = ctx.scene_matches(start, skip_moving=False, limit=0.005)
        r.check("the map picture covers the window at start", ok, detail, ctx.last_frame)
        ctx.screenshot(self.window, "map.png")

    def pointer_over_the_map(self):
        """An arrow off the hot areas, a hand over every open level, bounds included."""
        ctx, r, d = self.ctx, self.r, self.d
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

    def sounds_on_the_map(self):
        """Nothing sounds on the map; Space there fires no bullet but plays the shot."""
        ctx, r, d, audio = self.ctx, self.r, self.d, self.audio
        d.move(*OFF_MAP_POINT)
        ctx.wait(lambda: sound.frames_written(audio) >= sound.RATE // 2, SOUND_WAIT_S, 0.1)
        quiet = sound.read(audio)
        r.check("the map is silent before any level", len(quiet) >= sound.RATE and sound.first_sound(quiet) is None,
                "%d frames written" % (len(quiet) // 2))
        at_space = sound.frames_written(audio)
        d.keys(["space"])
        onset, shot_audio = wait_sound(ctx, audio, at_space, SHOT_REFERENCE_FRAMES)
        r.check("Space on the map plays the shot sound at once",
                onset is not None and onset < ONSET_BUDGET_S * sound.RATE, "onset %s frames after the key" % onset)
        self.reference = shot_audio[onset * 2:] if onset is not None else None
        self.onsets["shot"] = onset

    def choose_the_level(self):
        """Choosing level 1 starts its music and shows its first screen."""
        ctx, r, d, audio = self.ctx, self.r, self.d, self.audio
        wait_quiet(ctx, audio, sound.RATE // 5)
        at_click = sound.frames_written(audio)
        d.move(*ctx.level_click[1])
        d.click()
        head = "wait 1200\nmove %d %d\nkey 32\nwait 900\n" % OFF_MAP_POINT
        self.plan = Plan(ctx.replay, SEED_LEVEL_1, 1, ctx.level_click[1], head)
        ok, detail = ctx.wait_scene(self.plan.start)
        r.check("choosing level 1 shows its first screen as laid out", ok, detail, ctx.last_frame)
        onset, music = wait_sound(ctx, audio, at_click, sound.RATE)
        self.onsets["music"] = onset
        loud = sound.loud_blocks(music[onset * 2:onset * 2 + 2 * sound.RATE], threshold=100) if onset is not None else 0
        r.check("the level's music starts after the click", onset is not None and onset < ONSET_BUDGET_S * sound.RATE
                and loud > 20, "onset %s, %d loud blocks of 10 ms in its first second" % (onset, loud))
        print("     (onsets in the recording: %s)" % ", ".join(
            "%s %s" % (k, "%.3f s" % (v / sound.RATE) if v is not None else "none") for k, v in self.onsets.items()),
            flush=True)
        ctx.screenshot(self.window, "level-1.png")

        play_level(self.plan, shots_on_screen=(1, 3))
        check_hammer_band(ctx, self.plan, 1)
        self.player = Player(d, ctx.pictures, ctx.wait, r.check)
        self.enemy_pic = ctx.pictures[self.plan.start["sprites"]["ImageEnemy"]["Picture"]]
        self.bar_pic = ctx.pictures["zivot-enemy.jpg"]
        self.coin_pic = ctx.pictures["logo.bmp"]

    def walk_to_the_first_shot(self):
        self.first_shot = next(i for i, a in enumerate(self.plan.actions) if a.kind == "shot")
        self.player.play(self.plan, upto=self.first_shot, on_state=self.on_state)

    def three_shots_on_screen_1(self):
        """The shots one by one, each waiting for its hit; the first one heard in the music."""
        r, d, plan, player, audio = self.r, self.d, self.plan, self.player, self.audio
        hits, key_at = [], []
        player.shot_hit = lambda i: hits.append(self.shot_hit(i))
        player.on_keys = lambda act: key_at.append(sound.frames_written(audio)) if act.kind == "shot" else None
        for k in range(3):
            player.play(plan, upto=self.first_shot + k + 1, on_state=self.on_state)
            if k == 0 and self.reference is not None:
                self.shot_in_the_music(key_at[0])
        r.check("the enemy's health bar shows 94, then 51 px, then nothing after three hits", hits == [94, 51, 0],
                str(hits))
        dump = plan.states[self.first_shot + 2]
        _, share = self.enemy_share(dump, d.grab())
        r.check("the third hit makes the enemy vanish", share < 0.5, "enemy still matches %.2f" % share)
        r.check("the health bar vanishes with it", self.bar() < 10)

    def shot_in_the_music(self, at_key):
        ctx, r, audio, reference = self.ctx, self.r, self.audio, self.reference
        search_to = at_key + int(ONSET_BUDGET_S * sound.RATE)
        ctx.wait(lambda: sound.frames_written(audio) >= search_to + 16384, SOUND_WAIT_S, 0.1)
        mix = sound.read(audio)
        frame, share = sound.find_added(mix, reference, at_key - 4 * sound.BUFFER_FRAMES, search_to)
        # Where the sound really starts the share is 1 give or take the music's chance likeness
        # to it; anywhere else it is about -1.
        r.check("a shot in the level adds the shot sound to the music at the key press",
                share > 0.5, "best match %.2f at frame %s (key at %d)" % (share, frame, at_key))
        _, before_share = sound.find_added(mix, reference, at_key - 5 * sound.RATE // 2, at_key - sound.RATE // 2)
        r.check("the shot sound is not found in the music of the seconds before the shot", before_share < 0.3,
                "match %.2f" % before_share)

    def kill_the_enemy_on_screen_3(self):
        """On to screen 3: its shots kill the enemy, which leaves the coin."""
        r, d, plan = self.r, self.d, self.plan
        third_shots = [i for i, a in enumerate(plan.actions)
                       if a.kind == "shot" and plan.states[i]["GameState"]["ScreenNo"] == 3]
        self.player.play(plan, upto=third_shots[-1] + 1, on_state=self.on_state)
        dump = plan.states[third_shots[-1]]
        frame = d.grab()
        # The enemy may have walked in from where it stood on screen 2, so the coin can lie anywhere.
        self.coin_left, coin_share = pictures.find_sprite_left(frame, self.coin_pic, 280, range(-280, 1200))
        r.check("the enemy killed on screen 3 leaves the coin", coin_share > 0.9,
                "best %.2f at %s" % (coin_share, self.coin_left))
        _, share = self.enemy_share(dump, frame)
        r.check("the enemy on screen 3 vanishes at the third hit", share < 0.5, "%.2f" % share)

    def pick_up_the_coin_and_finish(self):
        """Walk on, over the coin, up to the step that ends the level, and past it."""
        ctx, r, d, plan, player = self.ctx, self.r, self.d, self.plan, self.player
        player.play(plan, upto=len(plan.actions) - 1, on_state=self.on_state)
        dump = plan.states[-2]
        frame = d.grab()
        caption, score = read_counter(ctx, dump, frame)
        r.check("picking up the coin makes the counter read x 1", caption == "x 1", "read %s (%.2f)" % (caption, score))
        _, share = pictures.find_sprite_left(frame, self.coin_pic, 280, [self.coin_left]) \
            if self.coin_left is not None else (None, 0)
        r.check("the picked-up coin is gone", share < 0.5, "%.2f" % share)
        player.play(plan)
        black = {"sprites": {"black": {"Left": 0, "Top": 0, "Width": 1217, "Height": 620, "Visible": True,
                                       "Picture": "black.jpg"}}, "GameState": {}}
        ok, detail = ctx.wait_scene(black, skip_moving=False, limit=0.005)
        r.check("walking past 1050 on screen 3 of level 1 ends the game: the end picture covers the window", ok,
                detail, ctx.last_frame)
        err = self.game.stderr()
        r.check("the level-1 run reported no error", "Cannot" not in err and "error" not in err.lower(), err[-300:])
        player.check_counts(r.check, "level 1")
        status = self.game.stop()
        r.check("the game ends with status 0 when told to quit", status == 0, str(status))

    # What the phases look at on the way.
    def enemy_share(self, dump, frame):
        e = dump["sprites"]["ImageEnemy"]
        base = dump["GameState"]["EnemyBaseX"]
        lefts = range(min(base, e["Left"]) - 5, max(base, e["Left"]) + 120)
        return pictures.find_sprite_left(frame, self.enemy_pic, e["Top"], lefts)

    def bar(self, frame=None):
        return pictures.bar_width(frame or self.d.grab(), self.bar_pic, range(-300, 1200))[1]

    def shot_hit(self, i):
        """Waits until the health bar is shorter than before the shot (or gone)."""
        def shorter():
            w = self.bar()
            return [w] if w < self.last_bar - 20 else None
        got = self.ctx.wait(shorter, 10.0, 0.1)
        w = got[0] if got else None
        self.last_bar = w if w is not None else self.bar()
        if self.last_bar < 20:
            self.last_bar = FULL_BAR  # the next screen's enemy comes back with a full bar
        return w

    def on_state(self, i, dump):
        """Checks the scene where the plan reaches a first: the wall's top, the drop off it, and
        each new screen."""
        ctx, r, seen = self.ctx, self.r, self.seen
        gs, me = dump["GameState"], dump["sprites"]["Postava"]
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


def case_map_and_level_1(ctx):
    LevelOne(ctx).run()
