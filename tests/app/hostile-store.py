#!/usr/bin/env python3
"""Every saved key is input: with hostile values in the store (out of range, past an int, of the
wrong type), the menu, the level map and a level each play a few hundred frames under the
sanitizers, and each run ends with its summary and status 0.
    hostile-store.py GAME SAVED_KEYS_HEADER MAP_REPLAY
Exit 0 when every run passes, 1 otherwise (each failing run is printed)."""
import concurrent.futures
import os
import random
import re
import sqlite3
import subprocess
import sys
import tempfile

GAME, KEYS_HEADER, MAP_REPLAY = sys.argv[1:4]
BASE = ["--headless", "--ads=none"]
INT_MIN, INT_MAX = -2**31, 2**31 - 1
HOSTILE = [INT_MIN, -1000, -1, 0, 6, 36, 100, 1000, INT_MAX, 2**40, -2**40, 1e300, -0.5,
           "text", "", "2147483648"]

with open(KEYS_HEADER, encoding="utf-8") as f:
    header = f.read()
KEYS = [k for k in re.findall(r'= "((?:saved|daily)_[a-z_%0-9]+)"', header) if "%" not in k]
stars = re.search(r'SAVED_LEVEL_STARS_FORMAT = "([^"]+)"', header).group(1)
KEYS += [stars % level for level in range(0, 37)]

# Each profile gives every key a value: all alike, or drawn at random from a seed.
PROFILES = {f"all {v}": (lambda key, v=v: v) for v in (INT_MIN, -1, 36, INT_MAX)}
for seed in range(4):
    draw = random.Random(seed)
    values = {key: draw.choice(HOSTILE) for key in KEYS}
    PROFILES[f"random {seed}"] = values.get

# (screen, arguments, the summary's start, keys held so the screen is reached)
RUNS = [
    ("menu", ["--frames", "400"], "tolvane: ", {}),
    ("map", ["--frames", "520", "--replay", MAP_REPLAY], "tolvane: level map",
     {"saved_accept": 1, "saved_delay_reward": 0}),
    ("level", ["--level", "1", "--frames", "300"], "level 1: 300 frames", {}),
]


def prepare(folder, values, held):
    # A first run makes the store; the values are then written over it.
    subprocess.run([GAME, *BASE, "--data-dir", folder, "--frames", "1"], capture_output=True,
                   timeout=120, check=True)
    with sqlite3.connect(os.path.join(folder, "store.sqlite")) as db:
        for key in KEYS:
            value = held.get(key, values(key))
            db.execute("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", (key, value))


def play(work, profile, run):
    screen, args, summary, held = run
    folder = os.path.join(work, f"{profile}-{screen}".replace(" ", "_"))
    prepare(folder, PROFILES[profile], held)
    done = subprocess.run([GAME, *BASE, "--data-dir", folder, *args], capture_output=True,
                          text=True, timeout=300)
    last = done.stdout.strip().splitlines()[-1:] or [""]
    if done.returncode != 0 or not last[0].startswith(summary):
        return (f"FAILED: {screen} with {profile}: exit {done.returncode}, summary {last[0]!r}\n"
                + "\n".join(done.stderr.splitlines()[-8:]))
    return None


with tempfile.TemporaryDirectory() as work:
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda job: play(work, *job),
                                [(p, r) for p in PROFILES for r in RUNS]))
failures = [r for r in results if r]
for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print(f"all {len(results)} hostile-store runs passed")
