"""The skeletal animations: mascot, player marker, monster, bonus time, clock, exits, bars,
channels, gift box, fireworks, waves, map decorations and the logo; their parts go into the
preloaded atlases."""
import math

import pieces
from svg import blur, linear, radial, rounded_star_path, shade, star_shape, text

SYMBOL, GAME, MAP, FX, LOADING = "plist/tex_symbol", "game/game", "plist/tex_map", "effect", "loading/loading"

FILES = {  # set name -> file, as the game loads them
    "logo_dh": "animations/logo_dh/logo_dh.ExportJson",
    "girl_dh": "animations/girl_dh.ExportJson",
    "win_dh": "animations/win_dh/win_dh.ExportJson",
    "youxizhong": "animations/youxizhong.ExportJson",
    "bonus_time": "animations/bonus_time/bonus_time.ExportJson",
    "bear_dh": "animations/bear_dh/bear_dh.ExportJson",
    "monster": "animations/monster.ExportJson",
    "xialuo": "animations/xialuo.ExportJson",
    "game_dh2": "animations/game_dh2/game_dh2.ExportJson",
    "Spree_dh": "animations/Spree_dh.ExportJson",
    "Fireworks": "animations/Fireworks/Fireworks.ExportJson",
    "cake2": "animations/cake2.ExportJson",
    "Seawaves_dh": "animations/Seawaves_dh.ExportJson",
    "lightning_dh": "animations/lightning_dh.ExportJson",
    "clock_dh": "animations/clock_dh/clock_dh.ExportJson",
    "main_dh": "animations/main_dh/main_dh.ExportJson",
    "main_dh2": "animations/main_dh2/main_dh2.ExportJson",
    "main_dh3": "animations/main_dh3/main_dh3.ExportJson",
}


def bone(name, parent="", x=0, y=0, image="", z=0, rotation=0, scale=1.0, opacity=255):
    b = {"name": name, "parent": parent, "x": x, "y": y, "rotation": rotation, "scaleX": scale, "scaleY": scale,
         "opacity": opacity, "z": z, "image": image}
    return b


def anim(name, duration, loop, tracks):
    return {"name": name, "duration": duration, "loop": loop,
            "tracks": [{"bone": b, "keys": keys} for b, keys in tracks]}


def k(t, **v):
    d = {"t": round(t, 3)}
    d.update({a: (round(b, 2) if isinstance(b, float) else b) for a, b in v.items()})
    return d


def wave(prop, amp, period, base=0.0, steps=4, phase=0.0):
    """Keys of a smooth back-and-forth of one property over one period."""
    return [k(period * i / steps, **{prop: base + amp * math.sin(2 * math.pi * i / steps + phase)}) for i in range(steps + 1)]


def skeleton(art, name, atlas, size, bones, animations, anchor=(0.5, 0.5)):
    art.json(FILES[name], {"format": "zembrilo-skeleton", "version": 1, "name": name, "size": list(size),
                           "anchor": list(anchor), "atlas": atlas + ".plist", "bones": bones, "animations": animations})


# ---------------------------------------------------------------- parts
def blob(w, h, colour, rim=None, extra=""):
    gid, g = radial(colour, light=0.45, dark=-0.3)
    rim = rim or shade(colour, -0.55)
    return g, ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#%s)" stroke="%s" stroke-width="3"/>%s'
               % (w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3, gid, rim, extra))


BROWN = "#c8874a"


