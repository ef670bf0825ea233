"""Picture questions and puzzles drawn from emoji: the Twemoji picture and its emojibase name.

Only emoji that show one thing with a plain name are asked: no faces, no flags, no keycaps, no
skin tones, no man and woman variants of a person (the neutral one stays). Wrong options are
names of emoji of the same group, closer ones of the same sub-group; a name sharing a word with
the answer, or naming a kind of it or what it is a kind of (dog and poodle), is never one.
"""
import json
import os
import re
from dataclasses import dataclass

import locales
from model import Candidate, Item
from sources import key, npm_file

SKIP_GROUPS = {0, 2, 9}  # smileys, components, flags
SKIP_SUBGROUPS = {"family", "person-symbol", "skin-tone", "hair-style", "keycap", "alphanum", "heart", "emotion",
                  "cat-face", "monkey-face", "face-costume", "punctuation"}
RAREST_SIZE = 60  # a name with a word rarer than this SCOWL size is not asked
LONGEST_NAME = 32  # characters: a longer name does not fit an answer button


@dataclass
class Emoji:
    hexcode: str        # the Twemoji file name, without .svg
    label: str          # emojibase's English name, as an option reads
    group: int
    subgroup: str
    order: int
    code: str = ""      # emojibase's hexcode, the key of its locales


def twemoji_file(hexcode):
    """Twemoji names its files in lower case and mostly without the FE0F selector."""
    folder = npm_file("@twemoji/svg")
    for name in (hexcode.lower(), hexcode.lower().replace("-fe0f", "")):
        if os.path.exists(os.path.join(folder, name + ".svg")):
            return name
    return None


def tidy(label):
    label = label.replace("\u2019", "'")
    return label[0].upper() + label[1:]


def load():
    data = json.load(open(npm_file("emojibase-data", "en", "data.json"), encoding="utf-8"))
    subgroups = json.load(open(npm_file("emojibase-data", "meta", "groups.json"), encoding="utf-8"))["subgroups"]
    out = []
    for e in data:
        if e.get("group") is None or e["group"] in SKIP_GROUPS:
            continue
        sub = subgroups[str(e["subgroup"])]
        label = e["label"]
        words = re.findall(r"[a-z]+", label.lower())
        if sub in SKIP_SUBGROUPS or len(label) > LONGEST_NAME or not re.fullmatch(r"[a-z' -]+", label.replace("\u2019", "'")):
            continue
        if words[0] in ("man", "woman", "men", "women", "couple", "family", "kiss") and len(words) > 1:
            continue
        if {"pregnant", "breast"} & set(words):
            continue  # not a job, an activity or a gesture
        name = twemoji_file(e["hexcode"])
        if name is None:
            continue
        out.append(Emoji(name, tidy(label), e["group"], sub, e["order"], e["hexcode"]))
    return out


def familiarity(words, label):
    return -words.of_phrase(label) - 2 * len(label.split())


def picture_items(emoji, words, wordnet, topics, used_hexcodes):
    """One item an emoji, for the emoji whose sub-group a topic names."""
    topic_of = {sub: t for t, subs in topics.items() for sub in subs}
    names = translated_labels(emoji)
    pool = [e for e in emoji if e.subgroup in topic_of and e.hexcode not in used_hexcodes
            and words.of_phrase(e.label) <= RAREST_SIZE and words.clean(e.label)]
    heads = {e.hexcode: e.label.lower().split()[-1] for e in emoji}
    items = []
    seen_labels = set()
    for e in pool:
        if e.label in seen_labels:
            continue
        seen_labels.add(e.label)
        cands = []
        for o in emoji:
            if o is e or o.group != e.group or words.of_phrase(o.label) > RAREST_SIZE or not words.clean(o.label):
                continue
            if wordnet.related(heads[e.hexcode], heads[o.hexcode]):
                continue
            level = 2 if o.subgroup == e.subgroup else 1 if topic_of.get(o.subgroup) == topic_of[e.subgroup] else 0
            cands.append(Candidate(o.label, familiarity(words, o.label), level))
        item = Item("emoji-" + topic_of[e.subgroup], e.label, familiarity(words, e.label),
                    (key("emojibase-data"), key("@twemoji/svg")), cands, picture=f"emoji/{picture_name(e)}.png",
                    subject=e.hexcode, names=names)
        items.append(item)
    return items


_LOCAL_LABELS = {}


def translated_labels(emoji):
    """{language: {English label: the locale's label}}, read once a build."""
    if not _LOCAL_LABELS:
        local = {lang: locales.emoji_labels(lang) for lang in locales.LANGUAGES}
        _LOCAL_LABELS.update(locales.by_english((e.label, {lang: local[lang].get(e.code) for lang in local})
                                                for e in emoji))
    return _LOCAL_LABELS


def picture_name(e):
    return re.sub(r"[^a-z0-9]+", "_", e.label.lower()).strip("_")
