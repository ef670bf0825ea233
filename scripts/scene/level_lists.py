"""The level lists: the categories ("mainLevel", a grid of picture tiles, below the entry to the
word puzzles) and the levels of one category ("subLevel", a column of cards). Each has a header
with its buttons and the coins; the list below it scrolls when it does not fit."""
from .widgets import controller, fitted, image, label

HEADER_HEIGHT = 130
LIST_TOP = 250            # below the header and the subtitle
TILE = 280                # a category tile's picture, square
TILE_SPACING = 90         # room for the caption under each tile
CARD_SIZE = [640, 150]
PUZZLE_ENTRY = [640, 100]  # the word puzzles' entry, just below the header
PUZZLE_ENTRY_GAP = 14
MAIN_SUBTITLE_Y = HEADER_HEIGHT + PUZZLE_ENTRY_GAP + PUZZLE_ENTRY[1] + 42
MAIN_LIST_TOP = MAIN_SUBTITLE_Y + 38


def header(children):
    return {
        "name": "header",
        "anchor_min": [0, 1],
        "anchor_max": [1, 1],
        "offset_min": [0, -HEADER_HEIGHT],
        "offset_max": [0, 0],
        "image": image("ui/header_bar"),
        "children": children,
    }


def corner_button(name, sprite, side, size=96):
    """A round button at the left (side -1) or right (side 1) end of the header."""
    x = 70 if side < 0 else -70
    return {
        "name": name,
        "anchor": [0 if side < 0 else 1, 0.5],
        "size": [size, size],
        "pos": [x, 8],
        "image": image(sprite),
        "button": {},
    }


def coin_counter(anchor_x, pos_x):
    """The coins, a pill with the coin icon; the panel keeps its label current."""
    icon = {"name": "icon", "anchor": [0, 0.5], "size": [60, 60], "pos": [30, 2], "image": image("icons/coin")}
    amount = label("label", "0", 34, anchor_min=[0, 0], anchor_max=[1, 1], offset_min=[60, 0],
                   offset_max=[-16, 0])
    return {
        "name": "coins",
        "anchor": [anchor_x, 0.5],
        "size": [200, 64],
        "pos": [pos_x, 8],
        "image": image("ui/counter"),
        "controllers": [controller("CoinPanel", {"coinText": "label"})],
        "children": [icon, amount],
    }


def subtitle(text, y=HEADER_HEIGHT + 55):
    return label("subtitle", text, 40, anchor=[0.5, 1], size=[680, 70], pos=[0, -y])


def list_view(content, top=LIST_TOP):
    """The part of the screen below the header that the list scrolls in."""
    return {
        "name": "listView",
        "anchor_min": [0, 0],
        "anchor_max": [1, 1],
        "offset_min": [0, 0],
        "offset_max": [0, -top],
        "scroll": {},
        "children": [content],
    }


def list_content(name, layout):
    """The list itself: anchored to the view's top, growing with its tiles."""
    return {
        "name": name,
        "anchor_min": [0, 1],
        "anchor_max": [1, 1],
        "pivot": [0.5, 1],
        "offset_min": [0, 0],
        "offset_max": [0, 0],
        "layout": layout,
    }


# ---------------------------------------------------------------- categories

def category_tile():
    """A category: its picture and a button on the root (the grid gives it its place), the caption
    strip as the first child, the frame drawn over the picture's edge."""
    caption = label("caption", "", 32, "#ffffff", anchor=[0.5, 0], size=[TILE + 10, 64], pos=[0, -40])
    caption["image"] = image("ui/caption")
    # One line inside the pill's round ends, every category at the size the longest name fits.
    caption["text"].update({"min_size": 20, "wrap": False, "inset": 22, "fit_group": "categories"})
    frame = {"name": "frame", "size": [TILE + 28, TILE + 28], "image": image("ui/tile_frame", raycast=False)}
    return {
        "name": "categoryPrefab",
        "template": True,
        "size": [TILE, TILE],
        "raw_image": {"texture": "play/loading", "preserve_aspect": True},
        "button": {},
        "children": [caption, frame],
    }


def word_puzzles_entry():
    """A wide button: its art shows letter tiles at the left, the caption goes right of them."""
    caption = label("label", "Word puzzles", 42, "#ffffff", anchor_min=[0, 0], anchor_max=[1, 1],
                    offset_min=[200, 8], offset_max=[-40, 0])
    caption["text"]["align"] = "left"
    caption["text"]["min_size"] = 24
    return {
        "name": "wordPuzzles",
        "anchor": [0.5, 1],
        "size": PUZZLE_ENTRY,
        "pos": [0, -(HEADER_HEIGHT + PUZZLE_ENTRY_GAP + PUZZLE_ENTRY[1] / 2)],
        "image": image("ui/word_puzzles"),
        "button": {},
        "children": [caption],
    }


