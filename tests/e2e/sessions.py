"""Sessions of the real game: every game the suite starts from the build writes one (--record),
and after its case each is played back headless by kladivo-replay in the folder the game ran in,
where it must stay in step: the real game, whatever the machine's timing, obeys the rules the
replay runs. With KLADIVO_SESSIONS_DIR set, the sessions are kept there under their games' names
(tests/sessions/record.sh). The case levels_for_sessions runs only when named (--only): it plays
levels 2, 4 and 5 through, and level 2 again beside two busy processes, for the sessions that
ctest plays back."""
import os
import shutil
import subprocess
import time

import plan as P
from player import Player

# Seeds whose layouts the planner can play through.
LEVEL_SEEDS = {2: 7, 4: 18, 5: 18}
LEVEL_REPLANS = 3


def session_path(ctx, name):
    """Where a game of this name writes its session: one file per start."""
    path = os.path.join(ctx.work, name + ".session")
    n = 1
    while os.path.exists(path):
        n += 1
        path = os.path.join(ctx.work, "%s-%d.session" % (name, n))
    return path


def check_recordings(ctx):
    """Plays back the session of every game started since the last call, once it has ended."""
    keep = os.environ.get("KLADIVO_SESSIONS_DIR")
    for g in ctx.games:
        if not getattr(g, "session", None) or getattr(g, "session_checked", False):
            continue
        g.stop()
        g.session_checked = True
        if not os.path.isfile(g.session):
            ctx.r.check("%s: the game wrote its session" % g.name, False, g.session)
            continue
        run = subprocess.run([ctx.replay.binary, g.session], cwd=g.folder, capture_output=True, text=True)
        ctx.r.check("%s: its recording plays back in step headless" % g.name, run.returncode == 0,
                    run.stderr.strip()[-800:])
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(g.session, os.path.join(keep, os.path.basename(g.session)))


def play_through(ctx, name, level, seed):
    """Plays a level through in a game of its own, the way the level-3 case does."""
    r, d = ctx.r, ctx.display
    game, window = ctx.start(name, seed=seed)
    plan = P.Plan(ctx.replay, seed, level, ctx.level_click[level], "wait 1200\n")
    P.play_level(plan)
    d.move(*ctx.level_click[level])
    time.sleep(0.2)
    d.click()
    ok, detail = ctx.wait_scene(plan.start)
    r.check("%s: choosing level %d shows its first screen as laid out" % (name, level), ok, detail, ctx.last_frame)
    player = Player(d, ctx.pictures, ctx.wait, r.check)

    def replan(plan, done, left):
        plan.rebase(done, left)
        P.play_level(plan)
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


CASES = [case_levels_for_sessions]
