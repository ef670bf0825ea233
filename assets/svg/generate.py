#!/usr/bin/env python3
"""Writes every Brainvale UI sprite as a hand-written SVG into assets/svg/<path>.svg.

The SVG files are the art sources: scripts/make-assets.sh runs this file and then turns each
SVG into assets/sprites/<path>.png at the size stored in its width/height attributes.
Pure standard library; deterministic (seeded random numbers only).
Text is set in the game font (assets/fonts/game.ttf, family "Open Sans", weight 800).
"""
import math
import os
import random
import sys

OUT = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- palette
P = {
    "bg_top": "#3b1482", "bg_mid": "#2c1670", "bg_bot": "#161a5e",
    "violet": "#7b3fe4", "violet_l": "#a77bff", "violet_d": "#3a1780", "ink": "#2a0c52",
    "yellow": "#ffd23f", "yellow_l": "#fff1a8", "orange": "#ff9f1c", "orange_d": "#e06a00",
    "brown": "#7a3a00", "cream": "#fff7e6", "cream_d": "#f1dfc0",
    "green": "#46d160", "green_l": "#8ef08e", "green_d": "#1f8a35", "green_o": "#125c22",
    "blue": "#3d9bff", "blue_l": "#8cc8ff", "blue_d": "#1d5fc4", "blue_o": "#123b80",
    "red": "#ff4d5e", "red_l": "#ff9aa2", "red_d": "#c8202f", "red_o": "#6e0d17",
    "pink": "#ff5fa8", "teal": "#22c7b5", "gold": "#ffc31f", "gold_d": "#b86e00",
    "grey": "#9a95ad", "grey_d": "#5e5875", "grey_o": "#2f2b40",
}
FONT = "font-family=\"Open Sans\" font-weight=\"800\""


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = hex2rgb(a), hex2rgb(b)
    return rgb2hex([a[i] + (b[i] - a[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def f(v):
    """Short number formatting for SVG."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Doc:
    def __init__(self, w, h, title=""):
        self.w, self.h, self.title = w, h, title
        self.defs, self.body, self.n = [], [], 0

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)

    def add(self, s):
        self.body.append(s)
        return self

    def lg(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        i = self.uid("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, ' stop-opacity="%s"' % f(a) if a != 1 else "") for o, c, a in norm_stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (i, f(x1), f(y1), f(x2), f(y2), units, st))
        return "url(#%s)" % i

    def rg(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        i = self.uid("rg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, ' stop-opacity="%s"' % f(a) if a != 1 else "") for o, c, a in norm_stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                         % (i, f(cx), f(cy), f(r), fxy, units, st))
        return "url(#%s)" % i

    def blur(self, std):
        i = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (i, f(std)))
        return "url(#%s)" % i

    def clip(self, content):
        i = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, content))
        return "url(#%s)" % i

    def render(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!-- Brainvale sprite%s. Made by hand for this game (see assets/svg/generate.py). -->\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (": " + self.title if self.title else "", self.w, self.h, self.w, self.h,
                   "\n".join(self.defs), "\n".join(self.body)))


def norm_stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(s)
    return out


WRITTEN = []


def save(path, doc):
    full = os.path.join(OUT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(doc.render())
    WRITTEN.append((path, doc.w, doc.h, doc.title))


# ---------------------------------------------------------------- shape helpers
def rrect(x, y, w, h, r, extra=""):
    r = min(r, w / 2, h / 2)
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(r), extra)


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


def circle(cx, cy, r, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), extra)


def text(doc, x, y, s, size, fill="#ffffff", outline=None, sw=0, shadow=None, anchor="middle",
         extra="", weight=800, shadow_dy=None):
    """Bold text with an outline drawn behind the fill and an optional drop shadow."""
    out = []
    base = '%s font-size="%s" text-anchor="%s" stroke-linejoin="round" %s' % (
        FONT.replace('"800"', '"%d"' % weight), f(size), anchor, extra)
    if shadow:
        dy = shadow_dy if shadow_dy is not None else max(2, size * 0.07)
        st = ' stroke="%s" stroke-width="%s"' % (shadow, f(sw)) if sw else ""
        out.append('<text x="%s" y="%s" %s fill="%s"%s opacity="0.55">%s</text>'
                   % (f(x), f(y + dy), base, shadow, st, esc(s)))
    st = ' stroke="%s" stroke-width="%s" paint-order="stroke"' % (outline, f(sw)) if outline and sw else ""
    out.append('<text x="%s" y="%s" %s fill="%s"%s>%s</text>' % (f(x), f(y), base, fill, st, esc(s)))
    return "\n".join(out)


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def soft_shadow(doc, shape, dy=6, std=5, opacity=0.35, color="#0b0428"):
    return '<g filter="%s" opacity="%s" transform="translate(0 %s)" fill="%s" stroke="none">%s</g>' % (
        doc.blur(std), f(opacity), f(dy), color, shape)


def button_body(doc, x, y, w, h, r, color, outline, lip=8, sw=3, shadow=True, gloss=True, top=None, bottom=None):
    """A chunky glossy rounded button face: soft shadow, darker 3-D lip, gradient face, outline, gloss."""
    top = top or lighten(color, 0.35)
    bottom = bottom or darken(color, 0.08)
    lipc = darken(color, 0.38)
    out = []
    if shadow:
        out.append(soft_shadow(doc, rrect(x, y + lip, w, h, r), dy=3, std=3.5, opacity=0.45))
    out.append(rrect(x, y + lip, w, h, r, 'fill="%s" stroke="%s" stroke-width="%s"' % (lipc, outline, f(sw))))
    out.append(rrect(x, y, w, h, r, 'fill="%s" stroke="%s" stroke-width="%s"' % (
        doc.lg([(0, top), (0.55, color), (1, bottom)]), outline, f(sw))))
    # thin inner light rim
    ins = sw / 2 + 2
    out.append(rrect(x + ins, y + ins, w - 2 * ins, h - 2 * ins, max(1, r - ins),
                     'fill="none" stroke="#ffffff" stroke-opacity="0.28" stroke-width="2"'))
    if gloss:
        gh = h * 0.40
        out.append(rrect(x + r * 0.45 + 4, y + 5, w - r * 0.9 - 8, gh, min(r * 0.8, gh / 2),
                         'fill="%s"' % doc.lg([(0, "#ffffff", 0.55), (1, "#ffffff", 0.06)])))
    return "\n".join(out)


def round_button(doc, cx, cy, r, color, outline, lip=6, sw=3):
    lipc = darken(color, 0.38)
    out = [soft_shadow(doc, circle(cx, cy + lip, r), dy=3, std=3, opacity=0.45),
           circle(cx, cy + lip, r, 'fill="%s" stroke="%s" stroke-width="%s"' % (lipc, outline, f(sw))),
           circle(cx, cy, r, 'fill="%s" stroke="%s" stroke-width="%s"' % (
               doc.lg([(0, lighten(color, 0.38)), (0.6, color), (1, darken(color, 0.1))]), outline, f(sw))),
           circle(cx, cy, r - sw / 2 - 2, 'fill="none" stroke="#ffffff" stroke-opacity="0.28" stroke-width="2"'),
           '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
               f(cx), f(cy - r * 0.45), f(r * 0.68), f(r * 0.36),
               doc.lg([(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)]))]
    return "\n".join(out)


def star_path(cx, cy, ro, ri, n=5, rot=0.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = ro if i % 2 == 0 else ri
        pts.append("%s,%s" % (f(cx + rr * math.sin(a)), f(cy - rr * math.cos(a))))
    return "M" + " L".join(pts) + " Z"


def polar(cx, cy, r, deg):
    """Point at deg degrees clockwise from the top."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def sector_path(cx, cy, r, a0, a1, r0=0):
    x0, y0 = polar(cx, cy, r, a0)
    x1, y1 = polar(cx, cy, r, a1)
    large = 1 if (a1 - a0) > 180 else 0
    if r0 <= 0:
        return "M%s %s L%s %s A%s %s 0 %d 1 %s %s Z" % (f(cx), f(cy), f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))
    u0, v0 = polar(cx, cy, r0, a1)
    u1, v1 = polar(cx, cy, r0, a0)
    return "M%s %s A%s %s 0 %d 1 %s %s L%s %s A%s %s 0 %d 0 %s %s Z" % (
        f(x0), f(y0), f(r), f(r), large, f(x1), f(y1), f(u0), f(v0), f(r0), f(r0), large, f(u1), f(v1))


def sparkle(doc, cx, cy, r, color="#fff7c2", opacity=1.0):
    """Four-pointed twinkle."""
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx), f(cy - r), f(cx + r * 0.16), f(cy - r * 0.16), f(cx + r), f(cy),
        f(cx + r * 0.16), f(cy + r * 0.16), f(cx), f(cy + r),
        f(cx - r * 0.16), f(cy + r * 0.16), f(cx - r), f(cy),
        f(cx - r * 0.16), f(cy - r * 0.16), f(cx), f(cy - r))
    return '<path d="%s" fill="%s" opacity="%s"/>' % (d, color, f(opacity))


# ---------------------------------------------------------------- icons (drawn in a 72 x 72 box)
def icon_coin(doc):
    o = "#8a4600"
    return "\n".join([
        soft_shadow(doc, circle(36, 40, 29), dy=2, std=2, opacity=0.35),
        circle(36, 40, 29, 'fill="#c97a00" stroke="%s" stroke-width="3"' % o),
        circle(36, 35, 29, 'fill="%s" stroke="%s" stroke-width="3"' % (
            doc.lg([(0, "#fff09a"), (0.45, "#ffcf2e"), (1, "#f39c12")]), o)),
        circle(36, 35, 21, 'fill="%s" stroke="#d78800" stroke-width="3"' % doc.lg(
            [(0, "#f5a91b"), (1, "#ffe066")])),
        '<path d="%s" fill="#fff4b8" stroke="#c27400" stroke-width="2" stroke-linejoin="round"/>' % star_path(36, 35.5, 13, 6),
        '<path d="M16 27 A22 22 0 0 1 34 13" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="4" stroke-linecap="round"/>',
    ])


HEART = "M36 62 C30 57 8 44 8 26 C8 16 16 9 25 9 C30 9 34 12 36 16 C38 12 42 9 47 9 C56 9 64 16 64 26 C64 44 42 57 36 62 Z"


def icon_life(doc):
    return "\n".join([
        soft_shadow(doc, '<path d="%s"/>' % HEART, dy=3, std=2, opacity=0.35),
        '<path d="%s" transform="translate(0 3)" fill="#b3142e" stroke="#6e0d1f" stroke-width="3" stroke-linejoin="round"/>' % HEART,
        '<path d="%s" fill="%s" stroke="#6e0d1f" stroke-width="3" stroke-linejoin="round"/>' % (
            HEART, doc.lg([(0, "#ff8a9b"), (0.5, "#ff3b5c"), (1, "#e0203f")])),
        '<ellipse cx="23" cy="22" rx="8" ry="5.5" transform="rotate(-35 23 22)" fill="#ffffff" opacity="0.75"/>',
        circle(33, 17, 2.5, 'fill="#ffffff" opacity="0.7"'),
    ])


def icon_bomb(doc):
    return "\n".join([
        soft_shadow(doc, circle(33, 43, 23), dy=3, std=2, opacity=0.35),
        '<path d="M42 17 Q50 6 58 12" fill="none" stroke="#6b3e1a" stroke-width="4" stroke-linecap="round"/>',
        '<path d="M42 17 Q50 6 58 12" fill="none" stroke="#c8915a" stroke-width="1.6" stroke-linecap="round" stroke-dasharray="3 3"/>',
        rrect(35, 15, 14, 11, 3, 'transform="rotate(40 42 20)" fill="%s" stroke="#1a1630" stroke-width="3"' % doc.lg(
            [(0, "#9aa0b8"), (1, "#4a4f66")])),
        circle(33, 43, 23, 'fill="%s" stroke="#0c0a1c" stroke-width="3"' % doc.rg(
            [(0, "#6a6e8c"), (0.55, "#2b2d45"), (1, "#15152a")], cx=0.38, cy=0.35, r=0.7)),
        '<ellipse cx="24" cy="34" rx="7" ry="4.5" transform="rotate(-40 24 34)" fill="#ffffff" opacity="0.55"/>',
        '<path d="%s" fill="#ffd23f" stroke="#e06a00" stroke-width="2" stroke-linejoin="round"/>' % star_path(59, 12, 10, 4, 5, 10),
        circle(59, 12, 3, 'fill="#fffbe0"'),
    ])


def icon_pass(doc):
    """A ticket with a fast-forward mark: lets the player skip a question."""
    t = ("M12 18 H60 A4 4 0 0 1 64 22 V30 A6 6 0 0 0 64 42 V50 A4 4 0 0 1 60 54 H12 A4 4 0 0 1 8 50 V42 "
         "A6 6 0 0 0 8 30 V22 A4 4 0 0 1 12 18 Z")
    g = [soft_shadow(doc, '<path d="%s"/>' % t, dy=3, std=2, opacity=0.35),
         '<path d="%s" transform="translate(0 3)" fill="#0f7f74" stroke="#0a4a44" stroke-width="3" stroke-linejoin="round"/>' % t,
         '<path d="%s" fill="%s" stroke="#0a4a44" stroke-width="3" stroke-linejoin="round"/>' % (
             t, doc.lg([(0, "#7ff5e4"), (0.5, "#22c7b5"), (1, "#14a596")])),
         '<line x1="22" y1="22" x2="22" y2="50" stroke="#0a4a44" stroke-width="2" stroke-dasharray="3 3" opacity="0.6"/>',
         '<path d="M30 26 L42 36 L30 46 Z M42 26 L54 36 L42 46 Z" fill="#ffffff" stroke="#0a4a44" stroke-width="2.5" stroke-linejoin="round"/>',
         rrect(14, 21, 44, 6, 3, 'fill="#ffffff" opacity="0.35"')]
    return '<g transform="rotate(-12 36 36)">%s</g>' % "\n".join(g)


def icon_lock(doc):
    return "\n".join([
        soft_shadow(doc, rrect(13, 31, 46, 34, 8), dy=3, std=2, opacity=0.35),
        '<path d="M22 33 V24 A14 14 0 0 1 50 24 V33" fill="none" stroke="#3a3550" stroke-width="11" stroke-linecap="round"/>',
        '<path d="M22 33 V24 A14 14 0 0 1 50 24 V33" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % doc.lg(
            [(0, "#e6e8f2"), (1, "#8c90a8")]),
        rrect(13, 34, 46, 31, 8, 'fill="#b86e00" stroke="#5c3000" stroke-width="3"'),
        rrect(13, 30, 46, 31, 8, 'fill="%s" stroke="#5c3000" stroke-width="3"' % doc.lg(
            [(0, "#ffe680"), (0.5, "#ffc31f"), (1, "#f0a000")])),
        '<path d="M36 38 A5 5 0 0 1 39 47 L40.5 54 H31.5 L33 47 A5 5 0 0 1 36 38 Z" fill="#5c3000"/>',
        rrect(18, 33, 36, 7, 3.5, 'fill="#ffffff" opacity="0.4"'),
    ])


