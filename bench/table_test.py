"""The benchmark's table from figures that a step left out, cut short or wrote as no number: the
table is still printed, with "-" where a figure is missing, and the figures that are there."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

CASES = [
    # (what, figures file, {row start: expected cells after the name})
    ("nothing at all", "", {"CPU % of a core, program": ["-"] * 6}),
    ("a value cut off", "quiet.cpu\nquiet.xcpu 2.5\n",
     {"CPU % of a core, program": ["-"] * 6, "CPU % of a core, X server": ["2.5"] + ["-"] * 5}),
    ("not a number", "quiet.cpu nan\nbusy.cpu x\nfloor_quiet.cpu 5\n",
     {"CPU % of a core, program": ["-", "5.0", "-", "-", "-", "-"]}),
    ("a timer line cut short", "quiet.timer SkokTimer ticks 10\nquiet.timer EnemyTimer ticks 90 missed 10\n",
     {"SkokTimer ticks / nominal": ["-"] * 6, "EnemyTimer ticks / nominal": ["0.9000"] + ["-"] * 5}),
    ("frames with a key and no value", "quiet.frames composed 10 shown\nquiet.run_s 5\n",
     {"frames composed per second": ["2.0"] + ["-"] * 5, "frames shown per second": ["-"] * 6}),
    ("a run of zero seconds", "quiet.frames composed 10 shown 10\nquiet.run_s 0\n",
     {"frames composed per second": ["-"] * 6}),
    ("idle without the floor's figures", "idle_start.cpu 1.5\nidle_floor.wakes 99\nidle_after.wakes 200\n",
     {"idle on the map at start, CPU %": ["1.50"] + ["-"] * 5,
      "idle on the map after a level, wakes per second": ["200", "99", "2.02"] + ["-"] * 3}),
    ("scale 2 and fullscreen beside scale 1",
     "quiet.cpu 4\nscale2.cpu 5\nfullscreen.cpu x\nscale2.frames shown 120\nscale2.run_s 2\n"
     + "".join("quiet.timer %s ticks 99 missed 1\nscale2.timer %s ticks 95 missed 5\n" % (t, t) for t in
               ("SkokTimer", "KladivoTimer", "TrampolinaTimer", "zoskok", "EnemyTimer", "StrelaTimer")),
     {"play: CPU % of a core, program": ["4.0", "5.0", "1.25", "-", "-"],
      "play: frames shown per second": ["-", "60.0", "-", "-", "-"],
      "play: fewest ticks / nominal of the six timers": ["0.9900", "0.9500", "0.96", "-", "-"]}),
    ("recording: the play without it missing",
     "quiet_rec.cpu 5\nbusy_rec.cpu 4\nbusy.cpu 3.2\nquiet_rec.session_in_step 1\n",
     {"CPU % of a core, program recording a session": ["5.0", "-", "-", "4.0", "-", "-"],
      "recording's CPU over the play without": ["-", "-", "-", "1.25", "-", "-"],
      "session plays back in step (1 yes, 0 no)": ["1", "-", "-", "-", "-", "-"]}),
    ("starts, one of them garbled", "game.start_ms 100\ngame.start_ms abc\ngame.start_ms 140\n",
     {"start to first frame (game: the map), median ms": ["120"] + ["-"] * 5}),
    ("replays, one cut off", "replay.times_real 2100\nreplay.times_real\nreplay.times_real 2500\n"
     "replay.times_real 2300\nreplay.times_real_cpu 5000\n",
     {"replay of a 5-minute play, times real time, median": ["2300"] + ["-"] * 5,
      "the same by the replay's CPU time, median": ["5000"] + ["-"] * 5}),
    ("the ports beside the desktop, the browser's figures missing",
     "game.start_ms 50\nquiet.cpu 1.5\nwine.ticks 0.9994\nwine.cpu 1.6\nwine.wineserver_cpu x\nwine.map_ms 690\n",
     {"start to the map, ms (browser: page load)": ["50", "-", "690"],
      "CPU % of a core in play, wineserver": ["-", "-", "-"],
      "fewest ticks / nominal of the six timers": ["-", "-", "0.9994"]}),
    ("the mix of two levels, one figure garbled and one missing",
     "mix1.quiet_rms -20.3\nmix1.busy_peak -1.2\nmix1.clipped 0\nmix3.quiet_rms x\nmix3.clipped 12\n",
     {"quiet play, RMS": ["-20.3", "-"], "busy play, peak": ["-1.2", "-"], "clipped samples (count)": ["0", "12"]}),
]


def cells(table, name):
    for line in table.splitlines():
        parts = [p.strip() for p in line.strip().strip("|").split("|")]
        if parts and parts[0] == name:
            return parts[1:]
    return None


def main():
    failed = 0
    for what, figures, want in CASES:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(figures)
        try:
            run = subprocess.run([sys.executable, os.path.join(HERE, "table.py"), f.name], capture_output=True,
                                 text=True)
        finally:
            os.unlink(f.name)
        if run.returncode != 0:
            print("FAIL %s: table.py exited %d: %s" % (what, run.returncode, run.stderr.strip()[-300:]))
            failed += 1
            continue
        for name, row in want.items():
            got = cells(run.stdout, name)
            if got != row:
                print("FAIL %s: row %r is %r, not %r" % (what, name, got, row))
                failed += 1
    print("%d cases, %d failures" % (len(CASES), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
