"""Plays a campaign level in one process, and finds the progress of the save in the next that opens the same data
folder."""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

GAME, ARENA = sys.argv.pop(1), sys.argv.pop(1)

# The level selection lists the ring's lessons up to the first that is still to be played.
LISTS_LESSON = """until scene campaign_levels
until text "Campaign"
wait 0.5
until text "{lesson}" within 5
quit
"""


class CampaignRestartTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.data = self.folder / "data"

    def lists(self, lesson):
        script = self.folder / f"lesson{lesson}.play"
        script.write_text(LISTS_LESSON.format(lesson=lesson))
        arguments = ["--headless", "--seed", "1", "--data-dir", str(self.data), "--first-scene", "campaign_levels"]
        result = subprocess.run([GAME, *arguments, "--script", str(script)], capture_output=True, text=True,
                                check=False, timeout=300)
        return result.returncode == 0

    def test_the_progress_of_a_played_level_is_read_back_by_the_next_process(self):
        self.assertTrue(self.lists(1), "a new save lists the first lesson")
        self.assertFalse(self.lists(7), "and no more")
        # The arena's player has cleared what comes before the prologue, and then wins it.
        won = subprocess.run([ARENA, "--campaign", "Beach", "--level", "1", "--seed", "1", "--data-dir",
                              str(self.data)], capture_output=True, text=True, check=True, timeout=300)
        self.assertTrue(json.loads(won.stdout)["won"], won.stdout)
        self.assertTrue(self.lists(7), "the lessons cleared are read back")


unittest.main()
