"""How common an English word is (its SCOWL size), the common-word list and the blocklist.

SCOWL sorts words into sizes 10, 20, 35, 40, 50, 55, 60, 70, 80 and 95: a word of size 10 is
among the most common, one of size 80 is rare. A word's size is the smallest list holding it,
in any of the English, American and British lists. The content linter reads the same lists.
"""
import json
import os
import re

from sources import npm_file

SCOWL_DIR = "/usr/share/dict/scowl"
SIZES = (10, 20, 35, 40, 50, 55, 60, 70, 80, 95)
UNKNOWN = 100
COMMON_SIZE = 50       # puzzle words come from sizes up to this
VARIANTS = ("english", "american", "british")
# Found when reading generated questions: true in WordNet, out of place in a family quiz.
SENSITIVE = {"heterosexual", "homosexual", "bisexual", "sexual", "sexy", "lingerie", "nude", "naked", "drunk",
             "drunken", "erotic", "bikini", "bastard", "bitch", "damn", "hell", "pimp", "prostitute", "whore", "slave"}


class Words:
    def __init__(self):
        self.size = {}
        for size in SIZES:
            for variant in VARIANTS:
                path = os.path.join(SCOWL_DIR, f"{variant}-words.{size}")
                if not os.path.exists(path):
                    continue
                for line in open(path, encoding="latin-1"):
                    w = line.strip()
                    if w.isalpha() and w.isascii() and w.islower():
                        self.size.setdefault(w, size)
        # Every word SCOWL lists up to size 60, names included, read as lower case: a clue may
        # use only these.
        self.known = set(w for w, size in self.size.items() if size <= 60)
        for size in SIZES:
            if size > 60:
                break
            for variant in VARIANTS:
                for kind in ("proper-names", "upper"):
                    path = os.path.join(SCOWL_DIR, f"{variant}-{kind}.{size}")
                    if os.path.exists(path):
                        self.known.update(w.strip().lower() for w in open(path, encoding="latin-1") if w.strip().isalpha())
        self.offensive = set()
        for entry in json.load(open(npm_file("naughty-words", "en.json"), encoding="utf-8")):
            self.offensive.update(re.findall(r"[a-z]+", entry.lower()) if " " not in entry else [])
            self.offensive.add(entry.lower())

    def of(self, word):
        """The SCOWL size of a lower-case word, or its singular's; UNKNOWN when in no list."""
        w = word.lower()
        if w in self.size:
            return self.size[w]
        for suffix, repl in (("ies", "y"), ("es", ""), ("s", "")):
            if w.endswith(suffix) and w[: -len(suffix)] + repl in self.size:
                return self.size[w[: -len(suffix)] + repl]
        return UNKNOWN

    def of_phrase(self, phrase):
        """The size of a phrase's rarest word (its words read as lower case)."""
        parts = re.findall(r"[A-Za-z]+", phrase)
        return max((self.of(p) for p in parts), default=UNKNOWN)

    def common(self, word):
        return self.size.get(word, UNKNOWN) <= COMMON_SIZE

    def clean(self, text):
        """No word of the text is on the blocklist of offensive words, nor one of the words a
        casual game for all ages leaves out."""
        lowered = text.lower()
        return not any(w in self.offensive or w in SENSITIVE for w in re.findall(r"[a-z]+", lowered))
