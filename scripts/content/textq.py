"""Text questions from WordNet: what a word means, which word belongs to a class, opposites and
words of the same meaning.

A theme is a part of WordNet's noun tree (animals without the birds, say). Its words are the
synsets' words that SCOWL knows up to MAX_SIZE. Every question is checked against the whole
of WordNet, not just the theme: a wrong option never has a sense that is the asked meaning, lies
above or below it, or belongs to the asked class, and never appears in the clue. A word is the
answer of at most one question of a main level.
"""
import hashlib
import re
from dataclasses import dataclass, field

from model import Candidate, Item, words_of
from sources import key

MAX_SIZE = 55          # the rarest SCOWL size of a wrong option
ANSWER_SIZE = 50       # the rarest SCOWL size of an answer
COMMON_CUE = 35        # the rarest size of a word asked about (opposites, same meaning)
SOURCES = (key("wordnet-base"), key("scowl"))
CANDIDATES_PER_LEVEL = 30


@dataclass
class Theme:
    topic: str                     # the sub levels' name ("Animal Clues")
    roots: list                    # (word, start of gloss) of the synsets the theme spans
    noun: str = ""                 # "Which animal is this: ..."; empty: "Which word means: ..."
    exclude: list = field(default_factory=list)
    classes: list = field(default_factory=list)   # (word, start of gloss, "a reptile") for class questions
    limit: int = 1000              # most questions taken, the best known first
    min_depth: int = 0             # synsets this many levels below a root at least ("adult" is one below animal)


def clean_gloss(gloss):
    g = gloss.split(";")[0]
    g = re.sub(r"\([^)]*\)", "", g)
    g = re.sub(r"\s+", " ", g).strip(" ,.")
    return g


def word_size(words, w):
    return max((words.of(p) for p in re.split(r"[ -]", w)), default=100)


def usable(w):
    return re.fullmatch(r"[a-z]+(?:[ -][a-z]+)?", w) is not None


COMPOUND_PART_SIZE = 50
PREPOSITIONS = {"of", "in", "on", "at", "with", "for", "from", "by", "to", "found", "especially", "formerly", "about",
                "having", "used", "usually"}
# A compound named after one of these says little: a "sun plant" is no better known than a portulaca.
GENERIC_HEADS = {"plant", "tree", "fish", "bird", "animal", "flower", "herb", "shrub", "vine", "fruit", "food", "dish",
                 "drink", "insect", "bug", "fly", "horse", "dog", "cat", "worm", "weed", "grass", "bush", "cake"}


def usable_term(wn, words, w, sid, strict_sense=True):
    """A single word SCOWL knows, or a compound of common words that is a kind of its last word:
    a honey badger is a badger, while a herring hog (a porpoise) would mislead."""
    if not usable(w) or len(w) < 3:
        return False
    if wn.get(sid).instance:
        return False
    parts = re.split(r"[ -]", w)
    if len(parts) == 1:
        # Read without a clue, a word that is also an adjective reads as one ("Delicious").
        return words.of(w) <= MAX_SIZE and (not strict_sense or not sid.startswith("n") or
                                            (wn.main_sense(w, sid) and not wn.adj_senses(w)))
    if "-" in w or parts[-1] in GENERIC_HEADS or any(words.of(p) > COMPOUND_PART_SIZE for p in parts):
        return False
    head = set(wn.noun_senses(parts[-1]))
    return bool(head & set(wn.ancestors(sid)))


def stable_order(a, b):
    """A fixed shuffle for ties, so wrong options are not the alphabet's first words."""
    return hashlib.sha1(f"{a}|{b}".encode()).hexdigest()


def giveaway(answer, text):
    """A word of the text shares a beginning of six letters with a word of the answer, or
    begins one ("lamb" in a clue for "lambkin")."""
    parts = words_of(answer)
    stems = {p[:6] for p in parts if len(p) >= 6}
    return any(t[:6] in stems or any(p.startswith(t) for p in parts) for t in words_of(text) if len(t) >= 4)


def plain_clue(words, clue):
    """A clue that names what it describes ("baked or roasted with a spicy sauce" does not)."""
    first = clue.split()[0].lower()
    if first in PREPOSITIONS or first.endswith(("ed", "ly")) or "e.g." in clue or "etc" in clue:
        return False
    return all(w in words.known for w in re.findall(r"[a-z]+", clue.lower()))


