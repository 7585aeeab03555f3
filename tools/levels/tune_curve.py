#!/usr/bin/env python3
"""Shapes the difficulty curve: moves each level's won share towards its target.

Reads a table of measured plays (zembrilo-playtest --table) and assets/levels/overrides.txt, and
rewrites the tuned block at the end of overrides.txt: per level a `demand=` (the share of its drawn
goal demand, percent) and, where less demand cannot help (pies, combinations), `extra=` moves (fewer
moves, below zero, where more demand no longer bites: a level too easy at the highest demand).
Levels named above the block (hand changes) keep their lines; their tuned keys are added below.

The star scores: where a level has enough wins, `star2=` and `star3=` (percent of the drawn second
and third star scores) put the second star at the score 70 % of the wins reach and the third at the
score of the best 30 % (the table's score_p30 and score_p70), so about 30 %, 40 % and 30 % of the
wins earn 1, 2 and 3 stars. `--stars off` leaves them.

    tune_curve.py TABLE OVERRIDES [--step K] [--stars on|off] [--only-stars]

The target curve (won share at the everyday skill):
- the first screen and every lesson: 95 % and 92 %;
- on the later screens a saw-tooth: the first three levels breathers, every fourth level hard and
  the one after it easier, the last but one the screen's hardest; the everyday level falls from
  80 % on screen 2 to 52 % from screen 10, a hard level lies 18 points under it, the hardest falls
  from 45 % to 25 %.
"""

import argparse
import math
import re

SCREEN_SIZES = [23, 27, 22] * 6
BEGIN = "# --- tuned by tools/levels/tune_curve.py from measured plays: do not edit by hand ---"
END = "# --- end of the tuned levels ---"


def screen_places():
    out, level = {}, 1
    for s, size in enumerate(SCREEN_SIZES, start=1):
        for p in range(size):
            out[level] = (s, p, size)
            level += 1
    return out


def read_lessons(path):
    out = set()
    with open(path) as f:
        for line in f:
            w = line.split()
            if w and w[0].isdigit():
                out.add(int(w[0]))
    return out


def target(level, lessons, places):
    screen, place, size = places[level]
    if level in lessons:
        return 0.92
    if screen == 1:
        return 0.95
    late = min(1.0, (screen - 2) / 8.0)
    everyday = 0.80 - 0.28 * late
    hard = everyday - 0.18
    hardest = 0.45 - 0.20 * late
    if place < 3:
        return min(0.92, everyday + 0.12)
    if place == size - 2:
        return hardest
    if place == size - 1:
        return everyday + 0.05
    if place % 4 == 3:
        return hard
    if place % 4 == 0:
        return everyday + 0.08
    return everyday


# Above this demand (percent) a level's goals hardly grow: a level still too easy loses moves.
DEMAND_BITES = 150
# The wins a level needs before its star scores are set from them.
MIN_WINS_FOR_STARS = 10


def tune_stars(keys, r):
    """Sets star2/star3 so the second and third star lie at the scores of the table's better wins."""
    changed = 0
    for key, score_key, target_key in (("star2", "score_p30", "target2"), ("star3", "score_p70", "target3")):
        score, drawn_now = float(r[score_key]), float(r[target_key])
        if score <= 0 or drawn_now <= 0:
            continue
        old = int(keys.get(key, 100))
        new = max(30, min(300, int(round(old * score / drawn_now))))
        # Rounding to 500 points makes small moves pointless.
        if abs(new - old) * drawn_now / old < 500:
            continue
        keys[key] = str(new)
        changed = 1
    return changed


def logit(p):
    p = min(0.97, max(0.03, p))
    return math.log(p / (1 - p))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("overrides")
    parser.add_argument("--lessons", default="assets/levels/lessons.txt")
    parser.add_argument("--step", type=float, default=0.45)
    parser.add_argument("--stars", choices=("on", "off"), default="on")
    parser.add_argument("--only-stars", action="store_true", help="move the star scores only")
    args = parser.parse_args()

    with open(args.overrides) as f:
        text = f.read()
    head, tuned = text, {}
    if BEGIN in text:
        head = text[: text.index(BEGIN)]
        block = text[text.index(BEGIN) + len(BEGIN): text.index(END)]
        for line in block.splitlines():
            w = line.split()
            if w and w[0].isdigit():
                tuned[int(w[0])] = dict(kv.split("=", 1) for kv in w[1:])

    lessons = read_lessons(args.lessons)
    places = screen_places()
    moved = starred = 0
    with open(args.table) as f:
        names = f.readline().rstrip("\n").split("\t")
        for line in f:
            r = dict(zip(names, line.rstrip("\n").split("\t")))
            level, plays, won = int(r["level"]), int(r["plays"]), int(r["won"])
            share = won / plays
            want = target(level, lessons, places)
            keys = tuned.setdefault(level, {})
            if args.stars == "on" and "score_p30" in r and won >= MIN_WINS_FOR_STARS:
                starred += tune_stars(keys, r)
            if args.only_stars:
                continue
            demand = int(keys.get("demand", 100))
            extra = int(keys.get("extra", 0))
            gap = logit(share) - logit(want)
            # Within the noise of the plays, leave the level alone.
            if abs(share - want) < 1.3 * math.sqrt(max(want * (1 - want), 0.05) / plays):
                continue
            lack = int(float(r["lack_kind"]))
            colour_lack = 0 <= lack <= 5
            new_demand = int(round(demand * math.exp(args.step * gap)))
            new_demand = max(25, min(200, new_demand))
            if gap < 0 and (not colour_lack or new_demand == 25):
                # Harder than wanted and not for its colours: more moves.
                extra = min(30, extra + max(1, int(round(-2.5 * gap))))
            elif gap > 0 and extra > 0:
                extra = max(0, extra - max(1, int(round(1.5 * gap))))
            elif gap > 0 and demand >= DEMAND_BITES:
                # More demand hardly bites any more (colour goals at their most, the budget at the
                # goals' effort): fewer moves.
                extra = max(-15, extra - max(1, int(round(1.5 * gap))))
            if level in lessons and gap > 0:
                continue  # a lesson easier than its target stays so
            if new_demand != demand or extra != int(keys.get("extra", 0)):
                moved += 1
            keys["demand"] = str(new_demand)
            if extra != 0:
                keys["extra"] = str(extra)
            else:
                keys.pop("extra", None)

    lines = [BEGIN]
    for level in sorted(tuned):
        keys = {k: v for k, v in tuned[level].items() if not (k in ("demand", "star2", "star3") and v == "100")}
        if keys:
            lines.append("%-4d %s" % (level, " ".join("%s=%s" % kv for kv in sorted(keys.items()))))
    lines.append(END)
    with open(args.overrides, "w") as f:
        f.write(head.rstrip("\n") + "\n" + "\n".join(lines) + "\n")
    print("tune_curve: %d levels moved, %d levels' star scores moved" % (moved, starred))


if __name__ == "__main__":
    main()
