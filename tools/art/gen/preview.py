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
        if f.endswith("__" + name.replace("/", "__") + ".png"):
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
