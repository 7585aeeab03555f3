"""Draws a layout as the game would show it at rest (after its timeline), from the built pictures:
python3 preview.py ASSET_ROOT WORK_PNG_DIR LAYOUT.csb OUT.png [RSVG]. For reviewing layouts."""
import json
import os
import struct
import subprocess
import sys


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def find_picture(root, work, name):
    for folder in ("", "csb_candy/", "csb_ui/"):
        p = os.path.join(root, folder + name)
        if os.path.exists(p) and p.endswith(".png"):
            return p
    for f in os.listdir(work):
        if f == name.replace("/", "__") + ".png" or f.endswith("__" + name.replace("/", "__") + ".png"):
            return os.path.join(work, f)
    return None


def draw(w, root, work, parent_h, out, x0=0.0, y0=0.0):
    if not w.get("visible", True):
        return
    image = w.get("image") or w.get("normal")
    pic = find_picture(root, work, image) if image else None
    if pic:
        pw, ph = [v / 2.0 for v in png_size(pic)]
    else:
        pw, ph = w.get("size", [0, 0])
    anchor = w.get("anchor", [0.0, 0.0] if w["type"] in ("Node", "Panel") else [0.5, 0.5])
    sc = w.get("scale", 1)
    sx, sy = (sc, sc) if not isinstance(sc, list) else sc
    px, py = w.get("position", [0, 0])
    left = x0 + px - anchor[0] * pw * sx
    bottom = y0 + py - anchor[1] * ph * sy
    kids = sorted(w.get("children", []), key=lambda c: c.get("zorder", 0))
    for c in kids:
        if c.get("zorder", 0) < 0:
            draw(c, root, work, parent_h, out, left, bottom)
    if pic:
        out.append('<image href="file://%s" x="%g" y="%g" width="%g" height="%g" opacity="%g"/>'
                   % (os.path.abspath(pic), left, parent_h - bottom - ph * sy, pw * sx, ph * sy, w.get("opacity", 255) / 255.0))
    if w["type"] == "TextBMFont":
        out.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="22" fill="#fff" '
                   'stroke="#6a2a00" stroke-width="3" paint-order="stroke" text-anchor="middle">%s</text>'
                   % (x0 + px, parent_h - (y0 + py) + 8, w.get("text", "")))
    for c in kids:
        if c.get("zorder", 0) >= 0:
            draw(c, root, work, parent_h, out, left, bottom)


def main():
    root, work, layout, out_png = sys.argv[1:5]
    rsvg = sys.argv[5] if len(sys.argv) > 5 else "rsvg-convert"
    doc = json.load(open(layout))
    w, h = doc["size"]
    parts = ['<rect width="%g" height="%g" fill="#3a2f4a"/>' % (w, h)]
    draw(doc["root"], root, work, h, parts)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">%s</svg>'
           % (w, h, w, h, "".join(parts)))
    # librsvg reads pictures only from the SVG's folder and below, so the page goes beside both trees
    base = os.path.commonpath([os.path.abspath(root), os.path.abspath(work)])
    svg = svg.replace('href="file://' + base + "/", 'href="')
    tmp = os.path.join(base, "preview-%d.svg" % os.getpid())
    open(tmp, "w").write(svg)
    subprocess.check_call([rsvg, "-o", out_png, tmp])
    if not os.environ.get("KEEP_PREVIEW_SVG"):
        os.remove(tmp)


if __name__ == "__main__":
    main()


def sample(keys, t, prop, default):
    """The value of one property at time t, linear between the keys that name it."""
    named = [kk for kk in keys if prop in kk]
    if not named:
        return default
    if t <= named[0]["t"]:
        return named[0][prop]
    for a, b in zip(named, named[1:]):
        if a["t"] <= t <= b["t"]:
            if isinstance(a[prop], str):
                return a[prop]
            f = (t - a["t"]) / max(1e-6, b["t"] - a["t"])
            return a[prop] + (b[prop] - a[prop]) * f
    return named[-1][prop]


