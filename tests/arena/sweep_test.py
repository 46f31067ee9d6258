"""Judges made-up fight reports the way bench/sweep judges the arena's."""

import contextlib
import importlib.machinery
import importlib.util
import io
import pathlib
import unittest

SWEEP_PATH = pathlib.Path(__file__).resolve().parents[2] / "bench/sweep"
_loader = importlib.machinery.SourceFileLoader("sweep", str(SWEEP_PATH))
sweep = importlib.util.module_from_spec(importlib.util.spec_from_loader("sweep", _loader))
_loader.exec_module(sweep)


def fight(first, second, winner, ended_by):
    made = sweep.Fight("stage_ring", (first, second), 1)
    if ended_by:
        made.report = {"winner": winner, "ended_by": ended_by, "seconds": 40, "joint_gap_p99": 0, "joint_gap_max": 0,
                       "fighters": [{"damage": 0}, {"damage": 0}]}
    return made


# A win, two rounds in which both sides went out in the same moment, a time-out and a fight that printed nothing.
FIGHTS = [
    fight("A", "B", 0, "knock_out"),
    fight("A", "C", None, "knock_out"),
    fight("B", "C", None, "ring_out"),
    fight("A", "B", None, "time"),
    fight("C", "A", None, None),
]


def judged(judge):
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        judge(FIGHTS)
    return printed.getvalue().splitlines()


class SweepTest(unittest.TestCase):
    def test_a_draw_is_decided_but_won_by_neither_side(self):
        rows = {line.split()[0]: line.split()[1:] for line in judged(sweep.judge_kinds) if " won " in line}
        self.assertEqual(rows["A"], ["1", "won", "0", "lost", "1", "drawn", "2", "undecided"])
        self.assertEqual(rows["B"], ["0", "won", "1", "lost", "1", "drawn", "1", "undecided"])
        self.assertEqual(rows["C"], ["0", "won", "0", "lost", "2", "drawn", "1", "undecided"])
        self.assertIn("MISSED 3 of 5 fights were decided, 2 of them drawn", judged(sweep.judge_kinds))

    def test_crowds_and_gadgets_count_their_draws_apart(self):
        self.assertIn("MISSED 3 of 5 fights were decided within 180 s, 2 of them drawn", judged(sweep.judge_crowds))
        self.assertIn("MISSED of 5 fights, the armed side won 0, lost 1 and drew 2", judged(sweep.judge_gadgets))


if __name__ == "__main__":
    unittest.main()
