"""Plays online co-op with real game processes through one zentrox-server on loopback, from the home menu's co-op page
through the first levels of the square, the first stage after the lessons. The scripts are those of tests/play/online/coop_*.play; in them a line `blows N`
stands for N rounds of walking on and punching with both claws on pad 0, spelled out here. The arguments are the game
and the server."""

import json
import pathlib
import re
import shutil
import subprocess
import sys
import threading
import time
import unittest

from server_fixture import Output, ServerTest, pass_the_lessons, silent_service, start_server

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)
SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "play" / "online"
# Seconds by which a watcher of the log may see the fight's start late and its end early: it looks every 0.05 s.
WATCH_SLACK = 0.3
# A fight's clock runs at this share of real time (the battle parameters' time scale).
BATTLE_PACE = 0.8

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


class LogWatch(threading.Thread):
    """Notes when, on this machine's clock, each of `lines` first shows in a game's log."""

    def __init__(self, log, lines):
        super().__init__(daemon=True)
        self.log, self.lines, self.seen = log, lines, {}
        self.stopped = threading.Event()

    def run(self):
        while not self.stopped.wait(0.05) and len(self.seen) < len(self.lines):
            text = self.log.read_text(errors="replace") if self.log.exists() else ""
            for line in self.lines:
                if line in text:
                    self.seen.setdefault(line, time.monotonic())

    def seconds(self, first, last):
        self.stopped.set()
        self.join()
        return self.seen[last] - self.seen[first]


class Coop(ServerTest):
    server_program = SERVER

    def play(self, *scripts, later=None, watch=None):
        """Runs one game on the home menu for each script at once, and fails with the log of any that fails. `later`,
        a script and a line, starts that script's game only once the first game's log has that line. `watch`, some
        lines, has a `LogWatch` note them in the first game's log. Returns the games' data folders, in the order of
        the scripts, and the watch."""
        names = [*scripts, *([later[0]] if later else [])]
        folders = []
        for number, name in enumerate(names):
            data = pathlib.Path(self.folder.name) / f"game{number}"
            data.mkdir()
            pass_the_lessons(GAME, data)
            (data / name).write_text(spelled_out(SCRIPTS / name))
            folders.append(data)
        watching = LogWatch(folders[0] / "zentrox.log", watch or [])
        watching.start()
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
        return folders, watching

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

    def clear_times(self, data):
        """The clear times, in seconds, that the game's results showed, in order."""
        log = (data / "zentrox.log").read_text(errors="replace")
        return [int(minutes) * 60 + float(seconds)
                for minutes, seconds in re.findall(r"^ShowResult:.*?(\d+):(\d\d\.\d\d)", log, re.MULTILINE)]

    def test_a_partner_who_never_confirms_goes_in_by_itself_and_both_retreat_together(self):
        # The host's fight begins as the partner's word that it is ready comes, and ends as the host tells the winner.
        start, end = "RecvBattleReady:", "SendWinner:"
        (host, partner), watch = self.play("coop_host.play", "coop_join.play", watch=[start, end])
        host_times, partner_times = self.clear_times(host), self.clear_times(partner)
        self.assertEqual(len(host_times), 1, host_times)
        self.assertEqual(len(partner_times), 1, partner_times)
        # The clock stops as the round is decided, not as the results come some seconds later. While the games are
        # online their clocks cannot outrun this machine's, so a slow machine only makes the figure smaller.
        fight = watch.seconds(start, end)
        self.assertLessEqual(host_times[0], fight * BATTLE_PACE + WATCH_SLACK, f"the fight took {fight:.2f} s")
        # Both are shown the host's count of the level's steps, whatever pace each game kept: the host's wait for the
        # partner to load the level is no part of it.
        self.assertEqual(host_times[0], partner_times[0],
                         msg=f"the host was shown {host_times[0]} s, the partner {partner_times[0]} s")

    def test_a_partner_who_leaves_reopens_the_room_and_the_next_joins_the_running_level(self):
        # The last partner looks for the room only once the first has left it: before, it would find the room that
        # the first is about to fill.
        self.play("coop_host_alone.play", "coop_leave.play", later=("coop_join_late.play", "OnPlayerLeftRoom"))

    def test_a_wait_given_up_on_the_co_op_page_is_not_followed_by_its_failure(self):
        self.through = ["--server", silent_service(self), "--relay", self.through[3]]
        self.play("coop_silent_sign_in.play")

    def test_a_build_older_than_the_service_allows_is_told_so_when_it_opens_the_co_op_page(self):
        content = pathlib.Path(self.folder.name) / "content"
        shutil.copytree(pathlib.Path(SERVER).resolve().parent / "data/server", content)
        title = content / "title.data.json"
        data = json.loads(title.read_text())
        data["titleData"]["VERSION"] = 2**31 - 1
        title.write_text(json.dumps(data))
        # A server of its own, over accounts of its own.
        accounts = pathlib.Path(self.folder.name) / "newer"
        accounts.mkdir()
        accounts.chmod(0o777)
        server, self.through = start_server(SERVER, str(accounts), self.server_threads, content)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        self.play("coop_old_build.play")


if __name__ == "__main__":
    unittest.main()
