"""Wins a campaign level in one process, and finds it won in the next that opens the same data folder."""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

GAME, ARENA = sys.argv.pop(1), sys.argv.pop(1)

# The level selection opens on the first level still to play, and its dialog names it.
OPENS_ON_LEVEL = """until scene campaign_levels
until text "Campaign"
wait 0.5
key Return
until text "Lagoon Ring : {level}" within 5
quit
"""


class CampaignRestartTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.data = self.folder / "data"

    def opens_on(self, level):
        script = self.folder / f"level{level}.play"
        script.write_text(OPENS_ON_LEVEL.format(level=level))
        arguments = ["--headless", "--seed", "1", "--data-dir", str(self.data), "--first-scene", "campaign_levels"]
        result = subprocess.run([GAME, *arguments, "--script", str(script)], capture_output=True, text=True,
                                check=False, timeout=300)
        return result.returncode == 0

    def test_a_won_level_stays_won_in_the_next_process(self):
        self.assertTrue(self.opens_on(1), "a new save starts at the first level")
        won = subprocess.run([ARENA, "--campaign", "Ring", "--level", "1", "--seed", "1", "--data-dir", str(self.data)],
                             capture_output=True, text=True, check=True, timeout=300)
        self.assertTrue(json.loads(won.stdout)["won"], won.stdout)
        self.assertTrue(self.opens_on(2), "the progress was read back")
        self.assertFalse(self.opens_on(1))


unittest.main()