def capital(w):
    return w[0].upper() + w[1:]


class ThemeWords:
    """The theme's synsets and, for each, its best known usable word."""

    def __init__(self, wn, words, theme, strict_sense):
        self.wn = wn
        roots = [wn.find(w, "n", g) for w, g in theme.roots]
        excluded = set()
        for w, g in theme.exclude:
            r = wn.find(w, "n", g)
            excluded |= wn.descendants(r) | {r}
        spanned = set()
        for r in roots:
            level, depth = {r}, 0
            while level:
                if depth >= theme.min_depth:
                    spanned |= level
                level = {h for x in level for h in wn.get(x).hyponyms}
                depth += 1
        self.roots = set(roots)
        self.synsets = sorted(spanned - excluded)
        self.word_of = {}
        for sid in self.synsets:
            choices = [w for w in wn.get(sid).words if usable_term(wn, words, w, sid, strict_sense) and words.clean(w)]
            if choices:
                self.word_of[sid] = min(choices, key=lambda w: (word_size(words, w), len(w)))


def closeness(wn, a, b):
    """2: the two synsets share a parent; 1: a grandparent; 0: only the theme."""
    pa, pb = set(wn.get(a).hypernyms), set(wn.get(b).hypernyms)
    if pa & pb:
        return 2
    ga = pa | {g for p in pa for g in wn.get(p).hypernyms}
    gb = pb | {g for p in pb for g in wn.get(p).hypernyms}
    return 1 if ga & gb else 0


def definition_closeness(wn, a, b):
    """2: the synsets share a grandparent; 1: a great-grandparent; 0: only the theme."""
    def up(x, steps):
        found = {x}
        for _ in range(steps):
            found = {h for y in found for h in wn.get(y).hypernyms}
        return found
    if up(a, 2) & up(b, 2):
        return 2
    return 1 if up(a, 3) & up(b, 3) else 0


def means(wn, word, sid):
    """One of the word's noun senses is the synset, or lies above or below it."""
    return any(x == sid or sid in wn.ancestors(x) or x in wn.ancestors(sid) for x in wn.noun_senses(word))


def forms(word):
    """A word and its plurals, as a text may hold it."""
    out = {word, word + "s", word + "es"}
    if word.endswith("y"):
        out.add(word[:-1] + "ies")
    if word.endswith("s"):
        out.add(word[:-1])
    return out


def in_text(word, text):
    tw = words_of(text)
    return any(forms(p) & tw for p in words_of(word))


def definition_items(wn, words, theme, pool, used, asked):
    """The best known synsets first, until the theme's limit; wrong options share the lexicographer file."""
    by_lexname = {}
    for other, w in pool.word_of.items():
        by_lexname.setdefault(wn.get(other).lexname, []).append((other, w))
    order = sorted(pool.word_of.items(), key=lambda kv: (word_size(words, kv[1]), kv[1], kv[0]))
    items, taken = [], set()
    for sid, answer in order:
        if len(items) >= theme.limit:
            break
        if answer in used or answer in taken or sid in pool.roots or sid in asked:
            continue
        synset = wn.get(sid)
        clue = clean_gloss(synset.gloss)
        if word_size(words, answer) > ANSWER_SIZE:
            continue
        # Plain words: common single words, not gerunds that read as verbs ("altering").
        if not theme.noun and (" " in answer or "-" in answer or words.of(answer) > COMMON_CUE or answer.endswith("ing")):
            continue
        if not 5 <= len(clue.split()) <= 26 or '"' in clue or any(in_text(w, clue) for w in synset.words):
            continue
        if not plain_clue(words, clue) or giveaway(answer, clue):
            continue
        # The synset must be one of the word's everyday senses (for plain words its first one).
        senses = wn.noun_senses(answer)[:3] if theme.noun else wn.all_senses(answer)[:1]
        if sid not in senses:
            continue
        size = word_size(words, answer)
        # No siblings: a clue that tells a church from a mosque is rare; cousins are the close ones.
        near = sorted(((definition_closeness(wn, sid, other), other, w) for other, w in by_lexname[synset.lexname]
                       if other != sid and w != answer and not set(wn.get(sid).hypernyms) & set(wn.get(other).hypernyms)),
                      key=lambda c: (-c[0], abs(word_size(words, c[2]) - size), stable_order(answer, c[2])))
        cands = []
        per_level = {0: 0, 1: 0, 2: 0}
        # Checked until each closeness has enough: the rest would never be chosen.
        for level, other, w in near:
            if per_level[level] >= CANDIDATES_PER_LEVEL:
                continue
            if in_text(w, clue) or means(wn, w, sid) or wn.related(w, answer):
                continue
            per_level[level] += 1
            cands.append(Candidate(capital(w), -word_size(words, w), level))
        question = (f"Which {theme.noun} is this: {clue}?" if theme.noun else f"Which word means: {clue}?")
        items.append(Item("define-" + theme.topic, capital(answer), -word_size(words, answer), SOURCES, cands,
                          text=question, subject=answer))
        taken.add(answer)
        asked.add(sid)
    return items


