"""The dialogs: their layouts (in csb_ui) and the panels, buttons and pictures they show."""
import math

import pieces
from layout import W, dialog, key, layout, names, track
from svg import blur, button, coin, linear, panel, radial, rounded_star_path, shade, star_shape, text

UI = "csb_ui/"
LOADING = "loading/loading"
NUM_FONT = "fonts/ui_num.fnt"


def titled_panel(w, h, title, ribbon="#ff5a9a"):
    """A rounded cream panel with a ribbon carrying its title across the top."""
    d, b = panel(w, h - 30)
    b = '<g transform="translate(0,30)">%s</g>' % b
    lid, lg = linear([(0, shade(ribbon, 0.35), 1), (1, ribbon, 1)])
    rw = min(w - 40, max(220, len(title) * 22 + 60))
    x0 = (w - rw) / 2.0
    rim = shade(ribbon, -0.5)
    b += ('<path d="M%g,14 h%g l-14,22 l14,22 h-%g l14,-22z" fill="%s" stroke="%s" stroke-width="3"/>'
          % (x0 - 26, 40, 40, shade(ribbon, -0.2), rim))
    b += ('<path d="M%g,14 h-40 l14,22 l-14,22 h40 l-14,-22z" fill="%s" stroke="%s" stroke-width="3"/>'
          % (x0 + rw + 26, shade(ribbon, -0.2), rim))
    b += '<rect x="%g" y="4" width="%g" height="58" rx="16" fill="url(#%s)" stroke="%s" stroke-width="4"/>' % (x0, rw, lid, rim)
    if title:
        b += text(w / 2.0, 45, title, 30, "#ffffff", rim, 5)
    return d + lg, b


def close_button():
    d, b = button(64, 64, "#ff3b4e", r=28)
    b += '<path d="M21,19 L43,41 M43,19 L21,41" stroke="#fff" stroke-width="7" stroke-linecap="round"/>'
    return d, b


def labelled(w, h, colour, label, icon=""):
    return button(w, h, colour, label, icon)


def coin_icon(r=20):
    d, b = coin(r + 2, r + 2, r)
    return d, b


def video_icon(x, y):
    return ('<rect x="%g" y="%g" width="34" height="26" rx="6" fill="#fff"/>'
            '<path d="M%g,%g l10,7 l-10,7z" fill="#2f9bff"/>' % (x, y, x + 13, y + 6))


def cd_body(defs, body):
    """An icon's gradients travel inside its body, so it can be added to a button's picture."""
    return "<defs>%s</defs>%s" % (defs, body)


def watch_word(colour):
    return text(110, 42, "Watch", 26, "#ffffff", shade(colour, -0.55))


def amount_badge():
    return "", '<rect x="4" y="4" width="56" height="32" rx="16" fill="#ff5a9a" stroke="#ffffff" stroke-width="3"/>'


def sign_coins(n):
    """Day n's reward: a pile of coins that grows with the day."""
    d, b = "", ""
    count = 1 + (n + 1) // 2
    for k in range(count):
        cd, cb = coin(30 + (k % 2) * 8 - 4, 38 - k * 5, 16)
        d += cd
        b += cb
    return d, b


