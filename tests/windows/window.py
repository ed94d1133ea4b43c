"""The Windows game in a real window, under wine on a virtual X display: the map shows its
picture pixel for pixel, a click on level 1 lays the level out, the arrow keys walk the
character, and a missing picture's box (titled "kladivo", from "kladivo.exe") shows its text and
closes on Enter while the game goes on. The session the game records meanwhile is played on
Linux's kladivo-replay, which must find it in step.

Usage: window.py GAME_FOLDER WORK_DIR LINUX_REPLAY LINUX_GAME_FILES   (DISPLAY and WINEPREFIX set)
Prints one line a check; exits 1 when any failed."""
import os
import shutil
import subprocess
import sys
import time

CLIENT_W, CLIENT_H = 1201, 581
LEVEL_1 = (255, 200)  # the middle of level 1's place on the map
failures = 0


def check(name, ok, detail=""):
    global failures
    print("windows window: %s: %s%s" % ("ok" if ok else "FAILED", name, (" (%s)" % detail) if detail else ""))
    failures += 0 if ok else 1


def xdotool(*args):
    # xdotool complains on stderr about Xvfb's focus without a window manager: not ours to show.
    subprocess.run(["xdotool", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


def windows(title):
    out = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def geometry(window):
    info = run(["xwininfo", "-id", str(window)])
    value = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
    return (int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"]), int(value["Width"]),
            int(value["Height"]))


def grab(x, y, w, h):
    raw = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return raw, w


def picture(path):
    w, h = (int(v) for v in run(["identify", "-format", "%w %h", path]).split())
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout, w, h


def wait(condition, timeout):
    end = time.time() + timeout
    while time.time() < end:
        got = condition()
        if got:
            return got
        time.sleep(0.1)
    return condition()


def client_origin(window, pic):
    """Where the client area lies on the screen: wine draws the frame, so the map's picture is
    looked for at the first few offsets inside the window."""
    x, y, w, h = geometry(window)
    raw, width = grab(x, y, w, h)
    data, pw, _ = pic
    for dy in range(0, h - CLIENT_H + 1):
        for dx in range(0, w - CLIENT_W + 1):
            if all(raw[((dy + row) * width + dx) * 3:((dy + row) * width + dx + 40) * 3] ==
                   data[row * pw * 3:(row * pw + 40) * 3] for row in (0, 100, 300)):
                return x + dx, y + dy
    return None


def differing_pixels(origin, pic):
    raw, width = grab(origin[0], origin[1], CLIENT_W, CLIENT_H)
    data, pw, _ = pic
    bad = 0
    for row in range(CLIENT_H):
        a = raw[row * width * 3:(row * width + CLIENT_W) * 3]
        b = data[row * pw * 3:(row * pw + CLIENT_W) * 3]
        if a != b:
            bad += sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    return bad


def main():
    folder, work, replay, linux_files = sys.argv[1:5]
    env = dict(os.environ, KLADIVO_TEST_SEED="7", SDL_AUDIODRIVER="dummy")
    session = os.path.join(work, "windows.session")
    game = subprocess.Popen(["wine", os.path.join(folder, "kladivo.exe"), "--record", session], cwd=work, env=env,
                            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "game.log"), "w"))
    found = wait(lambda: windows("Form1"), 30)
    check("the game's window opens", bool(found))
    if not found:
        game.kill()
        return
    window = found[0]
    pic = picture(os.path.join(folder, "map.jpg"))
    origin = wait(lambda: client_origin(window, pic), 15)
    check("the map shows", origin is not None)
    if origin:
        bad = differing_pixels(origin, pic)
        check("the map is map.jpg pixel for pixel", bad == 0, "%d pixels differ" % bad)
        xdotool("mousemove", str(origin[0] + LEVEL_1[0]), str(origin[1] + LEVEL_1[1]), "click", "1")
        gone = wait(lambda: differing_pixels(origin, pic) > CLIENT_W * CLIENT_H // 2, 10)
        check("a click on level 1 lays the level out", bool(gone))
        time.sleep(1.0)
        before, width = grab(origin[0], origin[1], CLIENT_W, CLIENT_H)
        xdotool("keydown", "Right")
        time.sleep(1.5)
        xdotool("keyup", "Right")
        time.sleep(0.5)
        after, _ = grab(origin[0], origin[1], CLIENT_W, CLIENT_H)
        check("the arrow key walks the character", before != after)
    # Alt+F4 closes the window as on Windows: the game ends and finishes its session.
    xdotool("key", "--window", str(window), "alt+F4")
    try:
        game.wait(20)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
    check("Alt+F4 ends the game", game.returncode == 0, "status %s" % game.returncode)
    if os.path.exists(session):
        played = subprocess.run([replay, session], cwd=linux_files, capture_output=True, text=True)
        last = (played.stdout.strip().splitlines() or [""])[-1]
        check("the session recorded by the Windows game plays in step on Linux's kladivo-replay",
              played.returncode == 0, last[:200] + played.stderr[-300:])
    else:
        check("the Windows game wrote its session", False)

    # A missing picture: the game's own box, titled from the program's name, over a game that goes on.
    broken = os.path.join(work, "broken")
    shutil.copytree(folder, broken)
    os.remove(os.path.join(broken, "map.jpg"))
    game = subprocess.Popen(["wine", os.path.join(broken, "kladivo.exe")], cwd=work, env=env,
                            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "broken.log"), "w"))
    box = wait(lambda: windows("kladivo"), 30)
    check("a missing map.jpg opens the game's box titled kladivo", bool(box))
    if box:
        xdotool("windowfocus", str(box[0]), "key", "Return")
        closed = wait(lambda: not windows("kladivo"), 10)
        check("the box closes on Enter", bool(closed))
        time.sleep(1)
        check("the game goes on after the box", game.poll() is None)
    with open(os.path.join(work, "broken.log")) as log:
        text = log.read()
    check("the box's text names the missing file", "map.jpg" in text, text.strip()[-200:])
    game.kill()
    game.wait()


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