def icon_peti(doc):
    """A small treasure chest."""
    wood = doc.lg([(0, "#c5733a"), (1, "#8a4518")])
    lid = doc.lg([(0, "#e08a4a"), (1, "#a65220")])
    gold = doc.lg([(0, "#fff08a"), (1, "#f0a500")])
    o = "#3d1a05"
    return "\n".join([
        soft_shadow(doc, rrect(8, 30, 56, 34, 6), dy=3, std=2, opacity=0.4),
        rrect(8, 32, 56, 32, 5, 'fill="%s" stroke="%s" stroke-width="3"' % (wood, o)),
        '<path d="M8 34 V26 A12 12 0 0 1 20 14 H52 A12 12 0 0 1 64 26 V34 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (lid, o),
        '<path d="M16 15.5 V34 M56 15.5 V34" stroke="%s" stroke-width="3"/>' % o,
        rrect(13, 14, 7, 50, 2, 'fill="%s" stroke="%s" stroke-width="2"' % (gold, o)),
        rrect(52, 14, 7, 50, 2, 'fill="%s" stroke="%s" stroke-width="2"' % (gold, o)),
        '<line x1="8" y1="34" x2="64" y2="34" stroke="%s" stroke-width="3"/>' % o,
        rrect(29, 28, 14, 16, 3, 'fill="%s" stroke="%s" stroke-width="2.5"' % (gold, o)),
        circle(36, 35, 2.4, 'fill="%s"' % o),
        '<path d="M35 36 h2 v4 h-2 z" fill="%s"/>' % o,
        '<path d="M22 18 H48" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>',
        sparkle(doc, 60, 12, 7, "#fff7c2"),
    ])


def icon_speaker(doc, muted=False, color="#ffffff", o="#123b80"):
    """Speaker drawn in a 72 x 72 box."""
    sp = "M12 28 H22 L36 16 V56 L22 44 H12 A3 3 0 0 1 9 41 V31 A3 3 0 0 1 12 28 Z"
    g = ['<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (sp, color, o)]
    if not muted:
        for r in (9, 18):
            a = math.radians(50)
            x0, y0 = 38 + r * math.cos(a), 36 - r * math.sin(a)
            x1, y1 = 38 + r * math.cos(a), 36 + r * math.sin(a)
            arc = "M%s %s A%s %s 0 0 1 %s %s" % (f(x0), f(y0), r, r, f(x1), f(y1))
            g.append('<path d="%s" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % (arc, o))
            g.append('<path d="%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % (arc, color))
    else:
        for d in ("M44 27 L62 45", "M62 27 L44 45"):
            g.append('<path d="%s" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % (d, o))
            g.append('<path d="%s" stroke="#ff4d5e" stroke-width="5.5" stroke-linecap="round"/>' % d)
    return "\n".join(x for x in g if x)


def gear_path(cx, cy, ro, ri, teeth):
    pts = []
    for i in range(teeth):
        a = 360.0 / teeth
        base = i * a
        for frac, rr in ((-0.22, ro), (0.22, ro), (0.32, ri), (0.68, ri)):
            pts.append(polar(cx, cy, rr, base + frac * a))
    d = "M%s %s " % (f(pts[0][0]), f(pts[0][1])) + " ".join("L%s %s" % (f(x), f(y)) for x, y in pts[1:]) + " Z"
    return d


def crown_path():
    return ("M10 52 L6 20 L22 34 L36 12 L50 34 L66 20 L62 52 Z")


def icon_crown(doc):
    o = "#6b3300"
    gold = doc.lg([(0, "#fff3a0"), (0.5, "#ffc31f"), (1, "#e89400")])
    return "\n".join([
        '<path d="%s" fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (crown_path(), gold, o),
        rrect(9, 50, 54, 11, 4, 'fill="%s" stroke="%s" stroke-width="3"' % (doc.lg([(0, "#ffd95a"), (1, "#d98300")]), o)),
        circle(6, 20, 4.5, 'fill="#fff3a0" stroke="%s" stroke-width="2.5"' % o),
        circle(36, 11, 5, 'fill="#fff3a0" stroke="%s" stroke-width="2.5"' % o),
        circle(66, 20, 4.5, 'fill="#fff3a0" stroke="%s" stroke-width="2.5"' % o),
        '<path d="M36 30 L42 38 L36 46 L30 38 Z" fill="#ff4d8d" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % o,
        circle(20, 44, 3.5, 'fill="#3dd6ff" stroke="%s" stroke-width="2"' % o),
        circle(52, 44, 3.5, 'fill="#3dd6ff" stroke="%s" stroke-width="2"' % o),
        '<path d="M14 47 L12 28 L22 37" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>',
    ])


def place(content, x, y, size, base=72, rot=0):
    """Put a 72-box drawing at (x, y) top-left scaled to size."""
    s = size / float(base)
    r = ' rotate(%s %s %s)' % (f(rot), f(base / 2), f(base / 2)) if rot else ""
    return '<g transform="translate(%s %s) scale(%s)%s">%s</g>' % (f(x), f(y), f(s), r, content)


def place_c(content, cx, cy, size, base=72):
    return place(content, cx - size / 2, cy - size / 2, size, base)


def icon_hint(doc):
    """A lit bulb: shows the player the next letter."""
    glass = "M36 10 A19 19 0 0 1 47 44 C45 46 44 49 44 52 H28 C28 49 27 46 25 44 A19 19 0 0 1 36 10 Z"
    rays = "".join('<path d="M%s %s L%s %s" stroke="#ffe45c" stroke-width="4" stroke-linecap="round"/>' % (
        f(36 + 26 * math.cos(math.radians(a))), f(29 + 26 * math.sin(math.radians(a))),
        f(36 + 32 * math.cos(math.radians(a))), f(29 + 32 * math.sin(math.radians(a)))) for a in (-150, -110, -70, -30, 10, 170))
    return "\n".join([
        rays,
        soft_shadow(doc, '<path d="%s"/>' % glass, dy=3, std=2, opacity=0.35),
        '<path d="%s" fill="%s" stroke="#7a4a00" stroke-width="3" stroke-linejoin="round"/>' % (
            glass, doc.rg([(0, "#fffde8"), (0.5, "#ffe45c"), (1, "#ffb31a")], cx=0.42, cy=0.35, r=0.7)),
        '<path d="M28 22 A10 10 0 0 1 36 17" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.9"/>',
        rrect(27, 52, 18, 6, 3, 'fill="#c9cce0" stroke="#3a3550" stroke-width="2.5"'),
        rrect(28, 58, 16, 6, 3, 'fill="#a9acc4" stroke="#3a3550" stroke-width="2.5"'),
        '<path d="M31 64 H41 A5 4 0 0 1 31 64 Z" fill="#4c4a66" stroke="#3a3550" stroke-width="2"/>',
    ])


def icon_flag(doc):
    """A red pennant on a pole: reports a bad question."""
    cloth = "M24 12 C34 8 42 18 58 13 V39 C42 44 34 34 24 38 Z"
    return "\n".join([
        soft_shadow(doc, '<path d="%s"/>' % cloth, dy=3, std=2, opacity=0.35),
        rrect(17, 8, 7, 56, 3.5, 'fill="%s" stroke="#3a3550" stroke-width="2.5"' % doc.lg([(0, "#e6e8f2"), (1, "#9a9db6")])),
        '<path d="%s" fill="%s" stroke="#6e0d1f" stroke-width="3" stroke-linejoin="round"/>' % (
            cloth, doc.lg([(0, "#ff8a7a"), (0.5, "#ff4d3d"), (1, "#d9282a")])),
        '<path d="M28 17 C34 14 38 19 46 18" fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round" opacity="0.75"/>',
        circle(20.5, 8, 4.5, 'fill="#ffd23f" stroke="#7a4a00" stroke-width="2"'),
    ])


ICONS = {"coin": icon_coin, "life": icon_life, "bomb": icon_bomb, "pass": icon_pass, "lock": icon_lock,
         "peti": icon_peti, "hint": icon_hint, "flag": icon_flag}


# ---------------------------------------------------------------- backgrounds
def background_layers(doc, w=720, h=1280, seed=7, marks=True):
    rnd = random.Random(seed)
    g = ['<rect width="%d" height="%d" fill="%s"/>' % (w, h, doc.lg(
        [(0, P["bg_top"]), (0.55, P["bg_mid"]), (1, P["bg_bot"])]))]
    g.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, doc.rg(
        [(0, "#8a4dff", 0.45), (0.6, "#6a2ee0", 0.1), (1, "#6a2ee0", 0)], cx=w / 2, cy=h * 0.28, r=w * 0.85, user=True)))
    g.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, doc.rg(
        [(0, "#2f7bff", 0.22), (1, "#2f7bff", 0)], cx=w * 0.15, cy=h * 0.92, r=w * 0.7, user=True)))
    if marks:
        # a loose grid of faint question marks, jittered, each slightly tilted
        cols, rows = 5, 9
        for r in range(rows):
            for c in range(cols):
                x = (c + 0.5 + (0.5 if r % 2 else 0)) * w / cols + rnd.uniform(-22, 22)
                y = (r + 0.55) * h / rows + rnd.uniform(-25, 25)
                if x > w + 30:
                    x -= w
                size = rnd.uniform(52, 96)
                rot = rnd.uniform(-28, 28)
                op = rnd.uniform(0.05, 0.09)
                g.append('<text x="%s" y="%s" %s font-size="%s" text-anchor="middle" fill="#ffffff" opacity="%s" '
                         'transform="rotate(%s %s %s)">?</text>' % (f(x), f(y + size * 0.36), FONT, f(size), f(op),
                                                                    f(rot), f(x), f(y)))
        for _ in range(70):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            g.append(circle(x, y, rnd.uniform(2, 5.5), 'fill="#ffffff" opacity="%s"' % f(rnd.uniform(0.05, 0.13))))
        for _ in range(14):
            x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
            g.append(sparkle(doc, x, y, rnd.uniform(6, 11), "#fff3c4", rnd.uniform(0.12, 0.25)))
    # gentle vignette
    g.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, doc.rg(
        [(0.55, "#000000", 0), (1, "#05021a", 0.45)], cx=w / 2, cy=h / 2, r=h * 0.62, user=True)))
    return "\n".join(g)


