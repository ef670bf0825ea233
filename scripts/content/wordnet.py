"""A small reader of the WordNet 3.0 database files (Debian wordnet-base).

Only what the generators ask: synsets with their words, gloss, lexicographer file, hypernyms,
hyponyms, antonyms and similar adjectives, and each word's senses in WordNet's order (the most
frequent first).
"""
import os
from dataclasses import dataclass, field

WORDNET_DIR = "/usr/share/wordnet"
POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}

LEXNAMES = [
    "adj.all", "adj.pert", "adv.all", "noun.Tops", "noun.act", "noun.animal", "noun.artifact", "noun.attribute",
    "noun.body", "noun.cognition", "noun.communication", "noun.event", "noun.feeling", "noun.food", "noun.group",
    "noun.location", "noun.motive", "noun.object", "noun.person", "noun.phenomenon", "noun.plant",
    "noun.possession", "noun.process", "noun.quantity", "noun.relation", "noun.shape", "noun.state",
    "noun.substance", "noun.time", "verb.body", "verb.change", "verb.cognition", "verb.communication",
    "verb.competition", "verb.consumption", "verb.contact", "verb.creation", "verb.emotion", "verb.motion",
    "verb.perception", "verb.possession", "verb.social", "verb.stative", "verb.weather", "adj.ppl",
]


@dataclass
class Synset:
    id: str                      # "n02129604"
    lexname: str
    words: list                  # lower-case, spaces for underscores
    gloss: str
    hypernyms: list = field(default_factory=list)
    hyponyms: list = field(default_factory=list)
    antonyms: list = field(default_factory=list)   # (word index in this synset, synset id, word index there)
    similar: list = field(default_factory=list)
    domains: list = field(default_factory=list)    # topic domains (";c")
    instance: bool = False       # a named thing (a racehorse, a person), not a kind


class WordNet:
    def __init__(self):
        self.synsets = {}
        self.senses = {}   # (word, pos) -> [synset id, ...] most frequent first
        self._ancestors = {}
        self._closure = {}
        self._noun_keys = {}
        self.uses = {}     # (word, synset id) -> times the sense was tagged in WordNet's corpus
        for pos, name in POS_FILES.items():
            self._read_data(pos, os.path.join(WORDNET_DIR, "data." + name))
            self._read_index(pos, os.path.join(WORDNET_DIR, "index." + name))
        for line in open(os.path.join(WORDNET_DIR, "cntlist.rev"), encoding="latin-1"):
            sense_key, _, count = line.split()
            found = self._noun_keys.get(sense_key.lower())
            if found:
                self.uses[found] = int(count)

    def _read_data(self, pos, path):
        for line in open(path, encoding="latin-1"):
            if line.startswith("  "):
                continue
            head, _, gloss = line.partition(" | ")
            f = head.split()
            offset, lexfile, ss_type = f[0], int(f[1]), f[2]
            kind = "a" if ss_type == "s" else ss_type
            count = int(f[3], 16)
            words = [f[4 + 2 * i].replace("_", " ") for i in range(count)]
            lex_ids = [int(f[5 + 2 * i], 16) for i in range(count)]
            # Adjective markers such as "(a)" or "(p)".
            words = [w.split("(")[0].lower() for w in words]
            s = Synset(kind + offset, LEXNAMES[lexfile], words, gloss.strip())
            if pos == "n":
                for w, lex_id in zip(words, lex_ids):
                    self._noun_keys[f"{w.replace(' ', '_')}%1:{lexfile:02d}:{lex_id:02d}::"] = (w, s.id)
            i = 4 + 2 * count
            pointers = int(f[i])
            i += 1
            for _ in range(pointers):
                symbol, target, tpos, st = f[i], f[i + 1], f[i + 2], f[i + 3]
                i += 4
                tid = ("a" if tpos == "s" else tpos) + target
                if symbol in ("@", "@i"):
                    s.hypernyms.append(tid)
                    s.instance = s.instance or symbol == "@i"
                elif symbol in ("~", "~i"):
                    s.hyponyms.append(tid)
                elif symbol == "!":
                    s.antonyms.append((int(st[:2], 16) - 1, tid, int(st[2:], 16) - 1))
                elif symbol == "&":
                    s.similar.append(tid)
                elif symbol == ";c":
                    s.domains.append(tid)
            self.synsets[s.id] = s

    def _read_index(self, pos, path):
        for line in open(path, encoding="latin-1"):
            if line.startswith("  "):
                continue
            f = line.split()
            lemma = f[0].replace("_", " ")
            synset_count = int(f[2])
            pointer_count = int(f[3])
            offsets = f[4 + pointer_count + 2:]
            assert len(offsets) == synset_count, line
            self.senses[(lemma, pos)] = [pos + o for o in offsets]

    def get(self, sid):
        return self.synsets[sid]

    def noun_senses(self, word):
        return self.senses.get((word.lower(), "n"), [])

    def main_sense(self, word, sid):
        """The synset is one of the word's most used noun senses in WordNet's tagged corpus
        ("comma" is mostly a mark, so a comma butterfly would mislead)."""
        senses = self.noun_senses(word)
        if sid not in senses:
            return False
        top = max(self.uses.get((word, s), 0) for s in senses)
        if top == 0:
            return sid == senses[0]  # never tagged: WordNet's own order decides
        return self.uses.get((word, sid), 0) == top

    def all_senses(self, word):
        """The word's senses in every part of speech."""
        return [sid for pos in POS_FILES for sid in self.senses.get((word.lower(), pos), [])]

    def adj_senses(self, word):
        return self.senses.get((word.lower(), "a"), [])

    def ancestors(self, sid):
        """Every hypernym above a synset, nearest first."""
        if sid in self._ancestors:
            return self._ancestors[sid]
        seen, order, queue = set(), [], [sid]
        while queue:
            nxt = []
            for x in queue:
                for h in self.synsets[x].hypernyms:
                    if h not in seen:
                        seen.add(h)
                        order.append(h)
                        nxt.append(h)
            queue = nxt
        self._ancestors[sid] = order
        return order

    def descendants(self, sid):
        seen, stack = set(), [sid]
        while stack:
            for h in self.synsets[stack.pop()].hyponyms:
                if h not in seen:
                    seen.add(h)
                    stack.append(h)
        return seen

    def is_under(self, sid, root):
        return sid == root or root in self.ancestors(sid)

    def depth(self, sid):
        """Steps to the top of the noun tree along the first hypernym."""
        d = 0
        while self.synsets[sid].hypernyms:
            sid = self.synsets[sid].hypernyms[0]
            d += 1
        return d

    def find(self, word, pos, gloss_start):
        """The synset of a word whose gloss starts with the given text (how roots are named here)."""
        for sid in self.senses.get((word, pos), []):
            if self.synsets[sid].gloss.startswith(gloss_start):
                return sid
        raise KeyError(f"no {pos} synset of {word!r} glossed {gloss_start!r}")

    def closure(self, word):
        """A noun word's senses and every synset above them."""
        found = self._closure.get(word)
        if found is None:
            found = set()
            for sid in self.noun_senses(word):
                found.add(sid)
                found.update(self.ancestors(sid))
            self._closure[word] = found
        return found

    def related(self, a, b):
        """Two noun words share a sense, or one's sense lies above or below the other's."""
        sa, sb = self.noun_senses(a), self.noun_senses(b)
        ca, cb = self.closure(a), self.closure(b)
        return any(x in cb for x in sa) or any(y in ca for y in sb)
