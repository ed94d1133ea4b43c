"""The game on Wayland: sway's headless backend (no GPU, no input devices) started by the case
as an ordinary user, once with its output at scale 1 and once at scale 2. grim takes the
screen; wlinput (built here from probes/wlinput.c) is a virtual pointer and keyboard that
live as long as the session. The game starts with SDL's wayland driver; the checks: the map, a
level started by a click, a key walk, fullscreen and back by F11 and by Alt+Enter, and an error
box closed by its key."""
import json
import os
import pwd
import shutil
import subprocess
import tempfile

from harness import pictures
from harness.pictures import CLIENT_H, CLIENT_W
from harness.xdisplay import Game, copy_files, poll

PROBES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "probes")
OUTPUT_W, OUTPUT_H = 3000, 1600  # the output's pixels; at scale 2 it is 1500 x 800 units
SEED = 1                         # level 1's hammer hangs far right of the first steps
# Keys by their evdev codes (linux/input-event-codes.h).
KEY_D, KEY_ENTER, KEY_F11 = 32, 28, 87
APP_ID = "io.github.kladivo.kladivo"
GREY = (0xF0, 0xF0, 0xF0)


def run(cmd, env, **kw):
    return subprocess.run(cmd, env=env, capture_output=True, **kw)


class Sway:
    """sway headless as an ordinary user (it refuses to run as root), with a runtime folder of
    its own; the environment in `env` reaches it and its Wayland clients."""

    def __init__(self, scale):
        # Not under the suite's own folder: the user sway runs as must reach it.
        self.dir = tempfile.mkdtemp(prefix="kladivo-wayland-%d." % scale)
        self.scale = scale
        self.proc = None

    def __enter__(self):
        conf = os.path.join(self.dir, "sway.conf")
        with open(conf, "w") as f:
            f.write("output HEADLESS-1 resolution %dx%d scale %d\ndefault_border none\n"
                    "for_window [app_id=\".*\"] floating enable\n" % (OUTPUT_W, OUTPUT_H, self.scale))
        as_user = []
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.dir, conf):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            as_user = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"]
        os.chmod(self.dir, 0o700)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": self.dir, "XDG_RUNTIME_DIR": self.dir,
                    "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.log = open(os.path.join(self.dir, "sway.log"), "w")
        self.proc = subprocess.Popen(as_user + ["sway", "-c", conf], env=self.env, stdout=self.log,
                                     stderr=self.log, start_new_session=True)
        socket = poll(lambda: next((n for n in os.listdir(self.dir) if n.startswith("wayland-")
                                    and not n.endswith(".lock")), None), 10, 0.05,
                      alive=lambda: self.proc.poll() is None)
        ipc = poll(lambda: next((n for n in os.listdir(self.dir) if n.startswith("sway-ipc.")), None), 10, 0.05)
        if not socket or not ipc:
            self.__exit__()
            raise RuntimeError("sway did not start: %s" % open(self.log.name).read()[-500:])
        self.env.update({"WAYLAND_DISPLAY": socket, "SWAYSOCK": os.path.join(self.dir, ipc)})
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def windows(self):
        """The game's windows (the game's and its error box) as sway has them: name -> node."""
        tree = run(["swaymsg", "-t", "get_tree", "-r"], self.env, text=True)
        found = {}

        def walk(n):
            if n.get("app_id") == APP_ID:
                found[n.get("name")] = n
            for c in n.get("nodes", []) + n.get("floating_nodes", []):
                walk(c)
        if tree.returncode == 0:
            walk(json.loads(tree.stdout))
        return found

    def grab_pixels(self, x, y, w, h):
        """The output's own pixels of a rectangle given in its units: scale times as many."""
        png = os.path.join(self.dir, "grab.png")
        n = w * h * 3 * self.scale * self.scale
        if run(["grim", "-g", "%d,%d %dx%d" % (x, y, w, h), png], self.env).returncode != 0:
            return pictures.Frame(bytes(n), w * self.scale, h * self.scale)
        raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True).stdout
        return pictures.Frame(raw if len(raw) == n else bytes(n), w * self.scale, h * self.scale)

    def grab(self, x, y, w, h):
        """The screen's pixels of a rectangle in the output's units, read back as the scene at
        scale 1: the top-left pixel of every block of scale x scale."""
        raw = self.grab_pixels(x, y, w, h).rgb
        s, out = self.scale, bytearray(w * h * 3)
        row_bytes = w * s * 3
        for j in range(h):
            row = raw[j * s * row_bytes:j * s * row_bytes + row_bytes]
            for c in range(3):
                out[j * w * 3 + c:(j + 1) * w * 3:3] = row[c::3 * s]
        return pictures.Frame(bytes(out), w, h)


