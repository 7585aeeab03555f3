"""The board's pictures: pieces, specials, obstacles, covers, masks, frames, goal icons, tiles,
borders and roads."""
import math

from svg import (SHAPES, glossy, linear, radial, blur, shade, text, uid, star_points, rounded_star_path)

SYMBOL = "plist/tex_symbol"
BLOCK = "plist/block"

# The six piece colours: each has a hue and a silhouette of its own, so shape alone tells them apart.
COLOURS = [
    ("#ff3b4e", "heart"),    # 0 strawberry red
    ("#ff9a1a", "square"),   # 1 orange caramel
    ("#ffd91a", "star"),     # 2 lemon yellow
    ("#3fd24a", "clover"),   # 3 apple green
    ("#2f9bff", "drop"),     # 4 blueberry blue
    ("#b45cff", "diamond"),  # 5 grape purple
]


def piece(colour, extra=""):
    c, shape = COLOURS[colour]
    defs, body, _ = glossy(SHAPES[shape], c, detail=extra)
    return defs, body


def stripes(colour, vertical):
    """White bands along the blaster's axis, clipped to the piece."""
    c, shape = COLOURS[colour]
    bands = ""
    for k in range(-3, 4):
        if vertical:
            bands += '<rect x="%g" y="0" width="5" height="88" fill="#fff" opacity="0.85"/>' % (44 + k * 11 - 2.5)
        else:
            bands += '<rect x="0" y="%g" width="88" height="5" fill="#fff" opacity="0.85"/>' % (44 + k * 11 - 2.5)
    defs, body, _ = glossy(SHAPES[shape], c, detail=bands)
    arrow = shade(c, -0.55)
    if vertical:
        body += ('<path d="M44,1 L36,10 H52Z M44,87 L36,78 H52Z" fill="#fff" stroke="%s" stroke-width="1.5"/>'
                 % arrow)
    else:
        body += ('<path d="M1,44 L10,36 V52Z M87,44 L78,36 V52Z" fill="#fff" stroke="%s" stroke-width="1.5"/>'
                 % arrow)
    return defs, body


def bomb(colour):
    """The piece wrapped like a sweet, glowing."""
    c, shape = COLOURS[colour]
    gid, g = radial("#ffffff", 0.5, 0.5, 0.5, light=0, dark=0)
    fid, f = blur(4)
    glow = ('<circle cx="44" cy="44" r="40" fill="%s" opacity="0.55" filter="url(#%s)"/>' % (shade(c, 0.3), fid))
    wrap_c = shade(c, 0.15)
    rim = shade(c, -0.6)
    wings = ('<path d="M18,44 L2,28 Q0,44 2,60Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
             '<path d="M70,44 L86,28 Q88,44 86,60Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
             '<path d="M6,36 L14,44 L6,52 M82,36 L74,44 L82,52" fill="none" stroke="#fff" stroke-width="2" opacity="0.7"/>'
             % (wrap_c, rim, wrap_c, rim))
    ball = "M44,16 A28,28 0 1 1 43.9,16Z"
    d2, b2, _ = glossy(ball, c)
    # a small silhouette of the colour on the wrapper keeps the shape cue
    mark = '<path d="%s" fill="#fff" opacity="0.75" transform="translate(27.5,27.5) scale(0.375)"/>' % SHAPES[shape]
    dots = "".join('<circle cx="%g" cy="%g" r="2.2" fill="#fff" opacity="0.8"/>' % (44 + 18 * math.cos(a), 44 + 18 * math.sin(a))
                   for a in [k * math.pi / 4 for k in range(8)])
    return g + f + d2, glow + wings + b2 + dots + mark


def colour_clearer():
    """A many-coloured sphere: dark chocolate ball with sprinkles of all six colours."""
    gid, g = radial("#7a3b1a", light=0.35, dark=-0.55)
    fid, f = blur(3)
    body = '<circle cx="44" cy="46" r="36" fill="#000" opacity="0.3" filter="url(#%s)"/>' % fid
    body += '<circle cx="44" cy="44" r="35" fill="url(#%s)" stroke="#2a1005" stroke-width="3"/>' % gid
    k = 0
    for ring, count in ((26, 12), (16, 8), (6, 3)):
        for i in range(count):
            a = 2 * math.pi * i / count + ring
            x, y = 44 + ring * math.cos(a), 44 + ring * math.sin(a)
            col = COLOURS[k % 6][0]
            k += 1
            body += ('<rect x="%g" y="%g" width="9" height="3.6" rx="1.8" fill="%s" stroke="%s" stroke-width="0.8" '
                     'transform="rotate(%g %g %g)"/>' % (x - 4.5, y - 1.8, col, shade(col, -0.5), (a * 57 + 40) % 180, x, y))
    sid, s = linear([(0, "#ffffff", 0.8), (1, "#ffffff", 0)])
    body += '<ellipse cx="33" cy="24" rx="15" ry="8" fill="url(#%s)" transform="rotate(-20 33 24)"/>' % sid
    return g + f + s, body