def make_background():
    d = Doc(720, 1280, "ui/background - violet to indigo gradient with faint question marks")
    d.add(background_layers(d))
    save("ui/background", d)


# ---------------------------------------------------------------- logo
def bulb_emblem(doc, cx, cy, s=1.0):
    """Glowing light bulb with a question mark, inside a round badge. Centre (cx, cy), badge radius 170*s."""
    def S(v):
        return v * s
    g = []
    # rays
    rays = []
    for i in range(16):
        a0, a1 = i * 22.5 - 5, i * 22.5 + 5
        rays.append('<path d="%s"/>' % sector_path(cx, cy, S(200), a0, a1))
    g.append('<g fill="%s">%s</g>' % (doc.rg([(0.55, "#ffd23f", 0.55), (1, "#ffd23f", 0)], cx=cx, cy=cy, r=S(200), user=True), "".join(rays)))
    # badge
    g.append(soft_shadow(doc, circle(cx, cy + S(10), S(172)), dy=S(6), std=S(8), opacity=0.5))
    g.append(circle(cx, cy + S(9), S(170), 'fill="#b34d00" stroke="%s" stroke-width="%s"' % (P["ink"], f(S(5)))))
    g.append(circle(cx, cy, S(170), 'fill="%s" stroke="%s" stroke-width="%s"' % (
        doc.lg([(0, "#ffe27a"), (0.5, "#ffac2e"), (1, "#f07c00")]), P["ink"], f(S(5)))))
    g.append(circle(cx, cy, S(146), 'fill="%s" stroke="%s" stroke-width="%s"' % (
        doc.rg([(0, "#8f58ff"), (0.7, "#5a24c8"), (1, "#3a1490")], cx=0.5, cy=0.35, r=0.7), "#9a4a00", f(S(4)))))
    # glow behind the bulb
    g.append(circle(cx, cy - S(18), S(120), 'fill="%s"' % doc.rg(
        [(0, "#fff6b0", 0.9), (0.5, "#ffd23f", 0.35), (1, "#ffd23f", 0)], user=True, cx=cx, cy=cy - S(18), r=S(120))))
    # bulb glass
    by = cy - S(22)
    glass = ("M%s %s A%s %s 0 1 1 %s %s C%s %s %s %s %s %s H%s C%s %s %s %s %s %s Z" % (
        f(cx - S(40)), f(by + S(64)), f(S(76)), f(S(76)), f(cx + S(40)), f(by + S(64)),
        f(cx + S(33)), f(by + S(78)), f(cx + S(30)), f(by + S(86)), f(cx + S(30)), f(by + S(98)),
        f(cx - S(30)), f(cx - S(30)), f(by + S(86)), f(cx - S(33)), f(by + S(78)), f(cx - S(40)), f(by + S(64))))
    g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        glass, doc.rg([(0, "#fffde8"), (0.45, "#ffe45c"), (1, "#ffb31a")], cx=0.42, cy=0.35, r=0.7), P["ink"], f(S(5))))
    g.append('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#ffffff" stroke-width="%s" stroke-linecap="round" opacity="0.85"/>' % (
        f(cx - S(58)), f(by + S(10)), f(S(62)), f(S(62)), f(cx - S(14)), f(by - S(52)), f(S(9))))
    # question mark in the glass
    g.append(text(doc, cx + S(2), by + S(44), "?", S(128), fill="%s" % doc.lg([(0, "#a66bff"), (1, "#5b1fc4")]),
                  outline="#ffffff", sw=S(7)))
    # screw base
    for i, (yy, ww) in enumerate(((98, 64), (114, 62), (130, 56))):
        g.append(rrect(cx - S(ww / 2), by + S(yy), S(ww), S(16), S(7), 'fill="%s" stroke="%s" stroke-width="%s"' % (
            doc.lg([(0, "#f2f3fa"), (0.5, "#b8bcd4"), (1, "#80849e")]), P["ink"], f(S(4)))))
    g.append('<path d="M%s %s H%s A%s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        f(cx - S(18)), f(by + S(146)), f(cx + S(18)), f(S(18)), f(S(12)), f(cx - S(18)), f(by + S(146)),
        "#4c4a66", P["ink"], f(S(4))))
    # twinkles
    for (dx, dy, r) in ((-110, -92, 16), (112, -70, 12), (118, 56, 9), (-124, 40, 10)):
        g.append(sparkle(doc, cx + S(dx), cy + S(dy), S(r), "#fff7c2"))
    return "\n".join(g)


def wordmark(doc, cx, y, size, word="Brainvale"):
    fill = doc.lg([(0, "#fff6b8"), (0.45, "#ffd23f"), (1, "#ff8a1c")])
    g = []
    for k in range(7, 0, -1):
        g.append('<text x="%s" y="%s" %s font-size="%s" text-anchor="middle" fill="#7a2a00" stroke="%s" '
                 'stroke-width="%s" stroke-linejoin="round">%s</text>' % (f(cx), f(y + k), FONT, f(size), P["ink"], f(size * 0.16), word))
    g.append('<text x="%s" y="%s" %s font-size="%s" text-anchor="middle" fill="%s" stroke="%s" stroke-width="%s" '
             'stroke-linejoin="round" paint-order="stroke">%s</text>' % (f(cx), f(y), FONT, f(size), fill, P["ink"], f(size * 0.16), word))
    g.append('<text x="%s" y="%s" %s font-size="%s" text-anchor="middle" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
             'stroke-width="%s">%s</text>' % (f(cx), f(y), FONT, f(size), f(size * 0.02), word))
    return "\n".join(g)


def make_logo():
    d = Doc(480, 480, "splash/logo - light bulb emblem with a question mark and the name")
    d.add(bulb_emblem(d, 240, 196, 0.98))
    # ribbon behind the word
    d.add(soft_shadow(d, rrect(28, 362, 424, 92, 40), dy=5, std=5, opacity=0.5))
    d.add(rrect(28, 364, 424, 88, 40, 'fill="%s" stroke="%s" stroke-width="5"' % (
        d.lg([(0, "#7b3fe4"), (1, "#3f169a")]), P["ink"])))
    d.add(rrect(40, 372, 400, 26, 13, 'fill="#ffffff" opacity="0.18"'))
    d.add(wordmark(d, 240, 428, 76))
    save("splash/logo", d)