def bear_parts(art):
    A = GAME
    art.atlas(A, "bear_body.png", 70, 70, *blob(70, 70, BROWN, extra='<ellipse cx="35" cy="42" rx="20" ry="18" fill="#f4d6b0"/>'))
    face = ('<circle cx="16" cy="18" r="9" fill="%s" stroke="#6a3a10" stroke-width="3"/><circle cx="64" cy="18" r="9" fill="%s" stroke="#6a3a10" stroke-width="3"/>'
            % (BROWN, BROWN))
    g, b = blob(80, 72, BROWN, extra='<ellipse cx="40" cy="48" rx="16" ry="12" fill="#f4d6b0"/>'
                '<circle cx="28" cy="34" r="5" fill="#2a1a10"/><circle cx="52" cy="34" r="5" fill="#2a1a10"/>'
                '<circle cx="29.5" cy="32.5" r="1.8" fill="#fff"/><circle cx="53.5" cy="32.5" r="1.8" fill="#fff"/>'
                '<ellipse cx="40" cy="44" rx="6" ry="4" fill="#3a2010"/><path d="M34,52 Q40,58 46,52" fill="none" stroke="#3a2010" stroke-width="2.5"/>'
                '<circle cx="20" cy="46" r="5" fill="#ff8aa8" opacity="0.6"/><circle cx="60" cy="46" r="5" fill="#ff8aa8" opacity="0.6"/>')
    art.atlas(A, "bear_head.png", 80, 80, g, '<g transform="translate(0,8)">%s</g>' % b + face)
    art.atlas(A, "bear_arm.png", 22, 36, *blob(22, 36, BROWN))
    art.atlas(A, "bear_leg.png", 28, 26, *blob(28, 26, BROWN, extra='<ellipse cx="14" cy="15" rx="7" ry="5" fill="#f4d6b0"/>'))
    art.atlas(A, "bear_bow.png", 40, 24, "", '<path d="M20,12 L4,2 Q0,12 4,22Z M20,12 L36,2 Q40,12 36,22Z" fill="#ff5a9a" stroke="#8a1a4a" stroke-width="2.5"/>'
              '<circle cx="20" cy="12" r="5" fill="#ff8ac0" stroke="#8a1a4a" stroke-width="2.5"/>')


def bear(art):
    bear_parts(art)
    bones = [bone("root"), bone("body", "root", 0, 0, "bear_body.png", 2), bone("head", "body", 0, 46, "bear_head.png", 4),
             bone("bow", "head", 22, 30, "bear_bow.png", 5), bone("arm_l", "body", -34, 4, "bear_arm.png", 3),
             bone("arm_r", "body", 34, 4, "bear_arm.png", 3), bone("leg_l", "root", -18, -32, "bear_leg.png", 1),
             bone("leg_r", "root", 18, -32, "bear_leg.png", 1)]
    jump = anim("Animation1", 0.6, False, [
        ("root", [k(0, y=0), k(0.15, y=-6, scaleY=0.9), k(0.32, y=34, scaleY=1.05), k(0.5, y=0, scaleY=0.92), k(0.6, y=0, scaleY=1)]),
        ("arm_l", [k(0, rotation=0), k(0.32, rotation=-120), k(0.6, rotation=0)]),
        ("arm_r", [k(0, rotation=0), k(0.32, rotation=120), k(0.6, rotation=0)])])
    rest = anim("Animation2", 2.0, True, [
        ("body", [k(0, scaleY=1.0), k(1.0, scaleY=1.04), k(2.0, scaleY=1.0)]),
        ("head", wave("rotation", 5, 2.0)), ("arm_l", wave("rotation", 8, 2.0)), ("arm_r", wave("rotation", -8, 2.0))])
    dance = anim("Animation3", 1.6, False, [
        ("root", [k(0, rotation=0, y=0), k(0.2, rotation=-12, y=10), k(0.4, rotation=0, y=0), k(0.6, rotation=12, y=10),
                  k(0.8, rotation=0, y=0), k(1.0, rotation=-12, y=10), k(1.2, rotation=0, y=0), k(1.4, rotation=12, y=10), k(1.6, rotation=0, y=0)]),
        ("arm_l", [k(0, rotation=0), k(0.4, rotation=-150), k(0.8, rotation=-60), k(1.2, rotation=-150), k(1.6, rotation=0)]),
        ("arm_r", [k(0, rotation=0), k(0.4, rotation=60), k(0.8, rotation=150), k(1.2, rotation=60), k(1.6, rotation=0)])])
    wave_hi = anim("Animation4", 1.2, False, [
        ("arm_r", [k(0, rotation=0), k(0.2, rotation=140), k(0.4, rotation=100), k(0.6, rotation=140), k(0.8, rotation=100), k(1.2, rotation=0)]),
        ("head", [k(0, rotation=0), k(0.6, rotation=-10), k(1.2, rotation=0)])])
    enter = anim("Animation5", 0.8, False, [
        ("root", [k(0, y=-140, scaleX=0.8, scaleY=1.2), k(0.45, y=12, scaleX=1.05, scaleY=0.95), k(0.65, y=0, scaleX=0.95, scaleY=1.05), k(0.8, y=0, scaleX=1, scaleY=1)])])
    skeleton(art, "bear_dh", GAME, (110, 140), bones, [jump, rest, dance, wave_hi, enter])