class Input:
    """wlinput for one session: commands on its standard input, each answered once taken."""

    def __init__(self, binary, sway):
        w, h = OUTPUT_W // sway.scale, OUTPUT_H // sway.scale
        self.proc = subprocess.Popen([binary, str(w), str(h)], env=sway.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def send(self, *commands):
        for c in commands:
            self.proc.stdin.write(c + "\n")
            self.proc.stdin.flush()
            if self.proc.stdout.readline().strip() != "ok":
                raise RuntimeError("wlinput did not take %r" % c)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(5)


def uneven_blocks(frame):
    """How many blocks of 2 x 2 pixels of the frame are not of one colour."""
    return sum(1 for j in range(0, frame.height - 1, 2) for i in range(0, frame.width - 1, 2)
               if len({frame.at(i, j), frame.at(i + 1, j), frame.at(i, j + 1), frame.at(i + 1, j + 1)}) > 1)


def case_wayland(ctx):
    missing = [t for t in ("sway", "grim", "wayland-scanner", "setpriv") if not shutil.which(t)]
    if missing:
        ctx.r.check("the Wayland run has its tools", False, "missing: %s (scripts/setup.sh --tests installs them)"
                    % ", ".join(missing))
        return
    binary = build_input(ctx)
    for scale in (1, 2):
        with Sway(scale) as sway:
            keys = Input(binary, sway)
            try:
                play_on(ctx, sway, keys)
            finally:
                keys.close()


def build_input(ctx):
    out = os.path.join(ctx.work, "wlinput")
    sources = [os.path.join(PROBES, "wlinput.c")]
    for protocol in ("pointer", "keyboard"):
        xml = os.path.join(PROBES, "virtual-%s.xml" % protocol)
        for kind, name in (("client-header", "virtual-%s-client.h"), ("private-code", "virtual-%s.c")):
            subprocess.run(["wayland-scanner", kind, xml, os.path.join(ctx.work, name % protocol)], check=True)
        sources.append(os.path.join(ctx.work, "virtual-%s.c" % protocol))
    subprocess.run(["cc", "-O1", "-I", ctx.work, "-o", out] + sources + ["-lwayland-client", "-lxkbcommon"],
                   check=True)
    return out


def start(ctx, sway, name, folder=None, args=()):
    """The game on sway's display, with no X display to fall back to."""
    saved = dict(os.environ)
    try:
        os.environ.pop("DISPLAY", None)
        os.environ.update({k: sway.env[k] for k in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")})
        os.environ["SDL_VIDEODRIVER"] = "wayland"
        game = Game(os.path.join(ctx.build, "kladivo"), folder or ctx.files, ctx.work, name, ctx.pidfile, SEED,
                    args=args)
    finally:
        os.environ.clear()
        os.environ.update(saved)
    ctx.games.append(game)
    ctx.current = game
    window = ctx.wait(lambda: sway.windows().get("Form1"), 20)
    return game, window


def play_on(ctx, sway, keys):
    r, at = ctx.r, "Wayland at output scale %d" % sway.scale
    game, window = start(ctx, sway, "wayland%d" % sway.scale)
    if not r.check("%s: the game starts and its window shows" % at, window is not None, game.stderr()[-400:]):
        game.stop()
        return
    rect = window["rect"]

    def frame():
        return sway.grab(rect["x"], rect["y"], CLIENT_W, CLIENT_H)
    r.check("%s: the window is 1201 x 581 units" % at, (rect["width"], rect["height"]) == (CLIENT_W, CLIENT_H),
            str(rect))
    r.check("%s: the window shows the map" % at, ctx.wait(lambda: ctx.map_shown(frame=frame()), 10), "", frame())
    if sway.scale > 1:
        # Each of the map's pixels a block of the output's pixels, all of one colour: the game's
        # own enlargement, not the compositor's (which would blend neighbours at its edges).
        blocks = uneven_blocks(sway.grab_pixels(rect["x"] + 200, rect["y"] + 150, 300, 150))
        r.check("%s: the map is drawn in blocks of 2 x 2 pixels of one colour" % at, blocks == 0,
                "%d blocks differ within" % blocks)

    # A click on level 1's place, through the virtual pointer, in the output's units.
    x, y = ctx.level_click[1]
    start_dump = click_level_one(ctx, keys, rect, (x, y), (x, y), frame,
                                 "%s: a click on level 1's place starts it as laid out" % at)
    if sway.scale > 1:
        # The game draws in the output's own pixels: the counter's text is set in larger type,
        # not the scale-1 text enlarged block by block.
        x0, y0, x1, y1 = pictures.label_area(start_dump)
        uneven = uneven_blocks(sway.grab_pixels(rect["x"] + x0, rect["y"] + y0, x1 - x0 - 1, y1 - y0))
        r.check("%s: the counter's text is drawn in the output's pixels, not enlarged" % at, uneven > 20,
                "%d blocks of 2 x 2 not of one colour" % uneven)

    # Three steps right.
    me = start_dump["sprites"]["Postava"]
    pic = ctx.pictures[me["Picture"]]
    keys.send(*["key %d" % KEY_D] * 3)
    found = [None]

    def walked():
        found[0], share = pictures.find_sprite_left(frame(), pic, me["Top"], range(0, 300, 10))
        return found[0] == me["Left"] + 30 and share > 0.8
    r.check("%s: D three times walks the character 30 px" % at, ctx.wait(walked, 5), "at %s" % found[0])

    # F11 and Alt+Enter: fullscreen, the scene centred in the window's grey; again: the window
    # as it was, and the character where it stood (neither key is a key for the game).
    def fullscreen(mode):
        return ctx.wait(
            lambda: (lambda w: w if w and w.get("fullscreen_mode") == mode else None)(sway.windows().get("Form1")), 5)
    for name, command in (("F11", "key %d" % KEY_F11), ("Alt+Enter", "alt %d" % KEY_ENTER)):
        keys.send(command)
        full = fullscreen(1)
        r.check("%s: %s makes the window fullscreen" % (at, name), full is not None, "")
        if full:
            corner = ctx.wait(
                lambda: (lambda c: c if pictures.close(c, GREY, 2) else None)(sway.grab(0, 0, 1, 1).at(0, 0)), 5)
            r.check("%s: fullscreen shows the window's grey around the scene" % at, corner is not None,
                    str(sway.grab(0, 0, 1, 1).at(0, 0)))
        keys.send(command)
        back = fullscreen(0)
        r.check("%s: %s again gives the window back at its size" % (at, name),
                back is not None and (back["rect"]["width"], back["rect"]["height"]) == (CLIENT_W, CLIENT_H),
                str(back and back["rect"]))
        r.check("%s: %s is no key for the game: the character stands where it stood" % (at, name),
                ctx.wait(walked, 5), "at %s" % found[0])
    game.stop()

    # An error box: the map's picture missing at start.
    folder = copy_files(ctx.files, os.path.join(ctx.work, "wayland%d-no-map" % sway.scale), remove=["map.jpg"])
    game, window = start(ctx, sway, "wayland%d-box" % sway.scale, folder)
    box = ctx.wait(lambda: sway.windows().get("kladivo"), 10)
    r.check("%s: a missing map opens an error box" % at, box is not None, game.stderr()[-300:])
    if box:
        keys.send("key %d" % KEY_ENTER)
        closed = ctx.wait(lambda: "kladivo" not in sway.windows(), 5)
        r.check("%s: Enter closes the box and the game goes on" % at, closed and game.alive(),
                str(list(sway.windows())))
    game.stop()
    if sway.scale > 1:
        scale_one(ctx, sway, keys)


def scale_one(ctx, sway, keys):
    """--scale 1 on a dense output: the scene pixel for pixel, in half as many units, and the
    pointer's units mapped back to the scene."""
    r, at = ctx.r, "Wayland at output scale %d with --scale 1" % sway.scale
    game, window = start(ctx, sway, "wayland%d-scale1" % sway.scale, args=["--scale", "1"])
    if not r.check("%s: the game starts and its window shows" % at, window is not None, game.stderr()[-400:]):
        game.stop()
        return
    # The window keeps the size sway gave it when it was first shown (the output's scale is known
    # only then); the scene is drawn pixel for pixel from its corner, the grey around it.
    rect = window["rect"]
    units = (-(-CLIENT_W // sway.scale), -(-CLIENT_H // sway.scale))

    def frame():
        return sway.grab_pixels(rect["x"], rect["y"], units[0], units[1])
    r.check("%s: the map is shown pixel for pixel" % at, ctx.wait(lambda: ctx.map_shown(frame=frame()), 10), "",
            frame())
    # The pointer moves in units: a unit is scale pixels of the scene.
    x, y = (v // sway.scale for v in ctx.level_click[1])
    click_level_one(ctx, keys, rect, (x, y), (x * sway.scale, y * sway.scale), frame,
                    "%s: a click on level 1's place, in units, starts it as laid out" % at)
    game.stop()


def click_level_one(ctx, keys, rect, at_units, at_scene, frame, what):
    """Clicks level 1's place through the virtual pointer (`at_units` in the window, in the
    output's units; `at_scene` the same point on the scene) and checks that the grabs of `frame()`
    come to show the level as the replay lays it out from that click. Returns the replay's dump."""
    x, y = at_units
    keys.send("move %d %d" % (rect["x"] + x - 3, rect["y"] + y - 3), "move %d %d" % (rect["x"] + x, rect["y"] + y),
              "click")
    dump = ctx.replay.dumps("seed %d\nwait 1200\nmove %d %d\nclick %d %d\nwait 100\ndump\n" % (
        (SEED,) + at_scene + at_scene))[-1]
    result = ["", False]

    def laid_out():
        ok, detail = ctx.scene_matches(dump, frame=frame())
        result[:] = [detail, ok]
        return ok
    ctx.r.check(what, ctx.wait(laid_out, 10), result[0], ctx.last_frame)
    return dump
