"""The end-to-end player's own rules, on a made-up screen and clock: how walk steps are grouped into
bursts of keys and the groups played in order (again from a plan made anew), when a wait for the
character counts as settled, when one that never settles fails the run, and what a failed grab
does."""
import os
import stat
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import context, player, xdisplay  # noqa: E402
from harness.pictures import CLIENT_H, CLIENT_W, Frame  # noqa: E402

RED = (200, 20, 20)


class Dot:
    """A 6 x 6 red picture standing in for the character's."""
    width = height = 6

    def at(self, x, y):
        return RED

    def opaque(self, x, y, transparent):
        return True


def layout(left=100, visible=True, finished=False, hammer_left=800):
    return {"sprites": {"Postava": {"Left": left, "Top": 402, "Width": 6, "Height": 6, "Visible": visible,
                                    "Picture": "me"},
                        "Kladivo": {"Left": hammer_left, "Top": 0, "Width": 40, "Height": 60, "Visible": True},
                        "ImageEnemy": {"Left": 1000, "Top": 380, "Width": 50, "Height": 60, "Visible": True},
                        "ZivotEnemy": {"Left": 1000, "Top": 360, "Width": 137, "Height": 5, "Visible": True},
                        "ImageBullet": {"Left": 0, "Top": 0, "Width": 10, "Height": 4, "Visible": False}},
            "GameState": {"ScreenNo": 1, "EnemyBaseX": 1000, "LevelOpen": [0 if finished else 1, 1, 1, 1, 1]}}


def frame_with_dot_at(left):
    rgb = bytearray(CLIENT_W * CLIENT_H * 3)
    if left is not None:
        for y in range(402, 408):
            for x in range(left, left + 6):
                rgb[(y * CLIENT_W + x) * 3:(y * CLIENT_W + x) * 3 + 3] = bytes(RED)
    return Frame(bytes(rgb), CLIENT_W, CLIENT_H)


class Clock:
    def __init__(self):
        self.now = 0.0

    def __call__(self):
        return self.now


class FakeScreen:
    """Shows the character at `lefts[i]` on the i-th grab (the last one after the list ends); each
    grab takes `gap` seconds of the made-up clock, as a look and the poll's sleep do."""

    def __init__(self, clock, lefts, gap):
        self.clock, self.lefts, self.gap, self.grabs = clock, lefts, gap, 0

    def grab(self):
        left = self.lefts[min(self.grabs, len(self.lefts) - 1)]
        self.grabs += 1
        self.clock.now += self.gap
        return frame_with_dot_at(left)


class Plan:
    def __init__(self, dump):
        self.states, self.level = [dump], 1


def run_settled(dump, lefts, gap=0.12):
    """Player.settled on the fake screen; returns (result, player, screen, failed checks)."""
    clock = Clock()
    screen = FakeScreen(clock, lefts, gap)
    failed = []

    def wait(condition, timeout, interval=0.05):
        end = clock.now + timeout
        while True:
            value = condition()
            if value or clock.now >= end:
                return value

    def check(name, ok, detail="", frame=None):
        failed.append((name, detail))

    p = player.Player(screen, {"me": Dot()}, wait, check)
    # The screen's fixed pieces are not drawn here: the character alone is looked for.
    with mock.patch.object(player.time, "monotonic", clock), \
            mock.patch.object(player.Player, "same_screen", return_value=True):
        result = p.settled(Plan(dump), 1)
    return result, p, screen, failed


class SteadyTest(unittest.TestCase):
    def test_the_unbroken_run_agreeing_with_the_latest_look_counts(self):
        cases = [  # (looks, n, span, steady)
            ([(0.0, "plan"), (0.12, "plan"), (0.24, "plan")], 3, 0.3, False),  # three quick looks span 0.24 s
            ([(0.0, "plan"), (0.12, "plan"), (0.24, "plan"), (0.36, "plan")], 3, 0.3, True),
            ([(0.0, None), (0.12, "plan"), (0.24, "plan"), (0.36, "plan"), (0.48, "plan")], 3, 0.3, True),
            ([(0.0, "plan"), (0.12, 40), (0.24, "plan"), (0.36, "plan")], 3, 0.3, False),  # broken run
            ([(0.0, "plan"), (0.5, "plan")], 3, 0.3, False),  # long enough, too few looks
            ([(0.0, "plan"), (0.2, "plan"), (0.4, None)], 3, 0.3, False),  # the latest saw nothing
            ([(0.0, 40), (0.1, 40), (0.2, 40), (0.3, 40), (0.4, 40), (0.5, 40), (0.6, 40)], 6, 0.6, True),
            ([(0.0, 40), (0.1, 50), (0.2, 50), (0.3, 50), (0.4, 50), (0.5, 50), (0.6, 50)], 6, 0.6, False),
            ([], 3, 0.3, False),
        ]
        for looks, n, span, want in cases:
            with self.subTest(looks=looks, n=n, span=span):
                self.assertEqual(player.steady(looks, n, span), want)