def skeleton_svg(doc, root, work, at=0.5):
    """One skeleton posed at a fraction of its first animation, as SVG in a box of its size."""
    import math
    w, h = doc["size"]
    ax, ay = doc.get("anchor", [0.5, 0.5])
    anim = doc["animations"][0]
    tracks = {t["bone"]: t["keys"] for t in anim["tracks"]}
    t = anim["duration"] * at
    world = {}
    parts = []
    for b in doc["bones"]:
        keys = tracks.get(b["name"], [])
        x = sample(keys, t, "x", b["x"])
        y = sample(keys, t, "y", b["y"])
        rot = sample(keys, t, "rotation", b["rotation"])
        sx = sample(keys, t, "scaleX", b["scaleX"])
        sy = sample(keys, t, "scaleY", b["scaleY"])
        op = sample(keys, t, "opacity", b["opacity"])
        # a 2 x 3 matrix in y-up space; rotation is clockwise
        c, s = math.cos(math.radians(-rot)), math.sin(math.radians(-rot))
        local = (c * sx, s * sx, -s * sy, c * sy, x, y)
        if b["parent"]:
            p = world[b["parent"]]
            m = (p[0] * local[0] + p[2] * local[1], p[1] * local[0] + p[3] * local[1],
                 p[0] * local[2] + p[2] * local[3], p[1] * local[2] + p[3] * local[3],
                 p[0] * local[4] + p[2] * local[5] + p[4], p[1] * local[4] + p[3] * local[5] + p[5])
            op = op * world[b["parent"] + "#op"] / 255.0
        else:
            m = (local[0], local[1], local[2], local[3], local[4] + ax * w, local[5] + ay * h)
        world[b["name"]] = m
        world[b["name"] + "#op"] = op
        image = sample(keys, t, "image", b["image"])
        pic = find_picture(root, work, image) if image else None
        if pic:
            pw, ph = [v / 2.0 for v in png_size(pic)]
            # to the picture's y-down space: flip y around the box
            parts.append((b.get("z", 0), '<g transform="matrix(%g %g %g %g %g %g)"><image href="file://%s" x="%g" y="%g" '
                          'width="%g" height="%g" opacity="%g" transform="scale(1,-1)"/></g>'
                          % (m[0], -m[1], m[2], -m[3], m[4], h - m[5], os.path.abspath(pic), -pw / 2, -ph / 2, pw, ph, op / 255.0)))
    parts.sort(key=lambda p: p[0])
    return "".join(p[1] for p in parts)


# A board of every kind of element, laid out by hand for reviewing the look at the real size.
MOCK_MAP = [  # top row first; 0 hole, 1 cell
    "011111110",
    "111111111",
    "111101111",
    "111111111",
    "111111111",
    "110111011",
    "111111111",
    "111111111",
    "011111110",
]
MOCK_PIECES = [  # top row first: a frame name per cell ("" for none)
    ["", "f0", "f1", "f2", "f12", "f3", "f4", "f5", ""],
    ["f1", "row0", "col2", "bomb4", "same", "wheel", "f13", "f0", "f2"],
    ["f2", "stone5", "stone4", "stone3", "", "stone2", "stone1", "f5", "f1"],
    ["f3", "chocolate2", "chocolate1", "f4", "move_stone2", "move_stone1", "stone_oil", "f2", "f0"],
    ["f4", "egg0", "egg3", "f5", "f0", "f1", "jewel_monster", "f3", "f5"],
    ["f5", "f0", "", "f2", "f3", "f4", "", "f1", "f4"],
    ["f0", "f1", "f2", "f3", "f4", "f5", "f0", "f1", "f3"],
    ["f1", "f3", "f5", "f0", "", "", "f4", "", ""],
    ["", "f2", "f4", "f1", "", "", "f0", "", ""],
]
MOCK_JELLY = {(1, 6): 1, (2, 6): 2, (3, 6): 1, (4, 6): 2, (5, 6): 1}
MOCK_LOCK = {(1, 1): 1, (7, 1): 2}
MOCK_OIL = {(2, 4): 1, (5, 4): 2}
MOCK_TIMEBOMB = {(7, 4): 3}


