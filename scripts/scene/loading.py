"""The loading screen: the logo over a progress bar and its caption."""
from .widgets import controller, image, label


def progress_bar():
    """The bar's back with the fill the loading screen grows from empty to full."""
    fill = {
        "name": "progress",
        "stretch": True,
        "image": image("loading/bar_fill", fill="horizontal", fill_amount=0),
    }
    return {
        "name": "bar",
        "size": [560, 44],
        "pos": [0, -200],
        "image": image("loading/bar_back"),
        "children": [fill],
    }


def loading_screen_fields():
    return {"progress": "bar/progress", "mainScreen": "/UI/mainScreen"}


def loading_screen():
    logo = {"name": "logo", "size": [400, 400], "pos": [0, 180], "image": image("splash/logo")}
    caption = label("label", "Loading…", 34, size=[560, 60], pos=[0, -260])
    return {
        "name": "loadingScreen",
        "active": False,
        "stretch": True,
        "controllers": [controller("LoadingScreen", loading_screen_fields())],
        "children": [logo, progress_bar(), caption],
    }
