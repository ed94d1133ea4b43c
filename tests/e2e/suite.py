"""The end-to-end suite: plays the real kladivo in a virtual X display the way a person does and
checks what shows on screen, what the cursor is, what is heard, and the error boxes.
Run through run.sh, which starts the displays and builds xprobe (probes/). The harness (harness/)
is what every case plays with; each case (cases/) is a function of its module there, listed once
below with its lane."""
import argparse
import collections
import importlib
import sys
import time
import traceback

from harness.context import Context
from harness.recordings import check_recordings

# Every case, in the order its lane runs it: the lane, and the case as MODULE.FUNCTION of cases/.
# The lanes run side by side, each on a display of its own, each about as long as level 1 alone:
# level 1; level 3 with the gallery and the error boxes; the other screens (the large one and
# Wayland bring displays of their own) with the installed game. Lane 0 runs only when named
# (--only): the levels that tests/recorded_sessions/record.sh plays for ctest's sessions.
# A new case is one line here.
Case = collections.namedtuple("Case", "lane name")
CASES = [
    Case(1, "level_1.case_map_and_level_1"),
    Case(1, "player_sessions.case_player_start_and_sessions"),
    Case(2, "level_3.case_level_3"),
    Case(2, "gallery.case_gallery"),
    Case(2, "error_boxes.case_missing_coin_picture"),
    Case(2, "error_boxes.case_missing_sound"),
    Case(2, "error_boxes.case_sound_that_is_a_fifo"),
    Case(3, "screens.case_large_screen"),
    Case(3, "wayland.case_wayland"),
    Case(3, "install.case_installed_game"),
    Case(3, "install.case_no_display"),
    Case(3, "install.case_refused_start_is_a_failure"),
    Case(3, "gamepad.case_level_1_from_a_pad"),
    Case(3, "gamepad.case_pad_repeat_and_hot_plug"),
    Case(0, "sessions.case_levels_for_sessions"),
]
LANES = sorted({c.lane for c in CASES} - {0})


def case_function(case):
    module, function = case.name.split(".")
    return getattr(importlib.import_module("cases." + module), function)


def chosen(args):
    """The cases this run plays, as (title, function): one lane's, or every case named by --only."""
    if args.only:
        cases = [c for c in CASES if args.only in c.name.split(".")[1]]
    else:
        cases = [c for c in CASES if c.lane == args.lane or (args.lane is None and c.lane != 0)]
    # Every case of the list is looked up first: a name that is wrong fails the run at its start.
    functions = [case_function(c) for c in CASES]
    return [(c.name.split(".")[1][5:], f) for c, f in zip(CASES, functions) if c in cases]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lane-count", action="store_true", help="print how many lanes the cases run in, and end")
    ap.add_argument("--build")
    ap.add_argument("--work")
    ap.add_argument("--xprobe")
    ap.add_argument("--gallery")
    ap.add_argument("--failures")
    ap.add_argument("--only", default="")
    ap.add_argument("--lane", type=int, choices=LANES, help="only this lane's cases")
    args = ap.parse_args()
    if args.lane_count:
        print(len(LANES))
        return 0
    missing = [n for n in ("build", "work", "xprobe", "gallery", "failures") if getattr(args, n) is None]
    if missing:
        ap.error("needs " + ", ".join("--" + n for n in missing))
    cases = chosen(args)
    ctx = Context(args)
    t0 = time.monotonic()
    for title, case in cases:
        print("== %s" % title.replace("_", " "), flush=True)
        case_t0 = time.monotonic()
        try:
            case(ctx)
        except Exception as e:  # a case that cannot go on counts as one failure
            ctx.r.check("%s ran to its end" % title, False, "%s\n%s" % (e, traceback.format_exc()))
        finally:
            ctx.stop_all()
            check_recordings(ctx)
            print("   (%.1f s)" % (time.monotonic() - case_t0), flush=True)
    print("(%.0f s)" % (time.monotonic() - t0))
    print("%d passed, %d failed" % (ctx.r.passed, ctx.r.failed))
    return 1 if ctx.r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
