"""What each main level holds beyond its hand-written sub levels.

Main levels 1 to 8 take text questions, the others picture questions. A theme's roots and
classes name WordNet synsets by a word and the start of its gloss; an emoji topic names
emojibase sub-groups.
"""
from textq import Theme

TEXT_THEMES = {
    1: [
        Theme("Performers", [("performer", "an entertainer who performs")], noun="performer"),
        Theme("Stage Words", [("dramatic composition", "a play for performance"),
                                       ("movie", "a form of entertainment that enacts"),
                                       ("theater", "a building where theatrical")]),
        Theme("Shows", [("show", "a social event involving a public performance"),
                        ("performance", "the act of presenting a play")]),
    ],
    2: [
        Theme("Animal Clues", [("animal", "a living organism characterized by voluntary")],
              noun="animal", exclude=[("bird", "warm-blooded egg-laying")], limit=450, min_depth=3),
        Theme("Animal Kinds", [("animal", "a living organism characterized by voluntary")],
              exclude=[("bird", "warm-blooded egg-laying")], min_depth=3,
              classes=[("mammal", "any warm-blooded vertebrate", "a mammal"),
                       ("reptile", "any cold-blooded vertebrate", "a reptile"),
                       ("amphibian", "cold-blooded vertebrate", "an amphibian"),
                       ("fish", "any of various mostly cold-blooded aquatic", "a fish"),
                       ("insect", "small air-breathing arthropod", "an insect"),
                       ("rodent", "relatively small placental mammals", "a rodent"),
                       ("primate", "any placental mammal of the order Primates", "a primate"),
                       ("marsupial", "mammals of which the females", "a marsupial"),
                       ("snake", "limbless scaly elongate reptile", "a snake"),
                       ("arachnid", "air-breathing arthropods", "an arachnid"),
                       ("crustacean", "any mainly aquatic arthropod", "a crustacean"),
                       ("mollusk", "invertebrate having a soft unsegmented", "a mollusc")], limit=700),
    ],
    3: [
        Theme("Instruments", [("musical instrument", "any of various devices")], noun="instrument"),
        Theme("Music Families", [("musical instrument", "any of various devices")],
              classes=[("stringed instrument", "a musical instrument in which taut strings", "a stringed instrument"),
                       ("wind instrument", "a musical instrument in which the sound", "a wind instrument"),
                       ("percussion instrument", "a musical instrument in which the sound", "a percussion instrument"),
                       ("keyboard instrument", "a musical instrument that is played", "a keyboard instrument")]),
        Theme("Dances", [("dance", "taking a series of rhythmical steps")], noun="dance"),
        Theme("Music Words", [("musical composition", "a musical work that has been created")], noun="piece of music"),
        Theme("Music Styles", [("genre", "an expressive style of music")], noun="style of music"),
        Theme("Art Works", [("painting", "graphic art consisting of an artistic composition"),
                            ("sculpture", "a three-dimensional work of plastic art"),
                            ("art movement", "a group of artists who agree")], noun="art word"),
    ],
    4: [
        Theme("Bird Clues", [("bird", "warm-blooded egg-laying")], noun="bird", min_depth=2),
        Theme("Bird Families", [("bird", "warm-blooded egg-laying")], min_depth=2,
              classes=[("bird of prey", "any of numerous carnivorous birds", "a bird of prey"),
                       ("parrot", "usually brightly colored zygodactyl", "a parrot"),
                       ("owl", "nocturnal bird of prey", "an owl"),
                       ("seabird", "a bird that frequents coastal waters", "a seabird"),
                       ("wading bird", "any of many long-legged birds", "a wading bird"),
                       ("game bird", "any bird (as grouse or pheasant)", "a game bird"),
                       ("passerine", "perching birds mostly small", "a perching bird"),
                       ("duck", "small wild or domesticated web-footed", "a duck")], limit=260),
    ],
    6: [
        Theme("Flower Clues", [("flower", "a plant cultivated for its blooms")], noun="flower"),
    ],
    7: [
        Theme("Dish Clues", [("dish", "a particular item of prepared food")], noun="dish"),
        Theme("Food Clues", [("food", "any solid substance (as opposed to liquid)")], noun="food",
              exclude=[("edible fruit", "edible reproductive body"), ("dish", "a particular item of prepared food")],
              limit=400),
        Theme("Kitchen Clues", [("kitchen utensil", "a utensil used in preparing food"),
                                ("tableware", "articles for use at the table")], noun="kitchen thing"),
        Theme("Drinks", [("beverage", "any liquid suitable for drinking")], noun="drink", limit=120),
        Theme("Food Families", [("food", "any substance that can be metabolized")],
              classes=[("cheese", "a solid food prepared from the pressed curd", "a cheese"),
                       ("bread", "food made from dough of flour", "a bread"),
                       ("pasta", "shaped and dried dough", "a kind of pasta"),
                       ("sauce", "flavorful relish or dressing", "a sauce"),
                       ("cake", "baked goods made from or based on a mixture of flour", "a cake"),
                       ("cookie", "any of various small flat sweet cakes", "a biscuit or cookie"),
                       ("soup", "liquid food especially of meat or fish", "a soup"),
                       ("sausage", "highly seasoned minced meat", "a sausage"),
                       ("herb", "aromatic potherb used in cookery", "a herb"),
                       ("spice", "any of a variety of pungent aromatic", "a spice"),
                       ("alcohol", "a liquor or brew containing alcohol", "an alcoholic drink")]),
    ],
    8: [
        Theme("Fruit Clues", [("edible fruit", "edible reproductive body"), ("fruit", "the ripened reproductive body")],
              noun="fruit"),
        Theme("Fruit Kinds", [("edible fruit", "edible reproductive body"), ("vegetable", "edible seeds or roots")],
              classes=[("citrus", "any of numerous fruits of the genus Citrus", "a citrus fruit"),
                       ("berry", "any of numerous small and pulpy edible fruits", "a berry"),
                       ("melon", "any of numerous fruits of the gourd family", "a melon"),
                       ("edible fruit", "edible reproductive body", "a fruit"),
                       ("edible nut", "a hard-shelled seed", "a nut"),
                       ("vegetable", "edible seeds or roots", "a vegetable")]),
    ],
}