def class_items(wn, words, theme, pool, used):
    items = []
    for cword, cgloss, phrase in theme.classes:
        croot = wn.find(cword, "n", cgloss)
        members = wn.descendants(croot) | {croot}
        parents = set(wn.get(croot).hypernyms)
        grand = parents | {g for p in parents for g in wn.get(p).hypernyms}
        outside = []
        for sid, w in pool.word_of.items():
            if any(x in members for x in wn.noun_senses(w)):
                continue
            up = set(wn.ancestors(sid))
            outside.append((w, 2 if up & parents else 1 if up & grand else 0))
        for sid in sorted(members & set(pool.word_of)):
            answer = pool.word_of[sid]
            if answer in used or in_text(answer, phrase) or in_text(cword, answer) or word_size(words, answer) > ANSWER_SIZE:
                continue
            if wn.noun_senses(answer)[:3].count(sid) == 0:
                continue
            cands = [Candidate(capital(w), -word_size(words, w), level) for w, level in outside
                     if not wn.related(w, answer)]
            cands.sort(key=lambda c: stable_order(answer, c.text))
            items.append(Item("class-" + theme.topic, capital(answer), -word_size(words, answer), SOURCES, cands,
                              text=f"Which of these is {phrase}?", subject=answer))
    return items


def take(items, used, limit):
    """The best known items, one a word, at most `limit`."""
    out = []
    for item in sorted(items, key=lambda i: (-i.familiarity, i.answer, i.text)):
        if item.subject in used or len(out) >= limit:
            continue
        used.add(item.subject)
        out.append(item)
    return out


def theme_items(wn, words, theme, used, asked):
    # A class question names no meaning, so its words must be read in their usual sense; a clue
    # says which sense it means.
    pool = ThemeWords(wn, words, theme, strict_sense=bool(theme.classes))
    made = class_items(wn, words, theme, pool, used) if theme.classes else definition_items(wn, words, theme, pool, used, asked)
    return take(made, used, theme.limit)


# ---------------------------------------------------------------- adjectives: opposites and synonyms

class Adjectives:
    def __init__(self, wn, words):
        self.wn = wn
        self.words = words
        common = sorted({w for (w, pos) in wn.senses if pos == "a" and usable(w) and " " not in w
                         and words.of(w) <= MAX_SIZE and words.clean(w)})
        # (word, size, senses, whether its first sense has an opposite), for the quick checks below.
        self.info = [(w, words.of(w), frozenset(wn.adj_senses(w)), bool(wn.get(wn.adj_senses(w)[0]).antonyms))
                     for w in common]
        self._by_size = {}

    def by_size(self, size):
        """The adjectives nearest a SCOWL size first, ties in a fixed shuffle."""
        found = self._by_size.get(size)
        if found is None:
            found = sorted(self.info, key=lambda i: (abs(i[1] - size), stable_order(size, i[0])))
            self._by_size[size] = found
        return found

    def head(self, sid):
        """A satellite's head adjective synset; a head is its own."""
        s = self.wn.get(sid)
        if s.antonyms or not s.similar:
            return sid
        return s.similar[0]

    def same_family(self, word):
        out = set()
        for sid in self.wn.adj_senses(word)[:2]:
            h = self.head(sid)
            out |= {sid, h} | set(self.wn.get(h).similar)
        return out

    def opposite_family(self, word):
        out = set()
        for sid in self.wn.adj_senses(word):
            h = self.head(sid)
            for _, t, _ in self.wn.get(h).antonyms:
                out |= {t} | set(self.wn.get(t).similar)
        return out

    def family_words(self, family):
        return {w for sid in family for w in self.wn.get(sid).words}

    def candidates(self, size, bad_words, bad_senses, level_of):
        """Wrong options nearest the answer's size, CANDIDATES_PER_LEVEL of each closeness."""
        per_level = {0: 0, 1: 0, 2: 0}
        out = []
        prefixes = {b[:6] for b in bad_words if len(b) >= 6}
        for w, wsize, senses, has_opposite in self.by_size(size):
            if w in bad_words or bad_senses & senses or w[:6] in prefixes:
                continue
            level = level_of(w, has_opposite)
            if per_level[level] >= CANDIDATES_PER_LEVEL:
                continue
            per_level[level] += 1
            out.append(Candidate(capital(w), -wsize, level))
            if all(n >= CANDIDATES_PER_LEVEL for n in per_level.values()):
                break
        return out


