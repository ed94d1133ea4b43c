"""The virtual X display from outside: the game's process, its windows, pointer and keys sent
through the X server (xdotool), pixels and the cursor read back (xprobe)."""
import os
import shutil
import signal
import subprocess
import time

from harness.pictures import CLIENT_H, CLIENT_W, Frame

WINDOW_X, WINDOW_Y = 268, 128
GRAB_TIMEOUT_S = 10  # a grab takes 14-60 ms; one that hangs this long has lost its display


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def poll(condition, timeout, interval=0.05, alive=None):
    """Calls `condition` until it returns something true or `timeout` seconds pass; with
    `alive`, also stops as soon as `alive()` says the game has ended (nothing can change then)."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= end or (alive is not None and not alive()):
            return value
        time.sleep(interval)


class Display:
    def __init__(self, xprobe):
        self.xprobe = xprobe
        self.grab_failure = None
        self.grab_failures = 0

    def windows(self, title):
        """Visible top-level windows whose title is exactly `title`."""
        r = run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title])
        return [int(w) for w in r.stdout.split()]

    def geometry(self, window):
        """(x, y, width, height) of a window as the X server reports it."""
        r = run(["xwininfo", "-id", str(window)])
        vals = {}
        for line in r.stdout.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    vals[key] = int(line.split(":")[1])
        if len(vals) < 4:
            return None
        return vals["Absolute upper-left X"], vals["Absolute upper-left Y"], vals["Width"], vals["Height"]

    def title(self, window):
        return run(["xdotool", "getwindowname", str(window)]).stdout.strip()

    def grab(self, x=WINDOW_X, y=WINDOW_Y, w=CLIENT_W, h=CLIENT_H):
        """The pixels of a rectangle of the screen. A grab that fails (the grabber killed, the
        display gone) is tried once more; when that fails too the frame is black and the cause
        waits in `grab_failure` for the next check, which it fails."""
        cause = None
        for _ in range(2):
            try:
                r = subprocess.run([self.xprobe, "grab", str(x), str(y), str(w), str(h)], capture_output=True,
                                   timeout=GRAB_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                cause = "xprobe grab gave nothing in %d s" % GRAB_TIMEOUT_S
                continue
            if r.returncode == 0 and len(r.stdout) == w * h * 3:
                return Frame(r.stdout, w, h)
            cause = "xprobe grab ended with status %d after %d of %d bytes: %s" % (
                r.returncode, len(r.stdout), w * h * 3, r.stderr.decode(errors="replace").strip() or "(no message)")
        self.grab_failures += 1
        self.grab_failure = self.grab_failure or cause
        return Frame(bytes(w * h * 3), w, h)

    def take_grab_failure(self):
        """The cause of the first grab that failed since the last call, or None."""
        cause, self.grab_failure = self.grab_failure, None
        return cause

    def cursor(self):
        return run([self.xprobe, "cursor"]).stdout.strip()

    def wait_pixel(self, x, y, rgb, tol, timeout_ms):
        """Waits until the client point shows the colour; True when it did."""
        hexrgb = "%02x%02x%02x" % tuple(rgb)
        r = run([self.xprobe, "waitpix", str(WINDOW_X + x), str(WINDOW_Y + y), hexrgb, str(tol), str(int(timeout_ms))])
        return r.returncode == 0

    # Input, always at client coordinates of the game window.
    def move(self, x, y):
        run(["xdotool", "mousemove", str(WINDOW_X + x), str(WINDOW_Y + y)])

    def move_screen(self, x, y):
        run(["xdotool", "mousemove", str(x), str(y)])

    def click(self):
        run(["xdotool", "click", "1"])

    def keys(self, names, delay_ms=60):
        run(["xdotool", "key", "--delay", str(delay_ms)] + list(names))

    def keydown(self, name):
        run(["xdotool", "keydown", name])

    def keyup(self, name):
        run(["xdotool", "keyup", name])


class Game:
    """One run of the real kladivo, started in a folder of its files."""

    def __init__(self, binary, folder, workdir, name, pidfile, seed=None, audio=None, args=()):
        self.folder, self.name = folder, name
        env = dict(os.environ)
        env.pop("KLADIVO_TEST_SEED", None)
        if seed is not None:
            env["KLADIVO_TEST_SEED"] = str(seed)
        if audio:
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = audio
        else:
            env["SDL_AUDIODRIVER"] = "dummy"
        self.audio = audio
        self.err_path = os.path.join(workdir, name + ".stderr")
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([binary] + list(args), cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.err, start_new_session=True)
        with open(pidfile, "a") as f:
            f.write("%d\n" % self.proc.pid)

    def stderr(self):
        self.err.flush()
        with open(self.err_path) as f:
            return f.read()

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.err.close()
        return self.proc.returncode


def copy_files(source, target, remove=()):
    """A copy of the game's files folder without the named files."""
    shutil.copytree(source, target)
    for name in remove:
        os.remove(os.path.join(target, name))
    return target