# ---------------------------------------------------------------- loading bar
def make_loading():
    d = Doc(560, 44, "loading/bar_back - loading bar track")
    d.add(rrect(2, 3, 556, 40, 20, 'fill="#ffffff" opacity="0.12"'))
    d.add(rrect(2, 2, 556, 38, 19, 'fill="%s" stroke="%s" stroke-width="3"' % (
        d.lg([(0, "#170a3d"), (1, "#2e1670")]), P["ink"])))
    d.add(rrect(6, 5, 548, 12, 6, 'fill="#000000" opacity="0.25"'))
    d.add(rrect(3.5, 3.5, 553, 35, 17.5, 'fill="none" stroke="#8a6bff" stroke-opacity="0.35" stroke-width="1.5"'))
    save("loading/bar_back", d)

    d = Doc(560, 44, "loading/bar_fill - loading bar fill, cut from the left")
    x, y, w, h = 6, 6, 548, 30
    body = rrect(x, y, w, h, 15)
    cp = d.clip(body)
    d.add(rrect(x, y, w, h, 15, 'fill="%s"' % d.lg([(0, "#ffe680"), (0.5, "#ffb020"), (1, "#f07800")])))
    stripes = "".join('<path d="M%s %s l18 0 l-22 %s l-18 0 Z"/>' % (f(sx), f(y), f(h)) for sx in range(x, x + w + 40, 36))
    d.add('<g clip-path="%s" fill="#ffffff" opacity="0.18">%s</g>' % (cp, stripes))
    d.add(rrect(x + 8, y + 3, w - 16, 9, 4.5, 'fill="#ffffff" opacity="0.5"'))
    d.add(rrect(x, y, w, h, 15, 'fill="none" stroke="#a44a00" stroke-width="2.5"'))
    save("loading/bar_fill", d)


# ---------------------------------------------------------------- title letters
LETTER_COLORS = {"B": "#ff5a4e", "R": "#ff9f1c", "A": "#ffd23f", "I": "#ff5fa8",
                 "N": "#ff7b2e", "V": "#ffc21f", "L": "#ff6f91", "E": "#ffab3d"}
LETTER_DX = {"A": 4.5, "N": 5, "V": 2, "B": -1, "R": -1, "E": -2, "L": -3}
LETTER_SX = {"N": 0.9, "V": 0.92, "B": 0.98, "R": 0.97, "A": 0.9, "E": 1.0, "L": 1.0, "I": 1.0}


def chunky_glyph(doc, ch, cx, base, size, color, sx=1.0, rot=0.0, depth=9, outline=None, cy=None, side="#6a1208"):
    outline = outline or "#3a0a36"
    sw = size * 0.085
    dark = mix(color, side, 0.55)
    face = doc.lg([(0, lighten(color, 0.55)), (0.42, lighten(color, 0.1)), (0.58, color), (1, darken(color, 0.12))])
    tr = 'transform="rotate(%s %s %s) translate(%s %s) scale(%s 1) translate(%s %s)"' % (
        f(rot), f(cx), f(cy if cy is not None else base - size * 0.36), f(cx), 0, f(sx), f(-cx), 0)
    t = lambda y, extra: '<text x="%s" y="%s" %s font-size="%s" text-anchor="middle" stroke-linejoin="round" %s>%s</text>' % (
        f(cx), f(y), FONT, f(size), extra, esc(ch))
    g = [soft_shadow(doc, t(base + depth + 4, 'stroke="#000" stroke-width="%s"' % f(sw * 2)), dy=0, std=3.5, opacity=0.45)]
    w1, w2 = size * 0.15, size * 0.15 - 8
    for k in range(depth, -1, -1):  # dark silhouette of the whole block
        g.append(t(base + k, 'fill="%s" stroke="%s" stroke-width="%s"' % (outline, outline, f(w1))))
    for k in range(depth, 0, -1):  # the extruded side in a deep shade of the letter colour
        g.append(t(base + k, 'fill="%s" stroke="%s" stroke-width="%s"' % (dark, dark, f(w2))))
    g.append(t(base, 'fill="%s" stroke="%s" stroke-width="%s" paint-order="stroke"' % (face, outline, f(w2))))
    g.append(t(base, 'fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="%s"' % f(size * 0.018)))
    gl = doc.clip(t(base, ""))
    g.append('<rect x="%s" y="%s" width="%s" height="%s" clip-path="%s" fill="#ffffff" opacity="0.28"/>' % (
        f(cx - size), f(base - size * 0.8), f(size * 2), f(size * 0.33), gl))
    return '<g %s>%s</g>' % (tr, "\n".join(g))


def make_letters():
    for ch, col in LETTER_COLORS.items():
        d = Doc(110, 140, "main_screen/title/letters/%s - chunky 3-D title letter" % ch)
        d.add(chunky_glyph(d, ch, 55 + LETTER_DX.get(ch, 0), 108, 124, col, sx=LETTER_SX[ch]))
        save("main_screen/title/letters/" + ch, d)


def make_question_marks():
    for i, (col, rot, side) in enumerate((("#ffd23f", -11, "#6a1208"), ("#ff5fa8", 10, "#5a0830"), ("#3dd6ff", -6, "#0b2a66")), 1):
        d = Doc(110, 150, "main_screen/question_mark_%d - tilted playful question mark" % i)
        d.add(chunky_glyph(d, "?", 55, 122, 140, col, rot=rot, depth=8, cy=72, side=side))
        save("main_screen/question_mark_%d" % i, d)


# ---------------------------------------------------------------- title marquee
MARQUEE_BULBS = 42


def marquee_points(x, y, w, h, r, n):
    segs = []  # list of (length, function t->point)
    L = [w - 2 * r, math.pi * r / 2, h - 2 * r, math.pi * r / 2, w - 2 * r, math.pi * r / 2, h - 2 * r, math.pi * r / 2]
    total = sum(L)
    pts = []
    for i in range(n):
        s = (i + 0.5) * total / n
        k = 0
        while s > L[k]:
            s -= L[k]
            k += 1
        if k == 0:
            p = (x + r + s, y)
        elif k == 2:
            p = (x + w, y + r + s)
        elif k == 4:
            p = (x + w - r - s, y + h)
        elif k == 6:
            p = (x, y + h - r - s)
        else:
            centers = {1: (x + w - r, y + r, 0), 3: (x + w - r, y + h - r, 90), 5: (x + r, y + h - r, 180), 7: (x + r, y + r, 270)}
            ccx, ccy, a0 = centers[k]
            a = math.radians(a0 + 90 * s / L[k])
            p = (ccx + r * math.sin(a), ccy - r * math.cos(a))
        pts.append(p)
    return pts


def make_rounds():
    W, H = 680, 260
    bx, by, bw, bh, br, band = 10, 10, 660, 236, 44, 36
    for k in range(1, 7):
        d = Doc(W, H, "main_screen/title/round/round_%d - light-bulb marquee, frame %d of 6" % (k, k))
        ring = rrect_path(bx, by, bw, bh, br) + " " + rrect_path(bx + band, by + band, bw - 2 * band, bh - 2 * band, br - band / 2)
        d.add(soft_shadow(d, '<path d="%s" fill-rule="evenodd"/>' % ring, dy=6, std=4, opacity=0.5))
        d.add('<path d="%s" fill-rule="evenodd" transform="translate(0 5)" fill="#7a0f3a" stroke="%s" stroke-width="3"/>' % (ring, P["ink"]))
        d.add('<path d="%s" fill-rule="evenodd" fill="%s" stroke="%s" stroke-width="3"/>' % (
            ring, d.lg([(0, "#ff6b9a"), (0.5, "#e8326e"), (1, "#b8174f")]), P["ink"]))
        d.add('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="2"/>' % rrect_path(bx + 4, by + 4, bw - 8, bh - 8, br - 4))
        d.add('<path d="%s" fill="none" stroke="#ffd23f" stroke-width="3" stroke-opacity="0.9"/>' % rrect_path(
            bx + band - 4, by + band - 4, bw - 2 * band + 8, bh - 2 * band + 8, br - band / 2 + 4))
        pts = marquee_points(bx + band / 2, by + band / 2, bw - band, bh - band, br - band / 4, MARQUEE_BULBS)
        lit = d.rg([(0, "#ffffff"), (0.35, "#fff7b0"), (1, "#ffc21f")], cx=0.4, cy=0.35, r=0.65)
        mid = d.rg([(0, "#ffe9a0"), (1, "#e89a20")], cx=0.4, cy=0.35, r=0.65)
        dim = d.rg([(0, "#d08a4a"), (1, "#7a3a1a")], cx=0.4, cy=0.35, r=0.65)
        glow = d.rg([(0, "#fff3a0", 0.95), (0.45, "#ffd23f", 0.45), (1, "#ffb000", 0)])
        for j, (px, py) in enumerate(pts, 1):
            phase = (j - k) % 6
            d.add(circle(px, py + 2, 10, 'fill="#3a0a20" opacity="0.55"'))
            if phase == 0:
                d.add(circle(px, py, 24, 'fill="%s"' % glow))
                d.add(circle(px, py, 10, 'fill="%s" stroke="#8a4a00" stroke-width="2.5"' % lit))
            elif phase == 5:
                d.add(circle(px, py, 15, 'fill="%s" opacity="0.5"' % glow))
                d.add(circle(px, py, 9.5, 'fill="%s" stroke="#6a3000" stroke-width="2.5"' % mid))
            else:
                d.add(circle(px, py, 9, 'fill="%s" stroke="#4a1a08" stroke-width="2.5"' % dim))
            d.add(circle(px - 3, py - 3.5, 2.6, 'fill="#ffffff" opacity="%s"' % ("0.95" if phase == 0 else "0.45")))
        save("main_screen/title/round/round_%d" % k, d)


def make_title_shadow():
    d = Doc(640, 56, "main_screen/title/shadow - soft dark band under the title")
    d.add('<rect x="10" y="17" width="620" height="22" rx="11" fill="#0a0322" opacity="0.6" filter="%s"/>' % d.blur(6))
    save("main_screen/title/shadow", d)



# ---------------------------------------------------------------- buttons
def arrow_left():
    d = "M13 36 L33 16 V27 H58 V45 H33 V56 Z"
    return ('<path d="%s" fill="none" stroke="#2a0c52" stroke-width="13" stroke-linejoin="round"/>'
            '<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>' % (d, d))