def wheel():
    """A spinning disc of the six colours."""
    fid, f = blur(3)
    body = '<circle cx="44" cy="46" r="38" fill="#000" opacity="0.3" filter="url(#%s)"/>' % fid
    for i in range(12):
        a0, a1 = 2 * math.pi * i / 12, 2 * math.pi * (i + 1) / 12
        col = COLOURS[i % 6][0]
        body += ('<path d="M44,44 L%g,%g A36,36 0 0 1 %g,%g Z" fill="%s"/>'
                 % (44 + 36 * math.cos(a0), 44 + 36 * math.sin(a0), 44 + 36 * math.cos(a1), 44 + 36 * math.sin(a1), col))
    gid, g = radial("#ffffff", 0.35, 0.3, 0.7, light=0, dark=0)
    body += ('<circle cx="44" cy="44" r="36" fill="none" stroke="#5a2a6a" stroke-width="4"/>'
             '<circle cx="44" cy="44" r="30" fill="none" stroke="#fff" stroke-width="1.5" stroke-dasharray="6 5" opacity="0.8"/>'
             '<circle cx="44" cy="44" r="11" fill="#fff" stroke="#5a2a6a" stroke-width="3"/>'
             '<path d="%s" fill="#ffd21a" stroke="#a05a00" stroke-width="1"/>'
             '<ellipse cx="32" cy="24" rx="14" ry="7" fill="#fff" opacity="0.45" transform="rotate(-25 32 24)"/>'
             % rounded_star_path(44, 44, 8, 4))
    return f, body


def egg(colour):
    """The colour's piece, small, inside a speckled shell."""
    c, shape = COLOURS[colour]
    gid, g = radial("#fffaf0", light=0.3, dark=-0.12)
    fid, f = blur(2)
    shell = "M44,8 C64,8 76,34 76,52 C76,70 62,80 44,80 C26,80 12,70 12,52 C12,34 24,8 44,8Z"
    body = ('<path d="%s" fill="#000" opacity="0.25" transform="translate(0,3)" filter="url(#%s)"/>'
            '<path d="%s" fill="url(#%s)" stroke="#a08a6a" stroke-width="3"/>' % (shell, fid, shell, gid))
    for x, y in ((26, 30), (60, 36), (22, 60), (66, 62), (44, 20)):
        body += '<circle cx="%d" cy="%d" r="3" fill="%s" opacity="0.6"/>' % (x, y, c)
    d2, b2, _ = glossy(SHAPES[shape], c)
    body += '<g transform="translate(19,24) scale(0.58)">%s</g>' % b2
    body += '<path d="M14,46 L24,40 L32,48 L42,38 L52,48 L62,40 L74,46" fill="none" stroke="#a08a6a" stroke-width="2.5" stroke-linejoin="round"/>'
    return g + f + d2, body


def trophy():
    gid, g = radial("#ffcc22", light=0.7, dark=-0.3)
    fid, f = blur(2.5)
    cup = "M22,14 H66 V30 C66,48 56,56 48,58 V66 H58 V76 H30 V66 H40 V58 C32,56 22,48 22,30Z"
    body = ('<path d="%s" fill="#000" opacity="0.3" transform="translate(0,3)" filter="url(#%s)"/>'
            '<path d="M22,20 C8,20 8,40 24,42 M66,20 C80,20 80,40 64,42" fill="none" stroke="#b06a00" stroke-width="5"/>'
            '<path d="%s" fill="url(#%s)" stroke="#8a4a00" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="%s" fill="#fff"/>'
            '<ellipse cx="34" cy="24" rx="6" ry="9" fill="#fff" opacity="0.6"/>'
            % (cup, fid, cup, gid, rounded_star_path(44, 32, 9, 4.5)))
    return g + f, body


