"""Generated questions, how their wrong options are chosen and how they are cut into sub levels.

Difficulty: every item has a familiarity (higher is better known: a country's population, a
word's SCOWL size turned round). A kind's items are sorted from the best known down and cut
into sets of SET_SIZE, so its sub levels run from easy to hard. Each candidate wrong option has
a closeness to the right answer (0: the same class only, 1: the same group, 2: the same close
group, such as a country of the same sub-region); the sub levels of the first third of a kind
take wrong options of closeness 0, the middle third 1, the last third 2, each falling back to
the nearest closeness that has enough candidates. Among those, the ones nearest the answer in
familiarity come first, so a well-known answer meets well-known wrong options.
"""
import random
import re
from dataclasses import dataclass, field

SET_SIZE = 10
MIN_SET = 6
TIERS = 3


@dataclass
class Candidate:
    text: str
    familiarity: float
    closeness: int


@dataclass
class Item:
    kind: str                   # the generator's name for what is asked ("flag-country")
    answer: str
    familiarity: float
    sources: tuple              # keys of sources.SOURCES
    candidates: list            # Candidate wrong options
    text: str = None            # a text question, or
    picture: str = None         # a picture question: path below content/pictures
    subject: str = ""           # what the item is about (a country code, a word), for repeats
    options: list = field(default_factory=list)
    names: dict = None          # {language: {English option: its name there}}, shared by a kind's items


def words_of(text):
    return set(re.findall(r"[a-z]+", text.lower()))


def stem(word):
    for suffix in ("ies", "es", "s"):
        if word.endswith(suffix) and len(word) - len(suffix) >= 3:
            return word[: -len(suffix)]
    return word


def overlaps(a, b):
    """Two option texts share a word (or its plural), so one may read as the other."""
    sa = {stem(w) for w in words_of(a) if len(w) > 2}
    sb = {stem(w) for w in words_of(b) if len(w) > 2}
    return bool(sa & sb)


def tier_of(index, count):
    if count <= 1:
        return 0
    return min(TIERS - 1, index * TIERS // count)


def _viable(item):
    return [c for c in item.candidates if c.text != item.answer and not overlaps(c.text, item.answer)]


def choose_options(item, tier, rng):
    """The answer and three wrong options of the tier's closeness, shuffled."""
    pool = _viable(item)
    chosen = []
    for closeness in _closeness_order(tier):
        level = [c for c in pool if c.closeness == closeness and c.text not in (x.text for x in chosen)]
        level.sort(key=lambda c: (abs(c.familiarity - item.familiarity), c.text))
        # A little choice among the nearest, so the same answers do not always meet.
        near = []
        for c in level:
            if len(near) == 6:
                break
            if not any(overlaps(c.text, x.text) for x in chosen + near):
                near.append(c)
        rng.shuffle(near)
        chosen += near[: 3 - len(chosen)]
        if len(chosen) == 3:
            break
    if len(chosen) < 3:
        return None
    options = [item.answer] + [c.text for c in chosen]
    rng.shuffle(options)
    return options


def _closeness_order(tier):
    wanted = {0: 0, 1: 1, 2: 2}[tier]
    return sorted(range(3), key=lambda c: (abs(c - wanted), -c))


def cut_into_sets(items, seed, set_size=SET_SIZE):
    """Items sorted from the best known, options chosen by tier, in sets of SET_SIZE."""
    rng = random.Random(seed)
    items = [i for i in items if len(_viable(i)) >= 3]
    ordered = sorted(items, key=lambda i: (-i.familiarity, i.answer, i.text or i.picture))
    # Sets of about SET_SIZE (8 to 14), none under MIN_SET: a kind of 23 items gives 12 and 11.
    count = max(1, round(len(ordered) / set_size)) if len(ordered) >= MIN_SET else 0
    sets = []
    start = 0
    for n in range(count):
        size = len(ordered) // count + (1 if n < len(ordered) % count else 0)
        tier = tier_of(n, count)
        chunk = []
        for item in ordered[start:start + size]:
            item.options = choose_options(item, tier, rng)
            if item.options is None:
                raise SystemExit(f"content build: {item.kind} {item.answer!r}: fewer than 3 wrong options")
            chunk.append(item)
        start += size
        sets.append((tier, chunk))
    return sets
