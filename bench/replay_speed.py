"""How fast kladivo-replay plays a long game: writes a script of SECONDS of level 1 played with the
benchmark's key pattern (walking, jumps with steps in the air, shots, a held key's auto-repeat),
plays it RUNS times in the game's folder, and prints for each run how many times real time it
played, by the wall clock and by the CPU time it used ("replay.times_real N" and
"replay.times_real_cpu N" lines, for bench/run.sh's figures).

Usage: replay_speed.py BUILD_DIR SECONDS RUNS [SCRIPT_OUT]"""
import os
import resource
import subprocess
import sys
import time

D, W, A, SPACE = 68, 87, 65, 32


def script(seconds):
    """The play as replay script lines: the map's cave chosen, then the key pattern until the end."""
    lines = ["seed 1", "wait 1200", "move 255 200", "click 255 200", "wait 500"]
    t = 1700

    def wait(ms):
        nonlocal t
        lines.append("wait %d" % ms)
        t += ms

    def keys(codes, gap=60):
        for k in codes:
            lines.append("key %d" % k)
            wait(gap)

    while t < seconds * 1000:
        keys([D] * 6 + [W] + [D] * 3 + [SPACE] + [A] * 4)
        wait(300)
        keys([D], 660)  # a held key: the first auto-repeat after 660 ms, then one every 40 ms
        keys([D] * 13, 40)
        wait(300)
        keys([W, SPACE, A, A])
        wait(500)
    lines.append("dump")
    return "\n".join(lines) + "\n", t / 1000


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build, seconds, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    text, played_s = script(seconds)
    path = sys.argv[4] if len(sys.argv) == 5 else os.path.join(build, "bench", "replay-play.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        with open(path) as script_in:
            run = subprocess.run([os.path.join(build, "kladivo-replay")], stdin=script_in,
                                 cwd=os.path.join(build, "game"), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wall = time.perf_counter() - t0
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if run.returncode != 0 or b'"error"' in run.stdout:
            print("replay_speed: the replay failed or reported an error: %s" % run.stderr.decode()[-300:],
                  file=sys.stderr)
            return 1
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        print("replay.times_real %.0f" % (played_s / wall))
        if cpu > 0:
            print("replay.times_real_cpu %.0f" % (played_s / cpu))
    return 0


if __name__ == "__main__":
    sys.exit(main())