def main_level_list():
    grid = {"kind": "grid", "cell": [TILE, TILE], "columns": 2, "spacing": TILE_SPACING, "padding": 30}
    fields = {
        "listCategory": "listView/listCategory",
        "categoryPrefab": "categoryPrefab",
        "vipButton": "header/vipButton",
        "settingButton": "header/settingButton",
        "subLevel": "/UI/subLevel",
        "DailySpin": "/UI/DailySpin",
        "VipSpin": "/UI/VipSpin",
        "Setting": "/UI/Setting",
        "wordPuzzles": "wordPuzzles",
        "playArea": "/UI/playArea",
        "puzzleScreen": "/UI/playArea/abcdArea",
        "status": "status",
    }
    # Why there are no tiles yet (the list is asked for again meanwhile).
    status = label("status", "", 34, anchor=[0.5, 1], size=[640, 120], pos=[0, -(MAIN_LIST_TOP + 110)])
    status["image"] = image("ui/toast")
    status["active"] = False
    status["text"]["min_size"] = 24
    top = header([
        corner_button("vipButton", "Button/vip", -1, 104),
        coin_counter(0.5, 0),
        corner_button("settingButton", "Button/settings", 1),
    ])
    return {
        "name": "mainLevel",
        "active": False,
        "stretch": True,
        "controllers": [controller("MainLevel", fields)],
        "children": [top, word_puzzles_entry(), subtitle("Pick a category", MAIN_SUBTITLE_Y),
                     list_view(list_content("listCategory", grid), MAIN_LIST_TOP), status, category_tile()],
    }


# ---------------------------------------------------------------- levels of a category

def level_card():
    """A level: the card (its look says open or locked), the picture in its medallion, the name
    with its place in the list, and a lock that the Play button covers when the level is open."""
    # The picture takes its own size (the pack's are 256 across); the scale shows it 80 across.
    icon = {"name": "icon", "size": [256, 256], "scale": 0.31, "pos": [-242, 7],
            "raw_image": {"texture": "play/loading", "preserve_aspect": True}}
    name = label("name", "", 38, "#2a0c52", anchor=[0, 0.5], pivot=[0, 0.5], size=[330, 60],
                 pos=[140, 20])
    name["text"].update({"align": "left", "min_size": 24, "wrap": False, "fit_group": "levels"})
    size = label("size", "", 26, "#2a0c52a0", anchor=[0, 0.5], pivot=[0, 0.5], size=[330, 40],
                 pos=[140, -28])
    size["text"]["align"] = "left"
    accuracy = label("accuracy", "", 26, "#2a0c52a0", anchor=[1, 0.5], size=[120, 40], pos=[-90, -44])
    lock = {"name": "lock", "anchor": [1, 0.5], "size": [64, 64], "pos": [-90, 6], "image": image("icons/lock")}
    # A completed level's tick, on the medallion's lower right.
    done = {"name": "done", "active": False, "size": [44, 44], "pos": [-206, -26],
            "image": image("play/mark_right", raycast=False)}
    play = {"name": "play", "active": False, "anchor": [1, 0.5], "size": [120, 90], "pos": [-90, 6],
            "image": image("SubLevel/play"), "button": {}}
    fields = {
        "iconImage": "icon",
        "levelNo": "name",
        "levelSize": "size",
        "accuracyText": "accuracy",
        "play": "play",
        "done": "done",
        "subLevel": "/UI/subLevel",
        "playArea": "/UI/playArea",
    }
    return {
        "name": "categoryPrefab",
        "template": True,
        "size": CARD_SIZE,
        "image": image("SubLevel/level_locked"),
        "controllers": [controller("SubCategory", fields)],
        "children": [icon, name, size, accuracy, lock, play, done],
    }


def sub_level_list():
    column = {"kind": "vertical", "spacing": 20, "padding": 20}
    fields = {
        "listCategory": "listView/listCategory",
        "categoryPrefab": "categoryPrefab",
        "backButton": "header/backButton",
        "title": "header/title",
    }
    top = header([
        corner_button("backButton", "Button/back", -1),
        fitted(label("title", "Levels", 46, size=[340, 90], pos=[-50, 8]), 26),
        coin_counter(1, -130),
    ])
    return {
        "name": "subLevel",
        "active": False,
        "stretch": True,
        "controllers": [controller("SubLevel", fields)],
        "children": [top, subtitle("Pick a level"), list_view(list_content("listCategory", column)),
                     level_card()],
    }
