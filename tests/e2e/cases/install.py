"""The game as a player gets it from `cmake --install`: installed with DESTDIR into a temporary
root, moved elsewhere, started through its launcher from an unrelated folder; and the start with
no display, which must end at once with a message instead of running invisibly."""
import os
import re
import shutil
import signal
import subprocess
import time

from harness.xdisplay import run

PREFIX = "/usr"
ICON_SIZES = (48, 64, 128, 256)
NO_DISPLAY_BUDGET_S = 1.0


def cmake_cache(build, key):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(key + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def install_tree(ctx):
    """Installs into a fresh DESTDIR and returns the prefix's folder inside it."""
    root = os.path.join(ctx.work, "install-root")
    shutil.rmtree(root, ignore_errors=True)
    env = dict(os.environ, DESTDIR=root)
    done = run(["cmake", "--install", ctx.build, "--prefix", PREFIX], env=env)
    if done.returncode != 0:
        raise RuntimeError("cmake --install failed: %s" % (done.stdout + done.stderr)[-800:])
    return root + PREFIX


def all_files(folder):
    return {os.path.relpath(os.path.join(d, n), folder) for d, _, names in os.walk(folder) for n in names}


def text_files_naming(tree, needle):
    hits = []
    for folder, _, files in os.walk(tree):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            if b"\0" not in data[:4096] and needle.encode() in data:
                hits.append(os.path.relpath(path, tree))
    return hits


def window_icon(window):
    """The window's _NET_WM_ICON as (width, height, first ARGB values)."""
    out = run(["xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"]).stdout
    numbers = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[-1])] if "=" in out else []
    return (numbers[0], numbers[1], numbers[2:]) if len(numbers) > 2 else (0, 0, [])


