"""The chemical elements: a tile showing an element's symbol, asking for its name.

The tiles are drawn by the build (make-content-pictures.sh, source "element") from the symbol
and atomic number, in the game's font. Wrong options are other elements; closer ones share
the symbol's first letter or lie next to it in the periodic table, so Fe meets Fluorine and
Cobalt rather than Gold. Familiarity is how common the element's name is as a word.
"""
import json
import subprocess

from model import Candidate, Item
from sources import key, npm_dir

RAREST_SIZE = 70


def load():
    script = "process.stdout.write(JSON.stringify(require(process.argv[1]).elements.map(" \
             "e => ({number: e.number, symbol: e.symbol, name: e.name}))))"
    out = subprocess.run(["node", "-e", script, npm_dir("chemical-elements")], capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def tile_picture(element):
    return f"elements/{element['symbol'].lower()}.png"


def closeness(a, b):
    if a["symbol"][0] == b["symbol"][0] or abs(a["number"] - b["number"]) <= 2:
        return 2
    if abs(a["number"] - b["number"]) <= 12:
        return 1
    return 0


def symbol_items(elements, words):
    known = [e for e in elements if words.of(e["name"]) <= RAREST_SIZE]
    items = []
    for e in known:
        cands = [Candidate(o["name"], -words.of(o["name"]), closeness(e, o)) for o in known if o is not e]
        items.append(Item("element-symbol", e["name"], -words.of(e["name"]) - e["number"] / 200,
                          (key("chemical-elements"),), cands, picture=tile_picture(e), subject=e["symbol"]))
    return items
