"""The word puzzles: a picture and the word it shows, spelled from letter tiles.

A puzzle word is A to Z, 3 to 12 letters, in SCOWL's common words (sizes up to 50), on no
blocklist, and a noun WordNet knows. The picture shows it: an emoji whose name is the word (or
ends in it, as "alarm clock" is a clock), a Material Design icon of that name, or an element's
tile for a common element name. Each word and each picture is used once. The hand-written
puzzles come first, then the generated ones from the most common word to the rarest.
"""
import json
import os
import re

from emoji import picture_name
from sources import HAND_WRITTEN, ROOT, key, licence_of, npm_file

HAND_LIST = os.path.join(ROOT, "assets", "puzzles", "handwritten.json")
HAND_PICTURES = os.path.join(ROOT, "assets", "puzzles", "handwritten-pictures.txt")
CONCRETE = {"noun.artifact", "noun.animal", "noun.plant", "noun.food", "noun.object", "noun.body",
            "noun.substance", "noun.person", "noun.phenomenon"}
PLAIN_ADJECTIVES = {"red", "green", "blue", "yellow", "white", "black", "brown", "orange", "purple", "big", "small",
                    "large", "little", "hot", "old", "new", "round", "full", "open", "closed", "wrapped"}
MDI_SKIP_TAGS = {"Brand / Logo"}


# Found when reading the puzzles: the picture does not show the word plainly.
UNCLEAR = {"load", "sea", "force", "bar", "crush", "coma", "character", "creation", "group", "food", "element",
           "authority", "safety", "signal", "simple", "sort", "copy", "duplicate", "exit", "picture", "world",
           "diagram", "barrier", "carrier", "spy", "electric", "female", "male", "fat", "brute", "export", "import",
           "upload", "download", "filter", "drawing", "shopping", "joint", "exponent", "grid"}


def valid_word(words, w):
    return (re.fullmatch(r"[a-z]{3,12}", w) is not None and words.common(w) and words.clean(w)
            and w not in UNCLEAR)


def concrete(wn, w, senses):
    return any(wn.get(s).lexname in CONCRETE for s in wn.noun_senses(w)[:senses])


def word_of_label(words, wn, label):
    """The word a picture of this name shows, or None."""
    parts = label.lower().replace("'", "").split()
    if not parts or not all(p.isalpha() for p in parts):
        return None
    head = parts[-1]
    if len(parts) == 2 and parts[0] == "person" and valid_word(words, head) and head.endswith("ing") \
            and wn.noun_senses(head):
        return head  # "person surfing" shows SURFING
    if not valid_word(words, head) or not concrete(wn, head, 3):
        return None
    if len(parts) == 1:
        return head
    if all(p in PLAIN_ADJECTIVES for p in parts[:-1]):
        return head
    phrase = " ".join(parts)
    if any(set(wn.noun_senses(head)) & set(wn.ancestors(s)) for s in wn.noun_senses(phrase)):
        return head
    return None


def emoji_candidates(words, wn, all_emoji):
    # Single-word names first: "apple" takes APPLE before "red apple" could.
    ordered = sorted(all_emoji, key=lambda e: (len(e.label.split()), e.order))
    for e in ordered:
        w = word_of_label(words, wn, e.label)
        if w:
            yield w, picture_name(e), ("twemoji", e.hexcode), (key("emojibase-data"), key("@twemoji/svg"))


def element_candidates(words, wn, table):
    for e in table:
        w = e["name"].lower()
        if valid_word(words, w) and wn.noun_senses(w):
            yield w, "element_" + e["symbol"].lower(), ("element", e["symbol"]), (key("chemical-elements"),)


def icon_word(words, wn, name):
    """The word an icon's name (a word, or two joined by "-") shows, or None."""
    parts = name.split("-")
    if len(parts) == 1:
        return name if valid_word(words, name) and concrete(wn, name, 2) else None
    if len(parts) == 2 and concrete(wn, parts[1], 1):
        # Only a compound WordNet files under its last word: a fire truck is a truck.
        phrase = " ".join(parts)
        head = parts[1]
        if valid_word(words, head) and any(set(wn.noun_senses(head)) & set(wn.ancestors(s))
                                           for s in wn.noun_senses(phrase)):
            return head
    return None