class SettledTest(unittest.TestCase):
    def test_a_character_in_place_settles_on_a_quiet_machine(self):
        # Looks 0.12 s apart: the fourth one makes the run span 0.36 s.
        result, p, screen, failed = run_settled(layout(), [100])
        self.assertTrue(result)
        self.assertEqual((p.unsettled, p.hidden, failed), (0, 0, []))
        self.assertEqual(screen.grabs, 4)

    def test_a_character_that_passes_by_must_stay(self):
        result, p, screen, failed = run_settled(layout(), [100, 110, 100, 100, 100, 100])
        self.assertTrue(result)
        self.assertEqual(screen.grabs, 6)
        self.assertEqual(failed, [])

    def test_a_wait_that_never_settles_fails_with_what_the_looks_saw(self):
        result, p, screen, failed = run_settled(layout(), [None])
        self.assertTrue(result)
        self.assertEqual((p.unsettled, p.hidden), (1, 0))
        self.assertEqual(len(failed), 1)
        self.assertIn("where planned", failed[0][0])
        self.assertIn("saw it nowhere", failed[0][1])

    def test_the_plan_may_say_the_character_is_hidden(self):
        for name, dump in [("not shown", layout(visible=False)),
                           ("under the hammer's column", layout(left=810, hammer_left=800))]:
            with self.subTest(name):
                result, p, _, failed = run_settled(dump, [None])
                self.assertTrue(result)
                self.assertEqual((p.unsettled, p.hidden, failed), (0, 1, []))

    def test_a_finished_level_is_not_waited_for(self):
        result, p, screen, failed = run_settled(layout(finished=True), [None])
        self.assertTrue(result)
        self.assertEqual((screen.grabs, p.unsettled, failed), (0, 0, []))

    def test_counts_beyond_the_plan_fail(self):
        p = player.Player(None, {})
        p.syncs, p.sync_misses, p.hits, p.short_holds = 6, 4, 2, player.MAX_HOLDS_AGAIN + 1
        results = []
        with mock.patch("builtins.print"):
            p.check_counts(lambda name, ok, detail="": results.append(ok), "level 3", replans=1)
        self.assertEqual(results, [False, False, False])
        p.sync_misses, p.hits, p.short_holds = 3, 1, 0
        results.clear()
        with mock.patch("builtins.print"):
            p.check_counts(lambda name, ok, detail="": results.append(ok), "level 3", replans=1)
        self.assertEqual(results, [True, True, True])


class Step:
    """A walk step of a plan: one key press."""
    kind = "step"

    def __init__(self, key):
        self.keys = [(0, key)]


class WalkPlan:
    """A plan of walk steps from Left 100, 10 px each, `keys` giving each step's key; the steps
    from `advance_at` on stand on screen 2."""

    def __init__(self, keys, hammer_left=800, advance_at=None):
        self.start = layout(100, hammer_left=hammer_left)
        self.actions = [Step(k) for k in keys]
        self.states = []
        for n in range(len(keys)):
            d = layout(110 + 10 * n, hammer_left=hammer_left)
            if advance_at is not None and n >= advance_at:
                d["GameState"]["ScreenNo"] = 2
            self.states.append(d)

    def state_at(self, done):
        return self.states[done - 1] if done else self.start


