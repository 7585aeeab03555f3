#!/usr/bin/env python3
"""The browser test's script, played headless: every swap is a move, the level is won, the next level opens.

level1_headless.py SIM SCRIPT
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    sim, script = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([sim, "--game", "--store", os.path.join(work, "progress.store"), script],
                             capture_output=True, text=True, timeout=120)
    failures = []
    if run.returncode != 0:
        failures.append(f"the script stopped with exit code {run.returncode}: {run.stderr.strip().splitlines()[-1:]}")
    lines = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    dumps = [d for d in lines if "cells" in d]
    stores = [d for d in lines if "disk" in d]
    with open(script) as f:
        swaps = sum(1 for line in f if line.startswith("swap "))
    # The first dump is the fresh level; each later one follows one more swap (the last swap wins).
    if len(dumps) != swaps:
        failures.append(f"{len(dumps)} dumps for {swaps} swaps")
    for before, after in zip(dumps, dumps[1:]):
        if after["moves_left"] != before["moves_left"] - 1:
            failures.append(f"a swap was not taken as a move: {before['moves_left']} -> {after['moves_left']} moves left")
    if len({d["seed"] for d in dumps}) != 1:
        failures.append("the dumps come from more than one level screen")
    disk = stores[-1]["disk"] if stores else {}
    if disk.get("AvailableLevelIndex") != 2:
        failures.append(f"level 2 is not open in the store: {disk.get('AvailableLevelIndex')}")
    if not 1 <= disk.get("LevelStarsOf_0", 0) <= 3:
        failures.append(f"level 1 has no stars in the store: {disk.get('LevelStarsOf_0')}")
    for failure in failures:
        print("FAILED:", failure)
    print("all checks passed" if not failures else f"{len(failures)} checks failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
