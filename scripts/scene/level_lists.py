"""The level lists: categories ("mainLevel") and the levels of one category ("subLevel")."""
from .widgets import image, label, placeholder_screen

TILE_SIZE = [300, 300]


def category_tile():
    """The template each category's tile is made from: its picture and a button on the root,
    its caption as the first child."""
    caption = label(
        "caption", "", 34, anchor_min=[0, 0], anchor_max=[1, 0], offset_min=[0, 10],
        offset_max=[0, 70],
    )
    return {
        "name": "categoryPrefab",
        "template": True,
        "size": TILE_SIZE,
        "raw_image": {"texture": "ui/tile", "preserve_aspect": True},
        "button": {},
        "children": [caption],
    }


def category_list():
    """The grid that receives the tiles, below the header."""
    return {
        "name": "listCategory",
        "anchor_min": [0, 0],
        "anchor_max": [1, 1],
        "offset_min": [0, 0],
        "offset_max": [0, -140],
        "layout": {"kind": "grid", "cell": TILE_SIZE, "columns": 2, "spacing": 30, "padding": 20},
        "children": [category_tile()],
    }


def main_level_list():
    screen = placeholder_screen("mainLevel", "Categories")
    screen["children"].append(category_list())
    return screen


def sub_level_list():
    return placeholder_screen("subLevel", "Levels")
