"""The game on a large screen: at --scale 2, at the desktop's Xft.dpi of 192, and fullscreen
(F11, Alt+Enter, --fullscreen), on a 3000 x 1600 display of its own with a window manager
(openbox) that can make a window fullscreen. The scene must show crisp at 2x and play by mouse
and keys exactly as at 1x: the suite's own checks run on the enlarged window through
ScaledDisplay, which reads every block of 2 x 2 pixels as one pixel of the scene."""
import os
import subprocess
import time

from harness import pictures
from harness.plan import Plan, walk_right
from harness.player import Player
from harness.watching import wait_cursor
from harness.xdisplay import WINDOW_X, WINDOW_Y, Display, poll

SCREEN_W, SCREEN_H = 3000, 1600
SCALE = 2
# Level 1 with this seed: the hammer hangs over open ground before the wall (112-167, the wall
# from 191), where the character can walk under it.
SEED_UNDER_HAMMER = 5
KEY_F11 = 122  # F11's virtual-key code, had the game been given it
# The hammer falls this far each tick, and catches at a key once its top is below the line less
# the character's height.
HAMMER_STEP, HAMMER_TICK_S, HAMMER_HIT_LINE = 15, 0.05, 360
GREY = (0xF0, 0xF0, 0xF0)  # the window's own colour around the scene


class ScaledDisplay(Display):
    """The display as the suite's checks see it: client points of the scene at scale 1, mapped
    to the window's pixels at `scale`, from the window's corner or centred in it (fullscreen)."""

    def __init__(self, xprobe, scale, centred=False):
        super().__init__(xprobe)
        self.scale, self.centred = scale, centred
        self.origin = None

    def locate(self):
        """Finds the scene's top-left pixel on the screen from the game window's place."""
        self.origin = None
        windows = self.windows("Form1")
        if len(windows) != 1:
            return None
        geo = self.geometry(windows[0])
        if not geo:
            return None
        x, y, w, h = geo
        if self.centred:
            x, y = x + (w - pictures.CLIENT_W * self.scale) // 2, y + (h - pictures.CLIENT_H * self.scale) // 2
        self.origin = (x, y)
        return self.origin

    def screen(self, x, y):
        # Asked each time: the window manager may move the window, and F11 does.
        self.locate()
        ox, oy = self.origin or (0, 0)
        return ox + x * self.scale, oy + y * self.scale

    def grab_scaled(self, x=0, y=0, w=pictures.CLIENT_W, h=pictures.CLIENT_H):
        sx, sy = self.screen(x, y)
        return super().grab(sx, sy, w * self.scale, h * self.scale)

    def grab(self, x=WINDOW_X, y=WINDOW_Y, w=pictures.CLIENT_W, h=pictures.CLIENT_H):
        """The top-left pixel of every block, as a frame of the scene at scale 1."""
        s = self.scale
        big = self.grab_scaled(x - WINDOW_X, y - WINDOW_Y, w, h)
        out = bytearray(w * h * 3)
        row_bytes = w * s * 3
        for j in range(h):
            row = big.rgb[j * s * row_bytes:j * s * row_bytes + row_bytes]
            for c in range(3):
                out[j * w * 3 + c:(j + 1) * w * 3:3] = row[c::3 * s]
        return pictures.Frame(bytes(out), w, h)

    def wait_pixel(self, x, y, rgb, tol, timeout_ms):
        sx, sy = self.screen(x, y)
        hexrgb = "%02x%02x%02x" % tuple(rgb)
        r = subprocess.run([self.xprobe, "waitpix", str(sx), str(sy), hexrgb, str(tol), str(int(timeout_ms))],
                           capture_output=True)
        return r.returncode == 0

    def move(self, x, y):
        # The middle of the block: any of its pixels is the same point of the scene.
        sx, sy = self.screen(x, y)
        self.move_screen(sx + self.scale // 2, sy + self.scale // 2)


class LargeScreen:
    """A 3000 x 1600 Xvfb with openbox, the suite's DISPLAY while it lasts."""

    def __init__(self, work):
        self.work, self.procs, self.was = work, [], os.environ.get("DISPLAY")

    def __enter__(self):
        for n in range(600, 700):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            log = open(os.path.join(self.work, "large-xvfb.log"), "w")
            xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-noreset", "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                     "-nolisten", "tcp"], stdout=log, stderr=log, start_new_session=True)
            ok = poll(lambda: subprocess.run(["xdpyinfo", "-display", ":%d" % n], capture_output=True).returncode == 0,
                      10, 0.05, alive=lambda: xvfb.poll() is None)
            if not ok:
                xvfb.kill()
                xvfb.wait()
                continue
            self.procs.append(xvfb)
            os.environ["DISPLAY"] = ":%d" % n
            wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=log, stderr=log, start_new_session=True)
            self.procs.append(wm)
            # openbox owns the screen once it has set its supporting-window property.
            poll(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout, 10, 0.05)
            return self
        raise RuntimeError("no display number free for the large screen")

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if self.was is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.was


