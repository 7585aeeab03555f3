"""The board's and boosters' effects: the effect nodes (in csb_candy) with their timelines and
pictures, the praise words, and every particle file with its textures."""
import math

import pieces
from layout import W, key, layout, track
from svg import blur, linear, radial, rounded_star_path, shade, star_points, text

FX = "effect"
CANDY = "csb_candy/"
RAINBOW = [c for c, _ in pieces.COLOURS]


def ring(colour, r=60, width=10):
    gid, g = radial(colour, 0.5, 0.5, 0.5, light=0.6, dark=0)
    s = r + width
    body = ('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="%g" opacity="0.9"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#fff" stroke-width="%g" opacity="0.8"/>'
            % (s, s, r, colour, width, s, s, r, width * 0.35))
    return s * 2, g, body


def flash():
    gid, g = radial("#ffffff", 0.5, 0.5, 0.5, light=0, dark=0)
    i = "fl"
    g = ('<radialGradient id="%s"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
         '<stop offset="0.4" stop-color="#fff8c0" stop-opacity="0.8"/><stop offset="1" stop-color="#fff8c0" stop-opacity="0"/>'
         '</radialGradient>' % i)
    return g, '<circle cx="60" cy="60" r="60" fill="url(#%s)"/>' % i


def sparkle(colour="#ffffff"):
    return "", ('<path d="M30,0 Q34,26 60,30 Q34,34 30,60 Q26,34 0,30 Q26,26 30,0Z" fill="%s"/>'
                '<circle cx="30" cy="30" r="6" fill="#fff"/>' % colour)


def star(colour="#ffd21a"):
    return "", ('<path d="%s" fill="%s" stroke="#fff" stroke-width="3" stroke-linejoin="round"/>'
                % (rounded_star_path(30, 31, 27, 13), colour))


def beam(colour, h=940):
    i = "bm"
    g = ('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s" stop-opacity="0"/>'
         '<stop offset="0.3" stop-color="%s" stop-opacity="0.85"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="1"/>'
         '<stop offset="0.7" stop-color="%s" stop-opacity="0.85"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
         '</linearGradient>' % (i, colour, colour, colour, colour))
    body = '<rect x="0" y="0" width="70" height="%d" rx="35" fill="url(#%s)"/>' % (h, i)
    for y in range(40, h - 40, 90):
        body += '<path d="M35,%d l6,14 l-6,14 l-6,-14z" fill="#fff" opacity="0.9"/>' % y
    return g, body


def shock():
    i = "sh"
    g = ('<radialGradient id="%s"><stop offset="0.55" stop-color="#fff3a0" stop-opacity="0"/>'
         '<stop offset="0.8" stop-color="#ffb01a" stop-opacity="0.9"/><stop offset="0.92" stop-color="#fff" stop-opacity="1"/>'
         '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>' % i)
    return g, '<circle cx="140" cy="140" r="140" fill="url(#%s)"/>' % i


def burst(colours, n=12, r=130):
    body = ""
    for k in range(n):
        a0, a1 = math.radians(k * 360.0 / n - 7), math.radians(k * 360.0 / n + 7)
        c = colours[k % len(colours)]
        body += ('<path d="M%g,%g L%g,%g L%g,%g Z" fill="%s" opacity="0.85"/>'
                 % (r, r, r + r * math.cos(a0), r + r * math.sin(a0), r + r * math.cos(a1), r + r * math.sin(a1), c))
    body += '<circle cx="%g" cy="%g" r="%g" fill="#fff" opacity="0.9"/>' % (r, r, r * 0.25)
    return "", body


def rainbow_ring():
    body = ""
    for k, c in enumerate(RAINBOW):
        body += '<circle cx="150" cy="150" r="%d" fill="none" stroke="%s" stroke-width="9" opacity="0.85"/>' % (140 - k * 9, c)
    return "", body


def smoke():
    body = ""
    for k, (x, y, r) in enumerate(((60, 70, 40), (100, 60, 46), (130, 90, 38), (80, 110, 42), (40, 110, 30))):
        body += '<circle cx="%d" cy="%d" r="%d" fill="%s" opacity="0.8"/>' % (x, y, r, ["#8a8098", "#a098b0", "#b8b0c8"][k % 3])
    return "", body


