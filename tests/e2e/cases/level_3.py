"""Level 3 played through in the real window with re-planning: each screen as laid out, the last
steps as one held key that auto-repeat walks on, and the map's cursors and clicks after it."""
import time

from harness.plan import Plan, play_level
from harness.player import Player
from harness.watching import OFF_MAP_POINT, check_hammer_band, wait_cursor

SEED_LEVEL_3 = 50
# Level 3 is played with re-planning: a key the game takes late under load can leave the
# character a step off, or under the hammer. More than this many means the player and the game
# have stopped agreeing.
LEVEL_3_REPLANS = 3


def case_level_3(ctx):
    r, d = ctx.r, ctx.display
    game, window = ctx.start("level3", seed=SEED_LEVEL_3)
    plan = Plan(ctx.replay, SEED_LEVEL_3, 3, ctx.level_click[3], "wait 1200\n")
    play_level(plan)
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
        play_level(plan)
    player.replan = replan

    held = 4
    player.play(plan, upto=-held, on_state=on_state)
    # The last steps as one held key: the key's auto-repeat walks the character on.
    player.until = lambda: ctx.map_shown()
    player.play(plan, hold_last=held)
    r.check("holding D walks on by auto-repeat past 1050 on screen 3, and the map returns",
            ctx.wait(ctx.map_shown, 5.0), "", d.grab())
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
