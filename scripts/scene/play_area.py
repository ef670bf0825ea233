"""The play area, where a level's questions are asked."""
from .widgets import placeholder_screen


def play_area():
    return placeholder_screen("playArea", "Play")