def coin_pile(n):
    d, b = "", ""
    for k in range(n + 1):
        cd, cb = coin(40 + (k % 3 - 1) * 16, 58 - (k // 3) * 12 - (k % 2) * 4, 16)
        d += cd
        b += cb
    return d, b


def gift_box_big():
    d, b = pieces.gift()
    return d, '<g transform="translate(4,4) scale(1.15)">%s</g>' % b


def star_slot():
    return star_shape(40, 42, 36, empty=True)


def rays():
    lid, lg = linear([(0, "#fff6a0", 0.9), (1, "#fff6a0", 0)])
    body = ""
    for k in range(12):
        a0, a1 = math.radians(k * 30 - 6), math.radians(k * 30 + 6)
        body += ('<path d="M150,150 L%g,%g L%g,%g Z" fill="#fff6a0" opacity="0.45"/>'
                 % (150 + 150 * math.cos(a0), 150 + 150 * math.sin(a0), 150 + 150 * math.cos(a1), 150 + 150 * math.sin(a1)))
    return lg, body


def glow():
    gid, g = radial("#fff6a0", 0.5, 0.5, 0.5, light=0, dark=0)
    fid, f = blur(6)
    return g + f, '<circle cx="50" cy="50" r="38" fill="#fff6a0" opacity="0.85" filter="url(#%s)"/>' % fid


def day_card(state, day=None):
    """Sign-in day cards: 'open' (not yet), 'claimed' (dr_b5), 'today' (dr_b10)."""
    colour = {"open": "#ffe0f0", "claimed": "#d8d0e0", "today": "#fff2a0"}[state]
    rim = {"open": "#c0588a", "claimed": "#8a8098", "today": "#d08a00"}[state]
    lid, lg = linear([(0, shade(colour, 0.4), 1), (1, colour, 1)])
    b = ('<rect x="4" y="6" width="92" height="110" rx="16" fill="#000" opacity="0.2"/>'
         '<rect x="4" y="4" width="92" height="110" rx="16" fill="url(#%s)" stroke="%s" stroke-width="4"/>' % (lid, rim))
    return lg, b


def day_label(n, faded):
    fill = "#a098b0" if faded else "#ff5a9a"
    return "", text(40, 22, "Day %d" % n, 20, "#ffffff" if not faded else "#e8e4f0", fill, 4)


def tick_big():
    return "", ('<circle cx="24" cy="24" r="21" fill="#3fd24a" stroke="#fff" stroke-width="4"/>'
                '<path d="M13,25 L21,33 L36,16" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')


def word(label, size, fill, rim, w, h):
    return "", text(w / 2.0, h / 2.0 + size * 0.35, label, size, fill, rim, size * 0.18)


def moves_icon():
    d, b = pieces.piece(2)
    b = '<g transform="translate(6,6) scale(0.8)">%s</g>' % b
    b += '<circle cx="64" cy="64" r="21" fill="#3fd24a" stroke="#fff" stroke-width="3"/>'
    return d, b


def time_icon():
    b = ('<circle cx="40" cy="44" r="30" fill="#fff" stroke="#2a5ab0" stroke-width="6"/>'
         '<path d="M40,24 V44 L54,52" fill="none" stroke="#e0203a" stroke-width="5" stroke-linecap="round"/>'
         '<rect x="32" y="6" width="16" height="8" rx="3" fill="#2a5ab0"/>'
         '<circle cx="64" cy="64" r="21" fill="#3fd24a" stroke="#fff" stroke-width="3"/>')
    return "", b


def loading_icon(k):
    d, b = pieces.piece(k)
    return d, '<g transform="scale(1.5)">%s</g>' % b


def build(art):
    f = art.file
    f(UI + "ui_btn_close.png", 64, 64, *close_button())
    f(UI + "ui_btn_play.png", 200, 76, *labelled(200, 76, "#3fd24a", "Play"))
    f(UI + "ui_btn_get.png", 200, 76, *labelled(200, 76, "#ff9a1a", "Open!"))
    f(UI + "ui_btn_next.png", 180, 76, *labelled(180, 76, "#3fd24a", "Next"))
    f(UI + "ui_btn_replay.png", 180, 76, *labelled(180, 76, "#2f9bff", "Replay"))
    f(UI + "ui_btn_home.png", 180, 76, *labelled(180, 76, "#b45cff", "Map"))
    f(UI + "ui_btn_buy.png", 180, 70, *labelled(180, 70, "#3fd24a", "Buy"))
    # The video buttons: the booster dialog's pays coins (its label, from the dialog's table, sits
    # beside the coin), the continue offer's plays on; both look grey while no video can be played.
    cd, cb = coin(70, 35, 15)
    f(UI + "ui_btn_video_coins.png", 180, 70, *labelled(180, 70, "#2f9bff", "", video_icon(16, 20) + cd_body(cd, cb)))
    f(UI + "ui_btn_video_coins_off.png", 180, 70, *labelled(180, 70, "#a8a4b0", "", video_icon(16, 20) + cd_body(cd, cb)))
    f(UI + "ui_btn_video.png", 180, 70, *labelled(180, 70, "#2f9bff", "", video_icon(18, 20) + watch_word("#2f9bff")))
    f(UI + "ui_btn_video_off.png", 180, 70, *labelled(180, 70, "#a8a4b0", "", video_icon(18, 20) + watch_word("#a8a4b0")))
    f(UI + "ui_btn_shop.png", 44, 44, *labelled(44, 44, "#3fd24a", "+"))
    f(UI + "ui_btn_add.png", 44, 44, *labelled(44, 44, "#3fd24a", "+"))
    f(UI + "ui_btn_sign.png", 200, 76, *labelled(200, 76, "#ff9a1a", "Claim"))
    f(UI + "ui_btn_tom.png", 200, 76, *labelled(200, 76, "#a09aa8", "Tomorrow"))
    f(UI + "ui_btn_rate.png", 220, 76, *labelled(220, 76, "#ff9a1a", "Rate us!"))
    cd, cb = coin(30, 35, 18)
    bd, bb = button(200, 76, "#3fd24a")
    f(UI + "ui_btn_coin.png", 200, 76, bd + cd, bb + cb)
    f(UI + "ui_btn_pack.png", 130, 60, *labelled(130, 60, "#ff9a1a", "Buy"))
    f(UI + "ui_coin.png", 44, 44, *coin_icon())
    f(UI + "ui_amount_badge.png", 64, 40, *amount_badge())
    for n in range(1, 5):
        f(UI + "ui_coins_%d.png" % n, 80, 80, *coin_pile(n * 2))
    f(UI + "ui_gift_pack.png", 110, 110, *gift_box_big())
    lid, lg = linear([(0, "#fffaf0", 1), (1, "#ffe8c8", 1)])
    f(UI + "ui_shop_row.png", 420, 86, lg, '<rect x="3" y="3" width="414" height="80" rx="18" fill="url(#%s)" stroke="#c08040" stroke-width="3"/>' % lid)
    lid, lg = linear([(0, "#fff4fa", 1), (1, "#ffd6ea", 1)])
    f(UI + "ui_shop_gift_row.png", 440, 170, lg, '<rect x="3" y="3" width="434" height="164" rx="22" fill="url(#%s)" stroke="#c0588a" stroke-width="4"/>' % lid)
    f(UI + "ui_star_slot.png", 80, 80, *star_slot())
    f(UI + "ui_rays.png", 300, 300, *rays())
    f(UI + "ui_glow.png", 100, 100, *glow())
    f(UI + "ui_tick.png", 48, 48, *tick_big())
    f(UI + "ui_title_moves.png", 320, 50, *word("Out of moves!", 34, "#ff5a9a", "#ffffff", 320, 50))
    f(UI + "ui_title_time.png", 320, 50, *word("Out of time!", 34, "#2f9bff", "#ffffff", 320, 50))
    f(UI + "ui_icon_moves.png", 88, 88, *moves_icon())
    f(UI + "ui_icon_time.png", 88, 88, *time_icon())
    f(UI + "ui_des_moves.png", 400, 40, *word("Keep playing with more moves", 18, "#6a2a00", "#ffffff", 400, 40))
    f(UI + "ui_des_time.png", 400, 40, *word("Keep playing with more time", 18, "#6a2a00", "#ffffff", 400, 40))
    f(UI + "ui_lose_face.png", 120, 120, *pieces.piece(4))
    f(UI + "ui_rate_text.png", 360, 44, "", text(180, 32, "Enjoying the sweets?", 26, "#ff5a9a", "#fff", 4))
    f(UI + "ui_rate_get.png", 300, 30, *word("Rate us and get", 20, "#6a2a00", "#ffffff", 300, 30))
    f(UI + "ui_shop_title_coins.png", 200, 36, *word("Coins", 26, "#ffd21a", "#6a3a00", 200, 36))
    f(UI + "ui_shop_title_packs.png", 200, 36, *word("Gift pack", 26, "#ff5a9a", "#ffffff", 200, 36))
    f(UI + "ui_props_text.png", 300, 40, *word("Buy this booster?", 24, "#6a2a00", "#ffffff", 300, 40))
    for state, name in (("open", "dr_b1.png"), ("claimed", "dr_b5.png"), ("today", "dr_b10.png")):
        f(UI + name, 100, 120, *day_card(state))
    for i in range(7):
        f(UI + "dr_b%d.png" % (i + 17), 80, 30, *day_label(i + 1, True))
        f(UI + "ui_day_%d.png" % (i + 1), 80, 30, *day_label(i + 1, False))
    # The coins grow along the week; the amount is the dialog's label under them.
    for n in range(1, 8):
        f(UI + "ui_sign_icon_%d.png" % n, 60, 56, *sign_coins(n))
    f(UI + "ui_panel_target.png", 420, 500, *titled_panel(420, 500, "Surprise!"))
    f(UI + "ui_panel_shop.png", 480, 800, *titled_panel(480, 800, "Shop", "#ffb01a"))
    f(UI + "ui_panel_props.png", 440, 460, *titled_panel(440, 460, "Booster", "#2f9bff"))
    f(UI + "ui_panel_sign.png", 480, 560, *titled_panel(480, 560, "Daily gift", "#ff9a1a"))
    f(UI + "ui_panel_win.png", 460, 520, *titled_panel(460, 520, "Well done!", "#3fd24a"))
    f(UI + "ui_panel_lose.png", 440, 420, *titled_panel(440, 420, "Level failed", "#8a6cff"))
    f(UI + "ui_panel_failure.png", 460, 520, *titled_panel(460, 520, "Continue?", "#ff5a9a"))
    f(UI + "ui_panel_rate.png", 440, 540, *titled_panel(440, 540, "Rate us", "#ff9a1a"))
    lid, lg = linear([(0, "#ffd0ea", 1), (1, "#b8a8ff", 1)])
    art.atlas(LOADING, "loading_bg.png", 512, 911, lg, '<rect width="512" height="911" fill="url(#%s)"/>' % lid +
              text(256, 300, "Loading...", 40, "#ffffff", "#8a1a5a", 6))
    for k in range(6):
        art.atlas(LOADING, "loading_icon_%d.png" % (k + 1), 132, 132, *loading_icon(k))
    layouts(art)


def btn(name, image, pos, children=None, **kw):
    return W(name, "Button", pos, children, normal=image, **kw)


def spr(name, image, pos, children=None, **kw):
    return W(name, "Sprite", pos, children, image=image, **kw)


def label(name, pos, txt="0", font=NUM_FONT, **kw):
    return W(name, "TextBMFont", pos, font=font, text=txt, **kw)


def grow_buttons(names_, start):
    return [track(n, "scale", [key(start, 0), key(start + 10, 1.1, "out"), key(start + 16, 1)]) for n in names_]


def layouts(art):
    L = {}
    # Level-start gift box (the goal panel itself is a picture of the level screen).
    # the game puts the level number at 0.72 of the panel's height and the gift box at 0.4
    L["targetLayer.csb"] = dialog("targetLayer", "ui_panel_target.png", (420, 500), [
        btn("Button_close", "ui_btn_close.png", (392, 444)),
        btn("Button_get", "ui_btn_get.png", (210, 56)),
        btn("Button_play", "ui_btn_play.png", (210, 56), visible=False),
    ], grow_buttons(["Button_get"], 14))
    # Coin shop: four coin rows, and one gift pack on offer of four that share one place (the shop
    # shows the one on offer). The amounts are the shop's labels, written from its tables.
    rows = []
    for i in range(4):
        y = 650 - i * 88
        rows.append(spr("Coin_frame%d" % (i + 1), "ui_shop_row.png", (240, y), [
            spr("Sprite_pile%d" % (i + 1), "ui_coins_%d.png" % (i + 1), (56, 48)),
            label("Bfl_amount", (190, 43)),
        ]))
        rows.append(btn("Button_coin%d" % (i + 1), "ui_btn_pack.png", (380, y)))
    gifts = []
    for k in range(4):
        contents = [spr("Sprite_gift", "ui_gift_pack.png", (72, 85))]
        for j, (name, picture) in enumerate((("hammer", "magic_hammer.png"), ("bomb", "magic_bomb.png"),
                                              ("same", "magic_same.png"))):
            x = 170 + j * 70
            contents.append(spr("Sprite_" + name, picture, (x, 108), scale=0.62))
            contents.append(label("Bfl_" + name, (x, 50), "x0", scale=0.75))
        contents.append(spr("Sprite_coin", "ui_coin.png", (386, 108)))
        contents.append(label("Bfl_coin", (386, 50), "0", scale=0.75))
        gifts.append(spr("Lb_frame%d" % (k + 1), "ui_shop_gift_row.png", (240, 200), contents, visible=False))
    packs = [btn("Button_lb_%d" % k, "ui_btn_pack.png", (200, 35), visible=False) for k in range(4)]
    L["shopLayer.csb"] = dialog("shopLayer", "ui_panel_shop.png", (480, 800), rows + gifts + [
        spr("Sprite_title_coins", "ui_shop_title_coins.png", (240, 722)),
        spr("Sprite_title_packs", "ui_shop_title_packs.png", (240, 312)),
        btn("Button_close", "ui_btn_close.png", (452, 744)),
        W("Panel_lb_btn", "Panel", (40, 36), packs, size=[400, 70]),
    ])
    # Booster purchase.
    L["propsLayer.csb"] = dialog("propsLayer", "ui_panel_props.png", (440, 460), [
        btn("Button_close", "ui_btn_close.png", (412, 404)),
        spr("Sprite_text", "ui_props_text.png", (220, 330)),
        spr("Tool_1", "magic_hammer.png", (190, 250), visible=False),
        spr("Tool_2", "magic_bomb.png", (190, 250), visible=False),
        spr("Tool_3", "magic_same.png", (190, 250), visible=False),
        # the amount each purchase gives: the dialog writes it from its table
        spr("Sprite_x1", "ui_amount_badge.png", (276, 230), [label("Bfl_amount", (32, 20), "x0", scale=0.75)], visible=False),
        spr("Sprite_x2", "ui_amount_badge.png", (276, 230), [label("Bfl_amount", (32, 20), "x0", scale=0.75)], visible=False),
        spr("Sprite_x3", "ui_amount_badge.png", (276, 230), [label("Bfl_amount", (32, 20), "x0", scale=0.75)], visible=False),
        spr("Sprite_coin", "ui_coin.png", (170, 150)),
        label("Bfl_price", (240, 150)),
        btn("Button_buy", "ui_btn_buy.png", (120, 64)),
        btn("Button_ad", "ui_btn_video_coins.png", (320, 64), [label("Bfl_video", (124, 37), "+0", scale=0.8)],
            disabled="ui_btn_video_coins_off.png", enabled=False),
        spr("Sprite_balance", "ui_coin.png", (50, 380), scale=0.7),
        label("Bfl_coin", (110, 380), scale=0.7),
        btn("Button_shop", "ui_btn_shop.png", (170, 380)),
    ])
    # Daily sign-in: seven day cards, each with its reward, day label, glow and tick.
    days = []
    for i in range(7):
        x = 84 + (i % 4) * 104 if i < 4 else 136 + (i - 4) * 104
        y = 400 if i < 4 else 250
        days.append(spr("Sprite_day%d" % (i + 1), "dr_b1.png", (x, y), [
            spr("Light", "ui_glow.png", (50, 60), visible=False, zorder=-1, scale=1.4),
            spr("Icon", "ui_sign_icon_%d.png" % (i + 1), (50, 66), [label("Bfl_coin", (30, -4), "0", scale=0.6)]),
            spr("Day", "ui_day_%d.png" % (i + 1), (50, 104)),
            spr("Yes", "ui_tick.png", (74, 28), visible=False),
        ]))
    L["signLayer.csb"] = dialog("signLayer", "ui_panel_sign.png", (480, 560), days, frame_children=[
        W("Panel_btn", "Panel", (16, 175.5), [
            btn("Button_close", "ui_btn_close.png", (452, 504)),
            btn("Button_sign", "ui_btn_sign.png", (240, 80)),
            btn("Button_tom", "ui_btn_tom.png", (240, 80), visible=False),
        ], size=[480, 560]),
    ])
    # Level complete (the usual form and the form with a native advert below).
    for name, y0 in (("winLayer.csb", 0), ("win2Layer.csb", 90)):
        stars = [spr("Star_%d" % (k + 1), "ui_star_slot.png", (130 + k * 100, 370 + (20 if k == 1 else 0)),
                     rotation=(-15, 0, 15)[k]) for k in range(3)]
        L[name] = dialog(name[:-4], "ui_panel_win.png", (460, 520), [
            spr("Sprite_light", "ui_rays.png", (230, 340), opacity=200),
        ] + stars + [
            label("Bfl_score", (230, 250)),
            btn("Button_close", "ui_btn_close.png", (432, 464)),
            btn("Button_replay", "ui_btn_replay.png", (130, 90 - y0 * 0)),
            btn("Button_next", "ui_btn_next.png", (330, 90 - y0 * 0)),
        ])
    # Level lost.
    L["loseLayer.csb"] = dialog("loseLayer", "ui_panel_lose.png", (440, 420), [
        spr("Sprite_face", "ui_lose_face.png", (220, 240)),
        btn("Button_home", "ui_btn_home.png", (120, 80)),
        btn("Button_replay", "ui_btn_replay.png", (320, 80)),
    ])
    # Continue offer.
    L["failureLayer.csb"] = dialog("failureLayer", "ui_panel_failure.png", (460, 520), [
        btn("Button_close", "ui_btn_close.png", (432, 464)),
        spr("Title_1", "ui_title_moves.png", (230, 400)),
        spr("Title_2", "ui_title_time.png", (230, 400), visible=False),
        spr("Icon_1", "ui_icon_moves.png", (230, 300), [label("Bfl_gain", (64, 24), "+0", scale=0.55)]),
        spr("Icon_2", "ui_icon_time.png", (230, 300), [label("Bfl_gain", (64, 24), "+0", scale=0.55)], visible=False),
        spr("Des1", "ui_des_moves.png", (230, 220)),
        spr("Des2", "ui_des_time.png", (230, 220), visible=False),
        btn("Button_coin", "ui_btn_coin.png", (130, 110), [label("Bfl_price", (115, 38), "300")]),
        btn("Button_ad", "ui_btn_video.png", (340, 110), disabled="ui_btn_video_off.png", enabled=False),
        spr("Sprite_balance", "ui_coin.png", (150, 40), scale=0.7),
        label("Bfl_coin", (230, 40), scale=0.7),
        btn("Button_add", "ui_btn_add.png", (320, 40)),
    ])
    # Rate invitation.
    # the game puts the gift box at 0.52 of the panel's height
    L["rateLayer.csb"] = dialog("rateLayer", "ui_panel_rate.png", (440, 540), [
        spr("Sprite_text", "ui_rate_text.png", (220, 430)),
        # the reward the rating pays, written by the dialog, under the gift
        spr("Sprite_get", "ui_rate_get.png", (220, 184)),
        spr("Sprite_coin", "ui_coin.png", (180, 140)),
        label("Bfl_reward", (246, 140), "0"),
        btn("Button_close", "ui_btn_close.png", (412, 484)),
        btn("Button_rate", "ui_btn_rate.png", (220, 70)),
    ], grow_buttons(["Button_rate"], 16))
    # Loading interlude: a full-screen card with one of six sweets, bouncing.
    icons = [spr("Sprite_icon%d" % (k + 1), "loading_icon_%d.png" % (k + 1), (256, 420), visible=False) for k in range(6)]
    # three bounces: the whole two seconds of the interlude
    hop = []
    for n in range(3):
        hop += [key(n * 40, [256, 420], "sineIn" if n else None), key(n * 40 + 20, [256, 480], "sineOut")]
    hop.append(key(120, [256, 420], "sineIn"))
    bounce = [track("Sprite_icon%d" % (k + 1), "position", [dict(k_) for k_ in hop]) for k in range(6)]
    frame = W("Panel_frame", "Panel", (256, 455.5), [spr("Sprite_bg", "loading_bg.png", (256, 455.5), icons)],
              size=[512, 911], anchor=[0.5, 0.5], touch=True)
    L["loadingLayer.csb"] = layout("loadingLayer", [frame], bounce, 120,
                                   [{"name": "loading", "start": 0, "end": 120}])
    for name, doc in L.items():
        art.json(UI + name, doc)
    art.layout_names.update({UI + n: names(d["root"]) for n, d in L.items()})
