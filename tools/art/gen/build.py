"""Builds the game's pictures, atlases, fonts, particles, animations, layouts and maps into the
asset root: draws every picture as SVG, renders it with rsvg-convert, packs the atlases and bakes
the fonts with zembrilo-art, and writes the text files. Run by the build; see docs/formats.md."""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

import svg


class Art:
    """Everything the modules ask for, collected before anything is written."""

    def __init__(self):
        self.pictures = []   # (kind, target, name, w, h, svg text); kind "atlas", "file" or "jpeg"
        self.texts = {}      # path below the asset root -> text
        self.fonts = {}      # path of the .fnt -> style dictionary
        self.atlas_frames = {}  # atlas -> set of frame names
        self.layout_names = {}  # layout path -> widget names, for the checks

    def atlas(self, atlas, name, w, h, defs, body):
        self.pictures.append(("atlas", atlas, name, w, h, svg.doc(w, h, body, defs)))
        self.atlas_frames.setdefault(atlas, set()).add(name)

    def file(self, path, w, h, defs, body):
        self.pictures.append(("file", path, path, w, h, svg.doc(w, h, body, defs)))

    def jpeg(self, path, w, h, defs, body):
        self.pictures.append(("jpeg", path, path, w, h, svg.doc(w, h, body, defs)))

    def text(self, path, content):
        if path in self.texts:
            raise ValueError("written twice: " + path)
        self.texts[path] = content

    def json(self, path, obj):
        self.text(path, json.dumps(obj, indent=1, sort_keys=False) + "\n")

    def font(self, path, style):
        self.fonts[path] = style


def write_if_changed(path, content):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    data = content.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    with open(path, "wb") as f:
        f.write(data)
    return True


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s%s" % (" ".join(cmd), r.stdout, r.stderr))


def safe_name(s):
    return s.replace("/", "__")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True, help="the zembrilo-art program")
    ap.add_argument("--rsvg", required=True, help="the rsvg-convert program")
    ap.add_argument("--src", required=True, help="assets/art")
    ap.add_argument("--work", required=True, help="scratch folder")
    ap.add_argument("--out", required=True, help="the asset root")
    ap.add_argument("--sheets", help="folder for the contact sheets (none when absent)")
    ap.add_argument("--jobs", type=int, default=2)
    args = ap.parse_args()

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import modules
    art = Art()
    for m in modules.ALL:
        svg.reset_ids()
        m.build(art)
        if hasattr(m, "data"):
            m.data(art, args.src)

    # Render the pictures whose drawing changed since the last build.
    svg_dir = os.path.join(args.work, "svg")
    png_dir = os.path.join(args.work, "png")
    os.makedirs(png_dir, exist_ok=True)
    jobs = []
    rendered = {}
    for kind, target, name, w, h, text in art.pictures:
        key = safe_name(target if kind != "atlas" else target + "/" + name)
        svg_path = os.path.join(svg_dir, key + ".svg")
        png_path = os.path.join(png_dir, key + ".png")
        rendered[(kind, target, name)] = png_path
        if write_if_changed(svg_path, text) or not os.path.exists(png_path):
            jobs.append([args.rsvg, "-o", png_path, svg_path])
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for f in [pool.submit(run, j) for j in jobs]:
            f.result()

    written = set()

    def out_path(rel):
        p = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        written.add(rel)
        return p

    # Atlases.
    by_atlas = {}
    for kind, target, name, w, h, text in art.pictures:
        if kind == "atlas":
            by_atlas.setdefault(target, []).append((name, rendered[(kind, target, name)]))
    tool_jobs = []
    for atlas, frames in sorted(by_atlas.items()):
        lst = os.path.join(args.work, safe_name(atlas) + ".list")
        write_if_changed(lst, "".join("%s\t%s\n" % f for f in sorted(frames)))
        base = out_path(atlas + ".png")[:-4]
        written.add(atlas + ".plist")
        tool_jobs.append([args.tool, "pack", lst, base, "--scale", "2"])
    # Stand-alone pictures.
    for kind, target, name, w, h, text in art.pictures:
        if kind == "file":
            shutil.copyfile(rendered[(kind, target, name)], out_path(target))
        elif kind == "jpeg":
            tool_jobs.append([args.tool, "jpeg", rendered[(kind, target, name)], out_path(target), "86"])
    # Fonts.
    for path, style in sorted(art.fonts.items()):
        style_path = os.path.join(args.work, "fonts", safe_name(path) + ".json")
        write_if_changed(style_path, json.dumps(style, indent=1))
        written.add(path[:-4] + ".png")
        tool_jobs.append([args.tool, "font", style_path, out_path(path)])
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for f in [pool.submit(run, j) for j in tool_jobs]:
            f.result()

    for path, content in sorted(art.texts.items()):
        write_if_changed(out_path(path), content)

    manifest = "".join(p + "\n" for p in sorted(written | {"art-manifest.txt"}))
    write_if_changed(os.path.join(args.out, "art-manifest.txt"), manifest)

    if args.sheets:
        os.makedirs(args.sheets, exist_ok=True)
        font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
        sheet_jobs = [[args.tool, "sheet", os.path.join(args.sheets, safe_name(a) + ".png"), font, a,
                       os.path.join(args.out, a + ".plist")] for a in sorted(by_atlas)]
        # the colour pieces under simulated colour blindness, so each colour's shape can be checked
        sheet_jobs.append([args.tool, "colour-vision", os.path.join(args.sheets, "colour-vision.png"), font,
                           os.path.join(args.out, "plist/tex_symbol.plist")])
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for f in [pool.submit(run, j) for j in sheet_jobs]:
                f.result()
        dialog_sheet(args, png_dir, sorted(p for p in art.texts if p.startswith("csb_ui/") and p.endswith(".csb")))
        skeleton_sheet(args, png_dir, sorted(p for p in art.texts if p.endswith(".ExportJson")))
        import preview
        preview.board_mockup(args.out, png_dir, os.path.join(args.sheets, "level-mockup.png"), args.rsvg)
        tmx = os.path.join(args.out, "map", "map1.tmx")
        if os.path.exists(tmx):  # the map layouts come from the level tool
            preview.map_mockup(args.out, png_dir, tmx, os.path.join(args.sheets, "map-mockup.png"), rsvg=args.rsvg)
    return 0


