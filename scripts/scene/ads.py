"""The ad layer over every screen: the bottom banner, the loading overlay and the house ad card
that the desktop's simulated ad networks show. It sits outside "UI", so the banner stays put
when the content moves up above it."""
from .widgets import controller, fitted, image, label

# A 320 x 50 banner at the view's two units per point.
BANNER_SIZE = [640, 100]

# House ads: the game's own features, with the game's own art.
PROMOTIONS = [
    {
        "art": "wheel/daily",
        "headline": "Spin the Daily Wheel!",
        "caption": "Free coins, bombs and passes, every single day.",
    },
    {
        "art": "wheel/vip",
        "headline": "VIP Spin is ready",
        "caption": "Come back every few hours for a bigger prize.",
    },
    {
        "art": "ads/geography",
        "headline": "New: Geography",
        "caption": "Flags, maps and capitals. How far can you travel?",
    },
]


def banner():
    caption = label(
        "caption", "Daily Wheel: free coins every day!", 30, stretch=True, offset_min=[110, 0], offset_max=[-24, 0]
    )
    # One line, shrunk to fit inside the banner, whatever the window's size.
    caption["text"].update({"min_size": 18, "wrap": False})
    return {
        "name": "adBanner",
        "active": False,
        "anchor": [0.5, 0],
        "pivot": [0.5, 0],
        "size": BANNER_SIZE,
        "pos": [0, 0],
        "image": image("ads/banner", raycast=False),
        "children": [caption],
    }


def loading_overlay():
    """Shown while an ad is fetched; it takes the touches meant for the screen below."""
    note = label("label", "Loading ad…", 40, size=[560, 80])
    box = {"name": "box", "size": [600, 200], "image": image("ui/panel_small"),
           "children": [note]}
    note["text"]["color"] = "#5a2d91"
    return {
        "name": "adLoaded",
        "active": False,
        "stretch": True,
        "children": [{"name": "dim", "stretch": True, "image": image("ui/dim")}, box],
    }


def card_buttons():
    close = {"name": "closeButton", "anchor": [1, 1], "size": [90, 90], "pos": [-60, -60],
             "image": image("Button/close"), "button": {}}
    # One line clear of the button's rim ("Überspringen" shrinks).
    skip_label = fitted(label("label", "Skip", 40, stretch=True), 24)
    skip_label["text"]["inset"] = 24
    skip = {"name": "skipButton", "anchor": [0.5, 0], "size": [300, 100], "pos": [0, 110],
            "image": image("Button/generic_orange"), "button": {}, "children": [skip_label]}
    return close, skip


def card_panel():
    close, skip = card_buttons()
    network = label("network", "Ad", 28, "#ffffffc0", anchor=[0, 1], pivot=[0, 0.5],
                    size=[360, 60], pos=[40, -60])
    network["text"]["align"] = "left"
    art = {"name": "art", "anchor": [0.5, 1], "size": [380, 380], "pos": [0, -340],
           "image": image("wheel/daily", preserve_aspect=True)}
    headline = label("headline", "", 52, "#ffd23f", anchor=[0.5, 1], size=[600, 90], pos=[0, -600])
    headline["text"]["min_size"] = 30
    headline["text"]["wrap"] = False
    caption = label("caption", "", 34, anchor=[0.5, 1], size=[560, 130], pos=[0, -715])
    caption["text"]["min_size"] = 24
    countdown = label("countdown", "", 36, "#8ef08e", anchor=[0.5, 0], size=[560, 60], pos=[0, 240])
    return {
        "name": "panel",
        "size": [660, 1100],
        "image": image("ads/card"),
        "children": [network, art, headline, caption, countdown, skip, close],
    }


def house_ad_card():
    fields = {
        "network": "panel/network",
        "art": "panel/art",
        "headline": "panel/headline",
        "caption": "panel/caption",
        "countdown": "panel/countdown",
        "closeButton": "panel/closeButton",
        "skipButton": "panel/skipButton",
        "promotions": PROMOTIONS,
    }
    dim = {"name": "dim", "stretch": True, "image": image("ui/dim", color="#000000f0")}
    return {
        "name": "adCard",
        "active": False,
        "stretch": True,
        "controllers": [controller("HouseAdCard", fields)],
        "children": [dim, card_panel()],
    }


def ads_layer():
    controllers = [
        controller("SimulatedAds", {"card": "adCard", "banner": "adBanner"}),
        controller("AdsManager", {"adLoaded": "adLoaded"}),
    ]
    children = [banner(), loading_overlay(), house_ad_card()]
    return {"name": "Ads", "stretch": True, "controllers": controllers, "children": children}