def gift():
    fid, f = blur(2.5)
    lid, lg = linear([(0, "#ff6fa8", 1), (1, "#d81b60", 1)])
    body = ('<rect x="14" y="34" width="60" height="44" rx="6" fill="#000" opacity="0.3" filter="url(#%s)"/>'
            '<rect x="14" y="32" width="60" height="44" rx="6" fill="url(#%s)" stroke="#7a0030" stroke-width="3"/>'
            '<rect x="10" y="24" width="68" height="14" rx="5" fill="#ff86b8" stroke="#7a0030" stroke-width="3"/>'
            '<rect x="39" y="24" width="10" height="52" fill="#ffd21a" stroke="#a05a00" stroke-width="2"/>'
            '<path d="M44,24 C30,4 18,14 30,22 Z M44,24 C58,4 70,14 58,22 Z" fill="#ffd21a" stroke="#a05a00" stroke-width="2.5"/>'
            '<rect x="18" y="40" width="16" height="6" rx="3" fill="#fff" opacity="0.5"/>' % (fid, lid))
    return f + lg, body


def stone(layers):
    """Stone that cracks visibly as it loses layers: 5 whole, 1 nearly broken."""
    top = ["#c9c2d6", "#b8b0c8", "#a79fba", "#968dab", "#857c9c"][layers - 1]
    gid, g = radial(top, light=0.35, dark=-0.4)
    body = ('<rect x="6" y="8" width="76" height="76" rx="14" fill="#000" opacity="0.25"/>'
            '<rect x="5" y="5" width="78" height="76" rx="14" fill="url(#%s)" stroke="#3e3650" stroke-width="3"/>' % gid)
    for k in range(layers):  # one ridge per layer left
        y = 70 - k * 12
        body += '<path d="M12,%d Q44,%d 76,%d" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.35"/>' % (y, y - 4, y)
    cracks = [
        "M44,5 L40,22 L48,34 L42,48",
        "M83,40 L66,44 L58,58",
        "M5,50 L20,48 L28,62 L24,81",
        "M60,81 L56,66 L66,60",
    ]
    for d in cracks[:5 - layers]:
        body += '<path d="%s" fill="none" stroke="#2a2338" stroke-width="3" stroke-linejoin="round"/>' % d
    body += '<ellipse cx="28" cy="18" rx="14" ry="5" fill="#fff" opacity="0.45"/>'
    return g, body


def move_stone(layers):
    top = "#9bb0c9" if layers == 2 else "#b9cadb"
    gid, g = radial(top, light=0.4, dark=-0.45)
    rock = "M20,22 L46,10 L72,20 L80,48 L66,76 L34,80 L10,60 L10,36Z"
    body = ('<path d="%s" fill="#000" opacity="0.3" transform="translate(0,4)"/>'
            '<path d="%s" fill="url(#%s)" stroke="#243650" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M28,30 L40,24 M56,58 L66,52" stroke="#fff" stroke-width="3" stroke-linecap="round" opacity="0.5"/>'
            '<path d="M44,84 L40,88 M50,84 L54,88" stroke="#243650" stroke-width="2"/>' % (rock, rock, gid))
    if layers == 1:
        body += '<path d="M46,10 L42,34 L54,46 L48,64" fill="none" stroke="#243650" stroke-width="3"/>'
    else:
        body += '<path d="M30,66 L44,58 L58,68" fill="none" stroke="#fff" stroke-width="2" opacity="0.4"/>'
    return g, body


def stone_oil():
    gid, g = radial("#5b5570", light=0.3, dark=-0.5)
    body = ('<rect x="6" y="8" width="76" height="76" rx="16" fill="#000" opacity="0.3"/>'
            '<rect x="5" y="5" width="78" height="76" rx="16" fill="url(#%s)" stroke="#16121e" stroke-width="3"/>'
            '<path d="M18,5 H70 V18 C70,26 62,26 62,18 C62,34 52,34 52,22 C52,40 40,40 40,24 C40,30 30,30 30,20 C30,26 22,26 22,18 Z" '
            'fill="#1a1426" stroke="#000" stroke-width="1.5"/>'
            '<ellipse cx="52" cy="30" rx="3" ry="5" fill="#fff" opacity="0.4"/>'
            '<ellipse cx="26" cy="56" rx="10" ry="4" fill="#fff" opacity="0.2"/>' % gid)
    return g, body


