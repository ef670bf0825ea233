"""The level lists: categories ("mainLevel") and the levels of one category ("subLevel")."""
from .widgets import placeholder_screen


def main_level_list():
    return placeholder_screen("mainLevel", "Categories")


def sub_level_list():
    return placeholder_screen("subLevel", "Levels")
