"""Runs the game and the arena with options that they refuse: each says why in one line, and exits with a failure."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

GAME, ARENA = sys.argv.pop(1), sys.argv.pop(1)
DUEL = ["--stage", "stage_ring", "--fighter", "Zwi", "--fighter", "Zwi"]


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.script = self.folder / "quit.play"
        self.script.write_text("quit\n")
        (self.folder / "file").write_text("")

    def expect_refusal(self, program, arguments, words):
        result = subprocess.run([program, *arguments], capture_output=True, text=True, check=False, timeout=120)
        self.assertNotEqual(result.returncode, 0, result.stderr)
        messages = [line for line in result.stderr.splitlines() if line and not line.startswith("Run with --help")]
        self.assertEqual(len(messages), 1, result.stderr)
        self.assertIn(words, messages[0])

    def test_each_bad_option_is_refused_by_name(self):
        game = ["--headless", "--scene", "empty_a", "--script", str(self.script)]
        data = ["--data-dir", str(self.folder / "data")]
        cases = {
            "an empty data folder": (GAME, [*game, "--data-dir", ""], "--data-dir: expected a folder"),
            "a data folder below a file": (GAME, [*game, "--data-dir", str(self.folder / "file/data")], "file/data"),
            "a negative seed": (GAME, [*game, *data, "--seed", "-1"], "--seed: expected a whole number"),
            "a seed too large": (GAME, [*game, *data, "--seed", "18446744073709551616"], "--seed"),
            "a round of no number": (ARENA, [*DUEL, "--seconds", "nan"], "--seconds"),
            "an endless round": (ARENA, [*DUEL, "--seconds", "inf"], "--seconds"),
            "a picture at no time": (ARENA, [*DUEL, "--shot", f"nan={self.folder / 'a.png'}"], "--shot"),
            "an arena data folder below a file": (ARENA, [*DUEL, "--data-dir", str(self.folder / "file/x")], "file/x"),
        }
        for case, (program, arguments, words) in cases.items():
            with self.subTest(case):
                self.expect_refusal(program, arguments, words)

    def test_the_largest_seed_is_taken(self):
        arguments = ["--headless", "--scene", "empty_a", "--script", str(self.script), "--seed", "18446744073709551615"]
        result = subprocess.run([GAME, *arguments, "--data-dir", str(self.folder / "data")], capture_output=True,
                                text=True, check=False, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)


unittest.main()
