"""A player's start and a player's sessions, as they meet them: a start says only what the player
needs (no sound library's noise, no display library's noise, the wrong argument named, ./play.sh
silent when nothing changed, a driver that shows no window refused); a session named by a relative
path is the player's, from the folder they started in, never written among the game's files nor over
a file; a write that fails is said once, at once; a recording ends whole on SIGHUP and SIGQUIT; a
recording into a pipe whose reader left goes on; sessions are read and written gzip-compressed."""
import os
import shutil
import signal
import subprocess
import time
import zlib

from cases import install
from harness.xdisplay import poll, run

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
START_BUDGET_S = 1.0


def player_env(**extra):
    """The suite's environment as a player's: the display, and no sound driver chosen."""
    env = {k: v for k, v in os.environ.items() if k not in ("SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "KLADIVO_START_DIR")}
    env.update(extra)
    return env


class Started:
    """The build's game started in `folder`, its standard error kept in a file."""

    def __init__(self, ctx, name, args, folder=None, env=None, binary=None, stdout=subprocess.DEVNULL):
        self.err_path = os.path.join(ctx.work, name + ".stderr")
        self.err_file = open(self.err_path, "w")
        self.proc = subprocess.Popen([binary or os.path.join(ctx.build, "kladivo")] + list(args),
                                     cwd=folder or ctx.files, env=env or player_env(SDL_AUDIODRIVER="dummy"),
                                     stdout=stdout, stderr=self.err_file, start_new_session=True)
        with open(ctx.pidfile, "a") as f:
            f.write("%d\n" % self.proc.pid)

    def err(self):
        if not self.err_file.closed:
            self.err_file.flush()
        with open(self.err_path) as f:
            return f.read()

    def end(self, sig=signal.SIGTERM, timeout=10):
        """Sends `sig` and waits; the exit status, or None when it did not end."""
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
                self.err_file.close()
                return None
        self.err_file.close()
        return self.proc.returncode


def session_lines(path):
    """The whole lines a session holds so far (a compressed one that is still being written too)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return []
    if path.endswith(".gz"):
        try:
            data = zlib.decompressobj(16 + zlib.MAX_WBITS).decompress(data)
        except zlib.error:
            return []
    return data.decode(errors="replace").splitlines()


def wait_ticks(path, timeout=15):
    """Waits until the recording holds ticks: the game is in its loop."""
    return poll(lambda: any(" tick " in line for line in session_lines(path)), timeout)


def plays_in_step(ctx, path, folder=None):
    done = run([ctx.replay.binary, path], cwd=folder or ctx.files)
    return done.returncode == 0 and "in step" in done.stderr, done.stderr.strip()[-400:]


def game_lines(err):
    """Lines of standard error that are not the game's own."""
    return [line for line in err.splitlines() if not line.startswith("kladivo: ")]


def quiet_start(ctx):
    r = ctx.r
    game = os.path.join(ctx.build, "kladivo")
    # No display and no XDG_RUNTIME_DIR, and no sound driver chosen: the game's one line only.
    env = {k: v for k, v in player_env().items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    done = run([game], cwd=ctx.files, env=env)
    r.check("no display: only the game's own line, no library's (XDG_RUNTIME_DIR)",
            done.returncode == 1 and done.stderr.count("\n") == 1 and not game_lines(done.stderr)
            and "graphical session" in done.stderr, repr((done.returncode, done.stderr)))
    # A driver that shows no window is no display, asked for or not.
    for driver in ("dummy", "offscreen"):
        t0 = time.monotonic()
        done = run([game], cwd=ctx.files, env=player_env(SDL_VIDEODRIVER=driver, SDL_AUDIODRIVER="dummy"), timeout=10)
        seconds = time.monotonic() - t0
        r.check("SDL_VIDEODRIVER=%s is refused as a missing display, at once" % driver,
                done.returncode == 1 and seconds < START_BUDGET_S
                and "SDL_VIDEODRIVER=%s shows no window" % driver in done.stderr and "graphical session" in done.stderr,
                "status %s after %.2f s: %s" % (done.returncode, seconds, done.stderr))
    # A machine with no sound card (this one has none, unless /dev/snd says otherwise): the game's
    # line, not the sound library's eight.
    g = Started(ctx, "no-sound-card", [], env=player_env())
    # The sound opens before the window: once the window's loop runs, the start has said all.
    shown = poll(lambda: "sound device" in g.err() or g.proc.poll() is not None, 10)
    time.sleep(1.0)
    status = g.end()
    err = g.err()
    r.check("a start with no sound card prints no ALSA lines", shown and status is not None
            and "ALSA lib" not in err and not game_lines(err), err[-600:])
    # A wrong argument is named, then the usage.
    done = run([game, "--windowed"], cwd=ctx.files)
    r.check("a wrong argument is named before the usage", done.returncode == 2
            and done.stderr.splitlines()[:1] == ['kladivo: unknown argument "--windowed"']
            and done.stderr.count("usage: kladivo") == 1, repr(done.stderr))
    # ./play.sh with nothing to build says nothing but what the game says.
    if os.path.realpath(ctx.build) == os.path.join(REPO, "build"):
        done = run([os.path.join(REPO, "play.sh"), "--version"], cwd=ctx.work, timeout=300)
        r.check("./play.sh with nothing to build prints only the game's answer",
                done.returncode == 0 and done.stdout.startswith("kladivo ") and done.stdout.count("\n") == 1
                and not done.stderr, repr((done.stdout, done.stderr)))


def session_paths(ctx):
    """The installed launcher, started from a folder of the player's: --record and --play with a
    relative path write and read there; the data folder stays as installed."""
    r = ctx.r
    prefix = install.install_tree(ctx)
    launcher, data = os.path.join(prefix, "bin", "kladivo"), os.path.join(prefix, "share", "kladivo")
    before = sorted(os.listdir(data))
    home = os.path.join(ctx.work, "player-home")
    os.makedirs(home, exist_ok=True)
    g = Started(ctx, "launcher-record", ["--record", "bug.session"], folder=home, binary=launcher,
                env=player_env(SDL_AUDIODRIVER="dummy"))
    recorded = os.path.join(home, "bug.session")
    ticking = wait_ticks(recorded)
    status = g.end()
    lines = session_lines(recorded)
    r.check("--record bug.session through the launcher writes into the player's folder, whole",
            ticking and status == 0 and lines[-1:] and lines[-1].endswith(" end"),
            "status %s, %d lines, stderr: %s" % (status, len(lines), g.err()[-300:]))
    r.check("nothing was written into the game's data folder", sorted(os.listdir(data)) == before,
            str(sorted(set(os.listdir(data)) - set(before))))
    g = Started(ctx, "launcher-play", ["--play", "bug.session"], folder=home, binary=launcher,
                env=player_env(SDL_AUDIODRIVER="dummy"))
    try:
        status = g.proc.wait(60)
    except subprocess.TimeoutExpired:
        status = None
    err = g.err()
    g.end()
    r.check("--play bug.session through the launcher plays it from the player's folder, in step",
            status == 0 and "in step" in err, "status %s: %s" % (status, err[-400:]))
    # Never over a file, and never among the game's own files.
    report = os.path.join(home, "report.txt")
    with open(report, "w") as f:
        f.write("an earlier report\n")
    done = run([launcher, "--record", "report.txt"], cwd=home, env=player_env(SDL_AUDIODRIVER="dummy"))
    with open(report) as f:
        kept = f.read() == "an earlier report\n"
    r.check("--record over an existing file is refused (exit 2) and the file kept",
            done.returncode == 2 and "already exists" in done.stderr and kept and done.stderr.count("\n") == 1,
            repr((done.returncode, done.stderr)))
    done = run([os.path.join(ctx.build, "kladivo"), "--record", "x.session"], cwd=ctx.files,
               env=player_env(SDL_AUDIODRIVER="dummy"))
    r.check("--record into the game's own folder is refused (exit 2)",
            done.returncode == 2 and "the folder of the game's own files" in done.stderr
            and not os.path.exists(os.path.join(ctx.files, "x.session")), repr((done.returncode, done.stderr)))


def recording_faults(ctx):
    r = ctx.r
    # A write that fails is said once, at once, and the game plays on.
    g = Started(ctx, "record-full", ["--record", "/dev/full"])
    said = poll(lambda: "No space left on device" in g.err(), 5)
    alive = g.proc.poll() is None
    time.sleep(1.0)
    status = g.end()
    err = g.err()
    r.check("a recording into a full device says so at once, once, and the game plays on",
            said and alive and status == 1 and err.count("No space left on device") == 1
            and "stops at 0 ms of play" in err, "status %s: %s" % (status, err[-400:]))
    # A pipe whose reader went away: a failed write, not the end of the game.
    g = Started(ctx, "record-pipe", ["--record", "/dev/stdout"], stdout=subprocess.PIPE)
    g.proc.stdout.read(2000)
    g.proc.stdout.close()
    said = poll(lambda: "Broken pipe" in g.err() or g.proc.poll() is not None, 10)
    alive = g.proc.poll() is None
    status = g.end()
    err = g.err()
    r.check("a recording into a pipe whose reader left says so once and the game plays on",
            said and alive and status == 1 and err.count("Broken pipe") == 1, "status %s: %s" % (status, err[-400:]))
    # The terminal closing (SIGHUP) and SIGQUIT end a recording as SIGTERM does: with its end line.
    for sig in (signal.SIGHUP, signal.SIGQUIT):
        path = os.path.join(ctx.work, "signal-%d.session" % sig)
        g = Started(ctx, "record-signal-%d" % sig, ["--record", path])
        ticking = wait_ticks(path)
        status = g.end(sig)
        lines = session_lines(path)
        ok, detail = plays_in_step(ctx, path)
        r.check("%s ends a recording whole: its end line, and it plays back in step" % signal.Signals(sig).name,
                ticking and status == 0 and lines[-1:] and lines[-1].endswith(" end") and ok,
                "status %s, last line %r: %s" % (status, lines[-1:], detail))


def compressed_sessions(ctx):
    r = ctx.r
    path = os.path.join(ctx.work, "compressed.session.gz")
    g = Started(ctx, "record-gz", ["--record", path])
    ticking = wait_ticks(path)
    status = g.end()
    with open(path, "rb") as f:
        magic = f.read(2)
    ok, detail = plays_in_step(ctx, path)
    r.check("--record NAME.gz writes a gzip-compressed session that kladivo-replay plays in step",
            ticking and status == 0 and magic == b"\x1f\x8b" and ok, "status %s: %s" % (status, detail))
    # A session the project keeps, gzipped, played in the window on the files it was recorded with.
    kept = os.path.join(REPO, "tests", "recorded_sessions", "no-landing-sound.session.gz")
    missing = [line[len("file - "):] for line in session_lines(kept) if line.startswith("file - ")]
    folder = os.path.join(ctx.work, "kept-session-files")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(ctx.files, folder)
    for name in missing:
        os.remove(os.path.join(folder, name.replace("%20", " ")))
    g = Started(ctx, "play-kept-gz", ["--play", kept], folder=folder)
    try:
        status = g.proc.wait(60)
    except subprocess.TimeoutExpired:
        status = None
    err = g.err()
    g.end()
    r.check("--play on a kept .session.gz plays it in step", status == 0 and "in step" in err,
            "status %s: %s" % (status, err[-400:]))
    garbage = os.path.join(ctx.work, "garbage.session")
    with open(garbage, "wb") as f:
        f.write(b"\x7fELF\x02\x01\x01\0\0\0 garbage\n")
    done = run([os.path.join(ctx.build, "kladivo"), "--play", garbage], cwd=ctx.files,
               env=player_env(SDL_AUDIODRIVER="dummy"), timeout=20)
    r.check("--play on a file that is no session says so in one line", done.returncode == 2
            and done.stderr.count("\n") == 1 and "is no session, neither a session's text nor gzip-compressed"
            in done.stderr, repr((done.returncode, done.stderr)))


def case_player_start_and_sessions(ctx):
    for part in (quiet_start, session_paths, recording_faults, compressed_sessions):
        part(ctx)
