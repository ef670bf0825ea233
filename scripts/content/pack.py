"""The hand-written levels, and the pack files made from them and the generated sets."""
import json
import os

import plan
from sources import HAND_WRITTEN, ROOT, key, licence_of

HAND_DIR = os.path.join(ROOT, "content", "handwritten")
TEXT_TIME = 30
PICTURE_TIME = 20


def roman(n):
    out = ""
    for value, letters in ((50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")):
        while n >= value:
            out += letters
            n -= value
    return out


PICTURE_SOURCE = {"twemoji": "@twemoji/svg", "flag-icons": "flag-icons", "element": "chemical-elements"}


def read_picture_list(path):
    entries = {}
    for line in open(path, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            picture, source, ident = line.split()[:3]
            entries[picture] = (source, ident)
    return entries


class HandWritten:
    """The hand-written main levels (content/handwritten/), and what they already ask."""

    def __init__(self, levels, pictures):
        self.levels = levels
        self.picture_sources = pictures
        self.pictures = set()
        self.claimed = {}  # picture answer -> picture: the game caches a picture by its answer
        for level in levels:
            for sub in level["sub_levels"]:
                for q in sub["questions"]:
                    if "picture" in q:
                        self.pictures.add(q["picture"])
                        self.claimed[q["correct_ans"]] = q["picture"]
        self.emoji_hexcodes = {ident for p, (source, ident) in pictures.items()
                               if source == "twemoji" and p in self.pictures}

    @classmethod
    def read(cls):
        files = sorted(f for f in os.listdir(HAND_DIR) if f.endswith(".json"))
        levels = [json.load(open(os.path.join(HAND_DIR, f), encoding="utf-8")) for f in files]
        return cls(levels, read_picture_list(os.path.join(HAND_DIR, "pictures.txt")))

    def answers_of(self, level_id):
        level = next(lv for lv in self.levels if lv["level_id"] == level_id)
        return {q["correct_ans"].lower() for s in level["sub_levels"] for q in s["questions"]}

    def without_clashes(self, items):
        """Picture items whose answer already comes with another picture are left out."""
        kept = []
        for item in items:
            if self.claimed.get(item.answer, item.picture) != item.picture:
                continue
            self.claimed[item.answer] = item.picture
            kept.append(item)
        return kept


def hand_question(q, picture_sources):
    keys = [HAND_WRITTEN.key]
    if "picture" in q:
        keys.append(key(PICTURE_SOURCE[picture_sources[q["picture"]][0]]))
    return dict(q, source=" ".join(keys), licence=licence_of(keys))


def generated_question(que_id, item):
    q = {"que_id": que_id}
    if item.text is not None:
        q["text"] = item.text
    else:
        q["picture"] = item.picture
    for i, option in enumerate(item.options, 1):
        q[f"option_{i}"] = option
    q["correct_ans"] = item.answer
    translations = translated_options(item)
    if translations:
        q["translations"] = translations
    q["que_time"] = TEXT_TIME if item.text is not None else PICTURE_TIME
    q["source"] = " ".join(item.sources)
    q["licence"] = licence_of(item.sources)
    return q


def translated_options(item):
    """{language: {"options": [...]}} for each language that names all four options, all different;
    the options keep their English order, so the right one is found by position."""
    out = {}
    for lang, names in sorted((item.names or {}).items()):
        local = [names.get(option) for option in item.options]
        if all(local) and len({o.casefold() for o in local}) == 4:
            out[lang] = {"options": local}
    return out


def right_option(q, lang):
    return q["translations"][lang]["options"][[q[f"option_{i}"] for i in range(1, 5)].index(q["correct_ans"])]


def drop_picture_clashes(levels):
    """The game caches a picture by its right answer in whatever language it reads: a translated
    answer that some other picture already has, in any language, loses that translation."""
    claimed = {}
    for lv in levels:
        for s in lv["sub_levels"]:
            for q in s["questions"]:
                if "picture" in q:
                    claimed.setdefault(q["correct_ans"], q["picture"])
    for lv in levels:
        for s in lv["sub_levels"]:
            for q in s["questions"]:
                for lang in sorted(q.get("translations", {})):
                    if "picture" not in q:
                        continue
                    answer = right_option(q, lang)
                    if claimed.setdefault(answer, q["picture"]) != q["picture"]:
                        del q["translations"][lang]
                if q.get("translations") == {}:
                    del q["translations"]


def assemble(hand, by_level):
    """Every main level: its hand-written sub levels, then the generated ones from easy to hard."""
    levels = []
    for base in sorted(hand.levels, key=lambda lv: lv["level_id"]):
        level = {k: v for k, v in base.items() if k != "sub_levels"}
        level["level_name"] = plan.RENAMED.get(level["level_id"], level["level_name"])
        subs = [dict(s, questions=[hand_question(q, hand.picture_sources) for q in s["questions"]])
                for s in base["sub_levels"]]
        topics = []
        for topic, _, _, _ in by_level.get(level["level_id"], []):
            if topic not in topics:
                topics.append(topic)
        # Easy to hard across the level: a set's place within its kind, then the kinds in plan order.
        ordered = sorted(by_level.get(level["level_id"], []), key=lambda s: (s[1] / s[2], topics.index(s[0])))
        for topic, n, _, items in ordered:
            sub_id = level["level_id"] * 100 + len(subs) + 1
            first = items[0]
            subs.append({
                "sub_level_id": sub_id,
                "level_name": f"{topic} {roman(n + 1)}",
                "image": first.picture if first.picture else level["image"],
                "level_price": 0,
                "color_code": level["color_code"],
                "country": "",
                "questions": [generated_question(sub_id * 100 + i, item) for i, item in enumerate(items, 1)],
            })
        if len(subs) > 99:
            raise SystemExit(f"content build: main level {level['level_id']} has {len(subs)} sub levels (ids allow 99)")
        level["sub_levels"] = subs
        levels.append(level)
    drop_picture_clashes(levels)
    return levels


def count_questions(levels):
    return sum(len(s["questions"]) for lv in levels for s in lv["sub_levels"])


def level_file(level):
    slug = {1: "actors", 2: "animals", 3: "arts", 4: "birds", 5: "english_logic", 6: "flowers", 7: "food",
            8: "fruits", 9: "general_knowledge", 10: "geography", 11: "history", 12: "india_discovery",
            13: "signs_symbols", 14: "film_cinema", 15: "plants", 16: "science", 17: "society_culture",
            18: "sports", 19: "vegetables", 20: "world_discovery"}[level["level_id"]]
    return f"levels/{level['level_id']:02d}_{slug}.json"


def dump_level(level):
    """The level as JSON, one question a line, so files stay readable and diffs small."""
    def line(value):
        return json.dumps(value, ensure_ascii=False)

    out = ["{"]
    head = [k for k in level if k != "sub_levels"]
    for k in head:
        out.append(f"  {line(k)}: {line(level[k])},")
    out.append('  "sub_levels": [')
    for si, sub in enumerate(level["sub_levels"]):
        out.append("    {")
        for k in sub:
            if k != "questions":
                out.append(f"      {line(k)}: {line(sub[k])},")
        out.append('      "questions": [')
        qs = sub["questions"]
        for qi, q in enumerate(qs):
            out.append("        " + line(q) + ("," if qi + 1 < len(qs) else ""))
        out.append("      ]")
        out.append("    }" + ("," if si + 1 < len(level["sub_levels"]) else ""))
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def picture_list(hand, levels, all_emoji, table):
    """content/pictures.txt: the hand-written pictures, then each generated one the pack names."""
    named = set()
    for lv in levels:
        named.add(lv["image"])
        for s in lv["sub_levels"]:
            named.add(s["image"])
            named.update(q["picture"] for q in s["questions"] if "picture" in q)
    entries = dict(hand.picture_sources)
    from emoji import picture_name
    emoji_by_name = {f"emoji/{picture_name(e)}.png": e for e in all_emoji}
    elements_by_picture = {f"elements/{e['symbol'].lower()}.png": e for e in table}
    for picture in sorted(named - set(entries)):
        if picture.startswith("flags/"):
            entries[picture] = ("flag-icons", picture[len("flags/"):-4])
        elif picture in emoji_by_name:
            entries[picture] = ("twemoji", emoji_by_name[picture].hexcode)
        elif picture in elements_by_picture:
            e = elements_by_picture[picture]
            entries[picture] = ("element", f"{e['symbol']}")
        else:
            raise SystemExit(f"content build: no source for picture {picture}")
    return {p: entries[p] for p in sorted(entries) if p in named}


PICTURES_HEADER = """# Pictures of the content pack: one line per PNG file below content/pictures/.
# Columns: picture file, source package, source artwork.
#   twemoji     <name>    npm @twemoji/svg@15.0.0, file <name>.svg, drawn at 256x256 (CC BY 4.0)
#   flag-icons  <code>    npm flag-icons@7.6.0, file flags/4x3/<code>.svg, drawn at 256x192 (MIT)
#   element     <symbol>  a tile of the element's symbol, drawn at 256x256 in the game's font
# Written by scripts/content/build.py; scripts/make-content-pictures.sh turns it into the PNG
# files; see ATTRIBUTION.md.
"""


def write(out_root, levels, pictures):
    content = os.path.join(out_root, "content")
    os.makedirs(os.path.join(content, "levels"), exist_ok=True)
    wanted = set()
    for level in levels:
        name = level_file(level)
        wanted.add(os.path.basename(name))
        with open(os.path.join(content, name), "w", encoding="utf-8") as f:
            f.write(dump_level(level))
    for old in os.listdir(os.path.join(content, "levels")):
        if old not in wanted:
            os.remove(os.path.join(content, "levels", old))
    with open(os.path.join(content, "pack.json"), "w", encoding="utf-8") as f:
        json.dump({"format": 1, "main_levels": [level_file(lv) for lv in levels]}, f, indent=2)
        f.write("\n")
    with open(os.path.join(content, "pictures.txt"), "w", encoding="utf-8") as f:
        f.write(PICTURES_HEADER)
        for picture, (source, ident) in pictures.items():
            f.write(f"{picture} {source} {ident}\n")
