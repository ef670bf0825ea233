"""ATTRIBUTION.md of the pack and of the puzzles, and the counts in content/README.md, written
from the sources the items name."""
import collections
import os

from sources import HAND_WRITTEN, ROOT, by_key, npm_file

START = "<!-- pack counts: written by scripts/content/build.py -->"
END = "<!-- end of pack counts -->"


def _notice(source):
    if not source.notice:
        return ""
    path = source.notice if source.registry == "debian" else npm_file(source.name, source.notice)
    return open(path, encoding="utf-8").read().strip()


def _uses(items):
    counts = collections.Counter()
    for item in items:
        for k in item["source"].split():
            counts[k] += 1
    return counts


def _document(title, intro, counts, what):
    out = [f"# {title}", "", intro, "",
           f"| Source | Version | From | Licence | Used for | {what} |", "|---|---|---|---|---|---|"]
    for k in sorted(counts, key=lambda k: (k != HAND_WRITTEN.key, k)):
        s = by_key(k)
        origin = "this project" if s is HAND_WRITTEN else f"{s.registry} package"
        out.append(f"| {s.name} | {s.version or '-'} | {origin} | {s.licence} | {s.used_for} | {counts[k]} |")
    out.append("")
    for k in sorted(counts):
        s = by_key(k)
        if s is HAND_WRITTEN:
            continue
        out += [f"## {s.name} {s.version} ({s.licence})", "", s.credit + ".", ""]
        notice = _notice(s)
        if notice:
            out += ["```", notice, "```", ""]
    return "\n".join(out).rstrip() + "\n"


def questions_of(levels):
    return [q for lv in levels for s in lv["sub_levels"] for q in s["questions"]]


def write(out_root, levels, puzzles):
    qs = questions_of(levels)
    intro = ("Every question of the pack names its sources and their licence (the `source` and `licence` keys "
             "of the level files). This file is written from them by `scripts/content/build.py`. Pictures are "
             "converted from SVG to PNG by `scripts/make-content-pictures.sh` and not otherwise changed; the "
             "element tiles are drawn by it from the element's symbol. The last column counts the questions "
             "made from each source.")
    with open(os.path.join(out_root, "content", "ATTRIBUTION.md"), "w", encoding="utf-8") as f:
        f.write(_document("Attribution of the content pack", intro, _uses(qs), "Questions"))
    intro = ("Every puzzle of `puzzles.json` names its sources and their licence. This file is written from "
             "them by `scripts/content/build.py`; the pictures are converted from SVG to PNG by "
             "`scripts/make-puzzle-pictures.sh` and not otherwise changed. The last column counts the puzzles "
             "made from each source.")
    with open(os.path.join(out_root, "assets", "puzzles", "ATTRIBUTION.md"), "w", encoding="utf-8") as f:
        f.write(_document("Attribution of the word puzzles", intro, _uses(puzzles), "Puzzles"))
    _write_counts(out_root, levels, qs, puzzles)


def _write_counts(out_root, levels, qs, puzzles):
    readme = open(os.path.join(ROOT, "content", "README.md"), encoding="utf-8").read()
    head, _, rest = readme.partition(START)
    _, _, tail = rest.partition(END)
    rows = ["| Id | Main level | Kind | Sub levels (hand-written + generated) | Questions |", "|---|---|---|---|---|"]
    for lv in levels:
        subs = lv["sub_levels"]
        hand = sum(1 for s in subs if s["questions"][0]["source"].startswith(HAND_WRITTEN.key))
        kind = "text" if lv["level_id"] <= 8 else "picture"
        count = sum(len(s["questions"]) for s in subs)
        rows.append(f"| {lv['level_id']} | {lv['level_name']} | {kind} | {hand} + {len(subs) - hand} | {count} |")
    hand_q = sum(1 for q in qs if q["source"].startswith(HAND_WRITTEN.key))
    text_q = sum(1 for q in qs if "text" in q)
    hand_p = sum(1 for p in puzzles if p["source"].startswith(HAND_WRITTEN.key))
    summary = (f"{len(qs)} questions ({text_q} text, {len(qs) - text_q} picture; {hand_q} hand-written, "
               f"{len(qs) - hand_q} generated) in {sum(len(lv['sub_levels']) for lv in levels)} sub levels of "
               f"{len(levels)} main levels, and {len(puzzles)} word puzzles ({hand_p} hand-written, "
               f"{len(puzzles) - hand_p} generated).")
    local = {}
    for q in qs:
        for lang in q.get("translations", {}):
            local[lang] = local.get(lang, 0) + 1
    if local:
        summary += " Questions with texts in another language: " + ", ".join(
            f"{count} in {lang}" for lang, count in sorted(local.items())) + " (the others are English only)."
    section = "\n".join([START, "", summary, ""] + rows + ["", END])
    with open(os.path.join(out_root, "content", "README.md"), "w", encoding="utf-8") as f:
        f.write(head + section + tail)
