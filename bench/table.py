"""Turns bench/run.sh's figures (lines "label.name values...") into its tables: the game's
figures, the floor program's under the same load, and the game's as a ratio to the floor's; then
the game at scale 2 and fullscreen on a 2560 x 1440 display beside its play at scale 1; the web
page and the Windows game under wine beside the desktop game; the loudness of the mix in each
level played."""
import math
import statistics
import sys

# Figures a step writes once a run, taken by their median.
REPEATED = ("start_ms", "times_real", "times_real_cpu")
TIMERS = ["SkokTimer", "KladivoTimer", "TrampolinaTimer", "zoskok", "EnemyTimer", "StrelaTimer"]


def number(word):
    """A figure as a number, or None where a step left it out or wrote something else."""
    try:
        v = float(word)
    except ValueError:
        return None
    return v if math.isfinite(v) else None


def read(path):
    """Figures by label and name. A line that is cut short or holds no number leaves its figure
    out: the table shows "-" there instead of failing."""
    figures = {}
    for line in open(path):
        words = line.split()
        if len(words) < 2 or "." not in words[0]:
            continue
        label, name = words[0].split(".", 1)
        rest = words[1:]
        into = figures.setdefault(label, {})
        if name == "timer":  # timer NAME ticks T missed M
            if len(rest) >= 5 and number(rest[2]) is not None and number(rest[4]) is not None:
                into["timer " + rest[0]] = (number(rest[2]), number(rest[4]))
        elif name in REPEATED:
            if rest and number(rest[0]) is not None:
                into.setdefault(name, []).append(number(rest[0]))
        elif len(rest) == 1:
            if number(rest[0]) is not None:
                into[name] = number(rest[0])
        else:  # NAME key value key value ...
            into[name] = {rest[i]: number(rest[i + 1]) for i in range(0, len(rest) - 1, 2)
                          if number(rest[i + 1]) is not None}
    return figures


def cell(v, digits=1):
    if not isinstance(v, (int, float)):
        return "-"
    return ("%%.%df" % digits) % v


def main():
    f = read(sys.argv[1])
    rows = []

    def g(label, *keys):
        return get(f, label, *keys)

    def row(name, game_q, floor_q, game_b, floor_b, digits=1, ratio=True):
        def r(a, b):
            ok = all(isinstance(v, (int, float)) for v in (a, b))
            return cell(a / b, 2) if ratio and ok and b else "-"
        rows.append((name, cell(game_q, digits), cell(floor_q, digits), r(game_q, floor_q),
                     cell(game_b, digits), cell(floor_b, digits), r(game_b, floor_b)))

    def on_time(label):
        shown, missed = g(label, "frames", "shown"), g(label, "frames", "missed")
        ok = all(isinstance(v, (int, float)) for v in (shown, missed))
        return shown / (shown + missed) if ok and shown + missed else None

    for t in TIMERS:
        def share(label):
            v = f.get(label, {}).get("timer " + t)
            return v[0] / (v[0] + v[1]) if v and v[0] + v[1] else None
        row("%s ticks / nominal" % t, share("quiet"), on_time("floor_quiet"), share("busy"), on_time("floor_busy"),
            4, ratio=False)
    row("CPU % of a core, program", g("quiet", "cpu"), g("floor_quiet", "cpu"), g("busy", "cpu"),
        g("floor_busy", "cpu"))
    row("CPU % of a core, X server", g("quiet", "xcpu"), g("floor_quiet", "xcpu"), g("busy", "xcpu"),
        g("floor_busy", "xcpu"))
    # The same play with the game writing a session (--record).
    row("CPU % of a core, program recording a session", g("quiet_rec", "cpu"), None, g("busy_rec", "cpu"), None,
        ratio=False)
    row("recording's CPU over the play without", ratio_of(g("quiet_rec", "cpu"), g("quiet", "cpu")), None,
        ratio_of(g("busy_rec", "cpu"), g("busy", "cpu")), None, 2, ratio=False)
    row("session KB per minute of play", g("quiet_rec", "session_kb_per_min"), None,
        g("busy_rec", "session_kb_per_min"), None, 0, ratio=False)
    row("session plays back in step (1 yes, 0 no)", g("quiet_rec", "session_in_step"), None,
        g("busy_rec", "session_in_step"), None, 0, ratio=False)

    def per_s(label, what):
        n, s = g(label, "frames", what), g(label, "run_s")
        return n / s if isinstance(n, (int, float)) and isinstance(s, (int, float)) and s else None

    def floor_per_s(label):
        n, s = g(label, "frames", "shown"), g(label, "frames", "seconds")
        return n / s if isinstance(n, (int, float)) and isinstance(s, (int, float)) and s else None

    row("frames composed per second", per_s("quiet", "composed"), floor_per_s("floor_quiet"),
        per_s("busy", "composed"), floor_per_s("floor_busy"))
    row("frames shown per second", per_s("quiet", "shown"), floor_per_s("floor_quiet"), per_s("busy", "shown"),
        floor_per_s("floor_busy"))
    for what in ("median", "p95"):
        row("compose ms, %s" % what, g("quiet", "compose-ms", what), None, g("busy", "compose-ms", what), None, 2,
            ratio=False)
        row("upload + present ms, %s" % what, g("quiet", "present-ms", what), g("floor_quiet", "present-ms", what),
            g("busy", "present-ms", what), g("floor_busy", "present-ms", what), 2)
    row("peak RSS MB", g("quiet", "rss_mb"), g("floor_quiet", "rss_mb"), g("busy", "rss_mb"),
        g("floor_busy", "rss_mb"))
    # Idle, the floor program waits 10 ms after 10 ms: the wakes a game with a 10-ms timer needs.
    for when, label in (("at start", "idle_start"), ("after a level", "idle_after")):
        row("idle on the map %s, CPU %%" % when, g(label, "cpu"), g("idle_floor", "cpu"), None, None, 2)
        row("idle on the map %s, wakes per second" % when, g(label, "wakes"), g("idle_floor", "wakes"), None, None,
            0)

    def median(label, name):
        return statistics.median(f[label][name]) if f.get(label, {}).get(name) else None
    row("start to first frame (game: the map), median ms", median("game", "start_ms"), median("floor", "start_ms"),
        None, None, 0)
    row("replay of a 5-minute play, times real time, median", median("replay", "times_real"), None, None, None, 0)
    row("the same by the replay's CPU time, median", median("replay", "times_real_cpu"), None, None, None, 0)

    show(("figure", "game", "floor", "ratio", "game, 2 busy", "floor, 2 busy", "ratio"), rows)
    print()
    show(("figure", "scale 1", "scale 2", "ratio", "fullscreen", "ratio"), screen_rows(f))
    if "web" in f or "wine" in f:
        print()
        show(("figure", "desktop", "browser", "Windows (wine)"), port_rows(f))
    levels = [level for level in range(1, 6) if "mix%d" % level in f]
    if levels:
        print()
        show(("the mix, dBFS (disk driver, sox)",) + tuple("level %d" % level for level in levels),
             mix_rows(f, levels))


