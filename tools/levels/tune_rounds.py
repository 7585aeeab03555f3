#!/usr/bin/env python3
"""Tunes the curve in quick rounds: each round makes the levels, plays those whose play changed since
they were last measured, and moves every level towards its target with tools/levels/tune_curve.py.

Every measurement is kept (with the tuned keys and the hand mix it was made on) in a history file, so
the tuner can take secant steps from a level's last two measurements and a later round measures
only what changed. Star scores do not change a play, so a level whose file differs only in them is
not played again.

    tune_rounds.py --design DIR --assets DIR --history FILE [--rounds N] [--plays P] [--jobs J]
                   [--build build] [--seed-table TABLE]

DIR is a design folder (a copy of assets/levels, whose overrides.txt is rewritten) and --assets an
asset root holding everything else the simulator loads (a copy of build/assets); --seed-table starts
the history with a measurement of the design as it is (scripts/levels-difficulty writes one).
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tune_curve import BEGIN, END, read_overrides, read_table  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def play_text(assets, level):
    """A level file without its star scores: what a play depends on."""
    with open(os.path.join(assets, "screen", "level_001_%03d" % level)) as f:
        return "".join(line for line in f if "target_score_star" not in line)


def hand_mixes(overrides):
    head, _ = read_overrides(overrides)
    out = {}
    for line in head.splitlines():
        w = line.split()
        if w and w[0].isdigit():
            for kv in w[1:]:
                if kv.startswith("mix="):
                    out[int(w[0])] = kv
    return out


def record(history, design, assets, table):
    keys = read_overrides(os.path.join(design, "overrides.txt"))[1]
    mixes = hand_mixes(os.path.join(design, "overrides.txt"))
    for level, row in read_table(table).items():
        history.setdefault(str(level), []).append(
            {"row": row, "keys": keys.get(level, {}), "text": play_text(assets, level), "mix": mixes.get(level, "")})


def write_measured(history, back, table, overrides):
    """The measurement `back` steps before the last of every level (same hand mix), and its keys."""
    def usable(v):
        return len(v) >= back + 1 and v[-1 - back]["mix"] == v[-1]["mix"]
    names = list(next(iter(history.values()))[-1]["row"].keys())
    with open(table, "w") as f:
        f.write("\t".join(names) + "\n")
        for level in sorted(history, key=int):
            if usable(history[level]):
                row = history[level][-1 - back]["row"]
                f.write("\t".join(row.get(n, "0") for n in names) + "\n")
    with open(overrides, "w") as f:
        f.write(BEGIN + "\n")
        for level in sorted(history, key=int):
            if usable(history[level]) and history[level][-1 - back]["keys"]:
                keys = history[level][-1 - back]["keys"]
                f.write("%s %s\n" % (level, " ".join("%s=%s" % kv for kv in sorted(keys.items()))))
        f.write(END + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--design", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--history", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--plays", type=int, default=30)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seed-table")
    args = parser.parse_args()
    maker = os.path.join(args.build, "tools", "levels", "zembrilo-levels")
    player = os.path.join(args.build, "tools", "levels", "zembrilo-playtest")
    overrides = os.path.join(args.design, "overrides.txt")
    history = {}
    if os.path.exists(args.history):
        with open(args.history) as f:
            history = json.load(f)

    def make():
        subprocess.run([maker, "--design", args.design, "--worldmap", os.path.join(ROOT, "assets", "worldmap"),
                        "--out", args.assets], check=True, stdout=subprocess.DEVNULL)

    if args.seed_table:
        make()
        record(history, args.design, args.assets, args.seed_table)
    for n in range(args.rounds):
        make()
        changed = [level for level in range(1, 433)
                   if history.get(str(level), [{}])[-1].get("text") != play_text(args.assets, level)]
        print("round %d: %d levels changed" % (n + 1, len(changed)), flush=True)
        if changed:
            table = args.history + ".round.tsv"
            subprocess.run([player, "--assets", args.assets, "--levels", ",".join(map(str, changed)), "--seeds",
                            str(args.plays), "--skill", "1", "--jobs", str(args.jobs), "--table", table],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            record(history, args.design, args.assets, table)
            with open(args.history, "w") as f:
                json.dump(history, f)
        elif n > 0:
            break
        # Tune from each level's last measurement, with the keys it was made on.
        latest, latest_keys = args.history + ".latest.tsv", args.history + ".latest.txt"
        before, before_keys = args.history + ".before.tsv", args.history + ".before.txt"
        write_measured(history, 0, latest, latest_keys)
        write_measured(history, 1, before, before_keys)
        with open(overrides) as f:
            text = f.read()
        with open(latest_keys) as f:
            block = f.read()
        with open(overrides, "w") as f:
            f.write(text[: text.index(BEGIN)] + block)
        subprocess.run([sys.executable, os.path.join(HERE, "tune_curve.py"), latest, overrides, "--lessons",
                        os.path.join(args.design, "lessons.txt"), "--previous", before, before_keys], check=True)


if __name__ == "__main__":
    main()
