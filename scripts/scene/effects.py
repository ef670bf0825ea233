"""What is drawn over the screens: the burst where the player touches."""
from .widgets import image


def effects_layer():
    """A layer over the whole view holding the touch burst; it takes no touches itself."""
    click_particle = {
        "name": "clickParticle",
        "anchor": [0, 0],
        "size": [10, 10],
        "particles": {"sprite": "ui/spark", "count": 14},
    }
    return {"name": "effects", "stretch": True, "children": [click_particle]}