def chocolate(layers):
    lid, lg = linear([(0, "#9a5a2e", 1), (1, "#5a2e12", 1)])
    body = '<rect x="5" y="7" width="78" height="78" rx="10" fill="#000" opacity="0.3"/>'
    body += '<rect x="5" y="5" width="78" height="78" rx="10" fill="url(#%s)" stroke="#2e1406" stroke-width="3"/>' % lid
    for y in (8, 46):
        for x in (8, 46):
            body += ('<rect x="%d" y="%d" width="34" height="34" rx="5" fill="#7a4220" stroke="#3e1a08" stroke-width="2"/>'
                     '<path d="M%d,%d h28" stroke="#c08050" stroke-width="2.5" stroke-linecap="round"/>'
                     % (x, y, x + 3, y + 4))
    if layers == 2:
        body += ('<path d="M5,30 C20,38 30,22 44,32 C58,42 70,24 83,32 V14 Q83,5 74,5 H14 Q5,5 5,14Z" fill="#f4e2c8" '
                 'stroke="#8a5a30" stroke-width="2"/><circle cx="24" cy="14" r="3" fill="#ff5a8a"/>'
                 '<circle cx="58" cy="18" r="3" fill="#5ad2ff"/><circle cx="40" cy="12" r="2.5" fill="#ffd21a"/>')
    return lg, body


def jelly(layers):
    c = "#ff7ac8" if layers == 1 else "#d63aa0"
    a = 0.55 if layers == 1 else 0.75
    lid, lg = linear([(0, shade(c, 0.4), a), (1, c, a)])
    body = ('<rect x="2" y="2" width="84" height="84" rx="12" fill="url(#%s)" stroke="%s" stroke-width="3"/>'
            '<path d="M10,14 Q20,8 34,10" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.7" fill="none"/>'
            '<circle cx="70" cy="70" r="4" fill="#fff" opacity="0.5"/><circle cx="62" cy="76" r="2" fill="#fff" opacity="0.5"/>'
            % (lid, shade(c, -0.35)))
    if layers == 2:
        body += '<rect x="9" y="9" width="70" height="70" rx="9" fill="none" stroke="#fff" stroke-width="2" opacity="0.5" stroke-dasharray="5 4"/>'
    return lg, body


def oil(layers):
    a = 0.45 if layers == 1 else 0.72
    splat = ("M44,6 C52,14 60,6 66,14 C74,24 84,26 80,38 C76,48 86,56 78,66 C70,76 62,70 56,80 "
             "C48,88 40,78 32,82 C20,86 16,74 10,66 C4,56 12,48 8,38 C4,26 16,22 22,14 C28,6 36,14 44,6Z")
    body = ('<path d="%s" fill="#140f1e" opacity="%g" stroke="#000" stroke-width="2"/>'
            '<ellipse cx="30" cy="26" rx="9" ry="4" fill="#8a7aff" opacity="0.45" transform="rotate(-25 30 26)"/>'
            '<ellipse cx="62" cy="62" rx="6" ry="3" fill="#5affd2" opacity="0.3"/>' % (splat, a))
    if layers == 2:
        body += '<path d="M18,44 C30,36 58,52 70,44" stroke="#2a2240" stroke-width="6" fill="none" opacity="0.9"/>'
    return "", body


def chain_link(x, y, ang, col):
    return ('<rect x="%g" y="%g" width="20" height="11" rx="5.5" fill="none" stroke="%s" stroke-width="4.5" '
            'transform="rotate(%g %g %g)"/>' % (x - 10, y - 5.5, col, ang, x, y))


def lock(layers):
    body = ""
    diagonals = [45] if layers == 1 else [45, -45]
    for ang in diagonals:
        for k in range(-3, 4):
            r = math.radians(ang)
            x, y = 44 + k * 14 * math.cos(r), 44 + k * 14 * math.sin(r)
            col = "#7a8aa8" if k % 2 else "#c4d0e4"
            body += '<g>%s%s</g>' % (chain_link(x + 1, y + 2, ang, "#1e2636"), chain_link(x, y, ang, col))
    lid, lg = linear([(0, "#ffe066", 1), (1, "#d08a00", 1)])
    body += ('<path d="M34,44 V36 A10,10 0 0 1 54,36 V44" fill="none" stroke="#4a3000" stroke-width="7"/>'
             '<path d="M34,44 V36 A10,10 0 0 1 54,36 V44" fill="none" stroke="#c4d0e4" stroke-width="4"/>'
             '<rect x="29" y="42" width="30" height="24" rx="5" fill="url(#%s)" stroke="#4a3000" stroke-width="2.5"/>'
             '<circle cx="44" cy="52" r="3.5" fill="#4a3000"/><rect x="42.5" y="53" width="3" height="7" fill="#4a3000"/>' % lid)
    return lg, body


