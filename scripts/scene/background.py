"""The picture behind every screen; it takes no touches."""
from .widgets import image


def background():
    return {"name": "background", "stretch": True, "image": image("ui/background", raycast=False)}