def monster(art):
    d, b = pieces.monster()
    art.atlas(SYMBOL, "monster_body.png", 88, 88, d, b)
    art.atlas(SYMBOL, "monster_shadow.png", 60, 16, "", '<ellipse cx="30" cy="8" rx="28" ry="7" fill="#000" opacity="0.3"/>')
    bones = [bone("shadow", "", 0, -36, "monster_shadow.png", 0), bone("body", "", 0, 0, "monster_body.png", 1)]
    jump = anim("jump", 0.8, False, [
        ("body", [k(0, y=0, scaleY=1), k(0.15, y=-4, scaleY=0.85, scaleX=1.1), k(0.45, y=60, scaleY=1.1, scaleX=0.92),
                  k(0.7, y=88, scaleY=0.9, scaleX=1.08), k(0.8, y=88, scaleY=1, scaleX=1)]),
        ("shadow", [k(0, x=0, y=-36, scaleX=1), k(0.45, scaleX=0.6), k(0.8, y=52, scaleX=1)])])
    idle = anim("idle", 1.4, True, [
        ("body", [k(0, scaleX=1, scaleY=1), k(0.7, scaleX=1.05, scaleY=0.95), k(1.4, scaleX=1, scaleY=1)]),
        ("shadow", [k(0, scaleX=1), k(0.7, scaleX=1.08), k(1.4, scaleX=1)])])
    skeleton(art, "monster", SYMBOL, (88, 88), bones, [jump, idle])


def exit_marker(art):
    art.atlas(SYMBOL, "exit_arrow.png", 44, 34, "", '<path d="M6,4 H38 L22,30Z" fill="#ffd21a" stroke="#8a4a00" stroke-width="3" stroke-linejoin="round"/>')
    art.atlas(SYMBOL, "exit_glow.png", 80, 30, "", '<ellipse cx="40" cy="15" rx="38" ry="12" fill="#fff6a0" opacity="0.7"/>')
    bones = [bone("glow", "", 0, -4, "exit_glow.png", 0), bone("arrow", "", 0, 6, "exit_arrow.png", 1)]
    skeleton(art, "xialuo", SYMBOL, (80, 50), bones, [anim("down", 0.8, True, [
        ("arrow", [k(0, y=10, opacity=255), k(0.4, y=0, opacity=180), k(0.8, y=10, opacity=255)]),
        ("glow", [k(0, scaleX=1), k(0.4, scaleX=0.8), k(0.8, scaleX=1)])])])


def channel(art):
    art.atlas(SYMBOL, "channel_ring.png", 80, 30, "", '<ellipse cx="40" cy="15" rx="36" ry="11" fill="#2a1a4a" stroke="#b45cff" stroke-width="4"/>'
              '<ellipse cx="40" cy="15" rx="26" ry="6" fill="#6a3aaa" opacity="0.8"/>')
    art.atlas(SYMBOL, "channel_spark.png", 20, 20, "", '<path d="M10,0 Q11,9 20,10 Q11,11 10,20 Q9,11 0,10 Q9,9 10,0Z" fill="#fff"/>')
    bones = [bone("ring", "", 0, 0, "channel_ring.png", 0), bone("spark", "", 0, 0, "channel_spark.png", 1)]
    send = anim("send", 1.0, True, [("ring", wave("scaleX", 0.06, 1.0, 1.0)),
                                    ("spark", [k(0, y=12, opacity=255), k(1.0, y=-10, opacity=0)])])
    take = anim("take", 1.0, True, [("ring", wave("scaleX", 0.06, 1.0, 1.0)),
                                    ("spark", [k(0, y=-10, opacity=0), k(1.0, y=12, opacity=255)])])
    skeleton(art, "cake2", SYMBOL, (80, 40), bones, [send, take])


