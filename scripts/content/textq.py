"""Text questions from WordNet: what a word means, which word belongs to a class, opposites and
words of the same meaning.

A theme is a part of WordNet's noun tree (animals without the birds, say). Its words are the
synsets' words that SCOWL knows up to MAX_SIZE. Every question is checked against the whole
of WordNet, not just the theme: a wrong option never has a sense that is the asked meaning, lies
above or below it, or belongs to the asked class, and never appears in the clue. A word is the
answer of at most one question of a main level.
"""
import re
from dataclasses import dataclass, field

from model import Candidate, Item, words_of
from sources import key

MAX_SIZE = 55          # the rarest SCOWL size of an answer or a wrong option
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


def clean_gloss(gloss):
    g = gloss.split(";")[0]
    g = re.sub(r"\([^)]*\)", "", g)
    g = re.sub(r"\s+", " ", g).strip(" ,.")
    return g


def word_size(words, w):
    return max((words.of(p) for p in re.split(r"[ -]", w)), default=100)


def usable(w):
    return re.fullmatch(r"[a-z]+(?:[ -][a-z]+)?", w) is not None


def capital(w):
    return w[0].upper() + w[1:]


class ThemeWords:
    """The theme's synsets and, for each, its best known usable word."""

    def __init__(self, wn, words, theme):
        self.wn = wn
        roots = [wn.find(w, "n", g) for w, g in theme.roots]
        excluded = set()
        for w, g in theme.exclude:
            r = wn.find(w, "n", g)
            excluded |= wn.descendants(r) | {r}
        spanned = set()
        for r in roots:
            spanned |= (wn.descendants(r) | {r})
        self.roots = set(roots)
        self.synsets = sorted(spanned - excluded)
        self.word_of = {}
        for sid in self.synsets:
            choices = [w for w in wn.get(sid).words if usable(w) and word_size(words, w) <= MAX_SIZE]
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


def definition_items(wn, words, theme, pool, used):
    """The best known synsets first, until the theme's limit; wrong options share the lexicographer file."""
    by_lexname = {}
    for other, w in pool.word_of.items():
        by_lexname.setdefault(wn.get(other).lexname, []).append((other, w))
    order = sorted(pool.word_of.items(), key=lambda kv: (word_size(words, kv[1]), kv[1], kv[0]))
    items, taken = [], set()
    for sid, answer in order:
        if len(items) >= theme.limit:
            break
        if answer in used or answer in taken or sid in pool.roots:
            continue
        synset = wn.get(sid)
        clue = clean_gloss(synset.gloss)
        if not 4 <= len(clue.split()) <= 26 or '"' in clue or any(in_text(w, clue) for w in synset.words):
            continue
        # The synset must be one of the word's everyday senses, not a rare one.
        if sid not in (wn.noun_senses(answer)[:3] if sid.startswith("n") else wn.all_senses(answer)[:3]):
            continue
        size = word_size(words, answer)
        near = sorted(((closeness(wn, sid, other), other, w) for other, w in by_lexname[synset.lexname]
                       if other != sid and w != answer),
                      key=lambda c: (-c[0], abs(word_size(words, c[2]) - size), c[2]))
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
            if answer in used or in_text(answer, phrase) or in_text(cword, answer):
                continue
            if wn.noun_senses(answer)[:3].count(sid) == 0:
                continue
            cands = [Candidate(capital(w), -word_size(words, w), level) for w, level in outside
                     if not wn.related(w, answer)]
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


def theme_items(wn, words, theme, used):
    pool = ThemeWords(wn, words, theme)
    made = class_items(wn, words, theme, pool, used) if theme.classes else definition_items(wn, words, theme, pool, used)
    return take(made, used, theme.limit)


# ---------------------------------------------------------------- adjectives: opposites and synonyms

class Adjectives:
    def __init__(self, wn, words):
        self.wn = wn
        self.words = words
        common = sorted({w for (w, pos) in wn.senses if pos == "a" and usable(w) and " " not in w
                         and words.of(w) <= MAX_SIZE})
        # (word, size, senses, whether its first sense has an opposite), for the quick checks below.
        self.info = [(w, words.of(w), frozenset(wn.adj_senses(w)), bool(wn.get(wn.adj_senses(w)[0]).antonyms))
                     for w in common]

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
        for w, wsize, senses, has_opposite in sorted(self.info, key=lambda i: (abs(i[1] - size), i[0])):
            if w in bad_words or bad_senses & senses:
                continue
            level = level_of(w, has_opposite)
            if per_level[level] >= CANDIDATES_PER_LEVEL:
                continue
            per_level[level] += 1
            out.append(Candidate(capital(w), -wsize, level))
            if all(n >= CANDIDATES_PER_LEVEL for n in per_level.values()):
                break
        return out


OPPOSITE_LIMIT = 350
SAME_MEANING_LIMIT = 300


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
