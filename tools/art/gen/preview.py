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