def lightning(art):
    art.atlas(SYMBOL, "bar_bolt.png", 96, 18, "", '<path d="M0,9 L16,3 L30,14 L46,4 L60,14 L76,4 L96,9" fill="none" stroke="#8ae0ff" stroke-width="6" '
              'stroke-linejoin="round"/><path d="M0,9 L16,3 L30,14 L46,4 L60,14 L76,4 L96,9" fill="none" stroke="#fff" stroke-width="2.5" stroke-linejoin="round"/>')
    art.atlas(SYMBOL, "bar_post.png", 16, 16, "", '<circle cx="8" cy="8" r="6" fill="#2f9bff" stroke="#fff" stroke-width="2.5"/>')
    flick = [k(0, opacity=255, scaleY=1), k(0.1, opacity=140, scaleY=-1), k(0.2, opacity=255, scaleY=1), k(0.35, opacity=200, scaleY=-1), k(0.5, opacity=255, scaleY=1)]
    # 0: a bar between a cell and the one above it (lying along the row); 1: between side-by-side cells
    bones = [bone("bolt", "", 0, 0, "bar_bolt.png", 0), bone("post_a", "", -46, 0, "bar_post.png", 1), bone("post_b", "", 46, 0, "bar_post.png", 1)]
    lying = anim("row", 0.5, True, [("bolt", [dict(x, rotation=0) for x in flick]),
                                    ("post_a", [k(0, x=-46, y=0)]), ("post_b", [k(0, x=46, y=0)])])
    standing = anim("column", 0.5, True, [("bolt", [dict(x, rotation=90) for x in flick]),
                                          ("post_a", [k(0, x=0, y=-46)]), ("post_b", [k(0, x=0, y=46)])])
    skeleton(art, "lightning_dh", SYMBOL, (100, 100), bones, [lying, standing])


def girl(art):
    art.atlas(MAP, "girl_body.png", 44, 50, "", '<path d="M22,2 L42,46 Q22,54 2,46Z" fill="#ff6fa8" stroke="#8a1a4a" stroke-width="3" stroke-linejoin="round"/>'
              '<path d="M10,34 Q22,40 34,34" stroke="#fff" stroke-width="3" fill="none"/>')
    art.atlas(MAP, "girl_head.png", 46, 46, *blob(46, 46, "#ffd8b8", "#8a4a2a",
              '<path d="M4,22 Q6,0 23,2 Q40,0 42,22 Q34,10 23,12 Q12,10 4,22Z" fill="#8a4a1a"/>'
              '<circle cx="16" cy="26" r="3" fill="#2a1a10"/><circle cx="30" cy="26" r="3" fill="#2a1a10"/>'
              '<path d="M18,33 Q23,37 28,33" stroke="#8a2a2a" stroke-width="2" fill="none"/>'))
    art.atlas(MAP, "girl_pin.png", 40, 16, "", '<ellipse cx="20" cy="8" rx="18" ry="6" fill="#000" opacity="0.3"/>')
    bones = [bone("shadow", "", 0, -40, "girl_pin.png", 0), bone("body", "", 0, -12, "girl_body.png", 1), bone("head", "body", 0, 32, "girl_head.png", 2)]
    skeleton(art, "girl_dh", MAP, (60, 100), bones, [anim("hop", 1.0, True, [
        ("body", [k(0, y=-12), k(0.5, y=2), k(1.0, y=-12)]), ("head", wave("rotation", 6, 1.0)),
        ("shadow", [k(0, scaleX=1), k(0.5, scaleX=0.75), k(1.0, scaleX=1)])])])


