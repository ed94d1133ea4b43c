"""kladivo as its Debian packages install it, started the way its menu entry starts it: the entry's
Exec line, looked up on a desktop session's PATH, from a folder that has nothing of the game.
Run through run.sh, which installs or unpacks the packages and starts the display."""
import argparse
import os
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import pictures  # noqa: E402
from harness.xdisplay import Display, Game, poll  # noqa: E402

APP_ID = "io.github.kladivo.kladivo"
# The PATH of a Debian user's desktop session (/etc/profile, /etc/login.defs): the games' folders last.
SESSION_PATH = ["/usr/local/bin", "/usr/bin", "/bin", "/usr/local/games", "/usr/games"]
START_TIMEOUT_S = 30
MAP_TIMEOUT_S = 10


class Results:
    def __init__(self):
        self.failed = 0

    def check(self, name, ok, detail=""):
        print("%s %s%s" % ("ok  " if ok else "FAIL", name, "" if ok or not detail else ": " + detail), flush=True)
        self.failed += not ok
        return ok


def exec_line(desktop_file):
    """The menu entry's command line, without the field codes (%f, %U...) a launcher fills in."""
    group = None
    with open(desktop_file) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and line.startswith("Exec="):
                return [a for a in shlex.split(line[len("Exec="):]) if not (len(a) == 2 and a[0] == "%")]
    return []


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True, help="where the packages' files are: / when installed")
    ap.add_argument("--version", required=True, help="the version the game must report")
    ap.add_argument("--xprobe", required=True)
    ap.add_argument("--work", required=True)
    args = ap.parse_args()
    root = os.path.abspath(args.root).rstrip("/")
    r = Results()

    desktop = root + "/usr/share/applications/%s.desktop" % APP_ID
    metainfo = root + "/usr/share/metainfo/%s.metainfo.xml" % APP_ID
    validated = run(["desktop-file-validate", desktop])
    r.check("the installed menu entry passes desktop-file-validate", validated.returncode == 0 and not validated.stdout,
            validated.stdout + validated.stderr)
    validated = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
    r.check("the installed metainfo passes appstreamcli validate", validated.returncode == 0,
            validated.stdout + validated.stderr)

    command = exec_line(desktop)
    if not r.check("the menu entry runs one command without arguments", len(command) == 1, repr(command)):
        return 1
    # Unpacked into a folder of its own, the package's games folder comes first.
    games = [root + d for d in ("/usr/local/games", "/usr/games")] if root else []
    os.environ["PATH"] = ":".join(games + SESSION_PATH)
    elsewhere = os.path.join(args.work, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)

    answer = run(command + ["--version"], cwd=elsewhere)
    r.check("the menu entry's command finds the installed game: --version says %s" % args.version,
            answer.returncode == 0 and answer.stdout == "kladivo %s\n" % args.version and not answer.stderr,
            repr((answer.returncode, answer.stdout, answer.stderr)))

    display = Display(args.xprobe)
    game = Game(command[0], elsewhere, args.work, "installed", os.path.join(args.work, "pids"))
    try:
        windows = poll(lambda: game.alive() and display.windows("Form1"), START_TIMEOUT_S, alive=game.alive)
        state = "running" if game.alive() else "ended with %s" % game.proc.returncode
        if not r.check("the game started from the menu entry opens one window", windows and len(windows) == 1,
                       "windows %s, game %s, stderr: %s" % (windows, state, game.stderr()[-600:])):
            return 1
        map_picture = pictures.Pictures(root + "/usr/share/games/kladivo")["map.jpg"]
        shown = poll(lambda: pictures.shows_picture(display.grab(), map_picture, 0.97), MAP_TIMEOUT_S, 0.1,
                     alive=game.alive)
        r.check("the window shows the map from the installed pictures", shown, display.take_grab_failure() or "")
        r.check("the game says nothing on standard error", not game.stderr(), game.stderr()[-600:])
    finally:
        game.stop()
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
