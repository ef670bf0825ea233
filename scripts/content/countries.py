"""Questions about the UN member states, asked with their flags.

Names, capitals and continents come from countries-list, language names from iso-codes; which countries are UN members, their
sub-regions, populations, official languages and current currencies from CLDR. Only UN members
are asked about: territories share flags, currencies and capitals with their countries, so
their answers would not be unique. A country's familiarity is its population.
"""
import json
import math
import os
import re
from dataclasses import dataclass

import locales
from model import Candidate, Item
from sources import key, npm_file

# Capitals that are split, disputed or no capital in law: more than one option could be right.
UNSURE_CAPITALS = {
    "ZA": "three capitals", "BO": "Sucre and La Paz", "MY": "Kuala Lumpur and Putrajaya",
    "CI": "Yamoussoukro and Abidjan", "LK": "Sri Jayawardenepura Kotte and Colombo",
    "BJ": "Porto-Novo and Cotonou", "TZ": "Dodoma and Dar es Salaam", "NL": "Amsterdam and The Hague",
    "IL": "disputed", "NR": "no capital in law",
}
# Languages asked about at most this many times: the game keeps one picture a right answer.
LANGUAGE_REPEATS = 1


@dataclass
class Country:
    code: str
    name: str
    capital: str
    continent: str
    subregion: str
    population: int
    currency: str          # current tender code, "" when more than one
    languages: list        # official language codes with names in countries-list, most spoken first


def _cldr(name):
    return json.load(open(npm_file("cldr-core", "supplemental", name + ".json"), encoding="utf-8"))["supplemental"]


ISO_CODES = "/usr/share/iso-codes/json"


def language_names(country_names):
    """English language names by ISO 639-1 code, from iso-codes, without qualifiers such as
    "(macrolanguage)"; a name that is also a country's ("Tonga") is left out."""
    entries = json.load(open(os.path.join(ISO_CODES, "iso_639-3.json"), encoding="utf-8"))["639-3"]
    names = {}
    for e in entries:
        if "alpha_2" in e:
            name = re.sub(r"\s*\([^)]*\)", "", e["name"]).strip()
            if name not in country_names:
                names[e["alpha_2"]] = name
    return names


def load():
    listed = json.load(open(npm_file("countries-list", "countries.min.json"), encoding="utf-8"))
    languages = language_names({c["name"] for c in listed.values()})
    containment = _cldr("territoryContainment")["territoryContainment"]
    info = _cldr("territoryInfo")["territoryInfo"]
    currencies = _cldr("currencyData")["currencyData"]["region"]
    subregion_of = {}
    for region, entry in containment.items():
        # Sub-regions are the three-digit groups that hold countries (not other groups).
        if region.isdigit() and all(not c.isdigit() for c in entry["_contains"]):
            for code in entry["_contains"]:
                subregion_of.setdefault(code, region)
    countries = []
    for code in containment["UN"]["_contains"]:
        entry = listed[code]
        population = int(info[code]["_population"])
        tender = [next(iter(c)) for c in currencies.get(code, [])
                  if "_to" not in next(iter(c.values())) and next(iter(c.values())).get("_tender") != "false"]
        spoken = info[code].get("languagePopulation", {})
        official = [lang for lang, v in spoken.items()
                    if v.get("_officialStatus") in ("official", "de_facto_official") and lang in languages]
        official.sort(key=lambda lang: (-float(spoken[lang].get("_populationPercent", 0)), lang))
        countries.append(Country(code, entry["name"], entry["capital"], entry["continent"], subregion_of.get(code, ""),
                                 population, tender[0] if len(tender) == 1 else "", official))
    return countries, languages


def closeness(a, b):
    if a.subregion and a.subregion == b.subregion:
        return 2
    if a.continent == b.continent:
        return 1
    return 0


def familiarity(country):
    return math.log10(max(country.population, 1))


def flag_picture(code):
    return f"flags/{code.lower()}.png"


def flag_items(countries, used_flags):
    """Which country a flag belongs to; flags the hand-written pack asks about are left out."""
    local = {lang: locales.country_names(lang) for lang in locales.LANGUAGES}
    names = locales.by_english((c.name, {lang: local[lang].get(c.code) for lang in local}) for c in countries)
    items = []
    for c in countries:
        if flag_picture(c.code) in used_flags:
            continue
        cands = [Candidate(o.name, familiarity(o), closeness(c, o)) for o in countries if o is not c]
        items.append(Item("flag-country", c.name, familiarity(c), (key("countries-list"), key("cldr-core"),
                          key("flag-icons"), key("iso-codes")), cands, picture=flag_picture(c.code), subject=c.code, names=names))
    return items


def capital_items(countries):
    """The capital of the country whose flag is shown."""
    items = []
    for c in countries:
        if c.code in UNSURE_CAPITALS or not c.capital or c.capital == c.name:
            continue
        cands = [Candidate(o.capital, familiarity(o), closeness(c, o)) for o in countries
                 if o is not c and o.capital and o.capital != c.capital]
        items.append(Item("flag-capital", c.capital, familiarity(c), (key("countries-list"), key("cldr-core"),
                          key("flag-icons")), cands, picture=flag_picture(c.code), subject=c.code))
    return items


def currency_items(countries):
    """The currency of the country whose flag is shown: only currencies no other UN member uses."""
    names_en = json.load(open(npm_file("countries-list", "currencies.min.json"), encoding="utf-8"))
    users = {}
    for c in countries:
        if c.currency:
            users.setdefault(c.currency, []).append(c)
    local = {lang: locales.currency_names(lang) for lang in locales.LANGUAGES}
    names = locales.by_english((names_en[code]["name"], {lang: local[lang].get(code) for lang in local})
                               for code in sorted(names_en))
    items = []
    for c in countries:
        if not c.currency or len(users[c.currency]) != 1 or c.currency not in names_en:
            continue
        cands = [Candidate(names_en[o.currency]["name"], familiarity(o), closeness(c, o)) for o in countries
                 if o.currency and o.currency != c.currency and o.currency in names_en]
        items.append(Item("flag-currency", names_en[c.currency]["name"], familiarity(c),
                          (key("countries-list"), key("cldr-core"), key("flag-icons"), key("iso-codes")), cands,
                          picture=flag_picture(c.code), subject=c.code, names=names))
    return items


def language_items(countries, language_names):
    """An official language of the country whose flag is shown; wrong options are official nowhere there."""
    official_in = {}
    for c in countries:
        for lang in c.languages:
            official_in.setdefault(lang, []).append(c)
    local = {lang: locales.language_names(lang) for lang in locales.LANGUAGES}
    names = locales.by_english((language_names[code], {lang: local[lang].get(code) for lang in local})
                               for code in sorted(language_names))
    items = []
    for c in countries:
        if not c.languages:
            continue
        lang = c.languages[0]
        # The biggest countries of a language get its questions.
        speakers = sorted(official_in[lang], key=lambda o: -o.population)
        if c not in speakers[:LANGUAGE_REPEATS]:
            continue
        cands = []
        for o in countries:
            for other in o.languages[:1]:
                if other not in c.languages and all(x.text != language_names[other] for x in cands):
                    cands.append(Candidate(language_names[other], familiarity(o), closeness(c, o)))
        items.append(Item("flag-language", language_names[lang], familiarity(c),
                          (key("iso-codes"), key("cldr-core"), key("flag-icons")), cands,
                          picture=flag_picture(c.code), subject=c.code, names=names))
    return items
