#!/usr/bin/env python3
"""The store as other processes meet it: a second copy of the game on the same data folder, and
another program holding the store's write lock while a level is won. Each case runs the real
program and reads what it saved after it has ended.
    shared-store.py GAME REPLAY_OF_LEVEL_2
Exit 0 when every case passes, 1 otherwise (each failing case is printed)."""
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

GAME, REPLAY = sys.argv[1], sys.argv[2]
BASE = ["--headless", "--ads=none"]
# What winning level 2 with its replay saves.
WON = {"saved_coins": 70, "saved_max_level": 2, "saved_level_02_stars": 3}
OUTAGE_WARNING = "cannot write to the store"
failures = []


def check(name, ok, detail=""):
    if not ok:
        failures.append(name)
        print(f"FAILED: {name}: {detail}")


def saved(folder):
    path = os.path.join(folder, "store.sqlite")
    if not os.path.exists(path):
        return {}
    with sqlite3.connect(path) as db:
        return dict(db.execute("SELECT key, value FROM kv"))


def won_values(folder):
    values = saved(folder)
    return {k: values.get(k) for k in WON}


class Game:
    """The program in the background, its standard error collected line by line."""

    def __init__(self, folder, *args):
        self.lines = []
        self.proc = subprocess.Popen([GAME, *BASE, "--data-dir", folder, *args],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append(line.rstrip("\n"))

    def wait_for_line(self, text, seconds=60):
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.proc.poll() is None:
            if self.count(text):
                return True
            time.sleep(0.01)
        return self.count(text) > 0

    def count(self, text):
        return sum(text in line for line in list(self.lines))

    def finish(self, seconds=120):
        status = self.proc.wait(timeout=seconds)
        self.reader.join()
        return status


def wait_for_text(path, text, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                if text in f.read():
                    return True
        time.sleep(0.02)
    return False


def wait_for_file(path, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end and not os.path.exists(path):
        time.sleep(0.01)


def second_copy_cases(work):
    # (how the first copy ends, its exit status, whether a second copy is tried meanwhile)
    for sig, want, second_copy in [(signal.SIGTERM, 128 + signal.SIGTERM, True),
                                   (signal.SIGKILL, -signal.SIGKILL, True),
                                   (signal.SIGINT, 128 + signal.SIGINT, False),
                                   (signal.SIGHUP, 128 + signal.SIGHUP, False)]:
        ending = signal.Signals(sig).name
        folder = os.path.join(work, "two-" + ending)
        first = Game(folder, "--level", "1", "--frames", "100000000")
        wait_for_file(os.path.join(folder, "store.sqlite"))
        time.sleep(0.3)
        if second_copy:
            second = subprocess.run([GAME, *BASE, "--data-dir", folder, "--level", "2",
                                     "--replay", REPLAY], capture_output=True, text=True,
                                    timeout=120)
            name = f"a second copy while the first runs ({ending} ends the first)"
            check(name, second.returncode == 1 and folder in second.stderr and
                  "in use by another copy" in second.stderr and second.stderr.count("\n") == 1,
                  f"exit {second.returncode}, stderr {second.stderr!r}")
            check(name + ": the second copy saved nothing",
                  won_values(folder)["saved_coins"] is None, str(won_values(folder)))
        first.proc.send_signal(sig)
        status = first.finish()
        check(f"{ending} stops a headless run with status {want}", status == want,
              f"exit {status}")
        if not second_copy:
            continue
        # The lock goes with the process, however it ended.
        after = subprocess.run([GAME, *BASE, "--data-dir", folder, "--level", "2", "--replay",
                                REPLAY], capture_output=True, text=True, timeout=120)
        check(f"a copy started after the first ended ({ending}) wins and saves",
              after.returncode == 0 and won_values(folder) == WON,
              f"exit {after.returncode}, saved {won_values(folder)}, stderr {after.stderr!r}")
    # Separate folders are separate stores: both run side by side.
    games = [Game(os.path.join(work, f"apart-{n}"), "--level", "2", "--replay", REPLAY)
             for n in (1, 2)]
    statuses = [g.finish() for g in games]
    check("two copies on two folders both win", statuses == [0, 0] and all(
        won_values(os.path.join(work, f"apart-{n}")) == WON for n in (1, 2)), str(statuses))


def locked_store_cases(work):
    # Each case wins level 2 while the lock is held, then: lets it go while the game runs (the
    # retry writes the win), lets it go just after a stop signal (the flush at exit waits for
    # it), or holds it until the game has exited (the unsaved keys are named).
    for name in ["released while the game runs", "released while the game stops",
                 "held until the game has exited"]:
        folder = os.path.join(work, "locked-" + name.replace(" ", "-"))
        # A first run makes the store, so the game opens it without writing.
        subprocess.run([GAME, *BASE, "--data-dir", folder, "--level", "2", "--frames", "1"],
                       capture_output=True, timeout=120, check=True)
        holder = sqlite3.connect(os.path.join(folder, "store.sqlite"), isolation_level=None)
        holder.execute("BEGIN IMMEDIATE")
        game = Game(folder, "--level", "2", "--replay", REPLAY, "--frames", "100000000")
        warned = game.wait_for_line(OUTAGE_WARNING)
        won = wait_for_text(os.path.join(folder, "analytics.jsonl"), "LevelSuccess02")
        check(name + ": level 2 won", won, str(game.lines))
        time.sleep(1.5)
        if name == "released while the game runs":
            holder.execute("ROLLBACK")
            check(name + ": written while running", game.wait_for_line("is written again"),
                  str(game.lines))
            game.proc.send_signal(signal.SIGTERM)
        elif name == "released while the game stops":
            game.proc.send_signal(signal.SIGTERM)
            time.sleep(0.5)
            holder.execute("ROLLBACK")
        else:
            game.proc.send_signal(signal.SIGTERM)
            game.proc.wait(timeout=120)
            holder.execute("ROLLBACK")
        holder.close()
        status = game.finish()
        case = f"store locked at the win, {name}"
        check(case + ": warned once", warned and game.count(OUTAGE_WARNING) == 1,
              f"{game.count(OUTAGE_WARNING)} warnings: {game.lines[-6:]}")
        values = won_values(folder)
        if name != "held until the game has exited":
            check(case + ": the win is saved", values == WON, f"saved {values}")
            check(case + ": nothing said unsaved", game.count("unsaved") == 0, str(game.lines))
        else:
            check(case + ": the win is not in the file", values["saved_coins"] is None,
                  str(values))
            unsaved = [line for line in game.lines if "unsaved:" in line]
            check(case + ": one line names what is unsaved",
                  len(unsaved) == 1 and all(k in unsaved[0] for k in WON), str(game.lines))
        check(case + ": exit status", status == 128 + signal.SIGTERM, f"exit {status}")


with tempfile.TemporaryDirectory() as work:
    second_copy_cases(work)
    locked_store_cases(work)
if failures:
    sys.exit(1)
print("all shared-store cases passed")