def map_decorations(art):
    # 1: a candy windmill, 2: a bobbing balloon with a basket, 3: a lollipop tree swaying
    art.atlas(MAP, "mill_tower.png", 60, 110, "", '<path d="M18,4 H42 L56,106 H4Z" fill="#fff0f8" stroke="#a0306a" stroke-width="4" stroke-linejoin="round"/>'
              '<path d="M14,40 H46 M10,72 H50" stroke="#ff8fc0" stroke-width="8"/>')
    blades = "".join('<rect x="56" y="4" width="16" height="56" rx="6" fill="%s" stroke="#6a2a4a" stroke-width="3" transform="rotate(%d 64 64)"/>'
                     % (c, a) for c, a in (("#ff5a9a", 0), ("#ffd21a", 90), ("#3fd24a", 180), ("#2f9bff", 270)))
    art.atlas(MAP, "mill_blades.png", 128, 128, "", blades + '<circle cx="64" cy="64" r="9" fill="#fff" stroke="#6a2a4a" stroke-width="3"/>')
    skeleton(art, "main_dh", MAP, (130, 180), [bone("tower", "", 0, -30, "mill_tower.png", 0), bone("blades", "", 0, 22, "mill_blades.png", 1)],
             [anim("turn", 4.0, True, [("blades", [k(0, rotation=0), k(2.0, rotation=180), k(4.0, rotation=360)])])])
    art.atlas(MAP, "balloon.png", 80, 100, *blob(80, 96, "#ff7ab6", extra='<path d="M40,2 V94" stroke="#fff" stroke-width="4" opacity="0.6"/>'
              '<path d="M14,20 Q40,60 66,20" stroke="#fff" stroke-width="4" fill="none" opacity="0.5"/>'))
    art.atlas(MAP, "basket.png", 40, 40, "", '<path d="M8,14 L4,0 M32,14 L36,0" stroke="#6a3a10" stroke-width="2.5"/>'
              '<rect x="4" y="12" width="32" height="26" rx="6" fill="#c8874a" stroke="#5a2a08" stroke-width="3"/>')
    skeleton(art, "main_dh2", MAP, (100, 170), [bone("balloon", "", 0, 30, "balloon.png", 1), bone("basket", "balloon", 0, -70, "basket.png", 0)],
             [anim("float", 3.0, True, [("balloon", [k(0, y=30), k(1.5, y=50), k(3.0, y=30)]), ("basket", wave("rotation", 5, 3.0))])])
    art.atlas(MAP, "tree_trunk.png", 24, 90, "", '<rect x="4" y="0" width="16" height="90" rx="6" fill="#fff" stroke="#c890b0" stroke-width="3"/>'
              '<path d="M4,20 L20,30 M4,50 L20,60" stroke="#ff8fc0" stroke-width="5"/>')
    swirl = "".join('<circle cx="50" cy="50" r="%d" fill="none" stroke="%s" stroke-width="9"/>' % (r, c)
                    for r, c in ((40, "#ff5a9a"), (28, "#fff"), (16, "#ffd21a")))
    art.atlas(MAP, "tree_top.png", 100, 100, "", '<circle cx="50" cy="50" r="46" fill="#3fd24a" stroke="#1a6a2a" stroke-width="4"/>' + swirl)
    skeleton(art, "main_dh3", MAP, (110, 190), [bone("trunk", "", 0, -45, "tree_trunk.png", 0), bone("top", "trunk", 0, 80, "tree_top.png", 1)],
             [anim("sway", 3.0, True, [("trunk", wave("rotation", 3, 3.0)), ("top", wave("rotation", 8, 3.0, phase=0.5))])])


def hanging_garland(art):
    art.atlas(GAME, "garland_string.png", 512, 30, "", '<path d="M0,4 Q256,40 512,4" fill="none" stroke="#fff" stroke-width="4"/>'
              '<path d="M0,4 Q256,40 512,4" fill="none" stroke="#ff8fc0" stroke-width="2" stroke-dasharray="10 8"/>')
    bones = [bone("string", "", 0, -75, "garland_string.png", 0)]
    tracks = []
    for i in range(6):
        nm = "candy%d" % i
        d, b = pieces.piece(i)
        art.atlas(GAME, "garland_candy_%d.png" % i, 44, 44, d, '<g transform="scale(0.5)">%s</g>' % b)
        x = -215 + i * 86
        y = -75 - 18 * math.sin(math.pi * (x + 256) / 512.0)
        bones.append(bone(nm, "", x, y - 20, "garland_candy_%d.png" % i, 1))
        tracks.append((nm, wave("rotation", 12, 2.4, phase=i * 0.9)))
    skeleton(art, "youxizhong", GAME, (512, 140), bones, [anim("swing", 2.4, True, tracks)], anchor=(0.5, 1.0))