def board_mockup(root, work, out_png, rsvg="rsvg-convert"):
    scale, cx, cy = 0.621118, 256.0, 428.17
    cols, rows = 9, 9
    bw, bh = cols * 88 * scale, rows * 88 * scale
    ox, oy = cx - bw / 2, cy - bh / 2  # board's lower-left, y up
    H = 911.0
    parts = []

    def pic(name):
        return find_picture(root, work, name)

    def put(name, x, y, w=None, h=None, anchor=(0.5, 0.5), s=1.0, extra=""):
        """A picture with its anchor at design point (x, y), y up."""
        p = pic(name)
        if not p:
            return
        pw, ph = [v / 2.0 for v in png_size(p)]
        w, h = (w or pw) * s, (h or ph) * s
        parts.append('<image href="file://%s" x="%g" y="%g" width="%g" height="%g" %s/>'
                     % (os.path.abspath(p), x - anchor[0] * w, H - (y - anchor[1] * h) - h, w, h, extra))

    def cell(c, r):  # centre of a cell, r from the bottom
        return ox + (c + 0.5) * 88 * scale, oy + (r + 0.5) * 88 * scale

    grid = [[MOCK_MAP[rows - 1 - r][c] == "1" for r in range(rows)] for c in range(cols)]
    playable = lambda c, r: 0 <= c < cols and 0 <= r < rows and grid[c][r]
    put("level_bg/level_bg1.jpg", 256, 455.5, 512, 911)
    put("game_desk1.png", 256, 717.868)
    put("game_progress_bg.png", 51.2, 728.8, anchor=(0.5, 0))
    put("game_move_bg.png", 460.8, 725.156, anchor=(0.5, 0))
    put("game_move_icon.png", 460.8, 840)
    for i, kind in enumerate(("target_bomb_line.png", "stone5.png", "jelly1.png")):
        put(kind, 256 - 2 * 55 + 110 * i, 747.795, s=0.6)
    put("magicpub_panel.png", 256, 61.04, anchor=(0.5, 0))
    for i, tool in enumerate(("hammer", "bomb", "same")):
        put("game_booster_bg.png", 153.6 + 135 * i, 61.04 + 58)
        put("magic_%s.png" % tool, 153.6 + 135 * i, 61.04 + 58, s=0.88)
    put("game_pause.png", 51.2, 61.04 + 49)
    # tiles, borders, covers, pieces, masks: the board's layers in drawing order
    S = 88 * scale
    for c in range(cols):
        for r in range(rows):
            if playable(c, r):
                x, y = cell(c, r)
                put("block_0%d.png" % (1 if (r + c) % 2 == 0 else 2), x, y, S * 1.01, S * 1.01)
    half = 44 * scale
    for c in range(cols):
        for r in range(rows):
            x, y = cell(c, r)
            hole = lambda dc, dr: not playable(c + dc, r + dr)
            corners = {0: (-1, 1), 1: (1, 1), 2: (1, -1), 3: (-1, -1)}
            if playable(c, r):
                for k, (dc, dr) in corners.items():
                    if hole(dc, 0) and hole(0, dr) and hole(dc, dr):
                        put("map/map_bar_outer_%d.png" % k, x, y, 52 * scale, 52 * scale, anchor=((dc + 1) / 2.0 * 0 + (1 if dc < 0 else 0), 1 if dr < 0 else 0))
                for side, (ac, ar) in {0: (-1, 0), 1: (0, 1), 2: (1, 0), 3: (0, -1)}.items():
                    if not hole(ac, ar):
                        continue
                    for hsign in (-1, 1):
                        nc, nr = (hsign, 0) if ar else (0, hsign)
                        if playable(c + nc, r + nr) and hole(ac + nc, ar + nr):
                            if ar:  # top or bottom: a horizontal piece
                                ey = y + ar * (half + 2 * scale)
                                put("map/map_bar_line_%d.png" % side, x + hsign * half / 2, ey, 44 * scale, 12 * scale)
                            else:
                                ex = x + ac * (half + 2 * scale)
                                put("map/map_bar_line_%d.png" % side, ex, y + hsign * half / 2, 12 * scale, 44 * scale)
            elif 0 <= c < cols and 0 <= r < rows:
                for k, (dc, dr) in corners.items():
                    inside = 0 <= c + dc < cols and 0 <= r + dr < rows
                    if inside and playable(c + dc, r) and playable(c, r + dr):
                        put("map/map_bar_inner_%d.png" % k, x, y, 52 * scale, 52 * scale, anchor=(1 if dc < 0 else 0, 1 if dr < 0 else 0))
    for (c, r), n in MOCK_JELLY.items():
        put("jelly%d.png" % n, *cell(c, rows - 1 - r), S, S)
    for ri, row in enumerate(MOCK_PIECES):
        for c, name in enumerate(row):
            if name:
                put(name + ".png", *cell(c, rows - 1 - ri), S, S)
    # the pie and the cake over their 2 x 2 blocks (lower-left cells (4, 0) and (7, 0) from the top-left)
    x0, y0 = cell(4, 0)
    put("pie_frame.png", x0 + half, y0 + half, 2 * S, 2 * S)
    for corner, (dc, dr) in (("left_bottom", (0, 0)), ("left_top", (0, 1)), ("right_bottom", (1, 0)), ("right_top", (1, 1))):
        put("cake_%s%d.png" % (corner, 3 - (dc + dr)), *cell(7 + dc, dr), S, S)
    for (c, r), n in MOCK_OIL.items():
        put("oil%d.png" % n, *cell(c, rows - 1 - r), S, S)
    for (c, r), n in MOCK_LOCK.items():
        put("lock%d.png" % n, *cell(c, rows - 1 - r), S, S)
    for (c, r), n in MOCK_TIMEBOMB.items():
        x, y = cell(c, rows - 1 - r)
        put("bomb_timer_frame_3.png", x, y, S, S)
        parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="%g" text-anchor="middle" '
                     'fill="#e0203a" stroke="#fff" stroke-width="2" paint-order="stroke">%d</text>' % (x, H - y + 12 * scale + 6, 30 * scale, n))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="911" viewBox="0 0 512 911">%s</svg>' % "".join(parts))
    base = os.path.commonpath([os.path.abspath(root), os.path.abspath(work)])
    svg = svg.replace('href="file://' + base + "/", 'href="')
    tmp = os.path.join(base, "mockup-%d.svg" % os.getpid())
    with open(tmp, "w") as f:
        f.write(svg)
    subprocess.check_call([rsvg, "-w", "1024", "-o", out_png, tmp])
    os.remove(tmp)


