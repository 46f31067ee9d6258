"""Runs whole fights through the arena program, whose path is the first argument."""

import concurrent.futures
import contextlib
import json
import pathlib
import socket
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


def start_duel(*arguments):
    """The host's process and the joiner's."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = str(probe.getsockname()[1])
    sides = (["--host", port, "--stage", "stage_ring", "--fighter", "Lobster"], ["--join", port, "--fighter", "Zwi::Sword"])
    pipes = {"stdout": subprocess.PIPE, "stderr": subprocess.STDOUT, "text": True}
    return [subprocess.Popen([ARENA, *side, *arguments], **pipes) for side in sides]


def report_of(process):
    return json.loads(next(line for line in process.communicate()[0].splitlines() if line.startswith("{")))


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

    def test_two_processes_each_bring_their_own_fighter(self):
        for fight in map(report_of, start_duel("--lag", "100", "--loss", "10", "--seconds", "5")):
            self.assertEqual([fighter["type"] for fighter in fight["fighters"]], ["Lobster", "Zwi"])
            self.assertGreater(min(fighter["travelled"] for fighter in fight["fighters"]), 1)
            self.assertGreater(fight["stray"]["samples"], 0)
            self.assertGreater(fight["sent_bytes_per_second"], 0)
            self.assertEqual(fight["errors"], 0)

    def test_a_killed_process_ends_the_duel_for_the_other(self):
        for victim in (0, 1):
            with self.subTest(victim), contextlib.ExitStack() as stack:
                sides = [stack.enter_context(side) for side in start_duel("--idle", "--verbose")]
                # One side's log would fill its pipe while the other's is read.
                with concurrent.futures.ThreadPoolExecutor() as pool:
                    survivor = pool.submit(report_of, sides[1 - victim])
                    next(line for line in sides[victim].stdout if "The fight begins" in line)
                    sides[victim].kill()
                fight = survivor.result()
                self.assertEqual((fight["winner"], fight["ended_by"], fight["errors"]), (None, "disconnect", 0))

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