def bonus(art):
    lid, lg = linear([(0, "#fff6a0", 1), (1, "#ff9a1a", 1)])
    # The words fit their picture with their outline: the title never shows cut at its ends.
    art.atlas(GAME, "bonus_word.png", 420, 100, lg, '<text x="210" y="68" font-family="DejaVu Sans" font-weight="bold" font-size="50" text-anchor="middle" '
              'fill="url(#%s)" stroke="#8a1a4a" stroke-width="9" stroke-linejoin="round" paint-order="stroke">Bonus Time!</text>' % lid)
    art.atlas(GAME, "bonus_rays.png", 300, 300, "", "".join(
        '<path d="M150,150 L%g,%g L%g,%g Z" fill="#fff6a0" opacity="0.5"/>' % (150 + 150 * math.cos(math.radians(a - 8)), 150 + 150 * math.sin(math.radians(a - 8)),
                                                                             150 + 150 * math.cos(math.radians(a + 8)), 150 + 150 * math.sin(math.radians(a + 8)))
        for a in range(0, 360, 30)))
    bones = [bone("rays", "", 0, 0, "bonus_rays.png", 0), bone("word", "", 0, 0, "bonus_word.png", 1)]
    skeleton(art, "bonus_time", GAME, (420, 300), bones, [anim("show", 1.5, False, [
        ("word", [k(0, scaleX=0.1, scaleY=0.1, opacity=0), k(0.25, scaleX=1.2, scaleY=1.2, opacity=255), k(0.4, scaleX=1, scaleY=1),
                  k(1.2, scaleX=1, scaleY=1, opacity=255), k(1.5, scaleX=1.3, scaleY=1.3, opacity=0)]),
        ("rays", [k(0, rotation=0, opacity=0), k(0.3, opacity=255), k(1.2, opacity=255), k(1.5, rotation=90, opacity=0)])])])


def clock(art):
    art.atlas(GAME, "clock_face.png", 120, 130, "", '<rect x="50" y="2" width="20" height="12" rx="4" fill="#2a5ab0"/>'
              '<circle cx="60" cy="72" r="54" fill="#fff" stroke="#2a5ab0" stroke-width="8"/>'
              + "".join('<rect x="58" y="24" width="4" height="10" fill="#2a5ab0" transform="rotate(%d 60 72)"/>' % a for a in range(0, 360, 30)))
    art.atlas(GAME, "clock_hand.png", 12, 90, "", '<rect x="3" y="0" width="6" height="48" rx="3" fill="#e0203a"/><circle cx="6" cy="45" r="6" fill="#e0203a"/>')
    bones = [bone("face", "", 0, 0, "clock_face.png", 0), bone("hand", "face", 0, -7, "clock_hand.png", 1)]
    skeleton(art, "clock_dh", GAME, (120, 130), bones, [anim("tick", 2.0, False, [
        ("face", [k(0, scaleX=0.2, scaleY=0.2, opacity=0), k(0.3, scaleX=1.15, scaleY=1.15, opacity=255), k(0.45, scaleX=1, scaleY=1),
                  k(0.6, rotation=-8), k(0.75, rotation=8), k(0.9, rotation=-8), k(1.05, rotation=0), k(1.7, opacity=255, scaleX=1, scaleY=1),
                  k(2.0, opacity=0, scaleX=0.6, scaleY=0.6)]),
        ("hand", [k(0, rotation=0), k(1.7, rotation=720)])])])


def win_star(art):
    d, b = star_shape(40, 42, 36)
    art.atlas(FX, "win_star.png", 80, 80, d, b)
    bones = [bone("flash", "", 0, 0, "fx_flash.png", 0), bone("star", "", 0, 0, "win_star.png", 1)]
    skeleton(art, "win_dh", FX, (120, 120), bones, [anim("land", 0.6, False, [
        ("star", [k(0, scaleX=3, scaleY=3, opacity=0, rotation=-90), k(0.3, scaleX=0.9, scaleY=0.9, opacity=255, rotation=0),
                  k(0.45, scaleX=1.1, scaleY=1.1), k(0.6, scaleX=1, scaleY=1)]),
        ("flash", [k(0, opacity=0, scaleX=0.5, scaleY=0.5), k(0.3, opacity=0), k(0.4, opacity=255, scaleX=1.6, scaleY=1.6), k(0.6, opacity=0, scaleX=2, scaleY=2)])])])


