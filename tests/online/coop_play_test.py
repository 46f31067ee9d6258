"""Plays online co-op with real game processes through one zentrox-server on loopback, from the home menu's co-op page
through the first levels of the square, the first stage after the lessons. The scripts are those of tests/play/online/coop_*.play; in them a line `blows N`
stands for N rounds of walking on and punching with both claws on pad 0, spelled out here. The arguments are the game
and the server."""

import pathlib
import re
import subprocess
import sys
import time
import unittest

from server_fixture import ServerTest

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)
SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "play" / "online"

BLOW = ["pad 0 lefty -1.0", "wait 0.1", "pad 0 lefty 0",
        "pad 0 lefttrigger 1.0", "wait 0.15", "pad 0 lefttrigger 0",
        "pad 0 righttrigger 1.0", "wait 0.15", "pad 0 righttrigger 0"]
# Every fifth round both claws close on whatever they reach.
GRAB = ["pad 0 leftshoulder down", "pad 0 rightshoulder down", "wait 0.4",
        "pad 0 lefttrigger 1.0", "wait 0.2", "pad 0 lefttrigger 0",
        "pad 0 leftshoulder up", "pad 0 rightshoulder up"]


def spelled_out(script):
    lines = []
    for line in script.read_text().splitlines():
        blows = re.fullmatch(r"blows (\d+)", line.strip())
        if not blows:
            lines.append(line)
            continue
        for round in range(int(blows.group(1))):
            lines += BLOW + (GRAB if round % 5 == 4 else [])
    return "\n".join(lines) + "\n"


class Coop(ServerTest):
    server_program = SERVER

    def pass_the_lessons(self, data):
        """Makes a save whose lessons are behind it, as tests/play/restart/run makes one with a gadget."""
        subprocess.run([GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--first-scene", "selector_home",
                        "--script", str(SCRIPTS.parent / "restart" / "new_save.play")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, timeout=300)
        prefs = data / "PlayerPrefs.txt"
        text = prefs.read_text()
        # The ring's lessons all marked won, and its progress past them.
        passed = text.replace("STAGE_RINGC : 0 : System.Int32", "STAGE_RINGC : 127 : System.Int32 ; STAGE_RING : 7 : System.Int32")
        self.assertNotEqual(passed, text)
        prefs.write_text(passed)

    def play(self, *scripts):
        """Runs one game on the home menu for each script at once, and fails with the log of any that fails."""
        games = []
        for number, name in enumerate(scripts):
            data = pathlib.Path(self.folder.name) / f"game{number}"
            data.mkdir()
            self.pass_the_lessons(data)
            script = data / name
            script.write_text(spelled_out(SCRIPTS / name))
            games.append(subprocess.Popen(
                [GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--first-scene", "selector_home",
                 "--script", str(script), *self.through],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
        failed = []
        for name, game in zip(scripts, games):
            output, _ = game.communicate(timeout=900)
            if game.returncode != 0:
                failed.append(f"{name}:\n{output[-3000:]}")
        self.assertFalse(failed, "\n".join(failed))

    def test_a_partner_who_never_confirms_goes_in_by_itself_and_both_retreat_together(self):
        self.play("coop_host.play", "coop_join.play")

    def test_a_partner_who_leaves_reopens_the_room_and_the_next_joins_the_running_level(self):
        self.play("coop_host_alone.play", "coop_leave.play", "coop_join_late.play")


if __name__ == "__main__":
    unittest.main()
