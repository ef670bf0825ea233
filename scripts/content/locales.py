"""Names in the pack's other languages, from the same sources' translations.

Country, currency and language names come from iso-codes' message catalogues (looked up by the
entity's code through iso-codes' own English name), emoji names from emojibase-data's locales
(by code point). A name the catalogue lacks, or that reads as a list entry ("Comores, Islas"),
gives nothing: the item keeps only its English texts. Capitals, elements and WordNet words
have no translated source, so those items stay English.
"""
import gettext
import json
import os
import re

from sources import npm_file

LANGUAGES = ("de", "es")
ISO_CODES = "/usr/share/iso-codes/json"
LOCALE_DIR = "/usr/share/locale"
LONGEST_NAME = 32  # characters, as for English options
PLAIN_NAME = re.compile(r"[^\W\d_](?:[^\W\d_]|[' .-])*")


def _catalogue(lang, domain):
    with open(os.path.join(LOCALE_DIR, lang, "LC_MESSAGES", domain + ".mo"), "rb") as f:
        return gettext.GNUTranslations(f)._catalog


def plain(name):
    return name if name and len(name) <= LONGEST_NAME and PLAIN_NAME.fullmatch(name) else None


def _iso(lang, domain, table, code_key, names_of, clean=str.strip):
    """code -> translated name, for the entries the catalogue translates plainly."""
    catalogue = _catalogue(lang, domain)
    entries = json.load(open(os.path.join(ISO_CODES, domain + ".json"), encoding="utf-8"))[table]
    out = {}
    for e in entries:
        if code_key not in e:
            continue
        for english in names_of(e):
            name = plain(clean(catalogue.get(english, "")))
            if name:
                out[e[code_key]] = name
                break
    return out


def country_names(lang):
    return _iso(lang, "iso_3166-1", "3166-1", "alpha_2", lambda e: [n for n in (e.get("common_name"), e["name"]) if n])


def currency_names(lang):
    return _iso(lang, "iso_4217", "4217", "alpha_3", lambda e: [e["name"]])


def language_names(lang):
    # Without qualifiers such as "(Makrosprache)", as the English names are.
    return _iso(lang, "iso_639-3", "639-3", "alpha_2", lambda e: [e["name"]],
                lambda name: re.sub(r"\s*\([^)]*\)", "", name).strip())


def emoji_labels(lang):
    """emojibase hexcode -> the locale's name, its first letter in upper case as options read."""
    data = json.load(open(npm_file("emojibase-data", lang, "data.json"), encoding="utf-8"))
    out = {}
    for e in data:
        label = plain(e.get("label", "").replace("\u2019", "'").strip())
        if label:
            out[e["hexcode"]] = label[0].upper() + label[1:]
    return out


def by_english(pairs):
    """{lang: {English text: translated text}} from (English text, {lang: text or None}) pairs;
    the first pair of an English text wins, so repeats cannot change a name."""
    out = {lang: {} for lang in LANGUAGES}
    for english, local in pairs:
        for lang in LANGUAGES:
            if local.get(lang) and english not in out[lang]:
                out[lang][english] = local[lang]
    return out