def hammer_big():
    lid, lg = linear([(0, "#ffd86a", 1), (1, "#d0801a", 1)])
    body = ('<rect x="70" y="50" width="22" height="120" rx="9" fill="#a0622a" stroke="#4a2a08" stroke-width="5"/>'
            '<rect x="20" y="10" width="120" height="60" rx="16" fill="url(#%s)" stroke="#6a3a00" stroke-width="6"/>'
            '<rect x="32" y="18" width="70" height="12" rx="6" fill="#fff" opacity="0.6"/>' % lid)
    return lg, body


def glow_ring():
    fid, f = blur(4)
    return f, ('<circle cx="60" cy="60" r="48" fill="none" stroke="#fff6a0" stroke-width="12" filter="url(#%s)"/>'
               '<circle cx="60" cy="60" r="48" fill="none" stroke="#ffffff" stroke-width="4" stroke-dasharray="10 8"/>' % fid)


PRAISE = [("good", "Good!", "#3fd24a"), ("great", "Great!", "#2f9bff"), ("cool", "Cool!", "#b45cff"),
          ("excellent", "Excellent!", "#ff9a1a"), ("perfect", "Perfect!", "#ff3b4e")]


def praise_word(label, colour):
    lid, lg = linear([(0, "#ffffff", 1), (0.5, shade(colour, 0.5), 1), (1, colour, 1)])
    size = 64 if len(label) < 8 else 52
    body = ('<text x="180" y="72" font-family="DejaVu Sans" font-weight="bold" font-size="%d" text-anchor="middle" '
            'fill="url(#%s)" stroke="%s" stroke-width="9" stroke-linejoin="round" paint-order="stroke">%s</text>'
            % (size, lid, shade(colour, -0.6), label))
    body += '<path d="M20,20 l6,12 l12,6 l-12,6 l-6,12 l-6,-12 l-12,-6 l12,-6z" fill="#fff"/>'
    return lg, body


def fx_sprite(name, frame, pos=(0, 0), **kw):
    return W(name, "Sprite", pos, image=frame, **kw)


def node(name, widgets, tracks, duration, loop_name=None, fit=None):
    """An effect node; its root is centred, its children stand around (0, 0). fit squeezes the
    timeline into that many frames: the game removes a node after a fixed time at a fixed timeline
    speed, and the whole effect should play before that."""
    if fit is not None and fit != duration:
        f = float(fit) / duration
        tracks = [track(t["widget"], t["property"], [dict(kk, frame=int(round(kk["frame"] * f))) for kk in t["keys"]])
                  for t in tracks]
        duration = fit
    return layout(name, widgets, tracks, duration,
                  [{"name": loop_name or "play", "start": 0, "end": duration}], size=(0, 0))


def grow_fade(widget, s0, s1, f0, f1, fade_from=None, ease="out"):
    t = [track(widget, "scale", [key(f0, s0), key(f1, s1, ease)])]
    t.append(track(widget, "opacity", [key(fade_from if fade_from is not None else f0, 255), key(f1, 0, "in")]))
    return t


def sparks_widgets(prefix, n, frame, radius, f1, colour_scale=0.5):
    ws, ts = [], []
    for k in range(n):
        a = 2 * math.pi * k / n
        nm = "%s%d" % (prefix, k)
        ws.append(fx_sprite(nm, frame, (0, 0), scale=colour_scale))
        ts.append(track(nm, "position", [key(0, [0, 0]), key(f1, [round(radius * math.cos(a), 1), round(radius * math.sin(a), 1)], "out")]))
        ts.append(track(nm, "opacity", [key(int(f1 * 0.5), 255), key(f1, 0)]))
        ts.append(track(nm, "rotation", [key(0, 0), key(f1, 180)]))
    return ws, ts