def jewel_sparkle(art):
    bones = [bone("ring", "", 0, 0, "fx_ring_5.png", 0, scale=0.5), bone("star", "", 0, 0, "fx_star.png", 1)]
    skeleton(art, "game_dh2", FX, (140, 140), bones, [anim("pop", 0.4, False, [
        ("ring", [k(0, scaleX=0.2, scaleY=0.2, opacity=255), k(0.4, scaleX=0.9, scaleY=0.9, opacity=0)]),
        ("star", [k(0, scaleX=0.3, scaleY=0.3, rotation=0), k(0.2, scaleX=1.2, scaleY=1.2), k(0.4, scaleX=0.2, scaleY=0.2, rotation=180, opacity=0)])])])


def gift_box(art):
    lid, lg = linear([(0, "#ff8ac0", 1), (1, "#d81b60", 1)])
    art.atlas(FX, "spree_box.png", 130, 100, lg, '<rect x="4" y="4" width="122" height="92" rx="10" fill="url(#%s)" stroke="#7a0030" stroke-width="4"/>'
              '<rect x="55" y="4" width="20" height="92" fill="#ffd21a" stroke="#a05a00" stroke-width="3"/>' % lid)
    art.atlas(FX, "spree_lid.png", 150, 50, "", '<rect x="4" y="8" width="142" height="38" rx="8" fill="#ff8ac0" stroke="#7a0030" stroke-width="4"/>'
              '<rect x="65" y="8" width="20" height="38" fill="#ffd21a" stroke="#a05a00" stroke-width="3"/>'
              '<path d="M75,8 C50,-20 30,0 60,8Z M75,8 C100,-20 120,0 90,8Z" fill="#ffd21a" stroke="#a05a00" stroke-width="3"/>')
    bones = [bone("glow", "", 0, 10, "fx_flash.png", 0, scale=2.0, opacity=0), bone("box", "", 0, -20, "spree_box.png", 1),
             bone("lid", "box", 0, 60, "spree_lid.png", 2)]
    idle = anim("wait", 1.6, True, [("box", [k(0, rotation=0), k(0.1, rotation=-6), k(0.2, rotation=6), k(0.3, rotation=-4), k(0.4, rotation=0), k(1.6, rotation=0)]),
                                    ("lid", [k(0, y=60), k(0.2, y=68), k(0.4, y=60), k(1.6, y=60)])])
    opening = anim("open", 0.8, False, [("box", [k(0, scaleX=1, scaleY=1), k(0.2, scaleX=1.15, scaleY=0.85), k(0.35, scaleX=0.95, scaleY=1.1), k(0.5, scaleX=1, scaleY=1)]),
                                        ("lid", [k(0, y=60, rotation=0, opacity=255), k(0.35, y=60), k(0.6, y=160, rotation=30, opacity=255), k(0.8, y=200, rotation=40, opacity=0)]),
                                        ("glow", [k(0, opacity=0), k(0.35, opacity=0), k(0.6, opacity=255), k(0.8, opacity=200)])])
    happy = anim("cheer", 1.2, True, [("box", [k(0, y=-20), k(0.3, y=-4), k(0.6, y=-20), k(1.2, y=-20)]),
                                      ("glow", [k(0, opacity=120), k(0.6, opacity=255), k(1.2, opacity=120)])])
    skeleton(art, "Spree_dh", FX, (160, 180), bones, [idle, opening, happy])


def fireworks(art):
    bones, tracks = [], []
    spots = [(-110, 20, 0, 0.0), (100, 60, 2, 0.25), (0, -20, 4, 0.5), (-50, 80, 1, 0.7), (120, -40, 3, 0.85)]
    for i, (x, y, c, t0) in enumerate(spots):
        nm = "burst%d" % i
        bones.append(bone(nm, "", x, y, "fx_burst_%d.png" % c, i, scale=0.1, opacity=0))
        tracks.append((nm, [k(0, scaleX=0.1, scaleY=0.1, opacity=0), k(t0, scaleX=0.1, scaleY=0.1, opacity=255),
                            k(t0 + 0.35, scaleX=0.8, scaleY=0.8, opacity=200), k(t0 + 0.6, scaleX=1.0, scaleY=1.0, opacity=0)]))
    skeleton(art, "Fireworks", FX, (400, 360), bones, [anim("bang", 1.5, False, tracks)])


