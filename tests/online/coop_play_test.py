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

from server_fixture import Output, ServerTest, pass_the_lessons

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

    def play(self, *scripts, later=None):
        """Runs one game on the home menu for each script at once, and fails with the log of any that fails. `later`,
        a script and a line, starts that script's game only once the first game's log has that line."""
        names = [*scripts, *([later[0]] if later else [])]
        folders = []
        for number, name in enumerate(names):
            data = pathlib.Path(self.folder.name) / f"game{number}"
            data.mkdir()
            pass_the_lessons(GAME, data)
            (data / name).write_text(spelled_out(SCRIPTS / name))
            folders.append(data)
        games = [self.start(name, data) for name, data in zip(scripts, folders)]
        if later:
            self.wait_for(scripts[0], games[0], folders[0], later[1])
            games.append(self.start(later[0], folders[-1]))
        failed = []
        for name, game in zip(names, games):
            game.wait(timeout=900)
            if game.returncode != 0:
                failed.append(f"{name}:\n{game.output.text()[-3000:]}")
        self.assertFalse(failed, "\n".join(failed))

    def start(self, name, data):
        game = subprocess.Popen(
            [GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--first-scene", "selector_home",
             "--script", str(data / name), *self.through],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        game.output = Output(game)
        self.games.append(game)
        return game

    def wait_for(self, name, game, data, line, within=900):
        """Waits until the game's log, which takes every line at once, has `line`; fails with the game's output if
        the game ends or the time runs out first."""
        log = data / "zentrox.log"
        deadline = time.monotonic() + within
        while time.monotonic() < deadline and game.poll() is None:
            if log.exists() and line in log.read_text(errors="replace"):
                return
            time.sleep(0.2)
        if game.poll() is None:
            game.kill()
        game.wait()
        self.fail(f"{name} never logged {line!r}:\n{game.output.text()[-3000:]}")

    def test_a_partner_who_never_confirms_goes_in_by_itself_and_both_retreat_together(self):
        self.play("coop_host.play", "coop_join.play")

    def test_a_partner_who_leaves_reopens_the_room_and_the_next_joins_the_running_level(self):
        # The last partner looks for the room only once the first has left it: before, it would find the room that
        # the first is about to fill.
        self.play("coop_host_alone.play", "coop_leave.play", later=("coop_join_late.play", "OnPlayerLeftRoom"))


if __name__ == "__main__":
    unittest.main()
