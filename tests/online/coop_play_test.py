"""Plays online co-op with real game processes through one zentrox-server on loopback, from the home menu's co-op page
through the first levels of the square, the first stage after the lessons. The scripts are those of tests/play/online/coop_*.play; in them a line `blows N`
stands for N rounds of walking on and punching with both claws on pad 0, spelled out here. The arguments are the game
and the server."""

import os
import pathlib
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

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


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


class Coop(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.chmod(self.folder.name, 0o777)
        http, udp = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM)
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.getuid() == 0 else []
        self.server = subprocess.Popen(
            [*as_user, SERVER, "--listen", f"127.0.0.1:{http}", "--relay-port", udp, "--threads", "2",
             "--database", f"sqlite:{self.folder.name}/accounts.db",
             "--content", str(pathlib.Path(SERVER).resolve().parent / "data/server")],
            stdout=subprocess.DEVNULL)
        # The games sign in at once, so the server must be taking connections first.
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", int(http)), timeout=1).close()
                break
            except OSError:
                self.assertLess(time.monotonic(), deadline, "the server did not start")
                time.sleep(0.2)
        self.through = ["--server", f"http://127.0.0.1:{http}", "--relay", f"127.0.0.1:{udp}"]

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
        self.folder.cleanup()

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

    def test_a_partner_who_never_confirms_goes_in_by_itself_and_both_go_on_and_retreat_together(self):
        self.play("coop_host.play", "coop_join.play")

    def test_a_partner_who_leaves_reopens_the_room_and_the_next_joins_the_running_level(self):
        self.play("coop_host_alone.play", "coop_leave.play", "coop_join_late.play")


if __name__ == "__main__":
    unittest.main()
