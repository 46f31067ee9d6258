"""Runs whole fights through the arena program, whose path is the first argument."""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

ARENA = sys.argv.pop(1)
DUEL = ["--fighter", "Lobster@5", "--fighter", "Zwi@1"]


def run(*arguments):
    return subprocess.run([ARENA, *arguments], capture_output=True, text=True, check=False)


def report(*arguments):
    return json.loads(run(*arguments).stdout)


class ArenaTest(unittest.TestCase):
    def test_a_fight_is_decided_in_every_stage(self):
        for stage in report("--list")["stages"]:
            with self.subTest(stage):
                fight = report("--stage", stage, *DUEL, "--seed", "1", "--seconds", "400")
                self.assertIn(fight["ended_by"], ("knock_out", "ring_out"))
                self.assertEqual((fight["errors"], fight["non_finite"]), (0, 0))
                self.assertGreater(sum(fighter["hits"] for fighter in fight["fighters"]), 0)

    def test_the_seed_alone_decides_a_fight(self):
        def state_hash(seed, *more):
            return report("--stage", "stage_ring", *DUEL, "--seconds", "8", "--seed", seed, *more)["state_hash"]

        with tempfile.TemporaryDirectory() as folder:
            picture = pathlib.Path(folder, "fight.png")
            self.assertEqual(state_hash("1"), state_hash("1", "--size", "320x180", "--shot", f"2={picture}"))
            self.assertTrue(picture.exists())
        self.assertNotEqual(state_hash("1"), state_hash("2"))

    def test_what_the_game_lacks_is_refused_by_name(self):
        for word, arguments in {
            "stage_moon": ["--stage", "stage_moon", *DUEL],
            "Nobody": ["--stage", "stage_ring", "--fighter", "Nobody", "--fighter", "Zwi"],
            "Spoon": ["--stage", "stage_ring", "--fighter", "Zwi:Spoon", "--fighter", "Zwi"],
        }.items():
            with self.subTest(word):
                result = run(*arguments)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(word, result.stderr)


unittest.main()
