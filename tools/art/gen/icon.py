"""The game's icon for the desktop: four of the board's pieces on a candy-coloured tile, drawn as
SVG and rendered by rsvg-convert at every size of the hicolor icon theme. Run by the build:
icon.py --rsvg RSVG --name NAME --out DIR --sizes N... writes DIR/hicolor/<N>x<N>/apps/NAME.png
and DIR/hicolor/scalable/apps/NAME.svg."""
import argparse
import os
import subprocess
import sys

import pieces
import svg

# (colour, column, row): the red heart, yellow star, blue drop and green leaf pieces.
PIECES = ((0, 0, 0), (2, 1, 0), (4, 0, 1), (3, 1, 1))
SIDE = 256.0


def drawing():
    """The icon as one SVG document of SIDE x SIDE units."""
    svg.reset_ids()
    lid, lg = svg.linear([(0, "#ffb8dc", 1), (1, "#b8a8ff", 1)])
    sid, sg = svg.linear([(0, "#ffffff", 0.7), (1, "#ffffff", 0.0)])
    defs = lg + sg
    body = ('<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#%s)" stroke="#8a1a5a" stroke-width="8"/>'
            '<rect x="24" y="18" width="208" height="70" rx="35" fill="url(#%s)"/>' % (lid, sid))
    cell, scale = 104.0, 104.0 / 88.0
    for colour, col, row in PIECES:
        d, b = pieces.piece(colour)
        defs += d
        body += '<g transform="translate(%g,%g) scale(%g)">%s</g>' % (24 + col * cell, 24 + row * cell, scale, b)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">'
            '<defs>%s</defs>%s</svg>\n' % (SIDE, SIDE, SIDE, SIDE, defs, body))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rsvg", required=True, help="the rsvg-convert program")
    ap.add_argument("--name", required=True, help="the icon's name (the application's id)")
    ap.add_argument("--out", required=True, help="folder that receives hicolor/")
    ap.add_argument("--sizes", required=True, type=int, nargs="+", help="pixel sizes of the PNG icons")
    args = ap.parse_args()

    scalable = os.path.join(args.out, "hicolor", "scalable", "apps", args.name + ".svg")
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, "w") as f:
        f.write(drawing())
    for n in args.sizes:
        png = os.path.join(args.out, "hicolor", "%dx%d" % (n, n), "apps", args.name + ".png")
        os.makedirs(os.path.dirname(png), exist_ok=True)
        r = subprocess.run([args.rsvg, "-w", str(n), "-h", str(n), "-o", png, scalable],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            sys.stderr.write("icon: rsvg-convert failed for %d px:\n%s" % (n, r.stdout))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