class BurstTest(unittest.TestCase):
    def test_walk_steps_go_out_in_bursts_as_the_hammer_allows(self):
        d, a = 68, 65
        cases = [  # (name, plan, first step, end, where the burst ends)
            ("far from the hammer, a whole burst", WalkPlan([d] * 12), 0, 12, player.BURST),
            ("the plan's end comes first", WalkPlan([d] * 12), 10, 12, 12),
            ("another key ends it", WalkPlan([d, d, d, a, a]), 0, 5, 3),
            ("a screen advance ends it after the step that made it", WalkPlan([d] * 6, advance_at=2), 0, 6, 3),
            # The hammer at 160 reaches a character right of 139: the burst ends before the first
            # step into its reach, so that the next one starts after a landing.
            ("out of reach, up to the hammer's reach", WalkPlan([d] * 12, hammer_left=160), 0, 12, 3),
            ("within reach, a short burst", WalkPlan([d] * 12, hammer_left=100), 0, 12, player.BURST_IN_BAND),
        ]
        p = player.Player(None, {})
        for name, plan, i, end, want in cases:
            with self.subTest(name):
                j, lefts = p.burst(plan, i, end)
                self.assertEqual(j, want)
                self.assertEqual(lefts, [plan.state_at(m)["sprites"]["Postava"]["Left"] for m in range(i, j + 1)])


class KeyRecorder:
    """A display that only takes keys: each call's keys, in order."""

    def __init__(self):
        self.sent = []

    def keys(self, keys, gap_ms):
        self.sent.append(list(keys))


class PlayTest(unittest.TestCase):
    def play(self, plan, settles, **kw):
        """Player.play with the waits for the character answered by `settles` in turn; returns
        the bursts of keys sent and the groups reported to on_state."""
        p = player.Player(KeyRecorder(), {})
        reported = []
        with mock.patch.object(player.time, "sleep"), \
                mock.patch.object(player.Player, "settled", side_effect=settles):
            p.play(plan, on_state=lambda i, dump: reported.append(i), **kw)
        return p.display.sent, reported

    def test_groups_play_in_order_and_each_is_reported(self):
        sent, reported = self.play(WalkPlan([68] * 10), [True, True])
        self.assertEqual(sent, [[68] * player.BURST, [68] * 2])
        self.assertEqual(reported, [player.BURST - 1, 9])

    def test_a_plan_made_again_is_played_from_its_new_start(self):
        # The first wait finds the character elsewhere (settled makes the plan again and says
        # False): the burst is played again from the plan's start, and only then reported.
        sent, reported = self.play(WalkPlan([68] * 3), [False, True])
        self.assertEqual(sent, [[68] * 3, [68] * 3])
        self.assertEqual(reported, [2])

    def test_play_goes_on_where_it_stopped(self):
        plan = WalkPlan([68] * 6)
        p = player.Player(KeyRecorder(), {})
        with mock.patch.object(player.time, "sleep"), mock.patch.object(player.Player, "settled", return_value=True):
            p.play(plan, upto=-2)
            p.play(plan)
        self.assertEqual(p.display.sent, [[68] * 4, [68] * 2])


class GrabTest(unittest.TestCase):
    def grabber(self, failures):
        """A grabber that fails `failures` times, then gives a frame of the right size."""
        folder = tempfile.mkdtemp()
        path = os.path.join(folder, "xprobe")
        count = os.path.join(folder, "count")
        with open(path, "w") as f:
            f.write("#!/bin/sh\nn=$(cat %s 2>/dev/null || echo 0); echo $((n + 1)) > %s\n"
                    "if [ \"$n\" -lt %d ]; then echo 'cannot open display' >&2; exit 1; fi\n"
                    "head -c $(($4 * $5 * 3)) /dev/zero | tr '\\000' '\\001'\n" % (count, count, failures))
        os.chmod(path, stat.S_IRWXU)
        return xdisplay.Display(path)

    def test_a_failed_grab_is_tried_once_more(self):
        d = self.grabber(1)
        frame = d.grab(0, 0, 4, 2)
        self.assertEqual(frame.at(3, 1), (1, 1, 1))
        self.assertIsNone(d.take_grab_failure())

    def test_a_grab_failing_twice_fails_the_next_check_with_its_cause(self):
        d = self.grabber(2)
        frame = d.grab(0, 0, 4, 2)
        self.assertEqual(frame.at(0, 0), (0, 0, 0))
        r = context.Results(display=d)
        with mock.patch("builtins.print") as out:
            self.assertFalse(r.check("the enemy is gone", True))
            self.assertTrue(r.check("the next check", True))
        self.assertIn("cannot open display", out.call_args_list[0].args[0])
        self.assertEqual((r.passed, r.failed), (1, 1))


if __name__ == "__main__":
    unittest.main()