def effect_nodes(art):
    N = {}
    for c in range(6):
        ws = [fx_sprite("Ring", "fx_ring_%d.png" % c), fx_sprite("Flash", "fx_flash.png")]
        ts = grow_fade("Ring", 0.3, 1.6, 0, 18) + grow_fade("Flash", 0.5, 1.2, 0, 12)
        sw, st = sparks_widgets("Spark", 6, "fx_spark.png", 120, 18)
        N["effect_candy_destroy_%d.csb" % c] = node("effect_candy_destroy_%d" % c, ws + sw, ts + st, 18)
        ws = [fx_sprite("Beam", "fx_beam_%d.png" % c), fx_sprite("Core", "fx_beam_core.png")]
        ts = [track("Beam", "scale", [key(0, [0.2, 0.3]), key(8, [1.3, 1.0], "out"), key(30, [0.1, 1.0], "in")]),
              track("Beam", "opacity", [key(0, 255), key(30, 0, "in")]),
              track("Core", "scale", [key(0, [0.3, 0.3]), key(6, [1.0, 1.0], "out"), key(24, [0.2, 1.0], "in")]),
              track("Core", "opacity", [key(12, 255), key(24, 0)])]
        N["effect_col_line_%d.csb" % c] = node("effect_col_line_%d" % c, ws, ts, 30, fit=27)
        ws = [fx_sprite("Burst", "fx_burst_%d.png" % c), fx_sprite("Ring", "fx_ring_%d.png" % c)]
        # the burst stays about one cell wide, so a whole column bursting is not one blur
        ts = grow_fade("Burst", 0.2, 1.15, 0, 18) + grow_fade("Ring", 0.2, 1.5, 0, 18) + \
            [track("Burst", "rotation", [key(0, 0), key(18, 90)])]
        N["effect_same_exp_%d.csb" % c] = node("effect_same_exp_%d" % c, ws, ts, 18)
    sw, st = sparks_widgets("Spark", 10, "fx_star.png", 220, 24, 0.8)
    N["effect_bomb.csb"] = node("effect_bomb", [fx_sprite("Shock", "fx_shock.png"), fx_sprite("Flash", "fx_flash.png", scale=2)] + sw,
                                grow_fade("Shock", 0.2, 1.8, 0, 20) + grow_fade("Flash", 1.0, 3.0, 0, 14) + st, 24, fit=15)
    N["effect_same_exp.csb"] = node("effect_same_exp", [fx_sprite("Rainbow", "fx_rainbow_ring.png"), fx_sprite("Burst", "fx_burst_rainbow.png")],
                                    grow_fade("Rainbow", 0.1, 2.4, 0, 40, 20) + grow_fade("Burst", 0.3, 1.6, 0, 40, 24) +
                                    [track("Burst", "rotation", [key(0, 0), key(40, 240)])], 40)
    N["effect_same_same.csb"] = node("effect_same_same", [fx_sprite("Rainbow", "fx_rainbow_ring.png"), fx_sprite("Rainbow2", "fx_rainbow_ring.png"),
                                                          fx_sprite("Flash", "fx_flash.png", scale=4)],
                                     grow_fade("Rainbow", 0.1, 4.0, 0, 60, 30) + grow_fade("Rainbow2", 0.1, 3.0, 15, 60, 40) +
                                     grow_fade("Flash", 1, 8, 0, 40), 60, fit=22)
    sw, st = sparks_widgets("Spark", 8, "fx_spark.png", 90, 20)
    N["effect_combine.csb"] = node("effect_combine", [fx_sprite("Star", "fx_star.png")] + sw,
                                   [track("Star", "scale", [key(0, 0.2), key(10, 1.6, "backOut"), key(20, 0.6)]),
                                    track("Star", "rotation", [key(0, 0), key(20, 144)]),
                                    track("Star", "opacity", [key(12, 255), key(20, 0)])] + st, 20)
    sw, st = sparks_widgets("Spark", 8, "fx_star.png", 200, 24, 0.7)
    N["effect_time_bomb.csb"] = node("effect_time_bomb", [fx_sprite("Smoke", "fx_smoke.png"), fx_sprite("Shock", "fx_shock.png"),
                                                          fx_sprite("Flash", "fx_flash.png", scale=2)] + sw,
                                     grow_fade("Smoke", 0.4, 2.2, 0, 24, 8) + grow_fade("Shock", 0.2, 2.0, 0, 18) +
                                     grow_fade("Flash", 1, 3.5, 0, 12) + st, 24, fit=18)
    # Boosters.
    sw, st = sparks_widgets("Spark", 8, "fx_star.png", 160, 50, 0.6)
    N["effect_magic/csbeffect_magic_hammer_do.csb"] = node(
        "csbeffect_magic_hammer_do", [fx_sprite("Hammer", "fx_hammer.png", (60, 80)), fx_sprite("Impact", "fx_shock.png")] + sw,
        [track("Hammer", "rotation", [key(0, -60), key(20, 20, "in"), key(28, 0, "out")]),
         track("Hammer", "opacity", [key(40, 255), key(50, 0)]),
         track("Impact", "scale", [key(0, 0), key(20, 0), key(34, 1.6, "out")]),
         track("Impact", "opacity", [key(20, 255), key(40, 0)])] +
        [track(t["widget"], t["property"], [dict(k, frame=k["frame"] + 20) for k in t["keys"]]) for t in st], 70, fit=60)
    sw, st = sparks_widgets("Spark", 12, "fx_star.png", 300, 40, 0.9)
    N["effect_magic/csbeffect_magic_bomb_do.csb"] = node(
        "csbeffect_magic_bomb_do", [fx_sprite("Shock", "fx_shock.png"), fx_sprite("Shock2", "fx_shock.png"), fx_sprite("Flash", "fx_flash.png", scale=3)] + sw,
        grow_fade("Shock", 0.2, 2.6, 0, 30) + grow_fade("Shock2", 0.2, 2.0, 10, 40) + grow_fade("Flash", 1, 5, 0, 20) + st, 45)
    N["effect_magic/csbeffect_magic_same_do.csb"] = node(
        "csbeffect_magic_same_do", [fx_sprite("Rainbow", "fx_rainbow_ring.png"), fx_sprite("Burst", "fx_burst_rainbow.png")],
        grow_fade("Rainbow", 0.2, 3.0, 0, 60, 30) + grow_fade("Burst", 0.2, 2.0, 0, 60, 36) +
        [track("Burst", "rotation", [key(0, 0), key(60, 360)])], 60)
    for tool in ("hammer", "bomb", "same"):
        N["effect_magic/csbeffect_magic_%s_selected.csb" % tool] = node(
            "csbeffect_magic_%s_selected" % tool, [fx_sprite("Glow", "fx_glow_ring.png"), fx_sprite("Icon", "magic_%s.png" % tool)],
            [track("Glow", "rotation", [key(0, 0), key(60, 180)]),
             track("Glow", "scale", [key(0, 1.0), key(30, 1.12, "sineInOut"), key(60, 1.0, "sineInOut")]),
             track("Icon", "scale", [key(0, 1.0), key(30, 1.1, "sineInOut"), key(60, 1.0, "sineInOut")])], 60, "loop")
    sw, st = sparks_widgets("Spark", 10, "fx_star.png", 140, 36, 0.6)
    N["effect_magic/csbeffect_magic_buy_above.csb"] = node(
        "csbeffect_magic_buy_above", [fx_sprite("Flash", "fx_flash.png", scale=1.5)] + sw, grow_fade("Flash", 0.5, 2.5, 0, 30) + st, 40)
    for name, label, colour in PRAISE:
        N["%s_Node.csb" % name] = node("%s_Node" % name, [fx_sprite("Word", "fx_word_%s.png" % name), fx_sprite("Shine", "fx_flash.png", (0, 0), zorder=-1)],
                                       [track("Word", "scale", [key(0, 0.2), key(12, 1.25, "backOut"), key(20, 1.0), key(80, 1.0), key(100, 1.3)]),
                                        track("Word", "opacity", [key(0, 0), key(8, 255), key(80, 255), key(100, 0)]),
                                        track("Word", "position", [key(0, [0, -20]), key(12, [0, 0], "out"), key(100, [0, 40])]),
                                        track("Shine", "scale", [key(0, 0.5), key(14, 3.0, "out")]),
                                        track("Shine", "opacity", [key(0, 200), key(24, 0)])], 100)
    for path, doc in N.items():
        art.json(CANDY + path, doc)


