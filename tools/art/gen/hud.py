"""The level screen: backgrounds, the top desk with score bar, stars, moves and goals, the booster
bar, warnings, the pause dialog's pictures, the help pictures and the fonts."""
import glob
import json
import math
import os

import pieces
from svg import (blur, button, coin, linear, panel, radial, rounded_star_path, shade, star_shape, text, uid)

GAME = "game/game"


def sky_background(w, h, top, bottom, hills, seed):
    """A soft candy landscape: a sky gradient, rolling hills, lollipop trees and sprinkles."""
    lid, lg = linear([(0, top, 1), (1, bottom, 1)])
    body = '<rect width="%g" height="%g" fill="url(#%s)"/>' % (w, h, lid)
    rnd = seed
    for k in range(40):  # sparkles in the sky
        rnd = (rnd * 1103515245 + 12345) & 0x7fffffff
        x = rnd % int(w)
        rnd = (rnd * 1103515245 + 12345) & 0x7fffffff
        y = rnd % int(h * 0.7)
        body += '<circle cx="%d" cy="%d" r="%g" fill="#fff" opacity="0.35"/>' % (x, y, 1.5 + (k % 3))
    for i, (c, y0, amp) in enumerate(hills):
        d = "M0,%g" % y0
        for x in range(0, int(w) + 64, 64):
            d += " Q%g,%g %g,%g" % (x + 32, y0 - amp * (1 if (x // 64 + i) % 2 else -0.6), x + 64, y0)
        d += " V%g H0Z" % h
        body += '<path d="%s" fill="%s"/>' % (d, c)
    return lg, body


def lollipop(x, y, r, c):
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="#fff" stroke="#c8a0b8" stroke-width="1"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M%g,%g a%g,%g 0 1 1 %g,0" fill="none" stroke="#fff" stroke-width="%g" opacity="0.8"/>'
            % (x - r * 0.12, y, r * 0.24, r * 2.2, x, y, r, c, shade(c, -0.4), x - r * 0.55, y, r * 0.55,
               r * 0.55, r * 1.1, r * 0.25))


LEVEL_BACKGROUNDS = [
    ("#8fd8ff", "#fff0fa", [("#b8f0a0", 700, 30), ("#8ee07a", 780, 40), ("#6cc865", 860, 26)], "#ff6fa8"),
    ("#ffc2e2", "#fff6d8", [("#ffd9a8", 690, 34), ("#ffb8d0", 790, 30), ("#f49ac0", 870, 22)], "#8a6cff"),
    ("#b9a8ff", "#ffe8f8", [("#d4c2ff", 700, 28), ("#a8e6ff", 780, 36), ("#86d2f4", 860, 30)], "#ffb01a"),
]


def level_background(k):
    top, bottom, hills, pop = LEVEL_BACKGROUNDS[k]
    defs, body = sky_background(512, 911, top, bottom, hills, 17 + k)
    for i, (x, y) in enumerate(((40, 640), (470, 660), (90, 760), (430, 770))):
        body += lollipop(x, y, 22 + (i % 2) * 6, [pop, "#ffd21a", "#4ad27a", "#ff5a5a"][i])
    # a soft glow where the board sits, so the pieces stand out
    gid, g = radial("#ffffff", 0.5, 0.5, 0.5, light=0, dark=0)
    body += '<ellipse cx="256" cy="483" rx="300" ry="300" fill="#fff" opacity="0.25"/>'
    return defs + g, body


def desk():
    """The top bar behind the score, goals and moves: a wafer shelf with a pink icing edge, from the
    top of the screen down to just above the board. The picture is centred lower than what it draws
    (its lower part is empty), so the shelf ends above the board's top row."""
    lid, lg = linear([(0, "#fff3e0", 1), (1, "#ffd9a8", 1)])
    body = ('<path d="M0,0 H512 V216 Q256,240 0,216Z" fill="#000" opacity="0.2" transform="translate(0,6)"/>'
            '<path d="M0,0 H512 V216 Q256,240 0,216Z" fill="url(#%s)" stroke="#a0522d" stroke-width="4"/>'
            '<path d="M0,200 Q256,224 512,200 V216 Q256,240 0,216Z" fill="#ff8fc0" stroke="#b03a78" stroke-width="3"/>' % lid)
    for x in range(14, 512, 28):
        body += '<circle cx="%d" cy="%g" r="3" fill="#fff" opacity="0.8"/>' % (x, 209 + 7 * math.sin(x / 512.0 * math.pi))
    body += '<rect x="100" y="100" width="312" height="96" rx="20" fill="#fff" opacity="0.55" stroke="#e0b080" stroke-width="3"/>'
    return lg, body


def warning(top, bottom):
    # The sign slides in from the left edge by about 130 points: its words sit in that right part.
    lid, lg = linear([(0, "#ff6a6a", 1), (1, "#d81b3a", 1)])
    body = ('<path d="M0,6 H300 L280,30 L300,54 H0Z" fill="url(#%s)" stroke="#6a0010" stroke-width="4"/>' % lid +
            text(232, 29, top, 19, "#fff", "#6a0010", 4) + text(232, 50, bottom, 17, "#fff", "#6a0010", 3))
    return lg, body


def progress_bg():
    body = ('<rect x="4" y="4" width="26" height="172" rx="13" fill="#5a2a6a" stroke="#fff" stroke-width="4"/>'
            '<rect x="9" y="10" width="16" height="160" rx="8" fill="#2a1040"/>')
    return "", body


def progress_fill():
    lid, lg = linear([(0, "#fff07a", 1), (0.5, "#ffb01a", 1), (1, "#ff6a1a", 1)], 0, 0, 1, 0)
    body = ('<rect x="0" y="0" width="16" height="136" rx="8" fill="url(#%s)"/>'
            '<rect x="3" y="4" width="4" height="128" rx="2" fill="#fff" opacity="0.6"/>' % lid)
    return lg, body


def move_box():
    lid, lg = linear([(0, "#7fd0ff", 1), (1, "#2a7ae0", 1)])
    body = ('<rect x="4" y="8" width="80" height="130" rx="20" fill="#000" opacity="0.2"/>'
            '<rect x="4" y="4" width="80" height="130" rx="20" fill="url(#%s)" stroke="#123a80" stroke-width="4"/>'
            '<rect x="12" y="10" width="64" height="36" rx="14" fill="#fff" opacity="0.3"/>' % lid)
    return lg, body


def move_icon():
    body = ('<path d="M10,30 C6,18 14,6 22,10 C28,14 26,26 20,32Z" fill="#fff" stroke="#123a80" stroke-width="2.5"/>'
            '<path d="M26,36 C24,26 32,16 38,20 C42,24 40,34 34,38Z" fill="#fff" stroke="#123a80" stroke-width="2.5"/>')
    return "", body


def time_icon():
    body = ('<circle cx="22" cy="24" r="16" fill="#fff" stroke="#123a80" stroke-width="3"/>'
            '<path d="M22,13 V24 L30,28" fill="none" stroke="#e0203a" stroke-width="3" stroke-linecap="round"/>'
            '<rect x="18" y="2" width="8" height="6" rx="2" fill="#123a80"/>')
    return "", body


def tick():
    body = ('<circle cx="20" cy="20" r="17" fill="#3fd24a" stroke="#fff" stroke-width="3"/>'
            '<path d="M11,21 L18,28 L30,13" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    return "", body


def hammer():
    lid, lg = linear([(0, "#ffd86a", 1), (1, "#d0801a", 1)])
    body = ('<rect x="36" y="30" width="12" height="50" rx="5" fill="#a0622a" stroke="#4a2a08" stroke-width="3" transform="rotate(35 42 55)"/>'
            '<rect x="16" y="12" width="48" height="26" rx="8" fill="url(#%s)" stroke="#6a3a00" stroke-width="3.5" transform="rotate(35 40 25)"/>'
            '<rect x="22" y="16" width="30" height="6" rx="3" fill="#fff" opacity="0.6" transform="rotate(35 40 25)"/>' % lid)
    return lg, body


def booster_bomb():
    d, b = pieces.bomb(4)
    return d, '<g transform="scale(0.909)">%s</g>' % b


def booster_same():
    d, b = pieces.colour_clearer()
    return d, '<g transform="scale(0.909)">%s</g>' % b


def booster_bar():
    lid, lg = linear([(0, "#ffb3d9", 1), (1, "#e05a9a", 1)])
    body = ('<path d="M0,20 Q256,-4 512,20 V110 H0Z" fill="url(#%s)" stroke="#8a1a5a" stroke-width="4"/>'
            '<path d="M0,30 Q256,6 512,30" fill="none" stroke="#fff" stroke-width="3" opacity="0.6"/>' % lid)
    return lg, body


def booster_button():
    gid, g = radial("#fff6fb", light=0.3, dark=-0.2)
    body = ('<circle cx="50" cy="52" r="44" fill="#000" opacity="0.2"/>'
            '<circle cx="50" cy="50" r="44" fill="url(#%s)" stroke="#8a1a5a" stroke-width="5"/>'
            '<circle cx="50" cy="50" r="36" fill="none" stroke="#ffb3d9" stroke-width="3"/>' % gid)
    return g, body


def badge():
    body = ('<circle cx="17" cy="17" r="14" fill="#ff3b4e" stroke="#fff" stroke-width="3.5"/>')
    return "", body


def plus_badge():
    body = ('<circle cx="17" cy="17" r="14" fill="#3fd24a" stroke="#fff" stroke-width="3.5"/>'
            '<path d="M10,17 H24 M17,10 V24" stroke="#fff" stroke-width="5" stroke-linecap="round"/>')
    return "", body


def pause_button():
    d, b = button(60, 60, "#2f9bff", r=18)
    b += '<rect x="20" y="16" width="7" height="24" rx="3" fill="#fff"/><rect x="33" y="16" width="7" height="24" rx="3" fill="#fff"/>'
    return d, b


def goal_panel():
    """The level-start goals: the game lays the goal pictures out around 0.68 of its width at 0.38
    of its height, so a target and the title take the left and the top."""
    d, b = panel(500, 220)
    b += text(250, 44, "Level goals", 28, "#ff5a9a", "#fff", 5)
    for r, c in ((34, "#ff3b4e"), (25, "#ffffff"), (16, "#ff3b4e"), (7, "#ffffff")):
        b += '<circle cx="70" cy="130" r="%d" fill="%s" stroke="#8a1a2a" stroke-width="2"/>' % (r, c)
    b += '<path d="M70,130 L104,96 M96,94 h10 v10" stroke="#6a3a00" stroke-width="4" fill="none" stroke-linecap="round"/>'
    return d, b


def help_image():
    d, b = panel(360, 110, fill="#fffbe8", inner="#fff0b8")
    return d, b


def help_hand():
    body = ('<path d="M22,8 C22,2 30,2 30,8 V30 L34,26 C36,22 44,24 42,30 L40,34 C44,30 50,34 46,40 '
            'C50,38 54,42 50,48 L42,62 H20 L8,44 C4,38 10,34 14,38 L22,46Z" fill="#fff" stroke="#5a3a2a" '
            'stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M24,8 V30" stroke="#e8d0c0" stroke-width="2"/>')
    return "", body


def help_card(label, kind):
    """The explanation above the board on a lesson level: a card with a picture and a line of text."""
    d, b = panel(360, 110, fill="#fffbe8", inner="#fff0b8")
    icon_defs, icon = kind
    b += '<g transform="translate(22,22) scale(0.75)">%s</g>' % icon
    size = min(22.0, 250.0 / max(1, len(label)) * 1.75)
    b += text(216, 56 + size * 0.35, label, size, "#6a2a00", "#fff", 3)
    return d + icon_defs, b


def round_button(colour, icon, crossed=False):
    d, b = button(80, 80, colour, r=36)
    b += icon
    if crossed:
        b += '<path d="M18,18 L62,62" stroke="#e0203a" stroke-width="8" stroke-linecap="round"/>'
    return d, b


NOTE = '<path d="M30,54 V22 L56,16 V48" fill="none" stroke="#fff" stroke-width="6"/><circle cx="25" cy="55" r="8" fill="#fff"/><circle cx="51" cy="49" r="8" fill="#fff"/>'
SPEAKER = '<path d="M18,32 H28 L42,20 V60 L28,48 H18Z" fill="#fff"/><path d="M50,28 Q58,40 50,52 M56,22 Q68,40 56,58" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
HOUSE = '<path d="M16,40 L40,18 L64,40 M24,36 V62 H56 V36" fill="none" stroke="#fff" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"/><rect x="35" y="46" width="10" height="16" fill="#fff"/>'
REPLAY = '<path d="M58,40 A18,18 0 1 1 52,26" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round"/><path d="M44,14 L58,24 L44,32Z" fill="#fff"/>'
PLAY = '<path d="M30,20 L60,40 L30,60Z" fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>'


def pause_panel():
    lid, lg = linear([(0, "#fff3fb", 1), (1, "#ffc8e4", 1)])
    body = ('<rect x="4" y="8" width="432" height="100" rx="40" fill="#000" opacity="0.25"/>'
            '<rect x="4" y="4" width="432" height="100" rx="40" fill="url(#%s)" stroke="#8a1a5a" stroke-width="5"/>' % lid)
    return lg, body


LESSON_ICONS = {
    "colour": lambda: pieces.piece(0), "line": lambda: pieces.stripes(4, False), "stone": lambda: pieces.stone(3),
    "jelly": lambda: pieces.jelly(1), "bomb": lambda: pieces.bomb(1), "timed": lambda: ("", time_icon()[1]),
    "lock": lambda: pieces.lock(1), "same": pieces.colour_clearer, "layers": lambda: pieces.stone(5),
    "fruit": pieces.trophy, "tools": pieces.wheel, "chocolate": lambda: pieces.chocolate(1),
    "oil": lambda: pieces.oil(1), "oilstone": pieces.stone_oil, "movestone": lambda: pieces.move_stone(2),
    "timebomb": lambda: pieces.bomb_timer_frame(3), "channel": lambda: pieces.road(True),
    "road": lambda: pieces.road(False), "bar": lambda: pieces.lock(2),
    "cake": lambda: pieces.cake_quarter("right_top", 3), "pie": lambda: pieces.pie(88, 88), "fruit2": pieces.gift,
    "monster": pieces.monster, "combobombline": lambda: pieces.target_icon(["bomb", "line"]),
    "combosameline": lambda: pieces.target_icon(["same", "line"]),
    "combobombbomb": lambda: pieces.target_icon(["bomb", "bomb"]),
    "combosamebomb": lambda: pieces.target_icon(["same", "bomb"]),
    "combosamesame": lambda: pieces.target_icon(["same", "same"]),
}
LESSON_TEXT = {
    "colour": "Match 3 of a kind!", "line": "Match 4 for a blaster!", "stone": "Match next to stone!",
    "jelly": "Clear the jelly!", "bomb": "Match an L for a bomb!", "timed": "Beat the clock!",
    "lock": "Match to open locks!", "same": "Match 5 in a row!", "layers": "Thick stone cracks slowly!",
    "fruit": "Bring the cup down!", "tools": "Spin the wheel!", "chocolate": "Stop the chocolate!",
    "oil": "Wash the oil away!", "oilstone": "Break the oily stone!", "movestone": "Crack falling stones!",
    "timebomb": "Defuse before zero!", "channel": "Pieces pass through!", "road": "The belt moves pieces!",
    "bar": "No swap across bars!", "cake": "Eat the cake!", "pie": "Bake away the pie!",
    "fruit2": "Bring gifts down!", "monster": "Stop the monster!", "combobombline": "Swap bomb and blaster!",
    "combosameline": "Swap sweets: big blast!", "combobombbomb": "Two bombs: huge blast!",
    "combosamebomb": "Clearer + bomb!", "combosamesame": "Two clearers: clear all!",
}


def help_cards(art, src):
    """The lesson pictures the level files name, one per line of assets/levels/lessons.txt."""
    path = os.path.join(os.path.dirname(src), "levels", "lessons.txt")
    if not os.path.exists(path):
        return
    for line in open(path):
        parts = line.split()
        if len(parts) < 3 or line.startswith("#") or not parts[2].endswith(".png"):
            continue
        topic, frame = parts[1], parts[2]
        icon = LESSON_ICONS.get(topic, lambda: pieces.piece(2))()
        label = LESSON_TEXT.get(topic, topic.replace("_", " ").capitalize() + "!")
        if frame not in art.atlas_frames.get(GAME, set()):
            art.atlas(GAME, frame, 360, 110, *help_card(label, icon))


def build(art):
    for k in range(3):
        art.jpeg("level_bg/level_bg%d.jpg" % (k + 1), 512, 911, *level_background(k))
    d, b = sky_background(512, 911, "#ffb8dc", "#fff4e0", [("#ffd0e8", 760, 30), ("#ffc0d8", 840, 24)], 5)
    art.jpeg("game/game_bj.jpg", 512, 911, d, b)
    art.file("game/game_empty.png", 512, 911, "", '<rect width="512" height="911" fill="#000" opacity="0.004"/>')
    # The mascot's entrance rises from behind the goals panel's top edge: the whole picture is the
    # stencil that hides it below that edge.
    art.file("game/bear_clips.png", 200, 120, "", '<rect x="0" y="0" width="200" height="120" fill="#fff"/>')
    # the tap area over the goal dialog's gift box: see-through, with a small "Tap!" at its foot
    gd, gb = button(80, 34, "#ff9a1a", "Tap!")
    art.file("game/game_btn_lb.png", 160, 180, gd, '<rect width="160" height="180" fill="#fff" opacity="0.004"/>'
             '<g transform="translate(40,146)">%s</g>' % gb)
    art.atlas(GAME, "game_desk1.png", 512, 390, *desk())
    art.atlas(GAME, "20tims.png", 304, 60, *warning("20 sec", "left!"))
    art.atlas(GAME, "5step.png", 304, 60, *warning("5 moves", "left!"))
    art.atlas(GAME, "game_progress_bg.png", 34, 180, *progress_bg())
    art.atlas(GAME, "game_loading_bar.png", 16, 136, *progress_fill())
    art.atlas(GAME, "game_emptystar.png", 34, 34, *star_shape(17, 18, 15, empty=True))
    art.atlas(GAME, "game_star.png", 34, 34, *star_shape(17, 18, 15))
    art.atlas(GAME, "game_move_bg.png", 88, 140, *move_box())
    art.atlas(GAME, "game_move_icon.png", 44, 44, *move_icon())
    art.atlas(GAME, "game_time_icon.png", 44, 44, *time_icon())
    art.atlas(GAME, "game_yes.png", 40, 40, *tick())
    art.atlas(GAME, "magic_hammer.png", 80, 80, *hammer())
    art.atlas(GAME, "magic_bomb.png", 80, 80, *booster_bomb())
    art.atlas(GAME, "magic_same.png", 80, 80, *booster_same())
    art.atlas(GAME, "magicpub_panel.png", 512, 110, *booster_bar())
    art.atlas(GAME, "game_booster_bg.png", 100, 100, *booster_button())
    art.atlas(GAME, "magicpub_frame_count.png", 34, 34, *badge())
    art.atlas(GAME, "magicpub_add.png", 34, 34, *plus_badge())
    art.atlas(GAME, "game_pause.png", 60, 60, *pause_button())
    art.atlas(GAME, "game_target.png", 500, 220, *goal_panel())
    art.atlas(GAME, "help_image.png", 360, 110, *help_image())
    art.atlas(GAME, "help_hand.png", 60, 66, *help_hand())
    art.atlas(GAME, "pause_1.png", 80, 80, *round_button("#ff9a1a", NOTE))
    art.atlas(GAME, "pause_2.png", 80, 80, *round_button("#a09aa8", NOTE, True))
    art.atlas(GAME, "pause_3.png", 80, 80, *round_button("#2f9bff", SPEAKER))
    art.atlas(GAME, "pause_4.png", 80, 80, *round_button("#a09aa8", SPEAKER, True))
    art.atlas(GAME, "pause_5.png", 80, 80, *round_button("#b45cff", HOUSE))
    art.atlas(GAME, "pause_7.png", 80, 80, *round_button("#3fd24a", REPLAY))
    art.atlas(GAME, "pause_8.png", 80, 80, *round_button("#ff3b4e", PLAY))
    art.atlas(GAME, "pause_bj.png", 440, 110, *pause_panel())


def data(art, src):
    help_cards(art, src)
    for path in sorted(glob.glob(os.path.join(src, "fonts", "*.json"))):
        style = json.load(open(path))
        out = style.pop("file")
        art.font(out, style)