def pie(w, h):
    """The pie: a round fruit pie over a 2 x 2 block of cells."""
    cx, cy = w / 2.0, h / 2.0
    gid, g = radial("#f2b25a", light=0.45, dark=-0.35)
    fid, f = blur(3)
    r = min(w, h) / 2.0 - 8
    body = ('<circle cx="%g" cy="%g" r="%g" fill="#000" opacity="0.3" filter="url(#%s)"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="url(#%s)" stroke="#6a3a08" stroke-width="4"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="#d8283e" stroke="#7a0a18" stroke-width="3"/>'
            % (cx, cy + 4, r, fid, cx, cy, r, gid, cx, cy, r * 0.72))
    for k in range(-2, 3):
        body += ('<rect x="%g" y="%g" width="10" height="%g" rx="4" fill="#f8c878" stroke="#8a5010" stroke-width="2" '
                 'transform="rotate(35 %g %g)"/>' % (cx + k * 22 - 5, cy - r * 0.8, r * 1.6, cx, cy))
    for k in range(16):
        a = 2 * math.pi * k / 16
        body += '<circle cx="%g" cy="%g" r="7" fill="#f8c878" stroke="#8a5010" stroke-width="2"/>' % (cx + r * math.cos(a), cy + r * math.sin(a))
    body += '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#fff" opacity="0.3"/>' % (cx - r * 0.4, cy - r * 0.5, r * 0.3, r * 0.12)
    return g + f, body


CAKE_CORNERS = ["left_bottom", "left_top", "right_bottom", "right_top"]


def cake_quarter(corner, layers):
    """One quarter of a round layered cake; the quarter's outer corner is rounded."""
    left = corner.startswith("left")
    bottom = corner.endswith("bottom")
    # the cake's centre is the corner of this quarter that touches the other three
    cx = 88 if left else 0
    cy = 0 if bottom else 88
    sponge = ["#fbe3b5", "#f7d08a", "#f2b25a"][layers - 1]
    cream = ["#ffffff", "#ffd1e8", "#ff9ccc"][layers - 1]
    gid, g = radial(sponge, 0.5, 0.5, 0.8, light=0.35, dark=-0.25)
    cid = uid("c")
    clip = '<clipPath id="%s"><rect x="0" y="0" width="88" height="88"/></clipPath>' % cid
    body = '<g clip-path="url(#%s)">' % cid
    body += '<circle cx="%d" cy="%d" r="82" fill="url(#%s)" stroke="#7a4010" stroke-width="4"/>' % (cx, cy, gid)
    for k in range(layers):
        body += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="%s" stroke-width="8"/>' % (cx, cy, 70 - k * 20, cream)
        body += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="%s" stroke-width="1.5"/>' % (cx, cy, 74 - k * 20, shade(cream, -0.3))
    a = math.atan2(44 - cy, 44 - cx)
    body += '<circle cx="%g" cy="%g" r="7" fill="#e8203a" stroke="#7a0010" stroke-width="2"/>' % (cx + 58 * math.cos(a), cy + 58 * math.sin(a))
    body += '<circle cx="%g" cy="%g" r="2" fill="#fff"/>' % (cx + 58 * math.cos(a) - 2, cy + 58 * math.sin(a) - 2)
    body += "</g>"
    return g + clip, body


def cake_whole(w, h):
    defs, body = "", ""
    for i, corner in enumerate(CAKE_CORNERS):
        d, b = cake_quarter(corner, 3)
        x = 0 if corner.startswith("left") else 88
        y = 88 if corner.endswith("bottom") else 0
        defs += d
        body += '<g transform="translate(%d,%d)">%s</g>' % (x, y, b)
    return defs, body


def monster():
    gid, g = radial("#8ae04a", light=0.4, dark=-0.45)
    fid, f = blur(2.5)
    blob = "M14,70 C6,40 20,12 44,12 C68,12 82,40 74,70 C70,80 60,78 56,72 C52,80 36,80 32,72 C28,78 18,80 14,70Z"
    body = ('<path d="%s" fill="#000" opacity="0.3" transform="translate(0,3)" filter="url(#%s)"/>'
            '<path d="M26,18 L20,4 L32,14 M62,18 L68,4 L56,14" fill="#5aa02a" stroke="#1e4a0a" stroke-width="2.5" stroke-linejoin="round"/>'
            '<path d="%s" fill="url(#%s)" stroke="#1e4a0a" stroke-width="3"/>'
            '<circle cx="32" cy="38" r="10" fill="#fff" stroke="#1e4a0a" stroke-width="2"/>'
            '<circle cx="56" cy="38" r="10" fill="#fff" stroke="#1e4a0a" stroke-width="2"/>'
            '<circle cx="34" cy="40" r="4.5" fill="#1a1a2a"/><circle cx="54" cy="40" r="4.5" fill="#1a1a2a"/>'
            '<circle cx="35.5" cy="38.5" r="1.5" fill="#fff"/><circle cx="55.5" cy="38.5" r="1.5" fill="#fff"/>'
            '<path d="M30,56 Q44,68 58,56 Z" fill="#7a1020" stroke="#1e4a0a" stroke-width="2.5"/>'
            '<path d="M36,57 L39,62 L42,58 M46,58 L49,62 L52,57" fill="#fff"/>'
            '<ellipse cx="30" cy="22" rx="9" ry="4" fill="#fff" opacity="0.45" transform="rotate(-20 30 22)"/>'
            % (blob, fid, blob, gid))
    return g + f, body