# Particle files: the keys of common particle editors; values not given take these.
BASE = {
    "configName": "", "maxParticles": 40, "duration": 0.3, "emitterType": 0, "particleLifespan": 0.8,
    "particleLifespanVariance": 0.3, "angle": 90, "angleVariance": 180, "speed": 160, "speedVariance": 60,
    "gravityx": 0, "gravityy": -300, "radialAcceleration": 0, "radialAccelVariance": 0, "tangentialAcceleration": 0,
    "tangentialAccelVariance": 0, "sourcePositionx": 0, "sourcePositiony": 0, "sourcePositionVariancex": 6,
    "sourcePositionVariancey": 6, "startParticleSize": 24, "startParticleSizeVariance": 8, "finishParticleSize": 6,
    "finishParticleSizeVariance": 2, "rotationStart": 0, "rotationStartVariance": 180, "rotationEnd": 360,
    "rotationEndVariance": 180, "startColor": (1, 1, 1, 1), "startColorVariance": (0, 0, 0, 0),
    "finishColor": (1, 1, 1, 0), "finishColorVariance": (0, 0, 0, 0), "blendFuncSource": 770,
    "blendFuncDestination": 771, "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0, "minRadiusVariance": 0,
    "rotatePerSecond": 0, "rotatePerSecondVariance": 0, "textureFileName": "p_star.png",
}

