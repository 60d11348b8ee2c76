#!/usr/bin/env python3
"""Writes the game's pictures, assets/pictures/*.svg: simple vector drawings, one file per family,
each picture an inner <svg id="NAME" viewBox="0 0 100 100"> the renderer rasterises on its own.

Run from the repository root after adding a sprite name to the content: python3 scripts/make_pictures.py
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "pictures")
OUTLINE = "#3A2A1E"


def load(name):
    with open(os.path.join(ROOT, "assets", name)) as f:
        return json.load(f)


def rgb(hex_colour):
    return hex_colour[:7] if hex_colour.startswith("#") else hex_colour


def mix(hex_colour, other, share):
    a = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * share) for x, y in zip(a, b))


def pic(name, body, box="0 0 100 100"):
    return '  <svg id="%s" viewBox="%s">%s</svg>\n' % (name, box, body)


def write(family, pictures):
    path = os.path.join(OUT, family + ".svg")
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">\n')
        for p in pictures:
            f.write(p)
        f.write("</svg>\n")


def star(cx, cy, r, fill, stroke=OUTLINE, width=4):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        a = math.pi / 2 + i * math.pi / 5
        points.append("%.1f,%.1f" % (cx + radius * math.cos(a), cy - radius * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>' % (
        " ".join(points), fill, stroke, width)


def coin(fill="#F7C531", rim="#C98A12", mark="#FFF1A8"):
    return ('<circle cx="50" cy="50" r="44" fill="%s" stroke="%s" stroke-width="7"/>'
            '<circle cx="50" cy="50" r="30" fill="none" stroke="%s" stroke-width="4"/>'
            '<path d="M44 32h12v36h-12z" fill="%s"/>' % (fill, rim, mark, rim))


def rounded(x, y, w, h, r, fill, stroke=None, width=0):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, width) if stroke else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s/>' % (x, y, w, h, r, fill, s)


def frame(fill, stroke, width=8, radius=18):
    """A sliced frame: the renderer keeps its outer quarter as corners and stretches the middle."""
    return rounded(width / 2, width / 2, 100 - width, 100 - width, radius, fill, stroke, width)


# ---------------------------------------------------------------- blendables

SHAPES = {
    "Carrot": "carrot", "Tomato": "round_leaf", "Cucumber": "long", "Beet": "round_leaf", "Pepper": "bell",
    "Broccoli": "tree", "Apple": "round_stem", "Banana": "banana", "Orange": "round_stem", "Strawberry": "berry",
    "Lemon": "oval", "Kiwi": "slice", "Watermelon": "slice", "Pineapple": "pineapple", "Donut": "donut",
    "Cupcake": "cupcake", "Candy": "candy", "Chocolate": "bar", "Sausage": "long", "Drumstick": "drumstick",
    "Steak": "steak", "Battery": "battery", "Gear": "gear", "Mushroom": "mushroom", "Eyeball": "eye",
    "Icicle": "icicle", "Snowball": "round", "Chili": "chili", "Taco": "taco",
}


def blendable(kind, colour, dark):
    leaf = "#3FA535"
    o = 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % OUTLINE
    shine = '<ellipse cx="38" cy="40" rx="8" ry="5" fill="#FFFFFF" opacity="0.55"/>'
    if kind == "carrot":
        return ('<path d="M50 95 L30 35 Q50 22 70 35 Z" fill="%s" %s/>' % (colour, o) +
                '<path d="M50 30 L40 6 M50 30 L50 4 M50 30 L60 6" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % leaf +
                '<path d="M38 50h10M42 66h9" stroke="%s" stroke-width="3"/>' % dark)
    if kind in ("round_leaf", "round_stem", "round"):
        top = ""
        if kind == "round_leaf":
            top = '<path d="M50 22 L38 14 L46 24 L50 10 L54 24 L62 14 Z" fill="%s" %s/>' % (leaf, o)
        if kind == "round_stem":
            top = ('<path d="M50 24 Q52 14 56 8" stroke="#6B4226" stroke-width="5" fill="none"/>'
                   '<path d="M56 14 Q70 6 74 16 Q62 22 56 14Z" fill="%s"/>' % leaf)
        return '<circle cx="50" cy="58" r="36" fill="%s" %s/>' % (colour, o) + shine + top
    if kind == "long":
        return '<rect x="14" y="36" width="72" height="30" rx="15" fill="%s" %s transform="rotate(-30 50 51)"/>' % (colour, o) + shine
    if kind == "bell":
        return ('<path d="M24 40 Q22 90 50 92 Q78 90 76 40 Q64 30 50 36 Q36 30 24 40Z" fill="%s" %s/>' % (colour, o) +
                '<path d="M50 36 Q50 20 58 14" stroke="%s" stroke-width="6" fill="none"/>' % leaf + shine)
    if kind == "tree":
        return ('<rect x="42" y="55" width="16" height="38" rx="6" fill="#7BBF4A" %s/>' % o +
                '<circle cx="32" cy="42" r="18" fill="%s" %s/><circle cx="68" cy="42" r="18" fill="%s" %s/>'
                '<circle cx="50" cy="30" r="22" fill="%s" %s/>' % (colour, o, colour, o, colour, o))
    if kind == "banana":
        return '<path d="M18 30 Q30 86 86 70 Q88 62 80 62 Q40 66 32 26 Z" fill="%s" %s/>' % (colour, o)
    if kind == "berry":
        return ('<path d="M50 94 Q14 60 22 38 Q50 26 78 38 Q86 60 50 94Z" fill="%s" %s/>' % (colour, o) +
                '<path d="M30 34 L50 20 L70 34 L50 30Z" fill="%s" %s/>' % (leaf, o) +
                "".join('<circle cx="%d" cy="%d" r="2.5" fill="#FFF3A0"/>' % p for p in [(38, 50), (56, 48), (46, 64), (62, 62), (50, 78)]))
    if kind == "oval":
        return '<ellipse cx="50" cy="54" rx="40" ry="30" fill="%s" %s/>' % (colour, o) + shine
    if kind == "slice":
        inner = "#FFFFFF" if colour.upper() != "#FA505A" else "#FA505A"
        return ('<circle cx="50" cy="50" r="42" fill="%s" %s/>' % (dark, o) +
                '<circle cx="50" cy="50" r="34" fill="%s"/>' % colour +
                '<circle cx="50" cy="50" r="10" fill="%s" opacity="0.8"/>' % inner +
                "".join('<circle cx="%.1f" cy="%.1f" r="2.5" fill="#222"/>' % (50 + 20 * math.cos(a), 50 + 20 * math.sin(a))
                        for a in [i * math.pi / 4 for i in range(8)]))
    if kind == "pineapple":
        return ('<ellipse cx="50" cy="62" rx="28" ry="32" fill="%s" %s/>' % (colour, o) +
                '<path d="M36 48 L64 76 M64 48 L36 76 M30 62 L50 42 L70 62" stroke="%s" stroke-width="3" fill="none"/>' % dark +
                '<path d="M50 30 L36 6 L48 20 L50 2 L52 20 L64 6Z" fill="%s" %s/>' % (leaf, o))
    if kind == "donut":
        return ('<circle cx="50" cy="50" r="42" fill="#D9A066" %s/>' % o +
                '<circle cx="50" cy="50" r="34" fill="%s"/>' % colour +
                '<circle cx="50" cy="50" r="12" fill="#FFFFFF" %s/>' % o +
                '<path d="M30 34l6 3M64 30l-5 5M70 60l-6-2M34 66l5-5" stroke="#5AD1FF" stroke-width="4"/>')
    if kind == "cupcake":
        return ('<path d="M24 56 L32 94 H68 L76 56Z" fill="#E8A85C" %s/>' % o +
                '<path d="M20 58 Q18 30 50 24 Q82 30 80 58Z" fill="%s" %s/>' % (colour, o) +
                '<circle cx="50" cy="20" r="7" fill="#E02040" %s/>' % o)
    if kind == "candy":
        return ('<path d="M8 34 L26 50 L8 66Z M92 34 L74 50 L92 66Z" fill="%s" %s/>' % (dark, o) +
                '<circle cx="50" cy="50" r="26" fill="%s" %s/>' % (colour, o) +
                '<path d="M34 42 Q50 30 66 42" stroke="#FFFFFF" stroke-width="5" fill="none" opacity="0.7"/>')
    if kind == "bar":
        return (rounded(18, 14, 64, 72, 6, colour, OUTLINE, 4) +
                '<path d="M18 38H82M18 62H82M50 14V86" stroke="%s" stroke-width="4"/>' % mix(colour, "#000000", 0.35))
    if kind == "drumstick":
        return ('<path d="M50 58 L80 88" stroke="#F3E6CF" stroke-width="12" stroke-linecap="round"/>'
                '<circle cx="82" cy="88" r="6" fill="#F3E6CF"/>' +
                '<ellipse cx="40" cy="40" rx="30" ry="26" fill="%s" %s transform="rotate(40 40 40)"/>' % (colour, o) + shine)
    if kind == "steak":
        return ('<path d="M14 44 Q18 14 54 18 Q90 22 86 56 Q82 88 46 84 Q10 80 14 44Z" fill="%s" %s/>' % (colour, o) +
                '<path d="M30 40 Q50 30 70 46 M30 62 Q50 52 66 66" stroke="#F3D6D6" stroke-width="6" fill="none"/>')
    if kind == "battery":
        return (rounded(22, 18, 56, 76, 8, colour, OUTLINE, 4) + rounded(40, 8, 20, 12, 3, "#777777", OUTLINE, 3) +
                '<path d="M54 30 L38 58 H50 L44 82 L64 50 H52Z" fill="#FFF14D" %s/>' % o)
    if kind == "gear":
        teeth = "".join('<rect x="44" y="4" width="12" height="20" rx="2" fill="%s" %s transform="rotate(%d 50 50)"/>' % (colour, o, a)
                        for a in range(0, 360, 45))
        return teeth + '<circle cx="50" cy="50" r="32" fill="%s" %s/><circle cx="50" cy="50" r="11" fill="#FFFFFF" %s/>' % (colour, o, o)
    if kind == "mushroom":
        return ('<rect x="38" y="50" width="24" height="42" rx="8" fill="#F3E6CF" %s/>' % o +
                '<path d="M8 56 Q12 10 50 10 Q88 10 92 56Z" fill="%s" %s/>' % (colour, o) +
                '<circle cx="32" cy="34" r="7" fill="#FFFFFF"/><circle cx="62" cy="26" r="6" fill="#FFFFFF"/><circle cx="70" cy="46" r="5" fill="#FFFFFF"/>')
    if kind == "eye":
        return ('<circle cx="50" cy="50" r="42" fill="%s" %s/>' % (colour, o) +
                '<circle cx="56" cy="46" r="18" fill="#3AA0E0"/><circle cx="56" cy="46" r="9" fill="#111111"/>'
                '<path d="M12 60 Q24 66 30 80 M88 56 Q78 64 76 80" stroke="#D02020" stroke-width="3" fill="none"/>')
    if kind == "icicle":
        return '<path d="M20 10 H80 L56 94 L50 60 L44 90Z" fill="%s" %s/>' % (colour, o) + '<path d="M30 16 L44 70" stroke="#FFFFFF" stroke-width="5"/>'
    if kind == "chili":
        return ('<path d="M30 22 Q20 70 78 90 Q84 86 78 80 Q44 64 46 26Z" fill="%s" %s/>' % (colour, o) +
                '<path d="M38 24 Q36 10 46 6" stroke="%s" stroke-width="7" fill="none" stroke-linecap="round"/>' % leaf)
    if kind == "taco":
        return ('<path d="M8 76 Q50 -6 92 76Z" fill="%s" %s/>' % (colour, o) +
                '<path d="M18 62 Q30 40 40 52 Q50 34 60 50 Q72 38 82 62" stroke="#3FA535" stroke-width="8" fill="none"/>'
                '<circle cx="38" cy="60" r="5" fill="#E02020"/><circle cx="62" cy="60" r="5" fill="#E02020"/>')
    return '<circle cx="50" cy="50" r="40" fill="%s" %s/>' % (colour, o)


def rotten(body):
    spots = ('<circle cx="34" cy="64" r="7" fill="#4A3A1A" opacity="0.8"/><circle cx="62" cy="44" r="5" fill="#4A3A1A" opacity="0.8"/>'
             '<path d="M70 14 q6 -6 10 0 M78 26 q6 -6 10 0" stroke="#333" stroke-width="3" fill="none"/>')
    return body + spots


def blendable_pictures():
    data = load("blendables.json")
    out = []
    for v in data["vegetables"]:
        name = v["name"]
        colour = rgb(v["color"])
        dark = mix(colour, "#000000", 0.3)
        body = blendable(SHAPES.get(name, "round"), colour, dark)
        for key in ("uiIcon", "luckyWheelUiIcon"):
            if v.get(key):
                out.append(pic(v[key], body))
        out.append(pic("prize_" + name, body))
        if v.get("rottenUiIcon"):
            rc = rgb(v.get("rottenColor", "#6E8228"))
            out.append(pic(v["rottenUiIcon"], rotten(blendable(SHAPES.get(name, "round"), rc, mix(rc, "#000000", 0.3)))))
    return out


# ---------------------------------------------------------------- skins: glasses, hands, blenders

GLASS_SHAPES = {
    "GlassTumbler": "M26 20 H74 L68 90 H32Z", "GlassHighball": "M32 8 H68 L66 92 H34Z",
    "GlassWine": "M26 10 H74 Q74 52 50 56 Q26 52 26 10Z M47 56 H53 V86 H47Z M32 86 H68 V92 H32Z",
    "GlassMartini": "M14 14 H86 L50 54Z M47 54 H53 V86 H47Z M32 86 H68 V92 H32Z",
    "GlassMason": "M24 22 H76 V90 Q76 94 72 94 H28 Q24 94 24 90Z M26 10 H74 V22 H26Z",
    "GlassCoconut": "M14 50 Q14 92 50 92 Q86 92 86 50Z", "GlassPineapple": "M26 30 Q18 92 50 92 Q82 92 74 30Z",
}
GLASS_FILLS = {"GlassCoconut": "#6B4226", "GlassPineapple": "#E5C100"}
HAND_COLOURS = {"HandPlain": "#F1C27D", "HandTanned": "#C68642", "HandTattoo": "#E0AC69", "HandGlove": "#3A5F0B",
                "HandRobotic": "#7F8C8D", "HandGold": "#FFD700", "HandDiamond": "#B9F2FF", "HandBracelet": "#F1C27D"}
BLENDER_COLOURS = {"BlenderClassic": "#D8DEE6", "BlenderSteel": "#9AA4AE", "BlenderRetro": "#E2725B",
                   "BlenderGolden": "#E6B422", "BlenderNeon": "#39FF14"}
WEDGE_COLOURS = ["#FF6B6B", "#FFD93D", "#6BCB77", "#4D96FF", "#C77DFF", "#FF9F45"]


def glass(name):
    fill = GLASS_FILLS.get(name, "#DDF3FF")
    juice = '' if name in GLASS_FILLS else '<path d="M30 50 H70 L67 86 H33Z" fill="#FF8C42" opacity="0.85"/>'
    if name == "GlassWine":
        juice = '<path d="M28 30 H72 Q70 52 50 54 Q30 52 28 30Z" fill="#C2185B" opacity="0.85"/>'
    if name == "GlassMartini":
        juice = '<path d="M26 26 H74 L50 50Z" fill="#8BC34A" opacity="0.85"/>'
    if name in ("GlassHighball",):
        juice = '<path d="M34 40 H66 L65 90 H35Z" fill="#FF8C42" opacity="0.85"/>'
    if name == "GlassMason":
        juice = '<path d="M26 44 H74 V90 H26Z" fill="#FF5C8A" opacity="0.85"/>'
    extra = ""
    if name == "GlassPineapple":
        extra = '<path d="M50 30 L36 6 L48 18 L50 2 L52 18 L64 6Z" fill="#3FA535"/>'
    return (juice + '<path d="%s" fill="%s" fill-opacity="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        GLASS_SHAPES[name], fill, "1" if name in GLASS_FILLS else "0.45", OUTLINE) + extra)


def hand(colour, extra=""):
    o = 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % OUTLINE
    fingers = "".join(rounded(x, y, 13, 44, 6.5, colour, OUTLINE, 4) for x, y in [(26, 14), (41, 8), (56, 10), (71, 18)])
    return fingers + '<path d="M24 44 H86 V76 Q86 94 60 94 H44 Q22 94 20 70 L6 52 Q10 44 20 50Z" fill="%s" %s/>' % (colour, o) + extra


def blender(colour):
    o = 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % OUTLINE
    return ('<path d="M28 8 H72 L66 62 H34Z" fill="#DDF3FF" fill-opacity="0.6" %s/>' % o +
            '<path d="M38 50 L62 44 M38 44 L62 50" stroke="#888" stroke-width="4"/>' +
            rounded(24, 62, 52, 30, 6, colour, OUTLINE, 4) + '<circle cx="50" cy="77" r="7" fill="#333"/>')


def wedge(colour):
    # A sixth of the wheel: apex at the bottom middle (the wheel's centre), its arc at the top.
    x = 50 * math.tan(math.radians(30))
    return ('<path d="M50 100 L%.2f %.2f A100 100 0 0 1 %.2f %.2f Z" fill="%s" stroke="#FFFFFF" stroke-width="3"/>' % (
        50 - 100 * math.sin(math.radians(30)), 100 - 100 * math.cos(math.radians(30)),
        50 + 100 * math.sin(math.radians(30)), 100 - 100 * math.cos(math.radians(30)), colour)) if x else ""


def skin_pictures():
    data = load("skins.json")
    out = []
    index = 0
    for family in ("glasses", "hands", "blenders"):
        for s in data[family]:
            name = s["name"]
            if family == "glasses":
                body = glass(name)
            elif family == "hands":
                extra = ""
                if name == "HandTattoo":
                    extra = '<path d="M40 60 q10 -10 20 0 q-10 14 -20 0z" fill="#1E3A8A"/>'
                if name == "HandBracelet":
                    extra = rounded(30, 84, 50, 10, 4, "#E6B422", OUTLINE, 3)
                if name == "HandDiamond":
                    extra = '<path d="M44 62 L52 54 L60 62 L52 72Z" fill="#FFFFFF"/>'
                body = hand(HAND_COLOURS.get(name, "#F1C27D"), extra)
            else:
                body = blender(BLENDER_COLOURS.get(name, "#D8DEE6"))
            if s.get("luckyWheelPrizeSprite"):
                out.append(pic(s["luckyWheelPrizeSprite"], body))
            if s.get("luckyWheelSprite"):
                out.append(pic(s["luckyWheelSprite"], wedge(WEDGE_COLOURS[index % 6])))
                index += 1
            if s.get("uiElement"):
                out.append(pic(s["uiElement"], body))
    return out


# ---------------------------------------------------------------- decorations and effects

def decoration(name):
    o = 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % OUTLINE
    if name.startswith("Umbrella"):
        colour = {"UmbrellaPink": "#FF6FB5", "UmbrellaGold": "#FFC93C", "UmbrellaBlue": "#4D96FF"}[name]
        return ('<path d="M50 40 L50 94" stroke="#8B5A2B" stroke-width="5"/>'
                '<path d="M6 46 Q50 -10 94 46 Q72 36 50 46 Q28 36 6 46Z" fill="%s" %s/>' % (colour, o))
    if name.startswith("Straw") and not name.endswith("Slice"):
        colour = {"StrawRed": "#E53935", "StrawNeon": "#39FF14", "StrawStriped": "#FF6FB5", "StrawBendy": "#4D96FF"}[name]
        body = '<path d="M40 96 L52 24 L70 6" stroke="%s" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>' % colour
        if name == "StrawStriped":
            body += '<path d="M42 84 L50 86 M44 68 L52 70 M47 52 L55 54 M49 36 L57 38" stroke="#FFFFFF" stroke-width="5"/>'
        return body
    colour = {"LemonSlice": "#FAF05A", "LimeSlice": "#8BC34A", "OrangeSlice": "#FFA500", "StrawberrySlice": "#F02846"}[name]
    if name == "StrawberrySlice":
        return blendable("berry", colour, mix(colour, "#000000", 0.3))
    return ('<path d="M6 62 A44 44 0 0 0 94 62Z" fill="%s" %s/>' % (mix(colour, "#000000", 0.2), o) +
            '<path d="M14 62 A36 36 0 0 0 86 62Z" fill="%s"/>' % colour +
            '<path d="M50 62 L26 84 M50 62 L50 94 M50 62 L74 84" stroke="#FFFFFF" stroke-width="3" opacity="0.8"/>')


EFFECT_ART = {
    "EffectBubbles": ("#4FC3F7", '<circle cx="36" cy="60" r="18" fill="none" stroke="C" stroke-width="6"/><circle cx="66" cy="34" r="12" fill="none" stroke="C" stroke-width="6"/><circle cx="70" cy="72" r="8" fill="none" stroke="C" stroke-width="5"/>'),
    "EffectFireworks": ("#FF7043", "".join('<path d="M50 50 L%.1f %.1f" stroke="C" stroke-width="6" stroke-linecap="round"/>' % (50 + 40 * math.cos(a), 50 + 40 * math.sin(a)) for a in [i * math.pi / 4 for i in range(8)])),
    "EffectHearts": ("#EC407A", '<path d="M50 86 L16 50 Q6 30 26 20 Q42 14 50 32 Q58 14 74 20 Q94 30 84 50Z" fill="C"/>'),
    "EffectSnowflakes": ("#81D4FA", "".join('<path d="M50 10 V90 M42 20 L50 28 L58 20 M42 80 L50 72 L58 80" stroke="C" stroke-width="6" fill="none" transform="rotate(%d 50 50)"/>' % a for a in (0, 60, 120))),
    "EffectSparkles": ("#FFD54F", '<path d="M50 6 L58 42 L94 50 L58 58 L50 94 L42 58 L6 50 L42 42Z" fill="C"/>'),
    "EffectRobotSparks": ("#FFEB3B", '<path d="M58 4 L24 56 H48 L38 96 L78 40 H54Z" fill="C"/>'),
    "EffectRottenFlies": ("#8D6E63", '<circle cx="50" cy="56" r="14" fill="#333"/><ellipse cx="36" cy="38" rx="14" ry="9" fill="C"/><ellipse cx="64" cy="38" rx="14" ry="9" fill="C"/>'),
    "EffectWitchSmoke": ("#9575CD", '<circle cx="36" cy="60" r="22" fill="C"/><circle cx="62" cy="48" r="26" fill="C"/><circle cx="50" cy="30" r="16" fill="C"/>'),
    "EffectYetiFrost": ("#B3E5FC", '<path d="M50 6 L62 40 L94 50 L62 60 L50 94 L38 60 L6 50 L38 40Z" fill="C"/><circle cx="50" cy="50" r="10" fill="#FFFFFF"/>'),
    "EffectFiesta": ("#FF5252", '<path d="M10 20 L90 20 L80 40 L70 20 L60 40 L50 20 L40 40 L30 20 L20 40Z" fill="C"/><circle cx="30" cy="70" r="8" fill="#FFD740"/><circle cx="60" cy="64" r="8" fill="#40C4FF"/><circle cx="78" cy="82" r="6" fill="#69F0AE"/>'),
}


def effect(name, white=False):
    colour, art = EFFECT_ART.get(name, ("#FFD54F", '<circle cx="50" cy="50" r="36" fill="C"/>'))
    return art.replace('"C"', '"%s"' % ("#FFFFFF" if white else colour))


def item_pictures():
    out = []
    decorations = load("decorations.json")
    for d in [d for family in decorations.values() for d in family]:
        name = d["name"]
        body = decoration(name)
        for key in ("picture", "luckyWheelPrizeSprite"):
            if d.get(key):
                out.append(pic(d[key], body))
        if d.get("whiteIcon"):
            out.append(pic(d["whiteIcon"], body.replace(OUTLINE, "#FFFFFF")))
    effects = load("cocktail_effects.json")
    listed = []
    for value in effects.values():
        listed += value if isinstance(value, list) else [value]
    for e in listed:
        name = e["name"]
        if e.get("uiIcon"):
            out.append(pic(e["uiIcon"], effect(name)))
        if e.get("whiteIcon"):
            out.append(pic(e["whiteIcon"], effect(name, True)))
        if e.get("stageBackground"):
            colour = EFFECT_ART.get(name, ("#FFD54F",))[0]
            out.append(pic(e["stageBackground"], '<circle cx="50" cy="50" r="48" fill="%s"/><circle cx="50" cy="50" r="38" fill="%s"/>' % (
                colour, mix(colour, "#FFFFFF", 0.55))))
    out.append(pic("ui_effect_default", '<circle cx="50" cy="50" r="40" fill="none" stroke="#9E9E9E" stroke-width="8" stroke-dasharray="12 8"/>'))
    return out


# ---------------------------------------------------------------- the wheel and prizes

def wheel_pictures():
    out = []
    spokes = "".join('<path d="M50 50 L%.1f %.1f" stroke="#8B5A2B" stroke-width="2"/>' % (50 + 48 * math.cos(a), 50 + 48 * math.sin(a)) for a in [i * math.pi / 3 + math.pi / 6 for i in range(6)])
    out.append(pic("wheel_base", '<circle cx="50" cy="50" r="49" fill="#6D3B1A"/><circle cx="50" cy="50" r="44" fill="#FFF3DC"/>' + spokes))
    out.append(pic("wheel_pointer", '<path d="M50 96 L22 30 A30 30 0 1 1 78 30Z" fill="#E53935" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/><circle cx="50" cy="30" r="10" fill="#FFFFFF"/>'))
    out.append(pic("wheel_glow", '<defs><radialGradient id="g"><stop offset="0.6" stop-color="#FFF59D" stop-opacity="0"/><stop offset="0.8" stop-color="#FFF59D" stop-opacity="0.8"/><stop offset="1" stop-color="#FFF59D" stop-opacity="0"/></radialGradient></defs><circle cx="50" cy="50" r="50" fill="url(#g)"/>'))
    out.append(pic("wheel_frame_wood", '<circle cx="50" cy="50" r="46" fill="none" stroke="#8B5A2B" stroke-width="8"/>'))
    out.append(pic("wheel_frame_mega", '<circle cx="50" cy="50" r="46" fill="none" stroke="#E6B422" stroke-width="8"/>'))
    lights = lambda c: "".join('<circle cx="%.1f" cy="%.1f" r="3.5" fill="%s"/>' % (50 + 46 * math.cos(a), 50 + 46 * math.sin(a), c) for a in [i * math.pi / 8 for i in range(16)])
    out.append(pic("wheel_lights_warm", lights("#FFE082")))
    out.append(pic("wheel_lights_mega", lights("#FFFFFF")))
    # What the wheels of each customer kind wear around their rim (drawn over the whole wheel).
    ring = lambda colour, width=8: '<circle cx="50" cy="50" r="46" fill="none" stroke="%s" stroke-width="%d"/>' % (colour, width)
    around = lambda shape, count=12: "".join(shape(50 + 46 * math.cos(a), 50 + 46 * math.sin(a), a) for a in [i * 2 * math.pi / count for i in range(count)])
    dot = lambda colour, r=3.5: (lambda x, y, a: '<circle cx="%.1f" cy="%.1f" r="%g" fill="%s"/>' % (x, y, r, colour))
    out.append(pic("wheel_frame_metal", ring("#9AA4AE")))
    out.append(pic("wheel_frame_ice", ring("#B3E5FC")))
    out.append(pic("wheel_frame_broom", ring("#8D6E63") + around(lambda x, y, a: '<path d="M%.1f %.1f l4 6" stroke="#FFCA28" stroke-width="3"/>' % (x, y), 24)))
    out.append(pic("wheel_frame_sombrero", ring("#FFB300") + around(dot("#E53935", 3), 16)))
    out.append(pic("wheel_frame_stitched", ring("#A1887F") + '<circle cx="50" cy="50" r="46" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-dasharray="4 4"/>'))
    out.append(pic("wheel_bolts", around(dot("#B0BEC5", 3))))
    out.append(pic("wheel_bolts_green", around(dot("#76FF03", 3))))
    out.append(pic("wheel_circuit", around(lambda x, y, a: '<rect x="%.1f" y="%.1f" width="5" height="5" fill="#00E5FF"/>' % (x - 2.5, y - 2.5), 16)))
    out.append(pic("wheel_lightning", around(lambda x, y, a: '<path d="M%.1f %.1f l-3 5 h4 l-3 5" stroke="#FFEB3B" stroke-width="2" fill="none"/>' % (x, y - 5), 8)))
    out.append(pic("wheel_cauldron", around(dot("#7CB342", 4), 10)))
    out.append(pic("wheel_stars_purple", around(lambda x, y, a: star(x, y, 5, "#B388FF", "#B388FF", 1), 10)))
    out.append(pic("wheel_snowflakes", around(lambda x, y, a: star(x, y, 4, "#FFFFFF", "#E1F5FE", 1), 12)))
    out.append(pic("wheel_icicles", around(lambda x, y, a: '<path d="M%.1f %.1f l3 7 l3 -7z" fill="#E1F5FE"/>' % (x - 3, y), 16)))
    out.append(pic("wheel_maracas", around(dot("#FF7043", 4), 6)))
    out.append(pic("wheel_papel_picado", around(lambda x, y, a: '<rect x="%.1f" y="%.1f" width="6" height="6" fill="%s"/>' % (x - 3, y - 3, WEDGE_COLOURS[int(a * 3) % 6]), 18)))
    out.append(pic("wheel_ribbon_red", ring("#E53935", 5)))
    out.append(pic("wheel_crown", '<path d="M10 80 L16 30 L34 54 L50 20 L66 54 L84 30 L90 80Z" fill="#FFC107" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % OUTLINE))
    out.append(pic("wheel_free_spins_text", '<rect x="2" y="8" width="96" height="30" rx="12" fill="#7C4DFF"/><path d="M20 23 h60" stroke="#FFFFFF" stroke-width="6" stroke-dasharray="8 5"/>', "0 0 100 46"))
    wedges = {"wheel_bg_blendable": "#6BCB77", "wheel_bg_decor": "#FF9F45", "wheel_bg_jackpot": "#FFD93D",
              "wheel_bg_money": "#4D96FF", "wheel_bg_spin": "#C77DFF"}
    for name, colour in wedges.items():
        out.append(pic(name, wedge(colour)))
    money = coin() + '<rect x="58" y="56" width="34" height="24" rx="4" fill="#66BB6A" stroke="%s" stroke-width="3"/>' % OUTLINE
    out.append(pic("wheel_prize_money", money))
    out.append(pic("prize_jackpot", '<rect x="12" y="40" width="76" height="50" rx="6" fill="#FFC107" stroke="%s" stroke-width="4"/>' % OUTLINE + '<path d="M12 40 Q50 8 88 40Z" fill="#FFA000" stroke="%s" stroke-width="4"/>' % OUTLINE + star(50, 64, 16, "#FFFFFF", OUTLINE, 3)))
    spin = '<circle cx="50" cy="50" r="40" fill="#C77DFF" stroke="%s" stroke-width="4"/><path d="M50 20 A30 30 0 1 1 22 40" stroke="#FFFFFF" stroke-width="7" fill="none"/><path d="M14 30 L24 46 L34 32Z" fill="#FFFFFF"/>' % OUTLINE
    out.append(pic("prize_spin", spin))
    out.append(pic("prize_spins", spin + '<circle cx="78" cy="22" r="16" fill="#FF5252"/><path d="M72 16 l12 12 m0 -12 l-12 12" stroke="#FFFFFF" stroke-width="4"/>'))
    out.append(pic("prize_bg", '<circle cx="50" cy="50" r="46" fill="#FFF3DC" stroke="#FFC107" stroke-width="6"/>'))
    out.append(pic("icon_wheel", '<circle cx="50" cy="50" r="44" fill="#FFF3DC" stroke="#6D3B1A" stroke-width="6"/>' + "".join(
        '<path d="M50 50 L%.1f %.1f A40 40 0 0 1 %.1f %.1f Z" fill="%s"/>' % (50 + 40 * math.cos(a), 50 + 40 * math.sin(a), 50 + 40 * math.cos(a + math.pi / 3), 50 + 40 * math.sin(a + math.pi / 3), WEDGE_COLOURS[i])
        for i, a in enumerate([k * math.pi / 3 for k in range(6)])) + '<circle cx="50" cy="50" r="8" fill="#6D3B1A"/>'))
    out.append(pic("icon_wheel_plus", '<circle cx="50" cy="50" r="44" fill="#6BCB77" stroke="%s" stroke-width="5"/><path d="M50 26 V74 M26 50 H74" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>' % OUTLINE))
    return out


# ---------------------------------------------------------------- the screens' own pieces

# Sliced frames (fill, border, border width, corner radius): buttons, panels, cells, cards and bars.
# The renderer keeps their outer quarter as corners and stretches the middle; the tint of the image
# colours the white ones. The order card's outline frames what lies under it, so it has no fill.
FRAMES = {
    "ui_button": ("#FFFFFF", "#C9C9C9", 6, 20),
    "ui_button_green": ("#5CC45C", "#2E7D32", 6, 20),
    "ui_button_grey": ("#B0B0B0", "#6E6E6E", 6, 20),
    "ui_button_red": ("#E85050", "#A02020", 6, 20),
    "ui_button_ad": ("#5E35B1", "#311B92", 6, 20),
    "ui_choice_button": ("#FFFFFF", "#8A6A4A", 6, 18),
    "ui_panel": ("#FFF8EC", "#B08A60", 6, 22),
    "ui_cell": ("#F4EBDD", "#C8B090", 5, 16),
    "ui_grid_cell": ("#F4EBDD", "#C8B090", 5, 16),
    "ui_grid_selected": ("#FFF3B0", "#FFB300", 8, 16),
    "inventory_empty_slot": ("#E0D6C8", "#B8A890", 5, 16),
    "reward_card": ("#FFFFFF", "#FFB300", 8, 22),
    "ui_order_card": ("#FFFFFF", "#D0C0A0", 5, 14),
    "ui_order_card_outline": ("none", "#5A4030", 8, 14),
    "ui_bar": ("#3B3B4F", "#1E1E2A", 6, 40),
    "ui_bar_back": ("#3B3B4F", "#1E1E2A", 6, 40),
    "ui_bar_fill": ("#66D36E", "#2E7D32", 4, 40),
    "ui_progress_back": ("#3B3B4F", "#1E1E2A", 6, 40),
    "ui_progress_fill": ("#FFC93C", "#C98A12", 4, 40),
    "ui_progress_bar": ("#66D36E", "#2E7D32", 4, 40),
    "loading_bar": ("#FF8C42", "#C05A10", 4, 40),
    "loading_bar_frame": ("#FFFFFF", "#5A4030", 6, 40),
    "ui_decoration_bar": ("#E84A4A", "#7A1E1E", 6, 30),
    "ui_decoration_great": ("#FFD23C", "#B08A00", 4, 30),
    "ui_decoration_perfect": ("#3CC85A", "#1E7A32", 4, 30),
    "ui_upgrade_active": ("#5CC45C", "#2E7D32", 6, 20),
    "ui_upgrade_inactive": ("#B0B0B0", "#6E6E6E", 6, 20),
}


def ui_pictures():
    out = [pic(name, frame(*style)) for name, style in FRAMES.items()]
    white = "#FFFFFF"
    o = OUTLINE
    out.append(pic("ui_order_card_bubble", '<path d="M10 8 H90 Q96 8 96 14 V70 Q96 76 90 76 H40 L24 94 L28 76 H10 Q4 76 4 70 V14 Q4 8 10 8Z" fill="#FFFFFF" stroke="#5A4030" stroke-width="4"/>'))
    bubble = '<path d="M10 8 H90 Q96 8 96 14 V70 Q96 76 90 76 H62 L50 94 L44 76 H10 Q4 76 4 70 V14 Q4 8 10 8Z" fill="#FFFFFF" stroke="#5A4030" stroke-width="4"/>'
    for name in ("ui_bubble", "ui_speech_bubble", "speech_bubble", "ui_bubble_chest"):
        out.append(pic(name, bubble))
    # Bars: a back frame, a fill and the decoration timing bar's zones and pointer.
    out.append(pic("loading_background", '<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFB74D"/><stop offset="1" stop-color="#FF7043"/></linearGradient></defs><rect width="100" height="100" fill="url(#b)"/>'))
    out.append(pic("ui_loading", '<circle cx="50" cy="50" r="36" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-dasharray="40 16"/>'))
    out.append(pic("ui_decoration_pointer", '<path d="M50 98 L20 56 H38 V2 H62 V56 H80Z" fill="#2A2AFF" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>'))
    # Coins, money, stars, chests, locks, badges.
    out.append(pic("ui_coin", coin()))
    out.append(pic("icon_coin", coin()))
    out.append(pic("icon_coin_grey", coin("#BDBDBD", "#7A7A7A", "#E6E6E6")))
    out.append(pic("ui_coin_outline", '<circle cx="50" cy="50" r="44" fill="none" stroke="#FFFFFF" stroke-width="8"/>'))
    out.append(pic("icon_money", '<rect x="6" y="24" width="88" height="52" rx="8" fill="#66BB6A" stroke="%s" stroke-width="4"/><circle cx="50" cy="50" r="14" fill="#A5D6A7" stroke="#2E7D32" stroke-width="3"/>' % o))
    out.append(pic("progression_money", coin()))
    for size in ("", "big"):
        out.append(pic("rating_%sstar_empty" % size, star(50, 52, 46, "#5A5A6E", "#2A2A36", 5)))
        out.append(pic("rating_%sstar_full" % size, star(50, 52, 46, "#FFD23C", "#B07A00", 5)))
    out.append(pic("ui_star_empty", star(50, 52, 46, "#5A5A6E", "#2A2A36", 5)))
    out.append(pic("ui_star_full", star(50, 52, 46, "#FFD23C", "#B07A00", 5)))
    out.append(pic("ui_star_pressed", star(50, 52, 46, "#FFB300", "#8A5A00", 5)))
    chest = lambda lid: ('<rect x="10" y="44" width="80" height="46" rx="6" fill="#A0522D" stroke="%s" stroke-width="4"/>' % o +
                         lid + '<rect x="44" y="50" width="12" height="16" rx="2" fill="#FFC107" stroke="%s" stroke-width="3"/>' % o)
    closed = chest('<path d="M10 44 Q10 14 50 14 Q90 14 90 44Z" fill="#C0703A" stroke="%s" stroke-width="4"/><path d="M10 44 H90" stroke="#FFC107" stroke-width="5"/>' % o)
    out.append(pic("chest_closed", closed))
    out.append(pic("chest_icon", closed))
    out.append(pic("chest_open", chest('<path d="M14 40 L24 8 H84 L86 40Z" fill="#7A3A1A" stroke="%s" stroke-width="4"/><circle cx="50" cy="40" r="14" fill="#FFF59D" opacity="0.9"/>' % o)))
    out.append(pic("lucky_box_background", '<defs><radialGradient id="l"><stop offset="0" stop-color="#FFF3B0"/><stop offset="1" stop-color="#FFB74D"/></radialGradient></defs><rect width="100" height="100" rx="10" fill="url(#l)"/>'))
    out.append(pic("ui_lock", '<path d="M30 44 V30 Q30 10 50 10 Q70 10 70 30 V44" stroke="#5A5A6E" stroke-width="9" fill="none"/><rect x="20" y="42" width="60" height="48" rx="8" fill="#FFC107" stroke="%s" stroke-width="4"/><circle cx="50" cy="62" r="7" fill="%s"/>' % (o, o)))
    ad = '<rect x="6" y="18" width="88" height="64" rx="14" fill="#7C4DFF" stroke="#FFFFFF" stroke-width="5"/><path d="M40 34 L66 50 L40 66Z" fill="#FFFFFF"/>'
    for name in ("ad_badge", "ui_watch_ad", "ui_upgrade_ad"):
        out.append(pic(name, ad))
    arrow = '<circle cx="50" cy="50" r="44" fill="#5CC45C" stroke="#2E7D32" stroke-width="5"/><path d="M50 20 L76 50 H60 V78 H40 V50 H24Z" fill="#FFFFFF"/>'
    out.append(pic("ui_upgrade_arrow", arrow))
    out.append(pic("ui_toggle_on", '<rect x="4" y="24" width="92" height="52" rx="26" fill="#5CC45C" stroke="#2E7D32" stroke-width="4"/><circle cx="70" cy="50" r="20" fill="#FFFFFF"/>'))
    out.append(pic("ui_toggle_off", '<rect x="4" y="24" width="92" height="52" rx="26" fill="#9E9E9E" stroke="#616161" stroke-width="4"/><circle cx="30" cy="50" r="20" fill="#FFFFFF"/>'))
    gear = "".join('<rect x="42" y="4" width="16" height="22" rx="3" fill="#FFFFFF" transform="rotate(%d 50 50)"/>' % a for a in range(0, 360, 45))
    out.append(pic("ui_settings", gear + '<circle cx="50" cy="50" r="30" fill="#FFFFFF"/><circle cx="50" cy="50" r="12" fill="#5A5A6E"/>'))
    out.append(pic("ui_icon_sound", '<path d="M14 38 H32 L56 16 V84 L32 62 H14Z" fill="#FFFFFF"/><path d="M66 34 Q76 50 66 66 M76 24 Q92 50 76 76" stroke="#FFFFFF" stroke-width="6" fill="none" stroke-linecap="round"/>'))
    out.append(pic("ui_icon_music", '<path d="M36 76 V20 L80 10 V66" stroke="#FFFFFF" stroke-width="8" fill="none"/><circle cx="26" cy="76" r="12" fill="#FFFFFF"/><circle cx="70" cy="66" r="12" fill="#FFFFFF"/>'))
    out.append(pic("ui_icon_vibration", '<rect x="32" y="12" width="36" height="76" rx="8" fill="#FFFFFF"/><path d="M18 30 L10 40 L18 50 L10 60 L18 70 M82 30 L90 40 L82 50 L90 60 L82 70" stroke="#FFFFFF" stroke-width="5" fill="none"/>'))
    out.append(pic("ui_customize", '<path d="M20 80 L60 40 L70 50 L30 90Z" fill="#FFFFFF"/><path d="M60 40 Q62 14 86 14 Q86 38 70 50Z" fill="#FF6FB5"/>'))
    out.append(pic("ui_inventory", '<rect x="14" y="30" width="72" height="58" rx="8" fill="#FFFFFF"/><path d="M36 30 V20 Q36 12 44 12 H56 Q64 12 64 20 V30" stroke="#FFFFFF" stroke-width="7" fill="none"/><rect x="14" y="48" width="72" height="6" fill="#5A5A6E"/>'))
    out.append(pic("ui_debug", '<circle cx="50" cy="54" r="26" fill="#FFFFFF"/><path d="M50 28 V80 M24 54 H10 M90 54 H76 M30 34 L18 22 M70 34 L82 22" stroke="#FFFFFF" stroke-width="6"/>'))
    out.append(pic("ui_delete_cocktail", '<circle cx="50" cy="50" r="44" fill="#E85050" stroke="#FFFFFF" stroke-width="5"/><path d="M32 32 L68 68 M68 32 L32 68" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>'))
    out.append(pic("ui_glass_liquid", '<path d="M10 10 H90 L80 94 H20Z" fill="#FFFFFF"/>'))
    out.append(pic("ui_glow", '<defs><radialGradient id="w"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.9"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs><circle cx="50" cy="50" r="50" fill="url(#w)"/>'))
    out.append(pic("reward_glow", '<defs><radialGradient id="r"><stop offset="0" stop-color="#FFF59D" stop-opacity="0.9"/><stop offset="1" stop-color="#FFF59D" stop-opacity="0"/></radialGradient></defs><circle cx="50" cy="50" r="50" fill="url(#r)"/>'))
    rays = "".join('<path d="M50 50 L%.1f %.1f L%.1f %.1f Z" fill="#FFF59D" opacity="0.6"/>' % (
        50 + 70 * math.cos(a - 0.12), 50 + 70 * math.sin(a - 0.12), 50 + 70 * math.cos(a + 0.12), 50 + 70 * math.sin(a + 0.12)) for a in [i * math.pi / 6 for i in range(12)])
    out.append(pic("reward_rays", rays))
    out.append(pic("progression_rays", rays))
    out.append(pic("ui_pain_vignette", '<defs><radialGradient id="p"><stop offset="0.55" stop-color="#C00000" stop-opacity="0"/><stop offset="1" stop-color="#C00000" stop-opacity="0.85"/></radialGradient></defs><rect width="100" height="100" fill="url(#p)"/>'))
    # The curtain's cloth is white with darker folds: the curtain's own colour tints it.
    cloth = '<rect width="100" height="100" fill="#FFFFFF"/>' + "".join('<rect x="%d" y="0" width="8" height="100" fill="#000000" opacity="0.18"/>' % x for x in range(6, 100, 20))
    out.append(pic("curtain_left", cloth))
    out.append(pic("curtain_right", cloth))
    out.append(pic("progression_check", '<circle cx="50" cy="50" r="44" fill="#5CC45C" stroke="#FFFFFF" stroke-width="5"/><path d="M28 52 L44 68 L74 34" stroke="#FFFFFF" stroke-width="10" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'))
    out.append(pic("ui_marker_complete", '<circle cx="50" cy="50" r="44" fill="#5CC45C" stroke="#FFFFFF" stroke-width="5"/><path d="M28 52 L44 68 L74 34" stroke="#FFFFFF" stroke-width="10" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'))
    out.append(pic("progression_drops", '<path d="M30 20 Q44 44 30 54 Q16 44 30 20Z M68 40 Q84 66 68 78 Q52 66 68 40Z" fill="#4FC3F7"/>'))
    out.append(pic("progression_glass", '<path d="M20 8 H80 L72 94 H28Z" fill="#DDF3FF" fill-opacity="0.5" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % o))
    out.append(pic("progression_glass_fill", '<path d="M22 10 H78 L71 92 H29Z" fill="#FFFFFF"/>'))
    out.append(pic("ui_thumbs_up", '<path d="M14 44 H30 V88 H14Z M34 44 L50 12 Q62 12 60 30 L58 42 H82 Q90 44 88 54 L80 84 Q78 90 70 90 H34Z" fill="#5CC45C" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % o))
    out.append(pic("ui_thumbs_down", '<g transform="rotate(180 50 50)"><path d="M14 44 H30 V88 H14Z M34 44 L50 12 Q62 12 60 30 L58 42 H82 Q90 44 88 54 L80 84 Q78 90 70 90 H34Z" fill="#E85050" stroke="%s" stroke-width="4" stroke-linejoin="round"/></g>' % o))
    out.append(pic("blendable_step", '<circle cx="50" cy="50" r="40" fill="#5A5A6E" stroke="#FFFFFF" stroke-width="6"/>'))
    out.append(pic("blendable_step_active", '<circle cx="50" cy="50" r="42" fill="#FFC93C" stroke="#FFFFFF" stroke-width="6"/><circle cx="50" cy="50" r="16" fill="#FFFFFF"/>'))
    out.append(pic("blendable_step_done", '<circle cx="50" cy="50" r="42" fill="#5CC45C" stroke="#FFFFFF" stroke-width="6"/><path d="M30 52 L44 66 L72 36" stroke="#FFFFFF" stroke-width="9" fill="none" stroke-linecap="round"/>'))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("blendables", blendable_pictures())
    write("skins", skin_pictures())
    write("items", item_pictures())
    write("wheel", wheel_pictures())
    write("screens", ui_pictures())


if __name__ == "__main__":
    main()