def cross(o="#6e0d17", color="#ffffff", a=20, b=52, w=12):
    g = []
    for dd in ("M%d %d L%d %d" % (a, a, b, b), "M%d %d L%d %d" % (b, a, a, b)):
        g.append('<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (dd, o, w + 7))
    for dd in ("M%d %d L%d %d" % (a, a, b, b), "M%d %d L%d %d" % (b, a, a, b)):
        g.append('<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (dd, color, w))
    return "".join(g)


def plus_sign(o="#125c22", color="#ffffff", a=18, b=54, w=12):
    g = []
    for c, ww in ((o, w + 7), (color, w)):
        g.append('<path d="M36 %d V%d M%d 36 H%d" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (a, b, a, b, c, ww))
    return "".join(g)


def gear_icon(hole_color):
    gp = gear_path(36, 36, 30, 22, 8)
    return ('<path d="%s" fill="none" stroke="#2a0c52" stroke-width="7" stroke-linejoin="round"/>'
            '<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="2" stroke-linejoin="round"/>'
            '%s%s' % (gp, gp, circle(36, 36, 10, 'fill="%s" stroke="#2a0c52" stroke-width="3.5"' % hole_color),
                      '<path d="M20 24 A19 19 0 0 1 32 16.5" fill="none" stroke="#d8d0ff" stroke-width="3" stroke-linecap="round"/>'))


def make_buttons():
    for name, col, muted in (("sound_on", P["blue"], False), ("sound_off", "#8a88b8", True)):
        d = Doc(110, 110, "Button/%s - round sound toggle" % name)
        o = P["blue_o"] if not muted else "#34305a"
        d.add(round_button(d, 55, 50, 46, col, o))
        d.add(place_c(icon_speaker(d, muted, o=o), 55, 50, 66))
        save("Button/" + name, d)

    d = Doc(380, 140, "Button/play - big green button, its word drawn by the game")
    d.add(button_body(d, 6, 6, 368, 114, 42, P["green"], P["green_o"], lip=11, sw=4))
    save("Button/play", d)

    d = Doc(96, 96, "Button/back - round button with a left arrow")
    d.add(round_button(d, 48, 44, 40, P["orange"], "#7a3300"))
    d.add(place_c(arrow_left(), 47, 44, 52))
    save("Button/back", d)

    d = Doc(90, 90, "Button/close - round red X button")
    d.add(round_button(d, 45, 41, 37, P["red"], P["red_o"]))
    d.add(place_c(cross(), 45, 41, 50))
    save("Button/close", d)

    d = Doc(96, 96, "Button/settings - round button with a gear")
    d.add(round_button(d, 48, 44, 40, P["violet"], P["ink"]))
    d.add(place_c(gear_icon(P["violet"]), 48, 44, 54))
    save("Button/settings", d)

    d = Doc(120, 120, "Button/vip - gold crown on a royal purple round button")
    d.add(round_button(d, 60, 55, 50, "#8e3be8", "#2a0c52", lip=7, sw=3.5))
    d.add(circle(60, 55, 43, 'fill="none" stroke="%s" stroke-width="5"' % d.lg([(0, "#fff0a0"), (1, "#e89400")])))
    d.add(place_c(icon_crown(d), 60, 57, 66))
    d.add(sparkle(d, 92, 26, 9, "#fff7c2"))
    save("Button/vip", d)

    d = Doc(80, 80, "Button/report - round white button with a red flag")
    d.add(round_button(d, 40, 37, 33, "#f4f1ff", "#3b1d6e", lip=5, sw=3))
    d.add(place_c(icon_flag(d), 41, 37, 44))
    save("Button/report", d)

    d = Doc(56, 56, "Button/plus - small green plus button")
    d.add(round_button(d, 28, 26, 23, P["green"], P["green_o"], lip=4, sw=2.5))
    d.add(place_c(plus_sign(w=11), 28, 26, 30))
    save("Button/plus", d)

    # Their words are the game's labels, in the player's language.
    for name, w, col, o in (("claim", 320, P["green"], P["green_o"]), ("spin", 300, P["orange"], "#7a3300")):
        d = Doc(w, 110, "Button/%s - %s button, its word drawn by the game" % (name, name))
        d.add(button_body(d, 5, 5, w - 10, 88, 36, col, o, lip=9, sw=4))
        save("Button/" + name, d)

    for name, col, o in (("generic_green", P["green"], P["green_o"]), ("generic_blue", P["blue"], P["blue_o"]),
                         ("generic_orange", P["orange"], "#7a3300")):
        d = Doc(340, 110, "Button/%s - blank button, label drawn by the game" % name)
        d.add(button_body(d, 5, 5, 330, 88, 36, col, o, lip=9, sw=4))
        save("Button/" + name, d)


# ---------------------------------------------------------------- panels and small ui
def panel(doc, x, y, w, h, r, header_h, header=P["violet"]):
    g = [soft_shadow(doc, rrect(x, y + 6, w, h, r), dy=4, std=5, opacity=0.55),
         rrect(x, y + 6, w, h, r, 'fill="#c9a97a" stroke="%s" stroke-width="4"' % P["ink"]),
         rrect(x, y, w, h, r, 'fill="%s" stroke="%s" stroke-width="4"' % (
             doc.lg([(0, "#fffaf0"), (1, "#f6e6c8")]), P["ink"]))]
    cp = doc.clip(rrect(x, y, w, h, r))
    g.append('<g clip-path="%s">' % cp)
    g.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
        f(x), f(y), f(w), f(header_h), doc.lg([(0, lighten(header, 0.3)), (0.6, header), (1, darken(header, 0.15))])))
    g.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
        f(x), f(y + header_h), f(w), "7", doc.lg([(0, P["orange"]), (1, P["orange_d"])])))
    g.append('<rect x="%s" y="%s" width="%s" height="8" fill="#000000" opacity="0.08"/>' % (f(x), f(y + header_h + 7), f(w)))
    g.append(rrect(x + r * 0.6, y + 8, w - r * 1.2, header_h * 0.36, header_h * 0.18, 'fill="#ffffff" opacity="0.22"'))
    g.append('</g>')
    g.append(rrect(x, y, w, h, r, 'fill="none" stroke="%s" stroke-width="4"' % P["ink"]))
    g.append(rrect(x + 16, y + header_h + 22, w - 32, h - header_h - 38, r * 0.6,
                   'fill="none" stroke="#d9c29a" stroke-width="2" stroke-dasharray="2 0"'))
    return "\n".join(g)