def png_argb(path):
    """A PNG's pixels as ARGB numbers, row by row."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 4)]


def case_installed_game(ctx):
    r = ctx.r
    app_id = cmake_cache(ctx.build, "KL_APP_ID") or "io.github.kladivo.kladivo"
    version = cmake_cache(ctx.build, "CMAKE_PROJECT_VERSION")
    tree = install_tree(ctx)
    expected = ["bin/kladivo", "libexec/kladivo/kladivo", "share/kladivo/map.jpg",
                "share/kladivo/Game Sound Effects/Cave/cave-bcgr.mp3",
                "share/applications/%s.desktop" % app_id, "share/metainfo/%s.metainfo.xml" % app_id,
                "share/man/man6/kladivo.6", "share/doc/kladivo/LICENSE"] + [
                "share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, app_id) for s in ICON_SIZES]
    missing = [p for p in expected if not os.path.isfile(os.path.join(tree, p))]
    r.check("cmake --install with DESTDIR puts the program, launcher, files, menu entry, icons, metainfo, "
            "man page and licence in place", not missing, "missing: %s" % missing)
    sizes = {}
    for s in ICON_SIZES:
        path = os.path.join(tree, "share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, app_id))
        sizes[s] = run(["identify", "-format", "%wx%h %[channels]", path]).stdout if os.path.exists(path) else ""
    r.check("each icon has its size and an alpha channel",
            all(v.startswith("%dx%d " % (s, s)) and "a" in v.split(" ")[1] for s, v in sizes.items()), str(sizes))
    installed, built = all_files(os.path.join(tree, "share/kladivo")), all_files(ctx.files) - {".stamp"}
    r.check("the data folder holds exactly the game's files", installed == built,
            "only installed: %s; only built: %s" % (sorted(installed - built)[:5], sorted(built - installed)[:5]))
    named = text_files_naming(tree, os.path.realpath(ctx.build))
    rpath = run(["readelf", "-d", os.path.join(tree, "libexec/kladivo/kladivo")]).stdout
    run_path = [line for line in rpath.splitlines() if "PATH" in line]
    r.check("nothing installed names the build folder (texts, or the program's run path)",
            not named and "PATH" not in rpath, "%s %s" % (named, run_path))

    # Moved away from where it was installed, and started from a folder that has nothing of the game.
    moved = os.path.join(ctx.work, "moved", "games")
    shutil.rmtree(os.path.dirname(moved), ignore_errors=True)
    os.makedirs(os.path.dirname(moved))
    shutil.move(tree, moved)
    launcher = os.path.join(moved, "bin", "kladivo")
    elsewhere = os.path.join(ctx.work, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    answer = run([launcher, "--version"], cwd=elsewhere)
    r.check("the installed kladivo --version prints the version and exits 0",
            answer.returncode == 0 and answer.stdout == "kladivo %s\n" % version and not answer.stderr,
            repr((answer.returncode, answer.stdout, answer.stderr)))
    wrong = run([launcher, "--windowed"], cwd=elsewhere)
    r.check("any other argument is named, then the usage line, on standard error, and exits 2",
            wrong.returncode == 2 and wrong.stderr.count("\n") == 2 and "usage: kladivo" in wrong.stderr
            and '"--windowed"' in wrong.stderr and not wrong.stdout,
            repr((wrong.returncode, wrong.stdout, wrong.stderr)))

    # The start itself checks that the map shows.
    game, window = ctx.start("installed", folder=elsewhere, binary=launcher)
    r.check("it reports no error", "Cannot open" not in game.stderr(), game.stderr()[-300:])
    w, h, argb = window_icon(window)
    icon_png = os.path.join(moved, "share/icons/hicolor/64x64/apps/%s.png" % app_id)
    want = png_argb(icon_png)
    r.check("the window shows the installed 64-px icon", (w, h) == (64, 64) and argb[:len(want)] == want,
            "window icon %dx%d" % (w, h))
    game.stop()


def no_display_env(**extra):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(extra)
    return env


def timed_start(ctx, binary, env):
    """Starts the game, waits at most 10 s; returns (status, stderr, seconds, group left running)."""
    t0 = time.monotonic()
    proc = subprocess.Popen([binary], cwd=ctx.files, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, start_new_session=True)
    with open(ctx.pidfile, "a") as f:
        f.write("%d\n" % proc.pid)
    try:
        _, err = proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        _, err = proc.communicate()
        return None, err, time.monotonic() - t0, False
    seconds = time.monotonic() - t0
    try:
        os.killpg(proc.pid, 0)
        left = True
    except ProcessLookupError:
        left = False
    return proc.returncode, err, seconds, left


def case_no_display(ctx):
    r = ctx.r
    game = os.path.join(ctx.build, "kladivo")
    cases = [
        ("no DISPLAY or WAYLAND_DISPLAY", no_display_env(), ["graphical session", "x11", "DISPLAY"]),
        ("a DISPLAY that cannot be opened", no_display_env(DISPLAY=":4711"), ["graphical session", "DISPLAY=:4711"]),
        ("SDL_VIDEODRIVER=x11 and no display", no_display_env(SDL_VIDEODRIVER="x11"), ["graphical session", "x11"]),
    ]
    for what, env, words in cases:
        status, err, seconds, left = timed_start(ctx, game, env)
        r.check("%s: the game exits non-zero within %.0f s, naming the cause" % (what, NO_DISPLAY_BUDGET_S),
                status not in (None, 0) and seconds < NO_DISPLAY_BUDGET_S and all(w in err for w in words)
                and not left, "status %s after %.2f s, process left: %s, stderr: %s" % (status, seconds, left, err))
    # Asked for by name, a driver that shows no window is refused as a missing display is: the
    # game would run unseen, with nothing to end it but a signal.
    status, err, seconds, left = timed_start(ctx, game, no_display_env(SDL_VIDEODRIVER="offscreen"))
    r.check("SDL_VIDEODRIVER=offscreen, asked for by name, is refused as no display",
            status not in (None, 0) and seconds < NO_DISPLAY_BUDGET_S and "shows no window" in err and not left,
            "status %s after %.2f s: %s" % (status, seconds, err))


class Recorder:
    """Takes the suite's checks without printing or counting them."""

    def __init__(self, failure_dir):
        self.checks = []
        self.failure_dir = failure_dir

    def check(self, name, ok, detail="", frame=None):
        self.checks.append((ok, name, detail))
        return ok


def case_refused_start_is_a_failure(ctx):
    """A start that the game refuses shows in the suite as a failed start with the game's words,
    at once, not as a window that never comes."""
    r = ctx.r
    wrapper = os.path.join(ctx.work, "kladivo-without-display")
    with open(wrapper, "w") as f:
        f.write("#!/bin/sh\nunset DISPLAY WAYLAND_DISPLAY\nexec '%s' \"$@\"\n" % os.path.join(ctx.build, "kladivo"))
    os.chmod(wrapper, 0o755)
    # The suite's own report of the failed start is what is judged here, so it is taken aside.
    suite_results, ctx.r = ctx.r, Recorder(os.path.join(ctx.work, "refused-start"))
    t0 = time.monotonic()
    try:
        ctx.start("refused", binary=wrapper)
        raised = False
    except RuntimeError:
        raised = True
    finally:
        seconds = time.monotonic() - t0
        recorded, ctx.r = ctx.r, suite_results
    failed = [detail for ok, _, detail in recorded.checks if not ok]
    r.check("a refused start fails at once with the game's message", raised and seconds < 10 and len(failed) == 1
            and "status 1" in failed[0] and "graphical session" in failed[0],
            "after %.1f s, raised %s, failures: %s" % (seconds, raised, [f[:300] for f in failed]))
