#!/usr/bin/env python3
"""Builds the content pack and the word puzzles from the hand-written parts and the pinned data.

    python3 scripts/content/build.py [--out DIR]

Writes, below DIR (the repository by default): content/levels/*.json, content/pictures.txt,
content/ATTRIBUTION.md, the counts in content/README.md, assets/puzzles/puzzles.json,
assets/puzzles/pictures.txt and assets/puzzles/ATTRIBUTION.md. The pictures are drawn from
the two pictures.txt lists by scripts/make-content-pictures.sh. The same inputs always give
the same bytes.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import attribution  # noqa: E402
import countries  # noqa: E402
import elements  # noqa: E402
import emoji  # noqa: E402
import pack  # noqa: E402
import plan  # noqa: E402
import puzzles  # noqa: E402
import textq  # noqa: E402
from model import SET_SIZE, cut_into_sets  # noqa: E402
from sources import ROOT, check_pins  # noqa: E402
from wordnet import WordNet  # noqa: E402
from words import Words  # noqa: E402


def generated_sets(hand, wn, words):
    """main level id -> [(topic, tier index, count, items)], from every generator."""
    by_level = {}

    def add(level, topic, items):
        size = plan.ENGLISH_SET_SIZE if level == plan.ENGLISH_LEVEL else SET_SIZE
        sets = cut_into_sets(items, f"{level}:{topic}", size)
        for n, (tier, chunk) in enumerate(sets):
            by_level.setdefault(level, []).append((topic, n, len(sets), chunk))

    used_words = {}
    asked = set()  # synsets a clue was written for, so no clue is asked twice in the pack
    for level, themes in plan.TEXT_THEMES.items():
        used = used_words.setdefault(level, set(hand.answers_of(level)))
        for theme in themes:
            add(level, theme.topic, textq.theme_items(wn, words, theme, used, asked))
    used = used_words.setdefault(plan.ENGLISH_LEVEL, set(hand.answers_of(plan.ENGLISH_LEVEL)))
    add(plan.ENGLISH_LEVEL, "Opposites", textq.opposite_items(wn, words, used))
    add(plan.ENGLISH_LEVEL, "Same Meaning", textq.synonym_items(wn, words, used))
    add(plan.ENGLISH_LEVEL, plan.ENGLISH_WORDS.topic, textq.theme_items(wn, words, plan.ENGLISH_WORDS, used, asked))

    nations, language_names = countries.load()
    kinds = {
        "flag-country": countries.flag_items(nations, hand.pictures),
        "flag-capital": countries.capital_items(nations),
        "flag-currency": countries.currency_items(nations),
        "flag-language": countries.language_items(nations, language_names),
    }
    for kind, (level, topic) in plan.COUNTRY_TOPICS.items():
        add(level, topic, hand.without_clashes(kinds[kind]))

    all_emoji = emoji.load()
    for level, topics in plan.EMOJI_TOPICS.items():
        for topic, subgroups in topics.items():
            items = emoji.picture_items(all_emoji, words, wn, {topic: subgroups}, hand.emoji_hexcodes)
            add(level, topic, hand.without_clashes(items))

    table = elements.load()
    level, topic = plan.ELEMENT_TOPIC
    add(level, topic, elements.symbol_items(table, words))
    return by_level, all_emoji, table


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ROOT, help="folder to write below (default: the repository)")
    args = parser.parse_args()
    check_pins()
    words = Words()
    wn = WordNet()
    hand = pack.HandWritten.read()
    by_level, all_emoji, table = generated_sets(hand, wn, words)
    levels = pack.assemble(hand, by_level)
    pictures = pack.picture_list(hand, levels, all_emoji, table)
    puzzle_list, puzzle_pictures = puzzles.build(words, wn, all_emoji, table)
    pack.write(args.out, levels, pictures)
    puzzles.write(args.out, puzzle_list, puzzle_pictures)
    attribution.write(args.out, levels, puzzle_list)
    print(f"content build: {pack.count_questions(levels)} questions in {sum(len(l['sub_levels']) for l in levels)} "
          f"sub levels, {len(puzzle_list)} word puzzles")


if __name__ == "__main__":
    main()