def set_dpi(dpi):
    """The desktop's Xft.dpi in the root window's resources, as a desktop at 200 % sets it."""
    if dpi is None:
        subprocess.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"], capture_output=True)
    else:
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        "Xft.dpi:\t%d\n" % dpi], check=True, capture_output=True)


def blocks_and_map(big, pic, scale):
    """Whether every scale x scale block of the grab is one colour (crisp) and that colour is
    the map picture's pixel. Returns (blocks not one colour, blocks off the picture, first bad)."""
    w = big.width // scale
    uneven = off = 0
    first = None
    for j in range(min(pic.height, big.height // scale)):
        rows = [big.rgb[(j * scale + k) * big.width * 3:(j * scale + k + 1) * big.width * 3] for k in range(scale)]
        if any(r != rows[0] for r in rows[1:]):
            uneven += 1
            first = first or ("row", j)
        row = rows[0]
        for c in range(3):
            lead = row[c::3 * scale]
            for k in range(1, scale):
                if row[c + 3 * k::3 * scale] != lead:
                    uneven += 1
                    first = first or ("column", j)
        for i in range(min(pic.width, w)):
            p = (row[i * 3 * scale], row[i * 3 * scale + 1], row[i * 3 * scale + 2])
            if not pictures.close(p, pic.at(i, j)):
                off += 1
                first = first or ("colour", i, j, p, pic.at(i, j))
    return uneven, off, first


def case_large_screen(ctx):
    r = ctx.r
    plain = ctx.display
    with LargeScreen(ctx.work):
        try:
            scaled_window(ctx)
            desktop_dpi(ctx)
            fullscreen_at_start(ctx)
        finally:
            ctx.stop_all()
            ctx.display = r.display = plain


def use(ctx, display):
    ctx.display = ctx.r.display = display
    return display


def scaled_window(ctx):
    r = ctx.r
    d = use(ctx, ScaledDisplay(ctx.display.xprobe, SCALE))
    game, window = ctx.start("scale2", seed=SEED_UNDER_HAMMER, args=["--scale", "2"])
    x, y, w, h = d.geometry(window)
    r.check("--scale 2: the client area is 2402 x 1162",
            (w, h) == (pictures.CLIENT_W * SCALE, pictures.CLIENT_H * SCALE), str((x, y, w, h)))
    d.locate()
    big = d.grab_scaled()
    uneven, off, first = blocks_and_map(big, ctx.pictures["map.jpg"], SCALE)
    r.check("--scale 2: the map is its picture enlarged 2x pixel for pixel", uneven == 0 and off == 0,
            "%d uneven blocks, %d off the picture, first %s" % (uneven, off, first))

    # The hand over a level's place, at its enlarged far corner, and the click that starts it.
    x0, x1, y0, y1 = ctx.hot_areas[1]
    sx, sy = d.screen(x1, y1)
    d.move_screen(sx + SCALE - 1, sy + SCALE - 1)
    got = wait_cursor(ctx, "hand2")
    r.check("--scale 2: the pointer is a hand over the enlarged place of level 1, to its last pixel",
            got == "hand2", got)
    d.move_screen(sx + SCALE, sy + SCALE)
    got = wait_cursor(ctx, "left_ptr")
    r.check("--scale 2: one pixel past it the pointer is the arrow", got == "left_ptr", got)
    d.move(*ctx.level_click[1])
    time.sleep(0.2)
    d.click()
    plan = Plan(ctx.replay, SEED_UNDER_HAMMER, 1, ctx.level_click[1])
    ok, detail = ctx.wait_scene(plan.start)
    r.check("--scale 2: a click on the enlarged place starts level 1 as laid out", ok, detail, ctx.last_frame)

    # Keys: walk to where the hammer reaches, as the player does at scale 1.
    hammer, me = plan.start["sprites"]["Kladivo"], plan.start["sprites"]["Postava"]
    walk_right(plan, limit=hammer["Left"] - me["Width"])
    player = Player(d, ctx.pictures, ctx.wait, r.check)
    player.play(plan)
    me = plan.state()["sprites"]["Postava"]["Left"]
    ok, detail = ctx.wait_scene(plan.state())
    r.check("--scale 2: D walks the character to x %d as at scale 1" % me, ok, detail, ctx.last_frame)
    # Where the walk ends, F11 taken for a game key with the hammer low would send the
    # character back to the left edge: the replay says so.
    caught = ctx.replay.dumps(plan.script() + "set Kladivo.Top 330\nkey %d\ndump\n" % KEY_F11)[-1]
    if not r.check("--scale 2: the walk ends where the hammer, hanging low, catches at any key",
                   caught["sprites"]["Postava"]["Left"] == 10 and me != 10, "at x %d" % me):
        return

    # F11 twice, each while the hammer hangs low over the character (timed from its landing,
    # which the player watches for): a key of the game's there would send the character back.
    place = d.geometry(window)
    height = plan.state()["sprites"]["Postava"]["Height"]
    low_s = HAMMER_TICK_S * ((HAMMER_HIT_LINE - height + HAMMER_HIT_LINE) // 2 // HAMMER_STEP)

    def f11_with_the_hammer_low():
        player.wait_hammer_landing(plan.state())
        time.sleep(low_s)
        d.keys(["F11"])
    f11_with_the_hammer_low()
    ok = ctx.wait(lambda: d.geometry(window) == (0, 0, SCREEN_W, SCREEN_H), 5)
    r.check("F11 fills the screen", ok, str(d.geometry(window)))
    d.centred = True
    # The first frame at the new size may still be on its way.
    grey = ctx.wait(lambda: pictures.close(Display.grab(d, 0, 0, 1, 1).at(0, 0), GREY, 0), 5)
    r.check("fullscreen: the window's grey around the scene", grey, str(Display.grab(d, 0, 0, 1, 1).at(0, 0)))
    ok, detail = ctx.wait_scene(plan.state())
    r.check("fullscreen: the scene at 2x in the middle of the screen", ok, detail, ctx.last_frame)
    f11_with_the_hammer_low()
    d.centred = False
    ok = ctx.wait(lambda: d.geometry(window) == place, 5)
    r.check("F11 again gives back the window at its size and place", ok, "%s, was %s" % (d.geometry(window), place))
    d.locate()
    ok, detail = ctx.wait_scene(plan.state(), skip_moving=True)
    # The hammer may hang over the character: its rectangle may hide some of it.
    k = plan.state()["sprites"]["Kladivo"]
    left, _ = pictures.find_sprite_left(d.grab(), ctx.pictures[plan.state()["sprites"]["Postava"]["Picture"]],
                                        plan.state()["sprites"]["Postava"]["Top"], range(0, 1200, 10),
                                        hide=[(k["Left"], 0, k["Left"] + k["Width"], 580)])
    r.check("F11 is no key for the game: the hammer hanging low did not send the character back",
            ok and left == me, "character at %s, planned %d; %s" % (left, me, detail), ctx.last_frame)
    game.stop()


def desktop_dpi(ctx):
    r = ctx.r
    set_dpi(192)
    try:
        d = use(ctx, ScaledDisplay(ctx.display.xprobe, SCALE))
        game, window = ctx.start("xft-dpi-192")
        x, y, w, h = d.geometry(window)
        r.check("Xft.dpi 192: the game opens at scale 2 by itself",
                (w, h) == (pictures.CLIENT_W * SCALE, pictures.CLIENT_H * SCALE), str((x, y, w, h)))
        d.move(*ctx.level_click[1])
        got = wait_cursor(ctx, "hand2")
        r.check("Xft.dpi 192: the hand over the enlarged place of level 1", got == "hand2", got)
        # Alt+Enter is the other fullscreen key.
        d.keys(["alt+Return"])
        ok = ctx.wait(lambda: d.geometry(window) == (0, 0, SCREEN_W, SCREEN_H), 5)
        r.check("Alt+Enter fills the screen", ok, str(d.geometry(window)))
        d.keys(["alt+Return"])
        ok = ctx.wait(lambda: d.geometry(window) == (x, y, w, h), 5)
        r.check("Alt+Enter again gives back the window", ok, str(d.geometry(window)))
        game.stop()
    finally:
        set_dpi(None)


def fullscreen_at_start(ctx):
    r = ctx.r
    d = use(ctx, ScaledDisplay(ctx.display.xprobe, SCALE, centred=True))
    game, window = ctx.start("fullscreen", args=["--fullscreen"])
    r.check("--fullscreen starts filling the screen, the map centred at 2x",
            d.geometry(window) == (0, 0, SCREEN_W, SCREEN_H), str(d.geometry(window)))
    d.move(*ctx.level_click[2])
    got = wait_cursor(ctx, "hand2")
    r.check("fullscreen: the hand over the place of level 2", got == "hand2", got)
    game.stop()
