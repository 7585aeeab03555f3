"""SVG building blocks of the game's look: glossy candy shapes, panels, buttons, stars, text."""
import math

_ids = [0]


def uid(prefix="g"):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


def reset_ids():
    _ids[0] = 0


def doc(w, h, body, defs=""):
    """A picture of w x h design points, rendered at twice that many pixels."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">'
            '<defs>%s</defs>%s</svg>' % (round(w * 2), round(h * 2), w, h, defs, body))


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def shade(c, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    r, g, b = hexrgb(c)
    if f >= 0:
        return rgbhex(r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f)
    return rgbhex(r * (1 + f), g * (1 + f), b * (1 + f))


def radial(c, cx=0.38, cy=0.3, r=0.85, light=0.55, dark=-0.35):
    i = uid("r")
    return i, ('<radialGradient id="%s" cx="%g" cy="%g" r="%g" fx="%g" fy="%g">'
               '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
               '<stop offset="1" stop-color="%s"/></radialGradient>'
               % (i, cx, cy, r, cx, cy, shade(c, light), c, shade(c, dark)))


def linear(stops, x1=0, y1=0, x2=0, y2=1):
    i = uid("l")
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a) for o, c, a in stops)
    return i, ('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
               % (i, x1, y1, x2, y2, s))


def blur(sd):
    i = uid("f")
    return i, ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
               '<feGaussianBlur stdDeviation="%g"/></filter>' % (i, sd))


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(n * 2):
        a = math.radians(rot + k * 180.0 / n)
        r = ro if k % 2 == 0 else ri
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def rounded_star_path(cx, cy, ro, ri, n=5, rot=-90):
    """A star with softened tips (a quadratic curve through each tip)."""
    pts = []
    for k in range(n * 2):
        a = math.radians(rot + k * 180.0 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = []
    m = len(pts)
    for k in range(m):
        p0, p1, p2 = pts[k - 1], pts[k], pts[(k + 1) % m]
        a = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        b = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
        if k == 0:
            d.append("M%.2f,%.2f" % a)
        d.append("Q%.2f,%.2f %.2f,%.2f" % (p1[0], p1[1], b[0], b[1]))
    return "".join(d) + "Z"


def clover_path(cx, cy, scale):
    """A four-leaf clover: four heart-shaped leaves pointing up, right, down and left, their narrow
    ends meeting in the middle, so the outline has deep clefts where other pieces are solid."""
    # one leaf pointing up, from the cleft on its left to its notch (cubic control points); the
    # right half is its mirror image, and the next leaf starts where this one's right half ends
    left = [(-4, -4), (-8, -12), (-23, -26), (-15, -34), (-8, -39), (-2, -36), (0, -31)]
    leaf = left + [(-x, y) for x, y in reversed(left[:-1])]
    d = []
    for k in range(4):
        c, s = [(1, 0), (0, 1), (-1, 0), (0, -1)][k]  # quarter turns clockwise
        pts = [(cx + scale * (x * c - y * s), cy + scale * (x * s + y * c)) for x, y in leaf]
        if k == 0:
            d.append("M%.2f,%.2f" % pts[0])
        for i in range(1, len(pts), 3):
            d.append("C%.2f,%.2f %.2f,%.2f %.2f,%.2f" % (pts[i] + pts[i + 1] + pts[i + 2]))
    return "".join(d) + "Z"


# Silhouettes of the six piece colours, in an 88 x 88 cell, about 70 points across.
SHAPES = {
    "heart": "M44,74 C20,58 10,44 12,30 C14,16 30,10 44,24 C58,10 74,16 76,30 C78,44 68,58 44,74Z",
    "square": "M22,14 H66 Q76,14 76,24 V64 Q76,74 66,74 H22 Q12,74 12,64 V24 Q12,14 22,14Z",
    "star": rounded_star_path(44, 46, 36, 17),
    "clover": clover_path(44, 44, 0.94),
    "drop": "M44,8 C54,24 72,40 72,54 C72,68 60,78 44,78 C28,78 16,68 16,54 C16,40 34,24 44,8Z",
    "diamond": "M44,8 L76,44 L44,80 L12,44Z",
}


def glossy(shape_d, colour, outline=None, detail=""):
    """A glossy candy: soft drop shadow, gradient body, inner shade, dark rim and a white highlight."""
    outline = outline or shade(colour, -0.6)
    gid, g = radial(colour)
    fid, f = blur(2.2)
    cid = uid("c")
    sid, s = linear([(0, "#ffffff", 0.95), (1, "#ffffff", 0.0)])
    defs = g + f + s + '<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, shape_d)
    body = ('<path d="%s" fill="#000" opacity="0.28" transform="translate(0,3)" filter="url(#%s)"/>'
            '<path d="%s" fill="url(#%s)"/>'
            '<g clip-path="url(#%s)">'
            '<path d="%s" fill="none" stroke="%s" stroke-width="7" opacity="0.35" transform="translate(2,4)"/>'
            '%s'
            '<ellipse cx="34" cy="24" rx="17" ry="10" fill="url(#%s)" transform="rotate(-20 34 24)"/>'
            '<circle cx="58" cy="58" r="4" fill="#fff" opacity="0.35"/>'
            '</g>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            % (shape_d, fid, shape_d, gid, cid, shape_d, shade(colour, -0.45), detail, sid, shape_d, outline))
    return defs, body, cid


def text(x, y, s, size, fill="#fff", stroke="#5a2a00", sw=None, anchor="middle", weight="bold",
         family="DejaVu Sans"):
    sw = size * 0.14 if sw is None else sw
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" text-anchor="%s" '
            'fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke">%s</text>'
            % (x, y, family, weight, size, anchor, fill, stroke, sw, esc))


def panel(w, h, fill="#fff3dc", rim="#8a4b12", inner="#ffd79a", r=26):
    """A rounded panel with a thick outline, an inner bevel and a soft top shine."""
    lid, lg = linear([(0, shade(fill, 0.5), 1), (1, fill, 1)])
    fid, f = blur(3)
    body = ('<rect x="5" y="8" width="%g" height="%g" rx="%g" fill="#000" opacity="0.3" filter="url(#%s)"/>'
            '<rect x="4" y="4" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="6"/>'
            '<rect x="12" y="12" width="%g" height="%g" rx="%g" fill="url(#%s)" stroke="%s" stroke-width="3"/>'
            % (w - 10, h - 12, r, fid, w - 8, h - 10, r, inner, rim, w - 24, h - 26, max(4, r - 8), lid,
               shade(inner, -0.15)))
    return lg + f, body


def button(w, h, colour, label=None, icon="", r=None, label_size=None):
    r = h / 2.0 - 4 if r is None else r
    lid, lg = linear([(0, shade(colour, 0.45), 1), (0.5, colour, 1), (1, shade(colour, -0.25), 1)])
    sid, sg = linear([(0, "#ffffff", 0.85), (1, "#ffffff", 0.05)])
    rim = shade(colour, -0.55)
    body = ('<rect x="3" y="7" width="%g" height="%g" rx="%g" fill="%s"/>'
            '<rect x="3" y="3" width="%g" height="%g" rx="%g" fill="url(#%s)" stroke="%s" stroke-width="4"/>'
            '<rect x="%g" y="7" width="%g" height="%g" rx="%g" fill="url(#%s)"/>'
            % (w - 6, h - 10, r, rim, w - 6, h - 10, r, lid, rim, 10, w - 20, (h - 10) * 0.38,
               max(2, r * 0.7), sid))
    body += icon
    if label:
        ls = label_size or min(h * 0.42, (w - 16) / max(1, len(label)) * 1.7)
        body += text(w / 2.0, h / 2.0 + ls * 0.32, label, ls, "#ffffff", rim)
    return lg + sg, body


def coin(cx, cy, r):
    gid, g = radial("#ffc21a", light=0.7, dark=-0.25)
    body = ('<circle cx="%g" cy="%g" r="%g" fill="url(#%s)" stroke="#9a5a00" stroke-width="%g"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#ffe680" stroke-width="%g"/>'
            % (cx, cy, r, gid, r * 0.14, cx, cy, r * 0.62, r * 0.12))
    body += text(cx, cy + r * 0.35, "$", r * 1.0, "#fff2a8", "#b06a00", r * 0.1)
    return g, body


def star_shape(cx, cy, ro, fill="#ffd21a", rim="#b25c00", empty=False):
    d = rounded_star_path(cx, cy, ro, ro * 0.5)
    if empty:
        return "", ('<path d="%s" fill="#6a4a7a" opacity="0.55" stroke="#3e2850" stroke-width="%g"/>'
                    % (d, ro * 0.12))
    gid, g = radial(fill, light=0.7, dark=-0.2)
    return g, ('<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>'
               '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#fff" opacity="0.55"/>'
               % (d, gid, rim, ro * 0.12, cx - ro * 0.25, cy - ro * 0.35, ro * 0.28, ro * 0.14))