ADD = {"blendFuncSource": 770, "blendFuncDestination": 1}  # glowing: added to what is below

PARTICLES = {
    # the board
    "particle/jewel_destroy.plist": dict(maxParticles=14, duration=0.08, speed=220, gravityy=-600, startParticleSize=26,
                                         finishParticleSize=14, particleLifespan=0.6, textureFileName="jewel_piece_0.png"),
    "particle/particle_symbol.plist": dict(maxParticles=16, duration=0.1, speed=200, gravityy=-700, startParticleSize=30,
                                           finishParticleSize=18, particleLifespan=0.7, textureFileName="obstacle_dh_01.png",
                                           emissionRate=160),
    "particle/particle_zhangaiwu_01.plist": dict(maxParticles=14, duration=0.1, speed=150, gravityy=-400,
                                                 startParticleSize=28, finishParticleSize=12, textureFileName="jelly1_dh.png"),
    "particle/particle_symbol_light.plist": dict(ADD, maxParticles=6, duration=0.05, speed=20, gravityy=0, angleVariance=180,
                                                 startParticleSize=120, finishParticleSize=180, particleLifespan=0.3,
                                                 particleLifespanVariance=0.05, textureFileName="particle_symbol_light.png"),
    "particle/particle_click_star.plist": dict(ADD, maxParticles=24, duration=0.15, speed=180, gravityy=0,
                                               startColor=(1, 0.9, 0.3, 1), textureFileName="p_star.png"),
    "particle/daily.plist": dict(ADD, maxParticles=20, duration=0.15, speed=120, gravityy=0, startParticleSize=20,
                                 startColor=(1, 1, 0.7, 1), textureFileName="p_spark.png"),
    "particle/xialuoguang.plist": dict(ADD, maxParticles=30, duration=0.3, speed=60, gravityy=80, startParticleSize=30,
                                       startColor=(1, 0.95, 0.5, 1), textureFileName="p_spark.png"),
    "particle/particle_award_star_fly.plist": dict(ADD, maxParticles=60, duration=-1, speed=30, gravityy=0, angleVariance=180,
                                                   particleLifespan=0.4, startParticleSize=26, finishParticleSize=4,
                                                   startColor=(1, 0.9, 0.4, 1), emissionRate=120, textureFileName="p_star.png"),
    "csb_candy/play_effect_particle_daoju_star.plist": dict(ADD, maxParticles=20, duration=0.6, speed=50, gravityy=40,
                                                            startParticleSize=22, sourcePositionVariancex=30,
                                                            sourcePositionVariancey=30, textureFileName="p_star.png"),
    # the level screen
    "particle/guozi.plist": dict(ADD, maxParticles=12, duration=-1, speed=20, gravityy=30, particleLifespan=1.2,
                                 startParticleSize=12, sourcePositionVariancex=4, sourcePositionVariancey=60,
                                 emissionRate=8, textureFileName="p_spark.png"),
    "particle/pgy.plist": dict(maxParticles=18, duration=0.2, speed=200, gravityy=-500, startParticleSize=18,
                               textureFileName="p_candy.png", startColorVariance=(0.4, 0.4, 0.4, 0)),
    "particle/heart.plist": dict(maxParticles=24, duration=2.0, angle=90, angleVariance=30, speed=90, gravityy=40,
                                 particleLifespan=1.6, startParticleSize=28, finishParticleSize=18, rotationStartVariance=20,
                                 rotationEnd=0, rotationEndVariance=20, emissionRate=12, textureFileName="p_heart.png"),
    # the world map
    "particle/chansongmen.plist": dict(ADD, emitterType=1, maxParticles=40, duration=-1, particleLifespan=1.2,
                                       maxRadius=36, minRadius=4, rotatePerSecond=180, startParticleSize=14,
                                       startColor=(0.8, 0.6, 1, 1), emissionRate=30, textureFileName="p_spark.png"),
    "particle/chongzi.plist": dict(maxParticles=4, duration=-1, angle=0, angleVariance=180, speed=25, gravityy=0,
                                   particleLifespan=5, startParticleSize=26, finishParticleSize=26, rotationStartVariance=30,
                                   rotationEnd=0, rotationEndVariance=30, sourcePositionVariancex=60, sourcePositionVariancey=40,
                                   finishColor=(1, 1, 1, 0.6), emissionRate=0.8, textureFileName="p_butterfly.png"),
    "particle/sha2.plist": dict(ADD, maxParticles=30, duration=-1, angle=90, angleVariance=20, speed=20, gravityy=0,
                                particleLifespan=4, startParticleSize=10, sourcePositionVariancex=256,
                                sourcePositionVariancey=400, emissionRate=7, textureFileName="p_spark.png"),
    "particle/texiaoku_6_1.plist": dict(ADD, maxParticles=20, duration=-1, angle=90, angleVariance=15, speed=40, gravityy=0,
                                        particleLifespan=2, startParticleSize=16, sourcePositionVariancex=30,
                                        emissionRate=10, startColor=(1, 0.8, 0.9, 1), textureFileName="p_bubble.png"),
    # dialogs, loading
    "particle/coin_dh.plist": dict(maxParticles=24, duration=0.3, speed=260, angleVariance=50, gravityy=-700,
                                   startParticleSize=28, finishParticleSize=26, rotationEnd=720, textureFileName="p_coin.png"),
    "particle/coin_dh_0_1.plist": dict(ADD, maxParticles=30, duration=0.3, speed=160, gravityy=0, startParticleSize=16,
                                       startColor=(1, 0.9, 0.4, 1), textureFileName="p_spark.png"),
    "particle/xiaxue.plist": dict(maxParticles=60, duration=-1, angle=270, angleVariance=15, speed=60, gravityy=-10,
                                  particleLifespan=8, startParticleSize=16, finishParticleSize=12,
                                  sourcePositionVariancex=280, sourcePositionVariancey=10,
                                  emissionRate=8, textureFileName="p_snow.png"),
    "particle/loading3.plist": dict(ADD, maxParticles=30, duration=-1, speed=30, gravityy=40, particleLifespan=1,
                                    startParticleSize=14, sourcePositionVariancex=150, sourcePositionVariancey=4,
                                    emissionRate=30, textureFileName="p_spark.png"),
}
for k in (1, 2, 3):  # the level backgrounds' drifting sweets and bubbles
    PARTICLES["particle/pt_level_%d.plist" % k] = dict(
        maxParticles=24, duration=-1, angle=90, angleVariance=10, speed=28, speedVariance=10, gravityy=0,
        particleLifespan=9, particleLifespanVariance=3, startParticleSize=22, startParticleSizeVariance=10,
        finishParticleSize=22, sourcePositionVariancex=260, sourcePositionVariancey=300,
        startColor=(1, 1, 1, 0.6), finishColor=(1, 1, 1, 0), emissionRate=1.6,
        textureFileName=("p_bubble.png", "p_candy.png", "p_snow.png")[k - 1])


