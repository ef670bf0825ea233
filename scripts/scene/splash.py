"""The splash screen: the logo, shown from start while the game logs in."""
from .widgets import controller, image


def splash_screen():
    logo = {"name": "logo", "size": [480, 480], "pos": [0, 120], "image": image("splash/logo")}
    return {
        "name": "splashScreen",
        "stretch": True,
        "controllers": [controller("SplashScreen", {"loadingScreen": "/UI/loadingScreen"})],
        "children": [logo],
    }
