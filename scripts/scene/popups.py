"""The pop-ups: the two spins, the settings, the shop and the reward."""
from .widgets import placeholder_popup


def popups():
    return [
        placeholder_popup("Setting", "Settings", hide_on_create=False),
    ]
