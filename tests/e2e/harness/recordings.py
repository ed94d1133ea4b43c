"""Sessions of the real game: every game the suite starts from the build writes one (--record),
and after its case each is played back headless by kladivo-replay in the folder the game ran in,
where it must stay in step: the real game, whatever the machine's timing, obeys the rules the
replay runs. With KLADIVO_SESSIONS_DIR set, the sessions are kept there under their games' names
(tests/recorded_sessions/record.sh)."""
import os
import shutil
import subprocess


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
