"""The world map: three painted backgrounds whose road follows the map layouts' paths, the level
buttons, stars, pass buttons, clouds, edge ornaments and the top bar."""
import math
import os

from svg import blur, button, coin, linear, radial, rounded_star_path, shade, star_shape, text

MAP_W, MAP_H = 512, 2277

# Ground, road, and decoration colours of the three templates.
THEMES = [
    {"top": "#a8e6ff", "bottom": "#c8f5b0", "ground": ["#9be07e", "#7cd06a"], "road": "#ffe9b8", "edge": "#d89a5a",
     "deco": ["#ff6fa8", "#ffd21a", "#ff5a5a"]},
    {"top": "#ffd0ea", "bottom": "#fff2cc", "ground": ["#ffc6a0", "#f8b0c8"], "road": "#fff6f0", "edge": "#c86a9a",
     "deco": ["#8a6cff", "#3fd24a", "#2f9bff"]},
    {"top": "#c8b8ff", "bottom": "#d8f4ff", "ground": ["#b8e8ff", "#a8d8f8"], "road": "#fffbe8", "edge": "#7a8ad8",
     "deco": ["#ffb01a", "#ff6fa8", "#3fd24a"]},
]


def read_layout(path):
    d = {}
    for line in open(path):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        key, _, rest = line.partition(" ")
        d[key] = rest.strip()
    pts = [tuple(float(v) for v in p.split(",")) for p in d["path"].split()]
    return int(d["template"]), pts, d


def lcg(seed):
    while True:
        seed = (seed * 1103515245 + 12345) & 0x7fffffff
        yield seed


