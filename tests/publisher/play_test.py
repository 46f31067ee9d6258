#!/usr/bin/env python3
"""Plays the publisher's screens on the home menu: the rating request of the sixth start, the partner's news served on
loopback, and a rewarded advert. Usage: play_test.py GAME [SCRIPT...]; a script's "# options:" add to the command line,
and a line "# language: CODE" picks the language."""

import http.server
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import threading
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def picture(width, height, rgb):
    """A PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def preference_file(starts):
    """The publisher's preference file of a game that started this many times."""
    payload = json.dumps({"strPool": {}, "floatPool": {},
                          "intPool": {"APPSTART_TIMES": {"Key": "APPSTART_TIMES", "Value": starts}},
                          "boolPool": {}, "vector2Pool": {}, "vector3Pool": {}},
                         separators=(",", ":")).encode()
    return b"SAVEDATA" + struct.pack("<iI", zlib.crc32(payload) - (1 << 32 if zlib.crc32(payload) >= 1 << 31 else 0),
                                     len(payload)) + payload


class Feed(http.server.BaseHTTPRequestHandler):
    files = {}

    def do_GET(self):
        body = self.files.get(self.path.split("?")[0])
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


def main():
    game = sys.argv[1]
    scripts = sys.argv[2:] or sorted(str(path) for path in (HERE / "play").glob("*.play"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Feed)
    url = f"http://127.0.0.1:{server.server_address[1]}"
    Feed.files = {
        "/ads/": json.dumps({"Items": [{"Link": "https://example.com/reef", "Image": url + "/reef.png"},
                                       {"Link": "https://example.com/shell", "Image": url + "/shell.png"}]}).encode(),
        "/reef.png": picture(640, 360, (40, 160, 200)),
        "/shell.png": picture(640, 360, (230, 120, 40)),
    }
    threading.Thread(target=server.serve_forever, daemon=True).start()
    failed = 0
    for script in scripts:
        text = pathlib.Path(script).read_text()
        options = [word for line in text.splitlines() if line.startswith("# options:")
                   for word in line.split(":", 1)[1].split()]
        languages = [line.split(":", 1)[1].strip() for line in text.splitlines() if line.startswith("# language:")]
        locale = (languages[0] if languages else "en_US") + ".UTF-8"
        environment = dict(os.environ, LANG=locale, LC_ALL=locale, LC_MESSAGES=locale)
        with tempfile.TemporaryDirectory() as data:
            (pathlib.Path(data) / "xplayerprefs.sav").write_bytes(preference_file(5))
            result = subprocess.run([game, "--headless", "--seed", "1", "--data-dir", data, "--feed", url,
                                     "--script", script] + options, env=environment, check=False)
        print(f"{pathlib.Path(script).name}: {'passed' if result.returncode == 0 else 'FAILED'}")
        failed += result.returncode != 0
    server.shutdown()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
