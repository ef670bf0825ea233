#!/usr/bin/env python3
"""Checks the message catalogue (assets/translations/*.po, docs/languages.md):

- every text a player reads is in en.po: the scene file's labels, the texts its controllers
  show (a puzzle title, the house ads' promotions), and every string literal of the screens'
  code that reads as words, unless not-shown.txt lists it as never shown (log lines, wire keys,
  preference keys and the like are left out by their form or their call);
- every entry of en.po is still used, and has a translation in every other language's file,
  which holds the same entries and nothing else.

    python3 scripts/check-messages.py            checks; exit status 1 with a list of faults
    python3 scripts/check-messages.py --update   also adds what is missing to every .po file
                                                 (untranslated) and drops unused entries
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "assets", "translations")
LANGUAGES = ["de", "es"]  # besides en, the source
# The code of the screens; the engine, platform, front ends, service and tools show no texts of their own.
SCREEN_CODE = ["src/shell", "src/economy", "src/catalogue", "src/play", "src/ads", "src/session", "src/app", "src/platform"]
# Fields of controllers that hold texts the controller shows.
SHOWN_FIELDS = {"puzzleTitle"}
PROMOTION_KEYS = {"headline", "caption"}

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Calls whose texts are never shown: the log, errors, settings, preference and wire keys.
NOT_SHOWN_CALL = re.compile(
    r'(\.(info|warning|error|debug)\(|log\(|throw |fail\(|Error\(|#include|get_string\(|get_int\(|get_double\(|'
    r'get_bool\(|\.ref\(|\.optional_ref\(|\.text\(|\.value\(|\.number\(|\.flag\(|\.sprite\(|\.clip\(|r\.add<|'
    r'static_assert|assert\(|contains\(|\.find\(|\.at\(|set_int\(|set_string\(|Prefs|kKey|Key =|key =|"--)')


def reads_as_words(s):
    """A text for people: a capitalised word, or words with a space, ending as prose may."""
    if "%" in s or "{}" in s or "\\n" in s or s.startswith(("http", "/", ".")):
        return False
    if re.fullmatch(r"[A-Z][a-z]+(?:[ '’,·-]+[A-Za-z{}0-9’']+)*[.!?…]?\s?", s):
        return True
    if bool(re.fullmatch(r"[A-Z][^\s]*(?: [^\s]+)+[.!?…]?\s?", s)) and not re.search(r"[_:=<>|\[\]]", s):
        return True
    # Two sentences joined by a colon ("No prize this time: this wheel was spun already."); a log
    # line's "Name : text" has a space before its colon.
    return bool(re.fullmatch(r"[A-Z][a-z']+(?: [A-Za-z']+)*: [a-z][A-Za-z']*(?: [A-Za-z']+)*[.!?]", s))


def po_escape(s):
    return s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def po_unescape(s):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), s)


def read_po(path):
    entries, order, key, target = {}, [], None, None
    if not os.path.exists(path):
        return entries, order
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line.startswith("msgid "):
            key, target = po_unescape(line[7:-1]), "id"
        elif line.startswith("msgstr "):
            if key:
                entries[key] = po_unescape(line[8:-1])
                order.append(key)
            target = "str"
        elif line.startswith('"') and key is not None:
            if target == "id":
                key += po_unescape(line[1:-1])
            elif target == "str" and key:
                entries[key] += po_unescape(line[1:-1])
    return entries, order


def write_po(path, language, ids, entries, sources):
    with open(path, "w", encoding="utf-8") as out:
        out.write('# Brainvale texts, %s. English is the source (en.po); docs/languages.md.\n' % language)
        out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Language: %s\\n"\n' % language)
        for i in ids:
            out.write("\n#: %s\nmsgid \"%s\"\nmsgstr \"%s\"\n" % (sources[i], po_escape(i), po_escape(entries.get(i, ""))))


def scene_texts(sources):
    scene = json.load(open(os.path.join(ROOT, "assets", "scene", "main.json"), encoding="utf-8"))

    def walk(n):
        if isinstance(n, dict):
            t = n.get("text")
            if isinstance(t, dict) and re.search("[A-Za-z]{2}", t.get("text", "")):
                sources.setdefault(t["text"], "assets/scene/main.json")
            for c in n.get("controllers", []):
                for k, v in (c.get("fields") or {}).items():
                    if k in SHOWN_FIELDS and isinstance(v, str):
                        sources.setdefault(v, "assets/scene/main.json")
                    if k == "promotions":
                        for p in v:
                            for pk in PROMOTION_KEYS & set(p):
                                sources.setdefault(p[pk], "assets/scene/main.json")
            for v in n.values():
                walk(v)
        elif isinstance(n, list):
            for v in n:
                walk(v)

    walk(scene)


def code_texts(sources, not_shown):
    for folder in SCREEN_CODE:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, f)
                rel = os.path.relpath(path, ROOT)
                text = open(path, encoding="utf-8").read()
                # A statement at a time, so that a log call's continuation lines count as the call.
                for statement in re.split(r";|\{\s*\n|\n\s*\}", re.sub(r"//[^\n]*", "", text)):
                    if NOT_SHOWN_CALL.search(statement):
                        continue
                    for m in LITERAL.finditer(statement):
                        s = po_unescape(m.group(1))
                        if s in not_shown or not reads_as_words(s):
                            continue
                        line = text[: text.find(m.group(0))].count("\n") + 1
                        sources.setdefault(s, "%s:%d" % (rel, line))


def main():
    update = "--update" in sys.argv
    not_shown = {l.rstrip("\n") for l in open(os.path.join(FOLDER, "not-shown.txt"), encoding="utf-8")
                 if l.strip() and not l.startswith("#")}
    sources = {}
    scene_texts(sources)
    code_texts(sources, not_shown)
    ids = sorted(sources, key=lambda s: (sources[s], s))
    faults = []
    english, _ = read_po(os.path.join(FOLDER, "en.po"))
    for i in ids:
        if i not in english:
            faults.append("en.po: no entry for %r (%s)" % (i, sources[i]))
    for i in english:
        if i not in sources:
            faults.append("en.po: %r is used nowhere" % i)
    for lang in LANGUAGES:
        entries, _ = read_po(os.path.join(FOLDER, lang + ".po"))
        for i in ids:
            if not entries.get(i):
                faults.append("%s.po: no translation of %r" % (lang, i))
        for i in entries:
            if i not in sources:
                faults.append("%s.po: %r is used nowhere" % (lang, i))
        placeholders = lambda s: sorted(re.findall(r"\{\d+\}", s))
        for i in ids:
            if entries.get(i) and placeholders(entries[i]) != placeholders(i):
                faults.append("%s.po: %r keeps other placeholders than %r" % (lang, entries[i], i))
        if update:
            write_po(os.path.join(FOLDER, lang + ".po"), lang, ids, entries, sources)
    if update:
        write_po(os.path.join(FOLDER, "en.po"), "en", ids, {}, sources)
    for f in faults:
        print("check-messages: " + f)
    print("check-messages: %d texts, %d languages besides English, %d faults" % (len(ids), len(LANGUAGES), len(faults)))
    return 1 if faults and not update else 0


if __name__ == "__main__":
    sys.exit(main())