OPPOSITE_LIMIT = 420
SAME_MEANING_LIMIT = 340


def opposite_items(wn, words, used):
    adj = Adjectives(wn, words)
    pairs = {}
    for sid, s in wn.synsets.items():
        if not sid.startswith("a"):
            continue
        for i, target, j in s.antonyms:
            a, b = s.words[i], wn.get(target).words[j]
            if not (usable(a) and usable(b)) or " " in a + b:
                continue
            # Only the words' first two senses: the opposite a reader expects.
            if sid not in wn.adj_senses(a)[:2] or target not in wn.adj_senses(b)[:2]:
                continue
            cue, answer = sorted((a, b), key=lambda w: (words.of(w), w))
            if words.of(cue) <= COMMON_CUE and words.of(answer) <= MAX_SIZE:
                pairs.setdefault((cue, answer), sid)
    items = []
    for cue, answer in sorted(pairs, key=lambda p: (max(words.of(p[0]), words.of(p[1])), p)):
        if len(items) >= OPPOSITE_LIMIT:
            break
        if cue in used or answer in used:
            continue
        opposite = adj.opposite_family(cue)
        bad = adj.family_words(opposite) | {cue, answer}
        traps = adj.family_words(adj.same_family(cue))
        cands = adj.candidates(words.of(answer), bad, opposite,
                               lambda w, has_opposite: 2 if w in traps else 1 if has_opposite else 0)
        items.append(Item("opposite", capital(answer), -max(words.of(cue), words.of(answer)), SOURCES, cands,
                          text=f"What is the opposite of \u201c{cue}\u201d?", subject=cue))
        used.update((cue, answer))
    return items


def synonym_items(wn, words, used):
    adj = Adjectives(wn, words)
    items = []
    for cue, size, _, _ in sorted(adj.info, key=lambda i: (i[1], i[0])):
        if len(items) >= SAME_MEANING_LIMIT:
            break
        if size > COMMON_CUE or cue in used:
            continue
        senses = wn.adj_senses(cue)[:1]
        synset = wn.get(senses[0])
        answers = [w for w in synset.words if w != cue and usable(w) and " " not in w and words.of(w) <= MAX_SIZE
                   and senses[0] in wn.adj_senses(w)[:2] and w not in used]
        if not answers:
            continue
        answer = min(answers, key=lambda w: (words.of(w), w))
        if cue[:4] == answer[:4]:
            continue  # "arithmetic" and "arithmetical", "base" and "basal" are one word twice
        same = adj.family_words(adj.same_family(cue)) | adj.family_words(adj.same_family(answer))
        # Any sense shared with the cue, in any part of speech, would make a second right answer.
        cue_senses = frozenset(wn.all_senses(cue))
        opposite = adj.family_words(adj.opposite_family(cue))
        bad = same | {cue, answer}
        cands = [c for c in adj.candidates(words.of(answer), bad, frozenset(),
                                           lambda w, has_opposite: 2 if w in opposite else 1 if has_opposite else 0)
                 if not cue_senses.intersection(wn.all_senses(c.text.lower()))]
        items.append(Item("same-meaning", capital(answer), -max(words.of(cue), words.of(answer)), SOURCES, cands,
                          text=f"Which word means the same as \u201c{cue}\u201d?", subject=cue))
        used.update((cue, answer))
    return items
