"""Levels played through for the sessions that ctest plays back (tests/recorded_sessions/record.sh):
levels 2, 4 and 5, and level 2 again beside two busy processes. The case runs only when named
(--only)."""
import subprocess
import time

from harness.plan import Plan, play_level
from harness.player import Player
from harness.recordings import check_recordings

# Seeds whose layouts the planner can play through.
LEVEL_SEEDS = {2: 7, 4: 18, 5: 18}
LEVEL_REPLANS = 3


def play_through(ctx, name, level, seed):
    """Plays a level through in a game of its own, the way the level-3 case does."""
    r, d = ctx.r, ctx.display
    game, window = ctx.start(name, seed=seed)
    plan = Plan(ctx.replay, seed, level, ctx.level_click[level], "wait 1200\n")
    play_level(plan)
    d.move(*ctx.level_click[level])
    time.sleep(0.2)
    d.click()
    ok, detail = ctx.wait_scene(plan.start)
    r.check("%s: choosing level %d shows its first screen as laid out" % (name, level), ok, detail, ctx.last_frame)
    player = Player(d, ctx.pictures, ctx.wait, r.check)

    def replan(plan, done, left):
        plan.rebase(done, left)
        play_level(plan)
    player.replan = replan
    held = 4
    player.play(plan, upto=-held)
    player.until = lambda: ctx.map_shown()
    player.play(plan, hold_last=held)
    r.check("%s: level %d is played through and the map returns" % (name, level), ctx.wait(ctx.map_shown, 5.0), "",
            d.grab())
    player.check_counts(r.check, name, replans=LEVEL_REPLANS)
    game.stop()


def case_levels_for_sessions(ctx):
    for level in (2, 4, 5):
        play_through(ctx, "level%d" % level, level, LEVEL_SEEDS[level])
        check_recordings(ctx)
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
    try:
        play_through(ctx, "level2-busy", 2, LEVEL_SEEDS[2])
    finally:
        for b in busy:
            b.kill()
            b.wait()