def target_icon(kinds):
    """A goal icon: one or two small special pieces (line, bomb, same) side by side."""
    defs, body = "", ""
    pos = [(44, 44, 1.0)] if len(kinds) == 1 else [(30, 38, 0.62), (58, 52, 0.62)]
    for (x, y, s), k in zip(pos, kinds):
        if k == "line":
            d, b = stripes(4, False)
        elif k == "bomb":
            d, b = bomb(0)
        else:
            d, b = colour_clearer()
        defs += d
        body += '<g transform="translate(%g,%g) scale(%g) translate(-44,-44)">%s</g>' % (x, y, s, b)
    if len(kinds) == 2:
        body += ('<circle cx="72" cy="18" r="11" fill="#ff4a6a" stroke="#fff" stroke-width="2.5"/>'
                 '<path d="M66,18 h12 M72,12 v12" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/>')
    return defs, body


def target_stone(n):
    d, b = stone(5)
    body = b + ('<circle cx="66" cy="68" r="16" fill="#ff4a6a" stroke="#fff" stroke-width="3"/>' +
                text(66, 74, str(n), 16, "#fff", "#7a0018", 2))
    return d, body


def bomb_timer_frame(colour):
    """The time-bomb overlay: the colour's piece as a round bomb with a fuse and a counter window."""
    c, shape = COLOURS[colour]
    d, b, _ = glossy("M44,18 A30,30 0 1 1 43.9,18Z", shade(c, -0.1))
    body = ('<path d="M56,22 Q66,8 76,12" fill="none" stroke="#5a3a10" stroke-width="4" stroke-linecap="round"/>'
            '<path d="%s" fill="#ffd21a" stroke="#ff6a00" stroke-width="1.5"/>' % star_points(77, 11, 7, 3, 6))
    body += b
    # the colour's silhouette, rimmed so it shows on the shine, between the top and the window
    body += ('<path d="%s" fill="#fff" opacity="0.92" stroke="%s" stroke-width="5" stroke-linejoin="round" '
             'transform="translate(32.1,19.1) scale(0.27)"/>' % (SHAPES[shape], shade(c, -0.55)))
    # the countdown window sits where the game centres the countdown label, per colour
    fx, fy = TIMER_LABEL[colour]
    body += '<circle cx="%g" cy="%g" r="15" fill="#fff8e8" stroke="%s" stroke-width="3"/>' % (fx * 88, 88 - fy * 88, shade(c, -0.6))
    return d, body


TIMER_LABEL = [(0.47, 0.32), (0.47, 0.32), (0.5, 0.325), (0.47, 0.33), (0.45, 0.34), (0.47, 0.33)]


def bonus_badge(label, colour):
    """The extra-moves or extra-seconds bonus carried by a piece: a tag in the cell's lower right
    corner (the picture is a whole cell, centred on the piece, so the piece stays visible)."""
    body = ('<rect x="32" y="52" width="54" height="34" rx="17" fill="%s" stroke="#fff" stroke-width="3.5"/>' % colour +
            text(59, 76, label, 21, "#fff", shade(colour, -0.6), 2.5))
    return "", body


def tile(light):
    c = "#fdf4ff" if light else "#e9dcf7"
    body = ('<rect x="0" y="0" width="88" height="88" fill="%s" opacity="0.86"/>'
            '<rect x="0" y="0" width="88" height="3" fill="#fff" opacity="0.5"/>' % c)
    return "", body


# The board border: a candy-pink rim 12 points wide, from 4 points inside a cell's edge to 8 outside.
RIM = "#ff7eb6"
RIM_DARK = "#a02a6a"
BAND_IN, BAND_OUT = 4, 8