def seawaves(art):
    for i, c in enumerate(("#7fd0ff", "#4ab0f0", "#2a8ae0")):
        d = "M0,30 " + " ".join("Q%d,%d %d,30" % (x + 32, 6 if (x // 64) % 2 else 54, x + 64) for x in range(0, 576, 64)) + " V120 H0Z"
        art.atlas(FX, "wave_%d.png" % i, 576, 120, "", '<path d="%s" fill="%s" opacity="0.9"/><path d="%s" fill="none" stroke="#fff" stroke-width="4" opacity="0.6"/>'
                  % (d, c, d.split(" V")[0]))
    bones = [bone("wave%d" % i, "", 0, 20 - i * 35, "wave_%d.png" % i, i) for i in range(3)]
    skeleton(art, "Seawaves_dh", FX, (512, 231), bones, [anim("roll", 3.0, True, [
        ("wave%d" % i, [k(0, x=-32 if i % 2 else 32), k(1.5, x=32 if i % 2 else -32), k(3.0, x=-32 if i % 2 else 32)]) for i in range(3)])])


def logo(art):
    lid, lg = linear([(0, "#fff6a0", 1), (0.5, "#ffb0d8", 1), (1, "#ff5a9a", 1)])
    art.atlas(LOADING, "logo_word.png", 440, 130, lg, '<text x="220" y="96" font-family="DejaVu Sans" font-weight="bold" font-size="84" text-anchor="middle" '
              'fill="url(#%s)" stroke="#8a1a5a" stroke-width="12" stroke-linejoin="round" paint-order="stroke">Zembrilo</text>' % lid)
    art.atlas(LOADING, "logo_sub.png", 300, 40, "", text(150, 30, "Sweet match puzzles", 24, "#ffffff", "#8a1a5a", 4))
    bones = [bone("word", "", 0, 100, "logo_word.png", 2), bone("sub", "", 0, 30, "logo_sub.png", 2)]
    tracks = [("word", [k(0, scaleX=1, scaleY=1), k(0.6, scaleX=1.04, scaleY=0.97), k(1.2, scaleX=1, scaleY=1), k(2.4, scaleX=1, scaleY=1)])]
    for i in range(6):
        d, b = pieces.piece(i)
        art.atlas(LOADING, "logo_candy_%d.png" % i, 60, 60, d, '<g transform="scale(0.6818)">%s</g>' % b)
        nm = "candy%d" % i
        x = -150 + i * 60
        bones.append(bone(nm, "", x, 190, "logo_candy_%d.png" % i, 1))
        t0 = 0.2 * i
        tracks.append((nm, [k(0, y=190), k(t0, y=190), k(t0 + 0.25, y=220), k(t0 + 0.5, y=190), k(2.4, y=190)]))
    skeleton(art, "logo_dh", LOADING, (460, 260), bones, [anim("Animation1", 2.4, True, tracks)])


def build(art):
    bear(art)
    monster(art)
    exit_marker(art)
    channel(art)
    lightning(art)
    girl(art)
    map_decorations(art)
    hanging_garland(art)
    bonus(art)
    clock(art)
    win_star(art)
    jewel_sparkle(art)
    gift_box(art)
    fireworks(art)
    seawaves(art)
    logo(art)


def data(art, src):
    # the logo screen's pictures
    from hud import sky_background
    d, b = sky_background(512, 911, "#ffb8dc", "#b8a8ff", [("#ffd0ea", 800, 24)], 3)
    art.jpeg("pic_logo/logo.jpg", 512, 911, d, b)
    lid, lg = linear([(0, "#fff07a", 1), (1, "#ff6fa8", 1)], 0, 0, 1, 0)
    art.file("pic_logo/loading_bar.png", 300, 20, lg, '<rect x="0" y="0" width="300" height="20" rx="10" fill="url(#%s)"/>'
             '<rect x="8" y="3" width="284" height="5" rx="2.5" fill="#fff" opacity="0.6"/>' % lid)
    art.file("pic_logo/loading2.png", 320, 36, "", '<rect x="2" y="2" width="316" height="32" rx="16" fill="none" stroke="#ffffff" stroke-width="4"/>')
    art.file("pic_logo/loading3.png", 340, 50, "", '<rect x="4" y="6" width="332" height="40" rx="20" fill="#5a2a6a" opacity="0.6"/>')
