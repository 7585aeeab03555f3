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

A level too easy where more demand no longer bites loses about as many moves as the wins that
should be lost had left. With `--previous TABLE OVERRIDES` (the measurement and the overrides of the
round before) a level that the round before moved, and whose won share moved with it, takes a
secant step: as far along the same way as its target asks. `--reset LEVELS` drops the tuned keys of
levels redesigned by hand (a new mix), so they start again from their drawn demand.

    tune_curve.py TABLE OVERRIDES [--step K] [--stars on|off] [--only-stars]
                  [--previous TABLE OVERRIDES] [--reset a,b,...]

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
# The most moves one round takes from a level too easy.
MOST_MOVES_CUT = 12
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


def read_overrides(path):
    """The text before the tuned block, and the tuned keys per level."""
    with open(path) as f:
        text = f.read()
    head, tuned = text, {}
    if BEGIN in text:
        head = text[: text.index(BEGIN)]
        block = text[text.index(BEGIN) + len(BEGIN): text.index(END)]
        for line in block.splitlines():
            w = line.split()
            if w and w[0].isdigit():
                tuned[int(w[0])] = dict(kv.split("=", 1) for kv in w[1:])
    return head, tuned


def read_table(path):
    with open(path) as f:
        names = f.readline().rstrip("\n").split("\t")
        rows = [dict(zip(names, line.rstrip("\n").split("\t"))) for line in f if line.strip()]
    return {int(r["level"]): r for r in rows}


def moves_left(r):
    """The moves left at the average win (a timed level's seconds at about 3.5 a move)."""
    left = float(r["left"])
    return left / 3.5 if r["mode"] == "time" else left


def set_keys(keys, demand, extra):
    keys["demand"] = str(max(25, min(200, int(round(demand)))))
    extra = max(-15, min(30, int(round(extra))))
    if extra != 0:
        keys["extra"] = str(extra)
    else:
        keys.pop("extra", None)


def step_level(keys, r, want, lesson, before, step):
    """Moves one level's demand and extra moves towards its target; 1 when they moved."""
    plays, share = int(r["plays"]), int(r["won"]) / int(r["plays"])
    demand, extra = int(keys.get("demand", 100)), int(keys.get("extra", 0))
    # Within the noise of the plays, leave the level alone.
    if abs(share - want) < 1.3 * math.sqrt(max(want * (1 - want), 0.05) / plays):
        return 0
    gap = logit(share) - logit(want)
    if lesson and gap > 0:
        return 0  # a lesson easier than its target stays so
    old = (keys.get("demand"), keys.get("extra"))
    if before is not None:
        # A secant step: the round before moved this level from those keys to these and its won
        # share from that to this; go as far along the same way as the target asks.
        then, then_keys = before
        then_share = int(then["won"]) / int(then["plays"])
        d0, e0 = int(then_keys.get("demand", 100)), int(then_keys.get("extra", 0))
        moved_keys = (d0, e0) != (demand, extra)
        effect = logit(share) - logit(then_share)
        if moved_keys and abs(effect) >= 0.4:
            a = max(-1.0, min(2.5, (logit(want) - logit(then_share)) / effect))
            new_demand = d0 * (demand / d0) ** a
            # Beyond the demand's range the secant cannot go: the steps below take over.
            if 25 <= new_demand <= 200:
                set_keys(keys, new_demand, e0 + a * (extra - e0))
                return int(old != (keys.get("demand"), keys.get("extra")))
    lack = int(float(r["lack_kind"]))
    colour_lack = 0 <= lack <= 5
    new_demand = max(25, min(200, int(round(demand * math.exp(step * gap)))))
    if gap < 0 and (not colour_lack or new_demand == 25):
        # Harder than wanted and not for its colours: more moves.
        extra += max(1, int(round(-2.5 * gap)))
    elif gap > 0 and (extra > 0 or demand >= DEMAND_BITES):
        # Easier than wanted where more demand hardly bites any more (colour goals at their most,
        # the budget at the goals' effort): fewer moves, by as many as the wins that should be
        # lost had left (the moves left at a win spread about evenly from none to twice the mean).
        cut = max(1, int(round(1.5 * gap)), int(round(2 * moves_left(r) * (share - want) / share)))
        extra -= min(MOST_MOVES_CUT, cut)
    set_keys(keys, new_demand, extra)
    return int(old != (keys.get("demand"), keys.get("extra")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("overrides")
    parser.add_argument("--lessons", default="assets/levels/lessons.txt")
    parser.add_argument("--step", type=float, default=0.45)
    parser.add_argument("--stars", choices=("on", "off"), default="on")
    parser.add_argument("--only-stars", action="store_true", help="move the star scores only")
    parser.add_argument("--previous", nargs=2, metavar=("TABLE", "OVERRIDES"),
                        help="the measurement and the overrides of the round before, for a secant step")
    parser.add_argument("--reset", default="", help="levels (comma list) whose tuned keys are dropped")
    args = parser.parse_args()

    head, tuned = read_overrides(args.overrides)
    resets = {int(v) for v in args.reset.split(",") if v}
    for level in resets:
        tuned.pop(level, None)
    previous, previous_keys = {}, {}
    if args.previous:
        previous = read_table(args.previous[0])
        previous_keys = read_overrides(args.previous[1])[1]

    lessons = read_lessons(args.lessons)
    places = screen_places()
    moved = starred = 0
    for level, r in sorted(read_table(args.table).items()):
        if level in resets:
            continue
        keys = tuned.setdefault(level, {})
        if args.stars == "on" and "score_p30" in r and int(r["won"]) >= MIN_WINS_FOR_STARS:
            starred += tune_stars(keys, r)
        if args.only_stars:
            continue
        before = None
        if level in previous:
            before = (previous[level], previous_keys.get(level, {}))
        moved += step_level(keys, r, target(level, lessons, places), level in lessons, before, args.step)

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
