"""Runs whole fights through the arena program, whose path is the first argument."""

import concurrent.futures
import contextlib
import json
import pathlib
import random
import shlex
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

ARENA = sys.argv.pop(1)
DUEL = ["--fighter", "Lobster@5", "--fighter", "Zwi@1"]


def run(*arguments):
    return subprocess.run([ARENA, *arguments], capture_output=True, text=True, check=False)


def report(*arguments):
    return json.loads(run(*arguments).stdout)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


def start_side(side, *arguments):
    return subprocess.Popen([ARENA, *side, *arguments], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def host_side(port):
    return ["--host", port, "--stage", "stage_ring", "--fighter", "Lobster"]


def join_side(port):
    return ["--join", port, "--fighter", "Zwi::Sword"]


def start_duel(*arguments):
    """The host's process and the joiner's."""
    port = free_port()
    return [start_side(side, *arguments) for side in (host_side(port), join_side(port))]


def connect_when_listening(port):
    for _ in range(600):
        try:
            return socket.create_connection(("127.0.0.1", int(port)), timeout=5)
        except ConnectionRefusedError:
            time.sleep(0.1)
    raise TimeoutError(f"nobody listens on {port}")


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

    def test_a_campaign_level_plays_alone_as_it_played_among_others(self):
        result = run("--campaign", "City", "--level", "1", "2", "--seconds", "4", "--seed", "3")
        self.assertEqual(result.returncode, 0, result.stderr)
        among = [json.loads(line) for line in result.stdout.splitlines()][1]
        alone = report(*shlex.split(among["replay"])[1:])
        self.assertEqual((alone["level"], alone["state_hash"]), (2, among["state_hash"]))
        self.assertEqual(alone["replay"], among["replay"])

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

    def test_a_side_that_falls_behind_and_so_loses_its_opponent_fails_and_says_why(self):
        with contextlib.ExitStack() as stack:
            host, joiner = (stack.enter_context(side) for side in start_duel("--idle", "--verbose"))
            with concurrent.futures.ThreadPoolExecutor() as pool:
                left = pool.submit(report_of, joiner)
                next(line for line in host.stdout if "The fight begins" in line)
                # Longer than the opponent waits for a silent host.
                host.send_signal(signal.SIGSTOP)
                time.sleep(8)
                host.send_signal(signal.SIGCONT)
                output = host.communicate()[0]
            self.assertEqual((left.result()["ended_by"], left.result()["errors"]), ("disconnect", 0))
            self.assertNotEqual(host.returncode, 0)
            self.assertIn("could not keep up", output)

    def test_strangers_neither_shut_the_host_nor_hold_up_its_opponent(self):
        port = free_port()
        duel = ("--idle", "--seconds", "5")
        with contextlib.ExitStack() as stack:
            host = stack.enter_context(start_side(host_side(port), *duel))
            with connect_when_listening(port) as stranger:
                stranger.sendall(random.Random(1).randbytes(5000))
                self.assertEqual(stranger.recv(1), b"")
            for _ in range(200):
                socket.create_connection(("127.0.0.1", int(port))).close()
            joiner = stack.enter_context(start_side(join_side(port), *duel))
            for fight in map(report_of, (host, joiner)):
                self.assertEqual((fight["ended_by"], fight["errors"]), ("time", 0))

    def test_what_the_game_lacks_is_refused_by_name(self):
        for word, arguments in {
            "stage_moon": ["--stage", "stage_moon", *DUEL],
            "Nobody": ["--stage", "stage_ring", "--fighter", "Nobody", "--fighter", "Zwi"],
            "Spoon": ["--stage", "stage_ring", "--fighter", "Zwi:Spoon", "--fighter", "Zwi"],
            "vehicles/spoon": ["--stage", "stage_ring", "--fighter", "Zwi:vehicles/spoon", "--fighter", "Zwi"],
        }.items():
            with self.subTest(word):
                result = run(*arguments)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(word, result.stderr)


unittest.main()
