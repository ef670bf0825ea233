"""The pinned data packages the content build reads, where they are, and what they require.

Every generated item names the packages it was made from by their keys here; ATTRIBUTION.md
is written from this table. A package found at another version stops the build, so the pack
is always made from exactly these inputs.
"""
import json
import os
import subprocess
from dataclasses import dataclass

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NODE_MODULES = os.path.join(ROOT, "tools", "content", "node_modules")


@dataclass(frozen=True)
class Source:
    key: str          # the short name items carry ("countries-list@3.4.1")
    name: str
    version: str
    registry: str     # "npm" or "debian"
    licence: str      # SPDX identifier
    used_for: str
    notice: str       # the file whose text the licence asks to be kept, relative to the package
    credit: str       # the attribution line the licence asks for


def _npm(name, version, licence, used_for, credit, notice="LICENSE"):
    return Source(f"{name}@{version}", name, version, "npm", licence, used_for, notice, credit)


def _deb(name, version, licence, used_for, credit, notice):
    return Source(f"{name}@{version}", name, version, "debian", licence, used_for, notice, credit)


SOURCES = {s.name: s for s in [
    _npm("countries-list", "3.4.1", "MIT", "country names, capitals, continents, currency and language names",
         "Copyright (c) 2014 Annexare Studio"),
    _npm("cldr-core", "48.2.0", "Unicode-3.0",
         "which countries are UN members, their regions, populations, official languages and current currencies",
         "Copyright © 2004-2026 Unicode, Inc. Unicode CLDR supplemental data"),
    _npm("emojibase-data", "17.0.0", "MIT", "emoji names in English, German and Spanish, and their groups", "Copyright (c) 2017-2019 Miles Johnson"),
    _npm("@twemoji/svg", "15.0.0", "CC-BY-4.0", "emoji pictures",
         "Twemoji graphics, Copyright 2019 Twitter, Inc and other contributors, licensed under CC-BY 4.0",
         notice="license"),
    _npm("flag-icons", "7.6.0", "MIT", "flag pictures", "Copyright (c) 2013 Panayiotis Lipiridis"),
    _npm("chemical-elements", "2.3.3", "MIT", "element names, symbols and atomic numbers", "Copyright (c) 2017 cheminfo"),
    _npm("@mdi/svg", "7.4.47", "Apache-2.0", "object pictures of word puzzles",
         "Material Design Icons by Pictogrammers, licensed under the Apache License 2.0"),
    _npm("@iconify-json/game-icons", "1.2.4", "CC-BY-3.0", "object pictures of word puzzles",
         "Game Icons by Lorc, Delapouite and the other contributors of game-icons.net, licensed under CC BY 3.0: "
         "https://creativecommons.org/licenses/by/3.0/", notice=""),
    _npm("naughty-words", "1.2.0", "CC-BY-4.0", "offensive words kept out of puzzles and answers (not shipped)",
         "List of Dirty, Naughty, Obscene, and Otherwise Bad Words, by Shutterstock, licensed under CC-BY 4.0"),
    _deb("wordnet-base", "1:3.0-37", "WordNet", "word classes, definitions, synonyms and opposites",
         "WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.",
         "/usr/share/doc/wordnet-base/copyright"),
    _deb("iso-codes", "4.15.0-1", "LGPL-2.1-or-later", "language names; country, currency and language names in German and Spanish",
         "iso-codes, © 2001-2008 Alastair McKinstry, © 2004-2016 Christian Perrier, © 2005-2023 Dr. Tobias Quathamer", "/usr/share/doc/iso-codes/copyright"),
    _deb("scowl", "2020.12.07-2", "SCOWL", "how common a word is; the common-word list of puzzles",
         "SCOWL, Copyright 2000-2020 by Kevin Atkinson", "/usr/share/doc/scowl/copyright"),
]}

HAND_WRITTEN = Source("brainvale", "brainvale", "", "", "LicenseRef-Brainvale", "questions and puzzles written for this project", "",
                      "Written for Brainvale")


def npm_dir(name):
    return os.path.join(NODE_MODULES, *name.split("/"))


def npm_file(name, *parts):
    return os.path.join(npm_dir(name), *parts)


def debian_version(name):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def check_pins():
    """Stops with a clear message when a package is missing or at another version."""
    problems = []
    for s in SOURCES.values():
        if s.registry == "npm":
            manifest = npm_file(s.name, "package.json")
            found = json.load(open(manifest, encoding="utf-8"))["version"] if os.path.exists(manifest) else None
            fix = "bash scripts/content/install.sh"
        else:
            found = debian_version(s.name)
            fix = f"apt-get install {s.name}={s.version}"
        if found != s.version:
            problems.append(f"{s.name}: need {s.version}, found {found or 'nothing'} ({fix})")
    if problems:
        raise SystemExit("content build: pinned packages missing or at another version:\n  " + "\n  ".join(problems))


def licence_of(keys):
    """The SPDX expression of an item made from these sources."""
    licences = []
    for key in keys:
        s = by_key(key)
        if s.licence not in licences:
            licences.append(s.licence)
    return " AND ".join(licences)


_BY_KEY = {s.key: s for s in SOURCES.values()} | {HAND_WRITTEN.key: HAND_WRITTEN}


def by_key(key):
    return _BY_KEY[key]


def key(name):
    return SOURCES[name].key