def plist(values):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>"]
    flat = {}
    for k, v in values.items():
        if isinstance(v, tuple):
            for part, x in zip(("Red", "Green", "Blue", "Alpha"), v):
                flat[k + part] = x
        else:
            flat[k] = v
    if "emissionRate" not in flat:
        flat["emissionRate"] = round(flat["maxParticles"] / max(0.01, flat["particleLifespan"]), 3)
    for k in sorted(flat):
        v = flat[k]
        out.append("    <key>%s</key>" % k)
        if isinstance(v, str):
            out.append("    <string>%s</string>" % v)
        elif isinstance(v, int) and not isinstance(v, bool):
            out.append("    <integer>%d</integer>" % v)
        else:
            out.append("    <real>%g</real>" % v)
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def particle_textures(art):
    P = "particle/"
    for c in range(6):
        d, b = pieces.piece(c)
        art.file(P + "jewel_piece_%d.png" % c, 32, 32, d, '<g transform="scale(0.3636)">%s</g>' % b)
    for n in (1, 2):
        for name, fn in (("jelly%d_dh", pieces.jelly), ("move_stone%d_dh", pieces.move_stone), ("chocolate%d_dh", pieces.chocolate)):
            d, b = fn(n)
            art.file(P + (name % n) + ".png", 32, 32, d, '<g transform="scale(0.3636)">%s</g>' % b)
    for name, fn in (("oil1_dh", lambda: pieces.oil(1)), ("lock1_dh", lambda: pieces.lock(1)), ("stone_oil_dh", pieces.stone_oil)):
        d, b = fn()
        art.file(P + name + ".png", 32, 32, d, '<g transform="scale(0.3636)">%s</g>' % b)
    for n in range(1, 6):
        d, b = pieces.stone(n)
        art.file(P + "obstacle_dh_0%d.png" % n, 32, 32, d, '<g transform="scale(0.3636)">%s</g>' % b)
    d, b = flash()
    art.file(P + "particle_symbol_light.png", 60, 60, d, '<g transform="scale(0.5)">%s</g>' % b)
    d, b = star()
    for folder in (P, CANDY):
        art.file(folder + "p_star.png", 30, 30, d, '<g transform="scale(0.5)">%s</g>' % b)
    d, b = sparkle("#fff8d0")
    art.file(P + "p_spark.png", 30, 30, d, '<g transform="scale(0.5)">%s</g>' % b)
    art.file(P + "p_heart.png", 32, 32, "", '<g transform="scale(0.3636)"><path d="%s" fill="#ff4a7a" stroke="#fff" stroke-width="5"/></g>' % pieces.SHAPES["heart"])
    d, b = pieces.piece(1)
    art.file(P + "p_candy.png", 32, 32, d, '<g transform="scale(0.3636)">%s</g>' % b)
    art.file(P + "p_coin.png", 32, 32, *coin_texture())
    art.file(P + "p_snow.png", 24, 24, "", '<circle cx="12" cy="12" r="9" fill="#fff" opacity="0.95"/><circle cx="9" cy="9" r="3" fill="#eef"/>')
    art.file(P + "p_bubble.png", 32, 32, "", '<circle cx="16" cy="16" r="13" fill="#fff" opacity="0.25" stroke="#fff" stroke-width="2"/>'
             '<ellipse cx="11" cy="10" rx="4" ry="2.5" fill="#fff" opacity="0.9"/>')
    art.file(P + "p_butterfly.png", 40, 32, "", '<path d="M20,16 C8,0 0,6 4,16 C0,26 8,32 20,16 C32,32 40,26 36,16 C40,6 32,0 20,16Z" '
             'fill="#ff9ad0" stroke="#a02a6a" stroke-width="2"/><rect x="18.5" y="8" width="3" height="18" rx="1.5" fill="#5a2a4a"/>')