def map_mockup(root, work, tmx, out_png, current=5, rsvg="rsvg-convert"):
    """The first map screen at its bottom with `current` as the newest open level."""
    import re
    H = 911.0
    parts = []

    def put(name, x, y, anchor=(0.5, 0.5), s=1.0, flip_y=False):
        p = find_picture(root, work, name)
        if not p:
            return None
        pw, ph = [v / 2.0 for v in png_size(p)]
        w, h = pw * s, ph * s
        left, top = x - anchor[0] * w, H - (y - anchor[1] * h) - h
        t = ' transform="translate(0,%g) scale(1,-1)"' % (2 * top + h) if flip_y else ""
        parts.append('<image href="file://%s" x="%g" y="%g" width="%g" height="%g"%s/>' % (os.path.abspath(p), left, top, w, h, t))
        return pw, ph

    put("map/main_map1.jpg", 0, 0, anchor=(0, 0))
    put("map/main_rol.png", 0, 0, anchor=(0, 0.27), flip_y=True)
    text = open(tmx).read()
    nodes = [(float(x), float(y)) for x, y in re.findall(r'<property name="x" value="([-\d.]+)"/>\s*<property name="y" value="([-\d.]+)"/>', text)]
    for k, (x, y) in enumerate(nodes[:23]):
        level = k + 1
        bx, by = x + 30, y + 37
        if by > H + 40:
            continue
        size = put("map/level_0%d.png" % (3 if level == current else (2 if level < current else 1)), bx, by)
        if level <= current and size:
            x0, y0 = bx - 0.05 * size[0], by - 0.5 * size[1]
            for j in range(3):
                put("map/level_star_%d.png" % (1 if j < (level % 3) + 1 and level < current else 2), x0 + 20 * j - 20, y0 + (5 if j % 2 == 0 else 0))
            parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="18" text-anchor="middle" '
                         'fill="#fff" stroke="#7a2a50" stroke-width="3" paint-order="stroke">%d</text>' % (bx, H - by + 7, level))
    put("map/map_welcome.png", 112.64, 100)
    size = put("map/main_top.png", 256, 911, anchor=(0.5, 1))
    put("map/main_coin_bg.png", 12.8, 901.89, anchor=(0, 1))
    if size:
        tw, th = size
        left, bottom = 256 - tw / 2, 911 - th
        put("map/main_add.png", left + 0.44 * tw, bottom + 0.953 * th)
        put("map/main_day.png", left + 0.9 * tw, bottom + 0.06 * th)
        parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="20" text-anchor="middle" '
                     'fill="#fff6a0" stroke="#6a3a00" stroke-width="3" paint-order="stroke">1250</text>' % (left + 0.27 * tw, H - (bottom + 0.953 * th) + 7))
    put("map/main_r2.png", 80, 0.4 * 911, anchor=(0.5, 0))
    svg = '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="911" viewBox="0 0 512 911">%s</svg>' % "".join(parts)
    base = os.path.commonpath([os.path.abspath(root), os.path.abspath(work)])
    svg = svg.replace('href="file://' + base + "/", 'href="')
    tmp = os.path.join(base, "mapmock-%d.svg" % os.getpid())
    with open(tmp, "w") as f:
        f.write(svg)
    subprocess.check_call([rsvg, "-w", "1024", "-o", out_png, tmp])
    os.remove(tmp)