def mdi_candidates(words, wn):
    meta = json.load(open(npm_file("@mdi/svg", "meta.json"), encoding="utf-8"))
    for icon in sorted(meta, key=lambda m: (m["name"].count("-"), m["name"])):
        if icon.get("deprecated") or MDI_SKIP_TAGS & set(icon.get("tags", [])):
            continue
        w = icon_word(words, wn, icon["name"])
        if w:
            yield w, "mdi_" + icon["name"].replace("-", "_"), ("mdi", icon["name"]), (key("@mdi/svg"),)


def game_icon_candidates(words, wn):
    icons = json.load(open(npm_file("@iconify-json/game-icons", "icons.json"), encoding="utf-8"))["icons"]
    for name in sorted(icons, key=lambda n: (n.count("-"), n)):
        w = icon_word(words, wn, name)
        if w:
            yield w, "game_" + name.replace("-", "_"), ("game-icons", name), (key("@iconify-json/game-icons"),)


def build(words, wn, all_emoji, table):
    hand = json.load(open(HAND_LIST, encoding="utf-8"))["puzzles"]
    hand_pictures = {}
    for line in open(HAND_PICTURES, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            picture, source, ident = line.split()[:3]
            hand_pictures[picture[:-4]] = (source, ident)
    taken_words = {p["Answer"].lower() for p in hand}
    taken_pictures = set(hand_pictures)
    taken_art = set(hand_pictures.values())
    made = []
    for generator in (emoji_candidates(words, wn, all_emoji), element_candidates(words, wn, table),
                      mdi_candidates(words, wn), game_icon_candidates(words, wn)):
        for w, picture, art, sources in generator:
            if w in taken_words or picture in taken_pictures or art in taken_art:
                continue
            taken_words.add(w)
            taken_pictures.add(picture)
            taken_art.add(art)
            made.append((w, picture, art, sources))
    made.sort(key=lambda m: (words.of(m[0]), len(m[0]), m[0]))
    entries, pictures = [], dict(hand_pictures)
    for p in hand:
        source = hand_pictures[p["IMGName"]][0]
        keys = [HAND_WRITTEN.key, key({"twemoji": "@twemoji/svg"}[source])]
        entries.append(dict(p, source=" ".join(keys), licence=licence_of(keys)))
    for w, picture, art, sources in made:
        entries.append({"No": len(entries) + 1, "Answer": w.upper(), "IMGName": picture,
                        "source": " ".join(sources), "licence": licence_of(sources)})
        pictures[picture] = art
    return entries, pictures


PICTURES_HEADER = """# Pictures of the word puzzles: one line per PNG file below assets/puzzles/pictures/.
# Columns: picture file, source package, source artwork.
#   twemoji  <name>    npm @twemoji/svg@15.0.0, file <name>.svg, drawn at 256x256 (CC BY 4.0)
#   mdi      <name>    npm @mdi/svg@7.4.47, file svg/<name>.svg, drawn at 256x256 (Apache-2.0)
#   element  <symbol>  a tile of the element's symbol, drawn at 256x256 in the game's font
# Written by scripts/content/build.py; scripts/make-puzzle-pictures.sh turns it into the PNG
# files; see ATTRIBUTION.md.
"""


def write(out_root, entries, pictures):
    folder = os.path.join(out_root, "assets", "puzzles")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "puzzles.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "format": 1,\n  "puzzles": [\n')
        f.write(",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in entries))
        f.write("\n  ]\n}\n")
    with open(os.path.join(folder, "pictures.txt"), "w", encoding="utf-8") as f:
        f.write(PICTURES_HEADER)
        for picture in sorted(pictures):
            source, ident = pictures[picture]
            f.write(f"{picture}.png {source} {ident}\n")