def map_background(template, path):
    th = THEMES[(template - 1) % 3]
    lid, lg = linear([(0, th["top"], 1), (0.35, th["bottom"], 1), (1, th["ground"][0], 1)])
    body = '<rect width="%d" height="%d" fill="url(#%s)"/>' % (MAP_W, MAP_H, lid)
    r = lcg(template * 7919)
    # bands of rolling ground, drawn with y down (the picture's own axis)
    for i in range(9):
        y0 = 300 + i * 230
        c = th["ground"][i % 2]
        d = "M0,%d" % y0
        for x in range(0, MAP_W + 128, 128):
            d += " Q%d,%d %d,%d" % (x + 64, y0 + (-40 if (x // 128 + i) % 2 else 30), x + 128, y0)
        d += " V%d H0Z" % MAP_H
        body += '<path d="%s" fill="%s" opacity="0.55"/>' % (d, c)
    # decorations away from the road: lollipops, gum drops, sprinkles
    pts = [(x, MAP_H - y) for x, y in path]

    def near_road(x, y):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / max(1.0, dx * dx + dy * dy)))
            if math.hypot(ax + t * dx - x, ay + t * dy - y) < 70:
                return True
        return False

    placed = 0
    while placed < 46:
        x, y = next(r) % MAP_W, 120 + next(r) % (MAP_H - 240)
        if near_road(x, y):
            continue
        placed += 1
        c = th["deco"][placed % 3]
        kind = placed % 4
        if kind == 0:
            body += ('<rect x="%d" y="%d" width="6" height="44" fill="#fff" stroke="#caa" stroke-width="1"/>'
                     '<circle cx="%d" cy="%d" r="20" fill="%s" stroke="%s" stroke-width="3"/>'
                     '<path d="M%d,%d a10,10 0 1 1 20,0" fill="none" stroke="#fff" stroke-width="5" opacity="0.8"/>'
                     % (x - 3, y, x, y, c, shade(c, -0.45), x - 10, y))
        elif kind == 1:
            body += ('<path d="M%d,%d q22,-46 44,0z" fill="%s" stroke="%s" stroke-width="3"/>'
                     '<ellipse cx="%d" cy="%d" rx="6" ry="4" fill="#fff" opacity="0.6"/>'
                     % (x - 22, y, c, shade(c, -0.45), x - 6, y - 24))
        elif kind == 2:
            body += ('<ellipse cx="%d" cy="%d" rx="34" ry="12" fill="%s" opacity="0.5"/>'
                     '<circle cx="%d" cy="%d" r="9" fill="#fff" opacity="0.9"/><circle cx="%d" cy="%d" r="7" fill="#fff" opacity="0.9"/>'
                     % (x, y, shade(th["ground"][1], -0.15), x - 10, y - 6, x + 8, y - 4))
        else:
            for k in range(5):
                a = k * 1.3 + placed
                body += ('<rect x="%g" y="%g" width="10" height="4" rx="2" fill="%s" transform="rotate(%d %g %g)"/>'
                         % (x + 18 * math.cos(a), y + 18 * math.sin(a), th["deco"][k % 3], (k * 47) % 180,
                            x + 18 * math.cos(a), y + 18 * math.sin(a)))
    # the road: a wide biscuit path with an icing edge and stepping dots, through the layout's points
    d = "M" + " L".join("%g,%g" % p for p in pts)
    body += ('<path d="%s" fill="none" stroke="#000" stroke-opacity="0.15" stroke-width="64" stroke-linejoin="round" '
             'stroke-linecap="round" transform="translate(0,6)"/>'
             '<path d="%s" fill="none" stroke="%s" stroke-width="60" stroke-linejoin="round" stroke-linecap="round"/>'
             '<path d="%s" fill="none" stroke="%s" stroke-width="48" stroke-linejoin="round" stroke-linecap="round"/>'
             '<path d="%s" fill="none" stroke="#ffffff" stroke-width="6" stroke-dasharray="4 22" stroke-linecap="round" '
             'stroke-linejoin="round" opacity="0.9"/>'
             % (d, d, th["edge"], d, th["road"], d))
    return lg, body


def level_button(kind):
    """01 locked (grey), 02 open (pink), 03 the newest open level (gold, glowing)."""
    colour = {1: "#b4aabe", 2: "#ff6fa8", 3: "#ffb01a"}[kind]
    gid, g = radial(colour, light=0.5, dark=-0.3)
    body = ""
    if kind == 3:
        fid, f = blur(4)
        g += f
        body += '<circle cx="36" cy="36" r="34" fill="#fff6a0" opacity="0.9" filter="url(#%s)"/>' % fid
    body += ('<ellipse cx="36" cy="62" rx="24" ry="7" fill="#000" opacity="0.2"/>'
             '<circle cx="36" cy="34" r="26" fill="url(#%s)" stroke="%s" stroke-width="4"/>'
             '<ellipse cx="28" cy="22" rx="11" ry="6" fill="#fff" opacity="0.6"/>' % (gid, shade(colour, -0.55)))
    if kind == 1:
        body += ('<path d="M30,32 V27 A6,6 0 0 1 42,27 V32" fill="none" stroke="#6a6070" stroke-width="4"/>'
                 '<rect x="27" y="31" width="18" height="14" rx="3" fill="#6a6070"/>')
    return g, body


def pass_button():
    gid, g = radial("#8a6cff", light=0.5, dark=-0.4)
    body = ('<ellipse cx="36" cy="64" rx="30" ry="8" fill="#000" opacity="0.2"/>'
            '<path d="M8,64 V34 A28,28 0 0 1 64,34 V64Z" fill="url(#%s)" stroke="#2a1a6a" stroke-width="4"/>'
            '<path d="M18,64 V36 A18,18 0 0 1 54,36 V64Z" fill="#1a0a4a" opacity="0.75"/>' % gid)
    return g, body


def turn_arrow():
    body = ('<path d="M22,40 L22,22 L12,22 L28,4 L44,22 L34,22 L34,40Z" fill="#ffd21a" stroke="#7a4a00" '
            'stroke-width="3" stroke-linejoin="round"/>')
    return "", body


def welcome():
    lid, lg = linear([(0, "#ffe6a8", 1), (1, "#e8b060", 1)])
    body = ('<rect x="86" y="70" width="12" height="60" fill="#a0622a" stroke="#4a2a08" stroke-width="3"/>'
            '<rect x="6" y="10" width="172" height="66" rx="14" fill="url(#%s)" stroke="#6a3a08" stroke-width="4"/>' % lid +
            text(92, 54, "Welcome!", 28, "#ff5a9a", "#fff", 5))
    return lg, body


def cloud_cover():
    lid, lg = linear([(0, "#ffffff", 1), (1, "#e8eeff", 1)])
    body = '<rect width="512" height="2277" fill="url(#%s)"/>' % lid
    for k in range(24):
        x, y = (k * 157) % 512, 60 + k * 92
        body += ('<circle cx="%d" cy="%d" r="60" fill="#fff"/><circle cx="%d" cy="%d" r="44" fill="#f2f4ff"/>'
                 % (x, y, (x + 70) % 512, y + 20))
    body += text(256, 1138, "Coming soon...", 34, "#a0a8d8", "#fff", 5)
    return lg, body


def cloud(k):
    w = [200, 170, 230, 150, 190][k - 1]
    body = ""
    for i in range(4):
        cx = 40 + i * (w - 80) / 3.0
        r = 30 + ((i + k) % 3) * 8
        body += '<circle cx="%g" cy="%g" r="%g" fill="#fff" opacity="0.92"/>' % (cx, 70 - r * 0.6, r)
    body += '<rect x="20" y="50" width="%g" height="34" rx="17" fill="#fff" opacity="0.92"/>' % (w - 40)
    return "", body, w


def edge_ornament():
    lid, lg = linear([(0, "#ff8fc0", 1), (1, "#d84a8a", 1)])
    body = '<rect x="0" y="10" width="512" height="34" fill="url(#%s)" stroke="#8a1a5a" stroke-width="3"/>' % lid
    for x in range(0, 512, 32):
        body += '<path d="M%d,44 q16,22 32,0" fill="#ff8fc0" stroke="#8a1a5a" stroke-width="3"/>' % x
        body += '<circle cx="%d" cy="26" r="5" fill="#fff" opacity="0.8"/>' % (x + 16)
    return lg, body


def last_screen_ornament():
    d, b = edge_ornament()
    b = '<g transform="translate(0,56)">%s</g>' % b
    b += ('<path d="M176,70 V20 L196,4 L216,20 V70 M296,70 V20 L316,4 L336,20 V70" fill="#ffd0e8" stroke="#8a1a5a" stroke-width="3"/>'
          '<rect x="206" y="30" width="100" height="40" fill="#fff0f8" stroke="#8a1a5a" stroke-width="3"/>')
    b += text(256, 60, "The End", 20, "#ff5a9a", "#fff", 3)
    return d, b


def top_bar():
    """The map's top bar. The picture is much taller than the bar (the rest is empty): the game
    places the coin label and the buttons at fractions of its size, the sign-in button near the
    bottom of the screen."""
    lid, lg = linear([(0, "#ffb8dc", 1), (1, "#ff7ab6", 1)])
    body = ('<path d="M0,0 H512 V70 Q256,96 0,70Z" fill="url(#%s)" stroke="#8a1a5a" stroke-width="4"/>'
            '<path d="M0,60 Q256,86 512,60" fill="none" stroke="#fff" stroke-width="3" opacity="0.6"/>' % lid)
    return lg, body


def coin_box():
    cd, cb = coin(24, 24, 18)
    body = ('<rect x="4" y="6" width="156" height="38" rx="19" fill="#5a2a6a" stroke="#fff" stroke-width="4"/>' + cb)
    return cd, body


def add_button():
    d, b = button(40, 40, "#3fd24a", r=16)
    b += '<path d="M12,18 H28 M20,10 V26" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'
    return d, b


def day_button():
    lid, lg = linear([(0, "#ffffff", 1), (1, "#ffe0ee", 1)])
    body = ('<rect x="6" y="12" width="58" height="54" rx="10" fill="url(#%s)" stroke="#8a1a5a" stroke-width="4"/>'
            '<rect x="6" y="12" width="58" height="16" rx="8" fill="#ff3b4e" stroke="#8a1a5a" stroke-width="4"/>'
            '<rect x="18" y="4" width="6" height="14" rx="3" fill="#8a1a5a"/><rect x="46" y="4" width="6" height="14" rx="3" fill="#8a1a5a"/>' % lid +
            text(35, 58, "Day", 18, "#ff3b4e", "#fff", 2))
    return lg, body


def build(art):
    for k in (1, 2, 3):
        art.file("map/level_0%d.png" % k, 72, 72, *level_button(k))
    art.file("map/level_star_1.png", 22, 22, *star_shape(11, 11.5, 10))
    art.file("map/level_star_2.png", 22, 22, *star_shape(11, 11.5, 10, empty=True))
    art.file("map/main_pass.png", 72, 72, *pass_button())
    art.file("map/main_turn.png", 56, 44, *turn_arrow())
    art.file("map/map_welcome.png", 184, 134, *welcome())
    art.file("map/main_cloud.png", 512, 2277, *cloud_cover())
    for k in range(1, 6):
        d, b, w = cloud(k)
        art.file("map/main_r%d.png" % k, w, 90, d, b)
    art.file("map/main_rol.png", 512, 70, *edge_ornament())
    art.file("map/level_list_map_6.png", 512, 126, *last_screen_ornament())
    art.file("map/main_top.png", 512, 724, *top_bar())
    art.file("map/main_coin_bg.png", 164, 50, *coin_box())
    art.file("map/main_add.png", 40, 40, *add_button())
    art.file("map/main_day.png", 70, 70, *day_button())


def data(art, src):
    folder = os.path.join(os.path.dirname(src), "worldmap")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            template, path, _ = read_layout(os.path.join(folder, name))
            art.jpeg("map/main_map%d.jpg" % template, MAP_W, MAP_H, *map_background(template, path))