# English & Logic: opposites, words of the same meaning and what common words mean.
ENGLISH_LEVEL = 5
ENGLISH_WORDS = Theme("Word Meanings", [("entity", "that which is perceived")], limit=400)
ENGLISH_SET_SIZE = 12   # its sub levels are longer, so that all fit the 99 a main level may have

# Picture levels: topic name -> emojibase sub-groups.
EMOJI_TOPICS = {
    9: {"Around the Home": ["household", "dishware"], "Desk & School": ["office", "writing", "book-paper", "mail"],
        "Tools & Locks": ["tool", "lock"], "Gadgets": ["phone", "computer"], "Clothes": ["clothing"],
        "Time & Money": ["time", "money"], "Odds & Ends": ["other-object", "sound"]},
    13: {"Road Signs": ["transport-sign", "warning"], "Arrows": ["arrow"],
         "Symbols": ["religion", "gender", "math", "other-symbol", "currency", "geometric", "av-symbol", "zodiac"]},
    14: {"Fantasy Folk": ["person-fantasy"], "Screen & Sound": ["light-video", "music", "musical-instrument"],
         "Arts & Crafts": ["arts-crafts"]},
    15: {"Plants & Flowers": ["plant-flower", "plant-other"]},
    16: {"Lab & Medicine": ["science", "medical"], "Sky & Weather": ["sky-weather"], "The Body": ["body-parts"]},
    17: {"People at Work": ["person-role"], "People at Play": ["person-activity", "person-resting"],
         "Gestures": ["person-gesture", "hands", "hand-fingers-open", "hand-fingers-partial", "hand-single-finger",
                      "hand-fingers-closed", "hand-prop"],
         "Celebrations": ["event"], "Holy Places": ["place-religious"]},
    18: {"Sports & Games": ["sport", "game", "award-medal"], "Athletes": ["person-sport"]},
    19: {"More Vegetables": ["food-vegetable"], "Fruit Bowl": ["food-fruit"], "Meals": ["food-prepared", "food-asian"],
         "Sweets & Drinks": ["food-sweet", "drink"]},
    20: {"Wild Animals": ["animal-mammal", "animal-bird", "animal-marine", "animal-bug", "animal-reptile",
                                  "animal-amphibian"],
         "Places": ["place-map", "place-geographic", "place-building", "place-other", "hotel"],
         "Getting Around": ["transport-ground", "transport-water", "transport-air"]},
}

# Country questions by their flags: kind -> (main level, topic).
COUNTRY_TOPICS = {
    "flag-country": (10, "World Flags"),
    "flag-capital": (10, "Flag Capitals"),
    "flag-currency": (20, "Flag Money"),
    "flag-language": (20, "Flag Languages"),
}
ELEMENT_TOPIC = (16, "Element Symbols")

# A main level renamed so its name says what it now holds.
RENAMED = {19: "Vegetables & Food"}