def make_panels():
    d = Doc(620, 820, "ui/panel - large cream pop-up panel with a violet header strip")
    d.add(panel(d, 8, 6, 604, 798, 38, 104))
    save("ui/panel", d)
    d = Doc(620, 460, "ui/panel_small - small cream pop-up panel with a violet header strip")
    d.add(panel(d, 8, 6, 604, 438, 36, 96))
    save("ui/panel_small", d)

    d = Doc(720, 120, "ui/header_bar - top bar strip")
    d.add('<rect x="0" y="96" width="720" height="20" fill="#05021a" opacity="0.45" filter="%s"/>' % d.blur(5))
    d.add('<path d="M0 0 H720 V92 Q720 104 708 104 H12 Q0 104 0 92 Z" fill="%s"/>' % d.lg(
        [(0, "#6a34d8"), (0.7, "#4a1fb0"), (1, "#38158f")]))
    d.add('<rect x="0" y="96" width="720" height="8" fill="%s"/>' % d.lg([(0, P["orange"]), (1, P["orange_d"])]))
    d.add('<path d="M0 104 H720" stroke="%s" stroke-width="3"/>' % P["ink"])
    d.add('<rect x="14" y="8" width="692" height="30" rx="15" fill="#ffffff" opacity="0.12"/>')
    save("ui/header_bar", d)

    d = Doc(320, 320, "ui/tile - level tile frame: picture window at 22,22 276x204, caption strip 22,240 276x54")
    d.add(soft_shadow(d, rrect(6, 12, 308, 298, 30), dy=3, std=4, opacity=0.5))
    d.add(rrect(6, 12, 308, 298, 30, 'fill="#b9955e" stroke="%s" stroke-width="4"' % P["ink"]))
    d.add(rrect(6, 6, 308, 298, 30, 'fill="%s" stroke="%s" stroke-width="4"' % (d.lg([(0, "#fffaf0"), (1, "#f3dfbd")]), P["ink"])))
    d.add(rrect(22, 22, 276, 204, 18, 'fill="%s" stroke="#c8aee8" stroke-width="3"' % d.lg([(0, "#efe6ff"), (1, "#ddd0f5")])))
    d.add(rrect(24, 24, 272, 14, 7, 'fill="#000000" opacity="0.06"'))
    d.add(rrect(22, 240, 276, 54, 27, 'fill="%s" stroke="%s" stroke-width="3"' % (d.lg([(0, "#8a52f0"), (1, "#5a24c8")]), P["ink"])))
    d.add(rrect(36, 244, 248, 18, 9, 'fill="#ffffff" opacity="0.2"'))
    save("ui/tile", d)

    d = Doc(200, 64, "ui/counter - pill for a counter")
    d.add(rrect(3, 6, 194, 54, 27, 'fill="#000000" opacity="0.25"'))
    d.add(rrect(3, 3, 194, 54, 27, 'fill="%s" stroke="%s" stroke-width="3"' % (
        d.lg([(0, "#1b0b46", 0.9), (1, "#2d1670", 0.9)]), P["ink"])))
    d.add(rrect(6, 6, 188, 48, 24, 'fill="none" stroke="#a58bff" stroke-opacity="0.45" stroke-width="2"'))
    d.add(rrect(8, 7, 184, 14, 7, 'fill="#ffffff" opacity="0.08"'))
    save("ui/counter", d)

    d = Doc(600, 90, "ui/toast - dark translucent message pill")
    d.add(rrect(4, 6, 592, 80, 40, 'fill="#000000" opacity="0.2" filter="%s"' % d.blur(2)))
    d.add(rrect(4, 4, 592, 78, 39, 'fill="#12062e" fill-opacity="0.84" stroke="#b69cff" stroke-opacity="0.55" stroke-width="2.5"'))
    d.add(rrect(14, 8, 572, 22, 11, 'fill="#ffffff" opacity="0.07"'))
    save("ui/toast", d)

    sp = star_path(70, 72, 60, 29)
    d = Doc(140, 140, "ui/star_full - gold star")
    d.add(soft_shadow(d, '<path d="%s" stroke="#000" stroke-width="10" stroke-linejoin="round"/>' % sp, dy=8, std=3, opacity=0.45))
    d.add('<path d="%s" transform="translate(0 6)" fill="#c96f00" stroke="#6b3300" stroke-width="10" stroke-linejoin="round"/>' % sp)
    d.add('<path d="%s" fill="%s" stroke="#6b3300" stroke-width="10" stroke-linejoin="round" paint-order="stroke"/>' % (
        sp, d.lg([(0, "#fff6b0"), (0.45, "#ffd23f"), (1, "#ff9f1c")])))
    d.add('<path d="%s" fill="%s"/>' % (star_path(70, 72, 40, 19), d.lg([(0, "#ffffff", 0.5), (0.6, "#ffffff", 0)])))
    d.add('<ellipse cx="52" cy="52" rx="9" ry="5" transform="rotate(-35 52 52)" fill="#ffffff" opacity="0.8"/>')
    save("ui/star_full", d)
    d = Doc(140, 140, "ui/star_empty - empty star slot")
    d.add('<path d="%s" transform="translate(0 4)" fill="#ffffff" opacity="0.12" stroke="#ffffff" stroke-width="10" stroke-linejoin="round"/>' % sp)
    d.add('<path d="%s" fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round" paint-order="stroke"/>' % (
        sp, d.lg([(0, "#1a0b40"), (1, "#3b2380")]), P["ink"]))
    d.add('<path d="%s" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="5" stroke-linejoin="round" transform="translate(0 3)"/>' % star_path(70, 72, 52, 25))
    save("ui/star_empty", d)

    d = Doc(48, 48, "ui/spark - soft star particle")
    d.add(circle(24, 24, 23, 'fill="%s"' % d.rg([(0, "#fff7c2", 0.85), (0.35, "#ffd23f", 0.35), (1, "#ffb000", 0)])))
    d.add(sparkle(d, 24, 24, 21, "#fffbe6"))
    d.add(circle(24, 24, 4.5, 'fill="#ffffff"'))
    save("ui/spark", d)

    d = Doc(120, 120, "ui/no_internet - crossed-out wifi on a red disc")
    d.add(round_button(d, 60, 56, 50, P["red"], P["red_o"], lip=6, sw=3.5))
    wifi = []
    for r in (14, 27, 40):
        a0, a1 = -45, 45
        x0, y0 = polar(60, 82, r, a0)
        x1, y1 = polar(60, 82, r, a1)
        wifi.append("M%s %s A%s %s 0 0 1 %s %s" % (f(x0), f(y0), r, r, f(x1), f(y1)))
    for c, w in ((P["red_o"], 14), ("#ffffff", 7.5)):
        d.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (" ".join(wifi), c, w))
    d.add(circle(60, 80, 7.5, 'fill="#ffffff" stroke="%s" stroke-width="3.5"' % P["red_o"]))
    d.add('<path d="M30 28 L90 88" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % P["red_o"])
    d.add('<path d="M30 28 L90 88" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
    save("ui/no_internet", d)


def make_icons():
    for name, fn in ICONS.items():
        d = Doc(72, 72, "icons/%s" % name)
        d.add(fn(d))
        save("icons/" + name, d)


# ---------------------------------------------------------------- sub levels
def make_sublevel():
    for name, col, o, locked in (("level_back", P["orange"], "#7a3300", False), ("level_locked", "#8d88a6", "#3a3550", True)):
        d = Doc(640, 150, "SubLevel/%s - %s sub level row; number medallion at 78,68 r 44" % (name, "locked, greyed" if locked else "open"))
        top = "#cfcbe0" if locked else "#ffe38a"
        d.add(button_body(d, 6, 6, 628, 124, 34, col, o, lip=9, sw=4, top=top, gloss=not locked))
        cp = d.clip(rrect(6, 6, 628, 124, 34))
        if not locked:
            d.add('<g clip-path="%s" opacity="0.13" fill="#ffffff">%s</g>' % (cp, "".join(
                '<path d="M%d 6 l40 0 l-70 124 l-40 0 Z"/>' % x for x in range(150, 700, 90))))
        d.add(circle(78, 70, 46, 'fill="%s" stroke="%s" stroke-width="4"' % ("#6e6985" if locked else "#c45a00", o)))
        d.add(circle(78, 66, 46, 'fill="%s" stroke="%s" stroke-width="4"' % (
            d.lg([(0, "#fffaf0"), (1, "#e7e3f0" if locked else "#ffe9b8")]), o)))
        d.add(circle(78, 66, 37, 'fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.6"' % ("#aaa5c0" if locked else "#ffb347")))
        if locked:
            d.add('<rect x="6" y="6" width="628" height="124" rx="34" fill="#2a2640" opacity="0.18"/>')
        save("SubLevel/" + name, d)

    d = Doc(120, 90, "SubLevel/play - small green play button")
    d.add(button_body(d, 5, 4, 110, 70, 26, P["green"], P["green_o"], lip=8, sw=3.5))
    tri = "M49 22 L77 39 L49 56 Z"
    d.add('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="11" stroke-linejoin="round" paint-order="stroke"/>' % (tri, P["green_o"]))
    d.add('<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>' % tri)
    save("SubLevel/play", d)


# ---------------------------------------------------------------- play screen
ANSWER_BLUE = "#2e7ee6"
ANSWER_RED = "#a3182a"


def make_play():
    # Lightness apart as well as hue: normal, right and wrong are told apart in greyscale too.
    for name, col, o in (("answer_normal", ANSWER_BLUE, P["blue_o"]), ("answer_right", P["green"], P["green_o"]),
                         ("answer_wrong", ANSWER_RED, P["red_o"])):
        d = Doc(620, 100, "play/%s - answer button, label drawn by the game" % name)
        d.add(button_body(d, 6, 4, 608, 80, 36, col, o, lip=8, sw=4))
        save("play/" + name, d)

    d = Doc(640, 440, "play/question_frame - frame around the question; inner area 28,26 584x370")
    d.add(soft_shadow(d, rrect(6, 10, 628, 418, 36), dy=3, std=4, opacity=0.5))
    d.add(rrect(6, 12, 628, 418, 36, 'fill="#b34d00" stroke="%s" stroke-width="4"' % P["ink"]))
    d.add(rrect(6, 4, 628, 418, 36, 'fill="%s" stroke="%s" stroke-width="4"' % (
        d.lg([(0, "#ffe27a"), (0.5, "#ffb52e"), (1, "#f08400")]), P["ink"])))
    d.add(rrect(12, 10, 616, 406, 31, 'fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="2.5"'))
    d.add(rrect(28, 26, 584, 370, 22, 'fill="%s" stroke="#a84800" stroke-width="3.5"' % d.lg([(0, "#ffffff"), (1, "#f7f1ff")])))
    d.add(rrect(30, 28, 580, 12, 6, 'fill="#000000" opacity="0.06"'))
    for (x, y) in ((17, 15), (623, 15), (17, 411), (623, 411)):
        d.add(circle(x, y, 5, 'fill="#fff3c4" stroke="#a84800" stroke-width="2"'))
    save("play/question_frame", d)

    # The play area sizes its picture to this placeholder, so its size is the picture's on screen.
    d = Doc(340, 340, "play/loading - friendly spinner dots placeholder; the question picture's size")
    cols = ["#ffd23f", "#ffb52e", "#ff9f1c", "#ff7b5c", "#ff5fa8", "#c770ff", "#8f6bff", "#6fa8ff"]
    dots = []
    for i in range(8):
        x, y = polar(128, 128, 84, i * 45)
        r = 24 - i * 1.9
        dots.append(circle(x, y + 3, r, 'fill="#000000" opacity="0.18"'))
        dots.append(circle(x, y, r, 'fill="%s" stroke="%s" stroke-width="3.5"' % (cols[i], P["ink"])))
        dots.append(circle(x - r * 0.3, y - r * 0.35, r * 0.3, 'fill="#ffffff" opacity="0.7"'))
    dots.append(text(d, 128, 156, "?", 80, fill="#8a5cf0", outline="#ffffff", sw=8, extra='opacity="0.85"'))
    d.add(place("".join(dots), 0, 0, 340, base=256))
    save("play/loading", d)


def tick(o="#125c22", color="#ffffff", w=12):
    dd = "M18 37 L31 50 L55 23"
    return "".join('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                   % (dd, c, ww) for c, ww in ((o, w + 7), (color, w)))


def make_play_marks():
    for name, col, o, mark in (("mark_right", P["green"], P["green_o"], tick), ("mark_wrong", ANSWER_RED, P["red_o"], cross)):
        d = Doc(72, 72, "play/%s - %s mark on a chosen answer" % (name, "tick" if mark is tick else "cross"))
        d.add(round_button(d, 36, 33, 30, col, o, lip=4, sw=3))
        d.add(place_c(mark(o=o), 36, 33, 46))
        save("play/" + name, d)

    d = Doc(52, 52, "play/badge - round count badge, number drawn by the game")
    d.add(soft_shadow(d, circle(26, 26, 22), dy=2, std=2, opacity=0.45))
    d.add(circle(26, 26, 22, 'fill="%s" stroke="#ffffff" stroke-width="4"' % d.lg([(0, "#ff7a86"), (1, P["red_d"])])))
    save("play/badge", d)

    d = Doc(220, 90, "play/tool_button - bomb and pass button, icon and label drawn by the game")
    d.add(button_body(d, 4, 4, 212, 72, 30, P["violet"], P["ink"], lip=8, sw=3.5))
    save("play/tool_button", d)

    d = Doc(240, 64, "play/question_count - pill for the question number")
    d.add(rrect(2, 2, 236, 60, 30, 'fill="%s" stroke="%s" stroke-width="3"' % (d.lg([(0, "#4a1fb0"), (1, "#24105e")]), P["ink"])))
    d.add(rrect(10, 6, 220, 20, 10, 'fill="#ffffff" opacity="0.12"'))
    save("play/question_count", d)



def letter_tile(doc, x, y, size, letter=None, rot=0):
    """A cream letter tile with its lip; the game draws its letter unless one is given here."""
    body = button_body(doc, x + 4, y + 3, size - 8, size - 14, size * 0.19, P["cream"], P["ink"], lip=7, sw=3,
                       top="#ffffff", bottom=P["cream_d"], gloss=False)
    if letter:
        body += text(doc, x + size / 2, y + size * 0.62, letter, size * 0.55, fill=P["ink"])
    if rot:
        return '<g transform="rotate(%s %s %s)">%s</g>' % (f(rot), f(x + size / 2), f(y + size / 2), body)
    return body


def make_puzzle():
    d = Doc(84, 84, "play/letter_tile - a letter tile of the puzzles, letter drawn by the game")
    d.add(letter_tile(d, 0, 0, 84))
    save("play/letter_tile", d)

    d = Doc(84, 84, "play/letter_slot - an answer slot of the puzzles, letter drawn by the game")
    d.add(rrect(5, 7, 74, 74, 16, 'fill="#ffffff" opacity="0.16"'))
    d.add(rrect(5, 4, 74, 74, 16, 'fill="%s" stroke="%s" stroke-width="3"' % (
        d.lg([(0, "#24105e"), (1, "#4a1fb0")]), P["ink"])))
    d.add(rrect(9, 8, 66, 10, 5, 'fill="#000000" opacity="0.22"'))
    save("play/letter_slot", d)

    d = Doc(84, 84, "play/letter_slot_solved - an answer slot of a solved word")
    d.add(button_body(d, 5, 4, 74, 68, 16, P["green"], P["green_o"], lip=6, sw=3))
    save("play/letter_slot_solved", d)

    d = Doc(640, 100, "ui/word_puzzles - the entry to the word puzzles; caption drawn by the game right of the tiles")
    d.add(button_body(d, 6, 4, 628, 82, 34, P["teal"], "#0b4f48", lip=8, sw=4))
    for i, (ch, rot) in enumerate((("A", -8), ("B", 5), ("C", -4))):
        d.add(letter_tile(d, 26 + i * 52, 12, 60, ch, rot))
    for (x, y, r) in ((600, 26, 9), (566, 62, 6)):
        d.add(sparkle(d, x, y, r, "#fff7c2", 0.9))
    save("ui/word_puzzles", d)


# ---------------------------------------------------------------- prize wheels
DAILY = [("500", "coin"), ("150", "coin"), ("100", "coin"), ("80", "coin"), ("50", "coin"),
         ("1", "pass"), ("2", "bomb"), ("1", "peti")]
DAILY_COLORS = ["#ff5a4e", "#ffa21f", "#7b3fe4", "#3d9bff", "#46d160", "#22c7b5", "#ff5fa8", "#ffc61f"]
VIP = ["500", "1500", "100", "1000", "50", "2000"]


def coin_pile(doc, n):
    """One to three coins, in a 72 box."""
    spots = {1: [(0, 0)], 2: [(-11, 4), (11, -4)], 3: [(-14, 8), (14, 8), (0, -10)]}[n]
    s = {1: 1.0, 2: 0.78, 3: 0.7}[n]
    return "".join(place_c(icon_coin(doc), 36 + dx, 36 + dy, 72 * s) for dx, dy in spots)


def wheel(doc, prizes, colors, rim, rim_o, bulbs, icon_r, icon_size, gold_ring=False):
    cx = cy = 300
    n = len(prizes)
    step = 360.0 / n
    g = [soft_shadow(doc, circle(cx, cy, 290), dy=5, std=4, opacity=0.55),
         circle(cx, cy, 290, 'fill="%s" stroke="%s" stroke-width="4"' % (doc.lg(rim), rim_o)),
         circle(cx, cy, 283, 'fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"'),
         circle(cx, cy, 262, 'fill="%s" stroke="%s" stroke-width="4"' % (rim_o, rim_o))]
    if gold_ring:
        gold = doc.lg([(0, "#fff3a0"), (0.5, "#ffc31f"), (1, "#d98300")])
        g.append(circle(cx, cy, 285, 'fill="none" stroke="%s" stroke-width="7"' % gold))
        g.append(circle(cx, cy, 288.5, 'fill="none" stroke="%s" stroke-width="1.5"' % rim_o))
        g.append(circle(cx, cy, 265, 'fill="none" stroke="%s" stroke-width="4"' % gold))
    # sectors: prize k is centred k*step degrees clockwise from the top
    for k in range(1, n + 1):
        col = colors[(k - 1) % len(colors)]
        a = k * step
        g.append('<path d="%s" fill="%s"/>' % (sector_path(cx, cy, 258, a - step / 2, a + step / 2),
                                               doc.rg([(0, darken(col, 0.22)), (0.6, col), (1, lighten(col, 0.22))],
                                                      cx=cx, cy=cy, r=258, user=True)))
    # soft bevel light on the upper rim of every sector
    g.append(circle(cx, cy, 258, 'fill="%s"' % doc.rg([(0.8, "#ffffff", 0), (1, "#ffffff", 0.22)], cx=cx, cy=cy, r=258, user=True)))
    for k in range(n):
        a = k * step + step / 2
        x, y = polar(cx, cy, 258, a)
        g.append('<path d="M%d %d L%s %s" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % (cx, cy, f(x), f(y), rim_o))
        g.append('<path d="M%d %d L%s %s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (cx, cy, f(x), f(y), bulbs[0]))
    for i in range(n * 3):
        x, y = polar(cx, cy, 275, i * step / 3 + step / 2)
        lit = i % 3 == 0
        g.append(circle(x, y, 7 if lit else 5, 'fill="%s" stroke="%s" stroke-width="2"' % (bulbs[0] if lit else bulbs[1], rim_o)))
        if lit:
            g.append(circle(x - 2, y - 2, 2, 'fill="#ffffff"'))
    # The amounts are not drawn here: the scene puts them over the wheel as text that stays
    # upright while the wheel turns (scripts/scene/wheels.py), so none reads upside down.
    for k in range(1, n + 1):
        _, icon = prizes[k - 1]
        inner = [place_c(coin_pile(doc, int(icon[5:])) if icon.startswith("coins") else ICONS[icon](doc),
                         cx, cy - icon_r, icon_size)]
        g.append('<g transform="rotate(%s %d %d)">%s</g>' % (f(k * step), cx, cy, "\n".join(inner)))
    g.append(circle(cx, cy, 72, 'fill="%s" opacity="0.35"' % rim_o))
    return "\n".join(g)


def make_wheels():
    d = Doc(600, 600, "wheel/daily - daily prize wheel, 8 sectors; prize k centred k*45 deg clockwise from the top")
    d.add(wheel(d, DAILY, DAILY_COLORS, [(0, "#fff0a0"), (0.5, "#ffc31f"), (1, "#e88a00")], P["ink"],
                ("#fff7c2", "#b86e00"), 120, 70))
    save("wheel/daily", d)

    d = Doc(600, 600, "wheel/vip - VIP prize wheel, 6 sectors; prize k centred k*60 deg clockwise from the top")
    tier = lambda v: "coins%d" % (1 if int(v) < 500 else 2 if int(v) < 1500 else 3)
    d.add(wheel(d, [(v, tier(v)) for v in VIP], ["#6a24c8", "#ffb01c"], [(0, "#b06bff"), (0.5, "#6a24c8"), (1, "#3a0f80")],
                "#1e0642", ("#ffe066", "#8a5a10"), 108, 90, gold_ring=True))
    save("wheel/vip", d)

    d = Doc(80, 100, "wheel/pointer - pointer at the top of the wheel, tip down")
    pp = "M40 95 L15 52 A29 29 0 1 1 65 52 Z"
    d.add(soft_shadow(d, '<path d="%s"/>' % pp, dy=4, std=2.5, opacity=0.5))
    d.add('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        pp, d.lg([(0, "#ff8a8f"), (0.5, "#ff3b4e"), (1, "#c8102e")]), P["ink"]))
    d.add('<path d="M40 84 L22 53 A22 22 0 1 1 58 53 Z" fill="none" stroke="#ffd23f" stroke-width="3.5" stroke-linejoin="round"/>')
    d.add(circle(40, 36, 11, 'fill="%s" stroke="%s" stroke-width="3"' % (d.lg([(0, "#fff6b0"), (1, "#ffb000")]), P["ink"])))
    d.add(circle(36.5, 32.5, 3.5, 'fill="#ffffff"'))
    d.add('<path d="M22 26 A20 20 0 0 1 34 14" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="4" stroke-linecap="round"/>')
    save("wheel/pointer", d)

    d = Doc(120, 120, "wheel/hub - centre cap of the wheel")
    d.add(soft_shadow(d, circle(60, 60, 54), dy=4, std=3, opacity=0.5))
    d.add(circle(60, 63, 54, 'fill="#b86e00" stroke="%s" stroke-width="4"' % P["ink"]))
    d.add(circle(60, 59, 54, 'fill="%s" stroke="%s" stroke-width="4"' % (d.lg([(0, "#fff3a0"), (0.5, "#ffc31f"), (1, "#e88a00")]), P["ink"])))
    d.add(circle(60, 59, 40, 'fill="%s" stroke="#9a5200" stroke-width="3"' % d.rg([(0, "#a77bff"), (1, "#4a1aa8")], cx=0.4, cy=0.35, r=0.7)))
    d.add('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        star_path(60, 60, 25, 11), d.lg([(0, "#fff6b0"), (1, "#ffb000")]), P["ink"]))
    d.add('<ellipse cx="60" cy="32" rx="30" ry="12" fill="#ffffff" opacity="0.35"/>')
    save("wheel/hub", d)


def make_collect():
    """The collection card's prize pictures: a burst of light behind a big prize icon."""
    glow = {"coin": "#ffd23f", "bomb": "#ff7a5e", "pass": "#5ee0c8", "peti": "#ffb347"}
    for name, color in glow.items():
        d = Doc(260, 260, "collect/%s - prize picture on the collection card, amount drawn by the game" % name)
        cx = cy = 130
        rays = []
        for i in range(12):
            a = i * 30
            x0, y0 = polar(cx, cy, 128, a - 7)
            x1, y1 = polar(cx, cy, 128, a + 7)
            rays.append("M%d %d L%s %s L%s %s Z" % (cx, cy, f(x0), f(y0), f(x1), f(y1)))
        d.add(circle(cx, cy, 128, 'fill="%s"' % d.rg([(0, color, 0.85), (0.55, color, 0.35), (1, color, 0)])))
        d.add('<path d="%s" fill="%s"/>' % (" ".join(rays), d.rg([(0, "#ffffff", 0.75), (1, "#ffffff", 0)])))
        d.add(sparkle(d, 46, 52, 14, "#fff7c2", 0.95))
        d.add(sparkle(d, 212, 70, 10, "#fff7c2", 0.85))
        d.add(sparkle(d, 204, 206, 12, "#fff7c2", 0.9))
        d.add(place_c(ICONS[name](d), cx, cy, 168))
        save("collect/" + name, d)


# ---------------------------------------------------------------- share card
def ribbon(doc, cx, y, w, h):
    x = cx - w / 2
    tail = 54
    g = []
    for side in (-1, 1):
        ex = x - 18 if side < 0 else x + w + 18
        ix = x + 30 if side < 0 else x + w - 30
        tx = ex - side * 0 + (-tail if side < 0 else tail) * 0
        pts = "%s,%s %s,%s %s,%s %s,%s %s,%s" % (
            f(ix), f(y + 18), f(ex - side * 0 + (-tail * 0.2 if side < 0 else tail * 0.2)), f(y + 18),
            f(ex + (-tail * 0.55 if side < 0 else tail * 0.55)), f(y + 18 + h / 2), f(ex), f(y + 18 + h), f(ix), f(y + 18 + h))
        g.append('<polygon points="%s" fill="#b8420a" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (pts, P["ink"]))
    g.append(soft_shadow(doc, rrect(x, y, w, h, 22), dy=5, std=4, opacity=0.5))
    g.append(rrect(x, y, w, h, 22, 'fill="%s" stroke="%s" stroke-width="4"' % (
        doc.lg([(0, "#ffd46a"), (0.5, "#ff9f1c"), (1, "#ef6c00")]), P["ink"])))
    g.append(rrect(x + 16, y + 7, w - 32, h * 0.34, h * 0.17, 'fill="#ffffff" opacity="0.3"'))
    return "\n".join(g)


def make_share():
    # The shared picture is the card's lower 720 x 720 (the view drawn as wide as the picture,
    # its lower-left square kept), so the emblem, the name, the ribbon and the panel lie there.
    d = Doc(720, 1280, "share/card - share card background; its lower 720 x 720 is the shared picture; free content panel at 60,1030 600x220")
    d.add(background_layers(d, seed=11))
    rays = "".join('<path d="%s"/>' % sector_path(360, 700, 900, i * 20 - 5, i * 20 + 5) for i in range(18))
    d.add('<g fill="%s">%s</g>' % (d.rg([(0, "#ffffff", 0.16), (1, "#ffffff", 0)], cx=360, cy=700, r=700, user=True), rays))
    d.add(bulb_emblem(d, 360, 700, 0.68))
    d.add(wordmark(d, 360, 908, 84))
    d.add(ribbon(d, 360, 926, 600, 82))  # its words are the game's label, in the player's language
    d.add(rrect(60, 1030, 600, 220, 36, 'fill="#ffffff" fill-opacity="0.1" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"'))
    d.add(rrect(74, 1042, 572, 36, 18, 'fill="#ffffff" opacity="0.07"'))
    for (x, y, r) in ((92, 640, 12), (640, 660, 9), (96, 1020, 10), (628, 1022, 13)):
        d.add(sparkle(d, x, y, r, "#fff3c4", 0.9))
    save("share/card", d)


# ---------------------------------------------------------------- category tiles
def make_tiles():
    # A ring drawn over a category's picture: the picture shows through the rounded window and
    # the ring hides its corners. 14 units of ring around a 280 x 280 picture.
    d = Doc(308, 308, "ui/tile_frame - ring over a category picture; window 280x280 at 14,14")
    outer = rrect_path(2, 2, 304, 304, 40)
    inner = rrect_path(14, 14, 280, 280, 28)
    d.add(soft_shadow(d, '<path d="%s %s" fill-rule="evenodd"/>' % (outer, inner), dy=4, std=4, opacity=0.45))
    d.add('<path d="%s %s" fill-rule="evenodd" fill="%s" stroke="%s" stroke-width="4"/>' % (
        outer, inner, d.lg([(0, "#fffaf0"), (1, "#f1dcb4")]), P["ink"]))
    d.add('<path d="%s" fill="none" stroke="#c8aee8" stroke-width="3"/>' % rrect_path(16, 16, 276, 276, 26))
    save("ui/tile_frame", d)

    d = Doc(290, 64, "ui/caption - violet caption strip under a category tile")
    d.add(rrect(3, 7, 284, 54, 27, 'fill="#000000" opacity="0.25"'))
    d.add(rrect(3, 3, 284, 54, 27, 'fill="%s" stroke="%s" stroke-width="3"' % (
        d.lg([(0, "#8a52f0"), (1, "#5a24c8")]), P["ink"])))
    d.add(rrect(16, 7, 258, 18, 9, 'fill="#ffffff" opacity="0.2"'))
    save("ui/caption", d)


# ---------------------------------------------------------------- house ads
def ad_badge(doc, x, y):
    """The small "AD" pill every house ad carries."""
    g = [rrect(x, y, 64, 34, 17, 'fill="%s" stroke="%s" stroke-width="3"' % (P["yellow"], P["ink"]))]
    g.append(text(doc, x + 32, y + 25, "AD", 22, fill=P["ink"]))
    return "\n".join(g)


def globe(doc, cx, cy, r, seed=5):
    """A globe with a few green lands and its meridians, for the geography house ad."""
    rnd = random.Random(seed)
    g = [soft_shadow(doc, circle(cx, cy + 8, r), dy=6, std=8, opacity=0.5)]
    g.append(circle(cx, cy, r, 'fill="%s" stroke="%s" stroke-width="6"' % (
        doc.rg([(0, "#8fd3ff"), (0.7, P["blue"]), (1, P["blue_d"])], fx=0.35, fy=0.3), P["blue_o"])))
    cp = doc.clip(circle(cx, cy, r - 3))
    lands = []
    for (lx, ly, lr) in ((-0.35, -0.25, 0.42), (0.3, 0.05, 0.36), (-0.1, 0.45, 0.28), (0.45, -0.5, 0.2)):
        pts = []
        for k in range(14):
            a = k * 2 * math.pi / 14
            rr = lr * r * rnd.uniform(0.7, 1.15)
            pts.append("%s,%s" % (f(cx + lx * r + rr * math.cos(a)), f(cy + ly * r + rr * math.sin(a))))
        lands.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
            " ".join(pts), doc.lg([(0, P["green_l"]), (1, P["green"])]), P["green_d"]))
    g.append('<g clip-path="%s">%s' % (cp, "".join(lands)))
    for k in range(-2, 3):
        g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 'stroke-width="3"/>' % (f(cx), f(cy), f(abs(k) * r * 0.33 + 1), f(r)))
        g.append('<path d="M%s %s H%s" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>' % (
            f(cx - r), f(cy + k * r * 0.36), f(cx + r)))
    g.append('</g>')
    g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.35" transform="rotate(-30 %s %s)"/>' % (
        f(cx - r * 0.42), f(cy - r * 0.45), f(r * 0.22), f(r * 0.1), f(cx - r * 0.42), f(cy - r * 0.45)))
    return "\n".join(g)


def make_ads():
    d = Doc(640, 100, "ads/banner - house ad banner strip; text area from x 110")
    d.add(rrect(2, 2, 636, 96, 14, 'fill="%s" stroke="%s" stroke-width="3"' % (
        d.lg([(0, "#4a1fb0"), (1, "#24105e")]), P["ink"])))
    d.add(rrect(8, 6, 624, 26, 12, 'fill="#ffffff" opacity="0.1"'))
    d.add(ad_badge(d, 18, 33))
    save("ads/banner", d)

    d = Doc(660, 1100, "ads/card - house ad card; art area centred 340 from the top")
    d.add(soft_shadow(d, rrect(10, 16, 640, 1074, 44), dy=6, std=8, opacity=0.6))
    d.add(rrect(10, 10, 640, 1074, 44, 'fill="%s" stroke="%s" stroke-width="5"' % (
        d.lg([(0, "#3b1482"), (0.6, "#2c1670"), (1, "#161a5e")]), P["ink"])))
    rays = "".join('<path d="%s"/>' % sector_path(330, 340, 520, i * 24 - 6, i * 24 + 6) for i in range(15))
    cp = d.clip(rrect(10, 10, 640, 1074, 44))
    d.add('<g clip-path="%s"><g fill="%s">%s</g></g>' % (
        cp, d.rg([(0, "#ffffff", 0.18), (1, "#ffffff", 0)], cx=330, cy=340, r=520, user=True), rays))
    d.add(rrect(26, 20, 608, 40, 20, 'fill="#ffffff" opacity="0.08"'))
    d.add(ad_badge(d, 470, 43))
    save("ads/card", d)

    d = Doc(380, 380, "ads/geography - globe for the geography house ad")
    d.add(globe(d, 190, 186, 160))
    for (x, y, r) in ((52, 60, 14), (330, 80, 10), (320, 320, 12)):
        d.add(sparkle(d, x, y, r, "#fff3c4", 0.9))
    save("ads/geography", d)


# ---------------------------------------------------------------- shop (the purchase pop-up)
def icon_video(doc):
    """A small screen with a play mark: the "watch a video" choice."""
    o = "#123b80"
    return "\n".join([
        soft_shadow(doc, rrect(6, 14, 60, 44, 10), dy=3, std=2, opacity=0.35),
        rrect(6, 17, 60, 44, 10, 'fill="#1d5fc4" stroke="%s" stroke-width="3"' % o),
        rrect(6, 13, 60, 44, 10, 'fill="%s" stroke="%s" stroke-width="3"' % (
            doc.lg([(0, "#8cc8ff"), (0.5, "#3d9bff"), (1, "#1d7ae0")]), o)),
        rrect(12, 18, 48, 10, 5, 'fill="#ffffff" opacity="0.3"'),
        '<path d="M30 24 L47 35 L30 46 Z" fill="#ffffff" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % o,
        rrect(26, 59, 20, 6, 3, 'fill="#1d5fc4" stroke="%s" stroke-width="2.5"' % o),
    ])


def make_shop():
    d = Doc(72, 72, "icons/video")
    d.add(icon_video(d))
    save("icons/video", d)

    # The item's picture, large: the counter icon redrawn at size with a few twinkles.
    for name, fn in (("bomb", icon_bomb), ("life", icon_life), ("pass", icon_pass)):
        d = Doc(200, 200, "shop/%s - the %s offered, large" % (name, name))
        d.add(place_c(fn(d), 100, 104, 176))
        for (x, y, r) in ((28, 40, 11), (172, 150, 9), (160, 30, 7)):
            d.add(sparkle(d, x, y, r, "#fff7c2", 0.95))
        save("shop/" + name, d)

    d = Doc(320, 320, "shop/rays - golden burst behind the item")
    rays = "".join('<path d="%s"/>' % sector_path(160, 160, 160, i * 30 - 7, i * 30 + 7) for i in range(12))
    d.add('<g fill="%s">%s</g>' % (d.rg([(0, "#ffd23f", 0.75), (0.55, "#ffb000", 0.3), (1, "#ffb000", 0)],
                                        cx=160, cy=160, r=160, user=True), rays))
    d.add(circle(160, 160, 96, 'fill="%s"' % d.rg([(0, "#fff7c2", 0.9), (0.6, "#ffd23f", 0.35), (1, "#ffd23f", 0)])))
    save("shop/rays", d)

    d = Doc(270, 340, "shop/offer - an offer card: caption strip on top (height 58), amount and button below")
    d.add(soft_shadow(d, rrect(6, 10, 258, 322, 28), dy=3, std=3, opacity=0.35))
    d.add(rrect(6, 10, 258, 322, 28, 'fill="#c9a97a" stroke="%s" stroke-width="3"' % P["ink"]))
    d.add(rrect(6, 6, 258, 322, 28, 'fill="%s" stroke="%s" stroke-width="3"' % (
        d.lg([(0, "#f4edff"), (1, "#dccdf7")]), P["ink"])))
    cp = d.clip(rrect(6, 6, 258, 322, 28))
    d.add('<g clip-path="%s"><rect x="6" y="6" width="258" height="58" fill="%s"/>'
          '<rect x="6" y="64" width="258" height="4" fill="%s"/></g>' % (
              cp, d.lg([(0, "#a77bff"), (1, "#6a34d8")]), P["ink"]))
    d.add(rrect(20, 11, 230, 18, 9, 'fill="#ffffff" opacity="0.22"'))
    d.add(rrect(6, 6, 258, 322, 28, 'fill="none" stroke="%s" stroke-width="3"' % P["ink"]))
    save("shop/offer", d)


def main():
    only = set(sys.argv[1:])
    for name, fn in sorted(globals().items()):
        if name.startswith("make_") and callable(fn) and (not only or name[5:] in only):
            fn()
    with open(os.path.join(OUT, "index.txt"), "w") as fh:
        for path, w, h, title in sorted(WRITTEN):
            fh.write("%s\t%d\t%d\t%s\n" % (path, w, h, title.split(" - ", 1)[-1]))


if __name__ == "__main__":
    main()