def skeleton_sheet(args, png_dir, files):
    """Every animation set posed halfway through its first animation, each in its box."""
    import preview
    cols, cell = 6, 260
    rows = (len(files) + cols - 1) // cols
    parts = ['<rect width="%d" height="%d" fill="#3a2f4a"/>' % (cols * cell, rows * (cell + 24))]
    for i, path in enumerate(files):
        doc = json.load(open(os.path.join(args.out, path)))
        w, h = doc["size"]
        s = min(1.0, (cell - 20.0) / max(w, h))
        x, y = (i % cols) * cell, (i // cols) * (cell + 24)
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#fff" opacity="0.12"/>' % (x + 4, y + 4, cell - 8, cell - 8))
        parts.append('<g transform="translate(%g,%g) scale(%g)">%s</g>' % (x + (cell - w * s) / 2, y + (cell - h * s) / 2, s,
                                                                          preview.skeleton_svg(doc, args.out, png_dir)))
        parts.append(svg.text(x + cell / 2, y + cell + 16, doc["name"], 14, "#ffffff", "#3a2f4a", 0))
    base = os.path.commonpath([os.path.abspath(args.out), os.path.abspath(png_dir)])
    page = os.path.join(base, "skeletons-sheet.svg")
    text = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (cols * cell, rows * (cell + 24), "".join(parts))
    with open(page, "w") as f:
        f.write(text.replace('href="file://' + base + "/", 'href="'))
    run([args.rsvg, "-o", os.path.join(args.sheets, "animations.png"), page])
    os.remove(page)


def dialog_sheet(args, png_dir, layouts):
    """Every dialog layout drawn at rest, side by side, on one page."""
    import preview
    tiles = []
    for i, path in enumerate(layouts):
        tile = os.path.join(args.sheets, "dialog-%d.png" % i)
        sys.argv = ["preview", args.out, png_dir, os.path.join(args.out, path), tile, args.rsvg]
        preview.main()
        tiles.append((tile, path))
    cols, w, h = 5, 256, 456
    rows = (len(tiles) + cols - 1) // cols
    parts = ['<rect width="%d" height="%d" fill="#3a2f4a"/>' % (cols * w, rows * (h + 24))]
    for i, (tile, path) in enumerate(tiles):
        x, y = (i % cols) * w, (i // cols) * (h + 24)
        parts.append('<image href="%s" x="%d" y="%d" width="%d" height="%d"/>' % (os.path.basename(tile), x, y, w, h))
        parts.append(svg.text(x + w / 2, y + h + 18, path[len("csb_ui/"):], 14, "#ffffff", "#3a2f4a", 0))
    page = os.path.join(args.sheets, "dialogs.svg")
    with open(page, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>'
                % (cols * w, rows * (h + 24), "".join(parts)))
    run([args.rsvg, "-o", os.path.join(args.sheets, "dialogs.png"), page])
    for tile, _ in tiles:
        os.remove(tile)
    os.remove(page)


if __name__ == "__main__":
    sys.exit(main())