def coin_texture():
    from svg import coin
    return coin(16, 16, 14)


def build(art):
    for c in range(6):
        size, g, b = ring(RAINBOW[c])
        art.atlas(FX, "fx_ring_%d.png" % c, size, size, g, b)
        art.atlas(FX, "fx_beam_%d.png" % c, 70, 940, *beam(RAINBOW[c]))
        art.atlas(FX, "fx_burst_%d.png" % c, 260, 260, *burst([RAINBOW[c], shade(RAINBOW[c], 0.5)]))
    art.atlas(FX, "fx_beam_core.png", 70, 940, *beam("#ffffff"))
    art.atlas(FX, "fx_flash.png", 120, 120, *flash())
    art.atlas(FX, "fx_spark.png", 60, 60, *sparkle("#fff6c0"))
    art.atlas(FX, "fx_star.png", 60, 60, *star())
    art.atlas(FX, "fx_shock.png", 280, 280, *shock())
    art.atlas(FX, "fx_rainbow_ring.png", 300, 300, *rainbow_ring())
    art.atlas(FX, "fx_burst_rainbow.png", 260, 260, *burst(RAINBOW, 18))
    art.atlas(FX, "fx_smoke.png", 180, 160, *smoke())
    art.atlas(FX, "fx_hammer.png", 160, 180, *hammer_big())
    art.atlas(FX, "fx_glow_ring.png", 120, 120, *glow_ring())
    for name, label, colour in PRAISE:
        art.atlas(FX, "fx_word_%s.png" % name, 360, 100, *praise_word(label, colour))
    effect_nodes(art)
    particle_textures(art)
    for path, values in sorted(PARTICLES.items()):
        v = dict(BASE)
        v.update(values)
        v["configName"] = path.rsplit("/", 1)[-1][:-6]
        art.text(path, plist(v))
