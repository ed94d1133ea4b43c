"""Plays level 3 of the running kladivo (started with KLADIVO_TEST_SEED=50) through to its end, the
way the end-to-end suite does: the keys are worked out on the replay harness first, then sent
through the X server while the hammer hangs high. Leaves the game on the map, whose scene below
still moves. Exits non-zero if the map did not come back."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness.pictures import Pictures, close  # noqa: E402
from harness.plan import Plan, Replay, play_level  # noqa: E402
from harness.player import Player  # noqa: E402
from harness.xdisplay import Display, poll  # noqa: E402

SEED, LEVEL, CLICK = 50, 3, (790, 410)


def map_shown(display, pictures):
    frame = display.grab()
    map_pic = pictures["map.jpg"]
    pts = [(x, y) for y in range(5, 580, 23) for x in range(5, 1200, 29)]
    return sum(1 for x, y in pts if close(frame.at(x, y), map_pic.at(x, y))) >= 0.97 * len(pts)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--xprobe", required=True)
    args = ap.parse_args()
    files = os.path.join(args.build, "game")
    pictures = Pictures(files)
    plan = Plan(Replay(os.path.join(args.build, "kladivo-replay"), files), SEED, LEVEL, CLICK, "wait 1200\n")
    play_level(plan)
    display = Display(args.xprobe)
    display.move(*CLICK)
    time.sleep(0.2)
    display.click()
    time.sleep(0.5)
    Player(display, pictures).play(plan)
    if not poll(lambda: map_shown(display, pictures), 3.0):
        print("the map did not come back after the level", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