def mix_rows(f, levels):
    """The loudness of the mix in each level: RMS and peak of a quiet play and a busy one, and
    how many samples of the whole play were clipped."""
    rows = []
    for name, key, digits in (("quiet play, RMS", "quiet_rms", 1), ("quiet play, peak", "quiet_peak", 1),
                              ("busy play, RMS", "busy_rms", 1), ("busy play, peak", "busy_peak", 1),
                              ("clipped samples (count)", "clipped", 0)):
        rows.append((name,) + tuple(cell(get(f, "mix%d" % level, key), digits) for level in levels))
    return rows


def port_rows(f):
    """The game's web page in headless Chromium (tests/web) and the Windows game under wine
    (bench/windows.sh) beside the desktop game's quiet play."""
    def g(label, *keys):
        return get(f, label, *keys)
    starts = f.get("game", {}).get("start_ms")
    shares = [v[0] / (v[0] + v[1]) for t in TIMERS for v in [f.get("quiet", {}).get("timer " + t)] if v and v[0] + v[1]]
    return [
        ("start to the map, ms (browser: page load)", cell(statistics.median(starts) if starts else None, 0),
         cell(g("web", "load_ms"), 0), cell(g("wine", "map_ms"), 0)),
        ("download, KB", "-", cell(g("web", "download_kb"), 0), "-"),
        ("CPU % of a core in play (browser: Chromium, all its processes)", cell(g("quiet", "cpu")),
         cell(g("web", "cpu")), cell(g("wine", "cpu"))),
        ("CPU % of a core in play, wineserver", "-", "-", cell(g("wine", "wineserver_cpu"))),
        ("fewest ticks / nominal of the six timers", cell(min(shares) if len(shares) == len(TIMERS) else None, 4),
         cell(g("web", "ticks"), 4), cell(g("wine", "ticks"), 4)),
    ]


def screen_rows(f):
    """The play at scale 2 and fullscreen (scale 2 on 2560 x 1440) beside the quiet play at scale 1."""
    rows = []

    def g(label, *keys):
        return get(f, label, *keys)

    def row(name, pick, digits=1):
        name = "play: " + name
        one, two, full = (pick(label) for label in ("quiet", "scale2", "fullscreen"))

        def ok(a):
            return isinstance(a, (int, float)) and isinstance(one, (int, float)) and one
        rows.append((name, cell(one, digits), cell(two, digits), cell(two / one, 2) if ok(two) else "-",
                     cell(full, digits), cell(full / one, 2) if ok(full) else "-"))

    def fewest_ticks(label):
        shares = [v[0] / (v[0] + v[1]) for t in TIMERS for v in [f.get(label, {}).get("timer " + t)]
                  if v and v[0] + v[1]]
        return min(shares) if len(shares) == len(TIMERS) else None

    def per_s(label, what):
        n, s = g(label, "frames", what), g(label, "run_s")
        return n / s if isinstance(n, (int, float)) and isinstance(s, (int, float)) and s else None

    row("fewest ticks / nominal of the six timers", fewest_ticks, 4)
    row("CPU % of a core, program", lambda label: g(label, "cpu"))
    row("CPU % of a core, X server", lambda label: g(label, "xcpu"))
    row("frames shown per second", lambda label: per_s(label, "shown"))
    for what in ("median", "p95"):
        row("compose ms, %s" % what, lambda label: g(label, "compose-ms", what), 2)
        row("upload + present ms, %s" % what, lambda label: g(label, "present-ms", what), 2)
    row("peak RSS MB", lambda label: g(label, "rss_mb"))
    return rows


def show(head, rows):
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]

    def line(r):
        return "| " + " | ".join(str(c).ljust(widths[0]) if i == 0 else str(c).rjust(widths[i])
                                 for i, c in enumerate(r)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) if i == 0 else "-" * (w + 1) + ":" for i, w in enumerate(widths)) + "|")
    for r in rows:
        print(line(r))


def ratio_of(a, b):
    return a / b if isinstance(a, (int, float)) and isinstance(b, (int, float)) and b else None


def get(f, label, *keys):
    v = f.get(label)
    for k in keys:
        if not isinstance(v, dict) or k not in v:
            return None
        v = v[k]
    return v


if __name__ == "__main__":
    main()