def border_outer(corner):
    """52 x 52: the corner opposite `corner` sits on the cell's centre; the arc runs round the cell's corner."""
    # draw for the upper-left corner (0), then mirror
    r_out, r_in = 44 + BAND_OUT - 44 + 16, 16 - BAND_IN
    # corner of the cell at (8, 8) in this picture; centre of the cell at (52, 52)
    ox = oy = BAND_OUT
    d = ("M%g,52 V%g A%g,%g 0 0 1 %g,%g H52 V%g H%g A%g,%g 0 0 0 %g,%g V52Z"
         % (0, ox + 16 - 8, 24, 24, 24, 0, 12, ox + 16 + 4 - 4, 12, 12, 12, ox + 16 + 4 - 4))
    d = ("M0,52 V24 A24,24 0 0 1 24,0 H52 V12 H24 A12,12 0 0 0 12,24 V52Z")
    flip = {0: "", 1: "translate(52,0) scale(-1,1)", 2: "translate(52,52) scale(-1,-1)", 3: "translate(0,52) scale(1,-1)"}[corner]
    body = ('<g transform="%s"><path d="%s" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M4,52 V24 A20,20 0 0 1 24,4 H52" fill="none" stroke="#fff" stroke-width="2" opacity="0.6"/></g>'
            % (flip, d, RIM, RIM_DARK))
    return "", body


def border_line(side):
    """Sides 1 and 3 (top, bottom): 44 x 12, sides 0 and 2 (left, right): 12 x 44; the band itself."""
    if side in (1, 3):
        body = ('<rect x="-1" y="0" width="46" height="12" fill="%s"/>'
                '<path d="M-1,1 H45 M-1,11 H45" stroke="%s" stroke-width="2"/>'
                '<path d="M-1,%d H45" stroke="#fff" stroke-width="2" opacity="0.6"/>' % (RIM, RIM_DARK, 4 if side == 1 else 8))
        return "", body
    body = ('<rect x="0" y="-1" width="12" height="46" fill="%s"/>'
            '<path d="M1,-1 V45 M11,-1 V45" stroke="%s" stroke-width="2"/>'
            '<path d="M%d,-1 V45" stroke="#fff" stroke-width="2" opacity="0.6"/>' % (RIM, RIM_DARK, 4 if side == 0 else 8))
    return "", body


def border_inner(corner):
    """52 x 52, placed like an outer corner but on a hole cell: its corner opposite `corner` on the
    hole's centre. It draws the two half bands that meet in the hole's corner, turning round it."""
    # drawn for corner 0 (up-left): the hole's corner is at (8, 8); the bands run right and down
    flip = {0: "", 1: "translate(52,0) scale(-1,1)", 2: "translate(52,52) scale(-1,-1)", 3: "translate(0,52) scale(1,-1)"}[corner]
    d = "M4,52 V4 H52 V16 H28 A12,12 0 0 0 16,28 V52Z"
    body = ('<g transform="%s"><path d="%s" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M10,52 V10 H52" fill="none" stroke="#fff" stroke-width="2" opacity="0.6"/></g>' % (flip, d, RIM, RIM_DARK))
    return "", body


def road(corner):
    """A conveyor road piece for one cell: a straight belt along x (angle 0), or a corner joining the
    bottom and the left side. Both read the same either way; the arrow over them shows the direction."""
    lid, lg = linear([(0, "#6a7a9a", 1), (1, "#3a4660", 1)])
    if not corner:
        body = ('<rect x="0" y="14" width="88" height="60" fill="url(#%s)" opacity="0.85"/>'
                '<rect x="0" y="12" width="88" height="5" fill="#2a3248"/><rect x="0" y="71" width="88" height="5" fill="#2a3248"/>' % lid)
        # cross ribs only: the direction of travel is the arrow drawn over the road (road_arrow)
        for x in (14, 44, 74):
            body += '<rect x="%d" y="20" width="4" height="48" rx="2" fill="#8a9aba" opacity="0.7"/>' % (x - 2)
        return lg, body
    # corner: enters at the bottom, leaves to the left (turning), quarter ring around (0, 88)
    body = ('<path d="M0,14 A74,74 0 0 1 74,88 H14 A14,14 0 0 0 0,74Z" fill="url(#%s)" opacity="0.85"/>'
            '<path d="M0,14 A74,74 0 0 1 74,88" fill="none" stroke="#2a3248" stroke-width="5"/>'
            '<path d="M0,74 A14,14 0 0 1 14,88" fill="none" stroke="#2a3248" stroke-width="5"/>' % lid)
    for a in (20, 45, 70):
        r = math.radians(a)
        x, y = 44 * math.sin(r), 88 - 44 * math.cos(r)
        body += ('<rect x="-2" y="-24" width="4" height="48" rx="2" fill="#8a9aba" opacity="0.7" '
                 'transform="translate(%g,%g) rotate(%g)"/>' % (x, y, a))
    return lg, body


