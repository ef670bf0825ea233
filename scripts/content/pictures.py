#!/usr/bin/env python3
"""Draws the PNG pictures a picture list names, from the pinned SVG artwork.

    python3 scripts/content/pictures.py LIST OUT_FOLDER

Each line of LIST is "picture source id": twemoji (256 x 256), flag-icons (256 x 192), mdi and
game-icons (a dark icon, 256 x 256), element (a tile of the element's symbol in the game's own
font, 256 x 256). rsvg-convert (Debian librsvg2-bin) draws them, several at once; fonts come
only from assets/fonts, so the tiles do not depend on the machine's fonts. PNGs the list no
longer names are removed. The same list and packages give the same files.
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sources import ROOT, npm_file  # noqa: E402

INK = "#2c3e50"
TILE_BACK = "#eaf2f8"
TILE_EDGE = "#2e86c1"


def icon_svg(body, view, ink=INK):
    pad = view * 0.08
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{-pad} {-pad} {view + 2 * pad} {view + 2 * pad}" '
            f'color="{ink}" fill="{ink}">{body}</svg>')


def element_svg(symbol):
    size = 150 if len(symbol) < 3 else 112
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">'
            f'<rect x="16" y="16" width="224" height="224" rx="28" fill="{TILE_BACK}" stroke="{TILE_EDGE}" '
            'stroke-width="10"/>'
            f'<text x="128" y="128" dy="0.35em" text-anchor="middle" font-family="Open Sans" font-weight="800" '
            f'font-size="{size}" fill="{INK}">{symbol}</text></svg>')


class Artwork:
    def __init__(self):
        self._game_icons = None

    def svg(self, source, ident):
        """(SVG text or file, width, height)."""
        if source == "twemoji":
            return ("file", npm_file("@twemoji/svg", ident + ".svg")), 256, 256
        if source == "flag-icons":
            return ("file", npm_file("flag-icons", "flags", "4x3", ident + ".svg")), 256, 192
        if source == "mdi":
            text = open(npm_file("@mdi/svg", "svg", ident + ".svg"), encoding="utf-8").read()
            body = text[text.index(">") + 1:text.rindex("</svg>")]
            return ("text", icon_svg(body, 24)), 256, 256
        if source == "game-icons":
            if self._game_icons is None:
                self._game_icons = json.load(open(npm_file("@iconify-json/game-icons", "icons.json"),
                                                  encoding="utf-8"))
            return ("text", icon_svg(self._game_icons["icons"][ident]["body"], self._game_icons["width"])), 256, 256
        if source == "element":
            return ("text", element_svg(ident)), 256, 256
        raise SystemExit(f"pictures: unknown source {source!r}")


def read_list(path):
    for line in open(path, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            picture, source, ident = line.split()[:3]
            yield picture, source, ident


def draw(job):
    svg, width, height, out, env = job
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out, svg],
                   check=True, env=env)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    listing, out_dir = sys.argv[1], sys.argv[2]
    art = Artwork()
    work = tempfile.mkdtemp(prefix="bv-pictures-")
    fonts = os.path.join(work, "fonts.conf")
    os.makedirs(os.path.join(work, "cache"))
    with open(fonts, "w", encoding="utf-8") as f:
        f.write(f'<?xml version="1.0"?><fontconfig><dir>{os.path.join(ROOT, "assets", "fonts")}</dir>'
                f'<cachedir>{os.path.join(work, "cache")}</cachedir></fontconfig>')
    env = dict(os.environ, FONTCONFIG_FILE=fonts)
    jobs, wanted = [], set()
    for n, (picture, source, ident) in enumerate(read_list(listing)):
        (kind, value), width, height = art.svg(source, ident)
        if kind == "text":
            path = os.path.join(work, f"{n}.svg")
            with open(path, "w", encoding="utf-8") as f:
                f.write(value)
            value = path
        elif not os.path.exists(value):
            raise SystemExit(f"pictures: {picture}: no SVG {source} {ident}")
        jobs.append((value, width, height, os.path.join(out_dir, picture), env))
        wanted.add(os.path.normpath(picture))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(draw, jobs))
    for folder, _, files in os.walk(out_dir):
        for name in files:
            rel = os.path.normpath(os.path.relpath(os.path.join(folder, name), out_dir))
            if name.endswith(".png") and rel not in wanted:
                os.remove(os.path.join(folder, name))
    for folder, dirs, files in sorted(os.walk(out_dir), reverse=True):
        if folder != out_dir and not os.listdir(folder):
            os.rmdir(folder)
    shutil.rmtree(work)
    print(f"pictures: {len(wanted)} pictures in {out_dir}")


if __name__ == "__main__":
    main()
