#!/usr/bin/env python3
"""The difficulty report of the levels: docs/levels-difficulty.md and docs/levels-curve.png.

Reads the table zembrilo-playtest writes with --table (one line per level) and the lessons of the
design, writes the Markdown table and draws the won share per level as SVG, which rsvg-convert turns
into the PNG. Usage:

    difficulty.py TABLE LESSONS OUT.md OUT.png [--note TEXT]
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tune_curve import screen_places, target  # noqa: E402  the curve the levels are tuned to

# What a goal kind asks for (the board's element kinds), for "what the lost plays lacked".
GOAL_NAMES = {
    24: "drop items", 25: "drop items (2nd)", 26: "oil stones", 27: "falling stones",
    28: "falling stones", 29: "chocolate", 30: "chocolate", 31: "stones", 32: "stones", 33: "stones",
    34: "stones", 35: "stones", 58: "monster", 59: "jelly", 60: "jelly", 61: "oil", 62: "oil",
    63: "locks", 64: "locks", 65: "blasters", 66: "bombs", 67: "colour clearers",
    68: "blaster + blaster", 69: "bomb + blaster", 70: "bomb + bomb", 71: "clearer + blaster",
    72: "clearer + bomb", 73: "clearer + clearer", 74: "cakes", 75: "pies",
}

SCREEN_SIZES = [23, 27, 22] * 6  # the map screens' level counts, screen 1 first


def goal_name(kind):
    if 0 <= kind <= 5:
        return "colour %d" % kind
    return GOAL_NAMES.get(kind, "kind %d" % kind)


def wilson(won, plays, z=1.96):
    """The 95 % Wilson score interval of a won share."""
    if plays == 0:
        return 0.0, 1.0
    p = won / plays
    d = 1 + z * z / plays
    centre = (p + z * z / (2 * plays)) / d
    half = z * math.sqrt(p * (1 - p) / plays + z * z / (4 * plays * plays)) / d
    return max(0.0, centre - half), min(1.0, centre + half)


def read_table(path):
    rows = []
    with open(path) as f:
        head = f.readline().rstrip("\n").split("\t")
        for line in f:
            v = dict(zip(head, line.rstrip("\n").split("\t")))
            rows.append({k: (v[k] if k == "mode" else float(v[k])) for k in head})
    return rows


def read_lessons(path):
    out = {}
    with open(path) as f:
        for line in f:
            w = line.split()
            if w and not w[0].startswith("#") and w[0].isdigit():
                out[int(w[0])] = w[1]
    return out


def screen_bounds():
    bounds, first = [], 1
    for size in SCREEN_SIZES:
        bounds.append((first, first + size - 1))
        first += size
    return bounds


def write_markdown(rows, lessons, path, note):
    places = screen_places()
    by_screen = {}
    for r in rows:
        by_screen.setdefault(int(r["screen"]), []).append(r)
    out = ["# Level difficulty", "",
           "Made by `scripts/levels-difficulty` (`docs/levels-design.md`, Difficulty): every level played by "
           "the everyday planning player (skill 1) of `zembrilo-playtest`, the plays differing by seed. "
           "Do not edit by hand.", ""]
    if note:
        out += [note, ""]
    out += ["## Per screen", "",
            "The won share of all plays, the everyday levels' (not lessons) median, the hardest level, "
            "and the stars of the wins (share of wins at 1, 2 and 3 stars).", "",
            "| screen | levels | won | median | hardest | under 10 % | lessons' lowest | 1 star | 2 stars | 3 stars |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for s in sorted(by_screen):
        rs = by_screen[s]
        plays = sum(r["plays"] for r in rs)
        won = sum(r["won"] for r in rs)
        shares = sorted(r["won"] / r["plays"] for r in rs if int(r["level"]) not in lessons)
        median = shares[len(shares) // 2] if shares else 0
        hardest = min(rs, key=lambda r: r["won"] / r["plays"])
        wins = sum(r["star1"] + r["star2"] + r["star3"] + r["star0"] for r in rs) or 1
        under = sum(1 for r in rs if r["won"] / r["plays"] < 0.1)
        taught = [r["won"] / r["plays"] for r in rs if int(r["level"]) in lessons]
        out.append("| %d | %d-%d | %.0f %% | %.0f %% | %d (%.0f %%, place %d of %d) | %d | %s | %.0f %% | %.0f %% | %.0f %% |" % (
            s, rs[0]["level"], rs[-1]["level"], 100 * won / plays, 100 * median, hardest["level"],
            100 * hardest["won"] / hardest["plays"], places[int(hardest["level"])][1] + 1,
            places[int(hardest["level"])][2], under, "%.0f %%" % (100 * min(taught)) if taught else "",
            100 * rs_sum(rs, "star1") / wins, 100 * rs_sum(rs, "star2") / wins, 100 * rs_sum(rs, "star3") / wins))
    out += curve_check(rows, lessons, places)
    out += ["", "## Every level", "",
            "won: the share of plays won and its 95 % interval (Wilson); left: the moves (seconds on a "
            "timed level) left at the win; stars: the average of the wins and how many wins earned 1, 2 "
            "and 3; lacked: the goal most often furthest from done in the lost plays, in how many of "
            "them, and how much of it they had done; target: the won share the level is tuned to "
            "(`tools/levels/tune_curve.py`).", "",
            "| level | screen | kind | plays | won | 95 % | target | left | stars | 1/2/3 | lacked |",
            "|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        level = int(r["level"])
        lo, hi = wilson(r["won"], r["plays"])
        kind = ("lesson " + lessons[level]) if level in lessons else ("timed" if r["mode"] == "time" else "")
        lacked = ""
        if r["lack_kind"] >= 0 and r["lack_count"] > 0:
            lacked = "%s (%d, %.0f %% done)" % (goal_name(int(r["lack_kind"])), r["lack_count"],
                                               100 * r["lack_share"])
        out.append("| %d | %d | %s | %d | %.0f %% | %.0f-%.0f %% | %.0f %% | %.1f | %.2f | %d/%d/%d | %s |" % (
            level, r["screen"], kind, r["plays"], 100 * r["won"] / r["plays"], 100 * lo, 100 * hi,
            100 * target(level, set(lessons), places), r["left"], r["stars"], r["star1"], r["star2"], r["star3"], lacked))
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# The late screens: those whose everyday levels are tuned to the lowest share.
LATE_SCREENS = range(10, 19)


def curve_check(rows, lessons, places):
    """The asks of the curve beside what was measured, one line each."""
    share = {int(r["level"]): r["won"] / r["plays"] for r in rows}
    first = [r for r in rows if int(r["screen"]) == 1]
    first_share = sum(r["won"] for r in first) / max(1, sum(r["plays"] for r in first))
    under = [level for level, p in sorted(share.items()) if p < 0.1]
    taught = sorted((p, level) for level, p in share.items() if level in lessons)
    medians, hardest = [], []
    for s in LATE_SCREENS:
        everyday = sorted(p for level, p in share.items()
                          if places[level][0] == s and level not in lessons)
        if everyday:
            medians.append(everyday[len(everyday) // 2])
            hardest.append(everyday[0])
    # The saw-tooth: a level tuned hard is won less often than the level after it.
    hard = [level for level in share if level + 1 in share and level not in lessons and places[level][0] > 1
            and target(level, set(lessons), places) < target(level + 1, set(lessons), places) - 0.05]
    dips = sum(1 for level in hard if share[level] < share[level + 1])
    late_end = screens = 0
    for s in range(2, 19):
        everyday = [level for level in share if places[level][0] == s and level not in lessons]
        if not everyday:
            continue
        screens += 1
        worst = min(everyday, key=lambda level: share[level])
        late_end += places[worst][1] >= places[worst][2] * 2 // 3

    def span(values):
        return "%.0f to %.0f %%" % (100 * min(values), 100 * max(values)) if values else "-"

    out = ["", "## The curve against its aims", "",
           "| aim | measured |", "|---|---|",
           "| at least 90 %% won on the first screen | %.0f %% |" % (100 * first_share),
           "| no level below 10 %% | %s |" % (
               "none below" if not under else "%d below: %s" % (len(under), ", ".join(map(str, under)))),
           "| lessons stay easy | lowest %s |" % (
               ", ".join("%d (%.0f %%)" % (level, 100 * p) for p, level in taught[:3]) if taught else "-"),
           "| late screens (%d to %d): everyday levels around 40 to 60 %% | medians %s |" % (
               LATE_SCREENS[0], LATE_SCREENS[-1], span(medians)),
           "| late screens: the hardest around 20 to 30 %% | %s |" % span(hardest),
           "| a saw-tooth: each level tuned hard is won less often than the one after it | %d of %d |" % (
               dips, len(hard)),
           "| the hardest level of a screen near its end (last third) | %d of %d screens |" % (late_end, screens)]
    return out


def rs_sum(rs, key):
    return sum(r[key] for r in rs)


def curve_svg(rows, lessons):
    width, height, left, right, top, bottom = 1800, 600, 60, 20, 40, 50
    pw, ph = width - left - right, height - top - bottom
    n = len(rows)
    x = lambda level: left + (level - 0.5) / n * pw
    y = lambda share: top + (1 - share) * ph
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (width, height, width, height),
             '<rect width="100%" height="100%" fill="#ffffff"/>']
    for i, (a, b) in enumerate(screen_bounds()):
        if a > n:
            break
        fill = "#f2f5fa" if i % 2 == 0 else "#ffffff"
        parts.append('<rect x="%.1f" y="%d" width="%.1f" height="%d" fill="%s"/>'
                     % (x(a) - pw / n / 2, top, (min(b, n) - a + 1) * pw / n, ph, fill))
        parts.append('<text x="%.1f" y="%d" font-family="DejaVu Sans" font-size="14" text-anchor="middle" '
                     'fill="#334">%d</text>' % ((x(a) + x(min(b, n))) / 2, top - 12, i + 1))
        parts.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#99a" stroke-width="1"/>'
                     % (x(a) - pw / n / 2, top, x(a) - pw / n / 2, top + ph))
    for share in (0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0):
        colour = "#c33" if share == 0.1 else "#ccd"
        parts.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="%s" stroke-width="1"/>'
                     % (left, y(share), left + pw, y(share), colour))
        parts.append('<text x="%d" y="%.1f" font-family="DejaVu Sans" font-size="13" text-anchor="end" '
                     'fill="#334">%d %%</text>' % (left - 6, y(share) + 4, share * 100))
    for r in rows:
        level = int(r["level"])
        lo, hi = wilson(r["won"], r["plays"])
        parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#9bc" stroke-width="2"/>'
                     % (x(level), y(lo), x(level), y(hi)))
    places = screen_places()
    aims = " ".join("%.1f,%.1f" % (x(int(r["level"])), y(target(int(r["level"]), set(lessons), places)))
                    for r in rows)
    parts.append('<polyline points="%s" fill="none" stroke="#e0a0a0" stroke-width="1.5"/>' % aims)
    points = " ".join("%.1f,%.1f" % (x(int(r["level"])), y(r["won"] / r["plays"])) for r in rows)
    parts.append('<polyline points="%s" fill="none" stroke="#1f5fa8" stroke-width="1.5"/>' % points)
    for r in rows:
        level = int(r["level"])
        colour = "#e08a00" if level in lessons else ("#2a9d4b" if r["mode"] == "time" else "#1f5fa8")
        parts.append('<circle cx="%.1f" cy="%.1f" r="2.6" fill="%s"/>' % (x(level), y(r["won"] / r["plays"]), colour))
    parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="15" fill="#223">won share per level '
                 '(everyday player, 95 %% intervals; orange: lessons, green: timed; pink: the tuned-to target; numbers: map screens)</text>'
                 % (left, height - 15))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("lessons")
    parser.add_argument("markdown")
    parser.add_argument("png")
    parser.add_argument("--note", default="")
    args = parser.parse_args()
    rows = read_table(args.table)
    if not rows:
        sys.exit("difficulty.py: the table %s holds no level" % args.table)
    lessons = read_lessons(args.lessons)
    write_markdown(rows, lessons, args.markdown, args.note)
    with tempfile.NamedTemporaryFile("w", suffix=".svg") as svg:
        svg.write(curve_svg(rows, lessons))
        svg.flush()
        subprocess.run(["rsvg-convert", "-o", args.png, svg.name], check=True)


if __name__ == "__main__":
    main()