def road_arrow():
    """The direction of travel over a road cell: a chevron at the cell's right edge, in the gap
    between the pieces, pointing into the next cell (the board turns it about the cell's centre)."""
    path = "M79,33 L86,44 L79,55"
    body = ('<path d="%s" fill="none" stroke="#2a3248" stroke-width="9" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="0.7"/>'
            '<path d="%s" fill="none" stroke="#ffd21a" stroke-width="5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (path, path))
    return "", body


def build(art):
    for c in range(6):
        art.atlas(SYMBOL, "f%d.png" % c, 88, 88, *piece(c))
        art.atlas(SYMBOL, "row%d.png" % c, 88, 88, *stripes(c, False))
        art.atlas(SYMBOL, "col%d.png" % c, 88, 88, *stripes(c, True))
        art.atlas(SYMBOL, "bomb%d.png" % c, 88, 88, *bomb(c))
        art.atlas(SYMBOL, "egg%d.png" % c, 88, 88, *egg(c))
        art.atlas(SYMBOL, "bomb_timer_frame_%d.png" % c, 88, 88, *bomb_timer_frame(c))
    art.atlas(SYMBOL, "f12.png", 88, 88, *trophy())
    art.atlas(SYMBOL, "f13.png", 88, 88, *gift())
    art.atlas(SYMBOL, "stone_oil.png", 88, 88, *stone_oil())
    for n in (1, 2):
        art.atlas(SYMBOL, "move_stone%d.png" % n, 88, 88, *move_stone(n))
        art.atlas(SYMBOL, "chocolate%d.png" % n, 88, 88, *chocolate(n))
        art.atlas(SYMBOL, "jelly%d.png" % n, 88, 88, *jelly(n))
        art.atlas(SYMBOL, "oil%d.png" % n, 88, 88, *oil(n))
        art.atlas(SYMBOL, "lock%d.png" % n, 88, 88, *lock(n))
    for n in range(1, 6):
        art.atlas(SYMBOL, "stone%d.png" % n, 88, 88, *stone(n))
    art.atlas(SYMBOL, "same.png", 88, 88, *colour_clearer())
    art.atlas(SYMBOL, "wheel.png", 88, 88, *wheel())
    art.atlas(SYMBOL, "pie_frame.png", 176, 176, *pie(176, 176))
    art.atlas(SYMBOL, "cake_frame.png", 176, 176, *cake_whole(176, 176))
    for corner in CAKE_CORNERS:
        for layers in (3, 2, 1):
            art.atlas(SYMBOL, "cake_%s%d.png" % (corner, layers), 88, 88, *cake_quarter(corner, layers))
    art.atlas(SYMBOL, "jewel_monster.png", 88, 88, *monster())
    for name, kinds in (("target_line", ["line"]), ("target_bomb", ["bomb"]), ("target_same", ["same"]),
                        ("target_line_line", ["line", "line"]), ("target_bomb_line", ["bomb", "line"]),
                        ("target_bomb_bomb", ["bomb", "bomb"]), ("target_same_line", ["same", "line"]),
                        ("target_same_bomb", ["same", "bomb"]), ("target_same_same", ["same", "same"])):
        art.atlas(SYMBOL, name + ".png", 88, 88, *target_icon(kinds))
    art.atlas(SYMBOL, "target_stone_10.png", 88, 88, *target_stone(10))
    art.atlas(SYMBOL, "target_stone_20.png", 88, 88, *target_stone(20))
    art.atlas(SYMBOL, "empty.png", 88, 88, "", "")
    art.atlas(SYMBOL, "add5moves.png", 88, 88, *bonus_badge("+5", "#2fb84a"))
    art.atlas(SYMBOL, "add5seconds.png", 88, 88, *bonus_badge("+5s", "#2f8bff"))
    art.atlas(SYMBOL, "map_road_bar.png", 88, 88, *road(False))
    art.atlas(SYMBOL, "map_road_angle.png", 88, 88, *road(True))
    art.atlas(SYMBOL, "map_road_arrow.png", 88, 88, *road_arrow())
    art.atlas(BLOCK, "block_01.png", 88, 88, *tile(True))
    art.atlas(BLOCK, "block_02.png", 88, 88, *tile(False))
    for k in range(4):
        art.file("map/map_bar_outer_%d.png" % k, 52, 52, *border_outer(k))
        art.file("map/map_bar_line_%d.png" % k, *((44, 12) if k in (1, 3) else (12, 44)), *border_line(k))
        art.file("map/map_bar_inner_%d.png" % k, 52, 52, *border_inner(k))
