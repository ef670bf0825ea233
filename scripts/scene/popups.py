"""The pop-ups not laid out yet: the settings."""
from .widgets import placeholder_popup


def popups():
    return [
        placeholder_popup("Setting", "Settings", hide_on_create=False),
    ]
