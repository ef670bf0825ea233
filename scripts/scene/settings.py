"""Settings and sharing: the settings pop-up ("Setting"), the share card ("shareScreen"), the
no-connection indicator ("internetCheck") and the toast layer over everything ("Toast")."""
from .widgets import controller, fitted, image, label

INK = "#3b1d6e"

# The pop-up's four labelled buttons, top to bottom: node name, label, button art.
SETTING_BUTTONS = [
    ("shareButton", "Share", "Button/generic_green"),
    ("rateButton", "Rate us", "Button/generic_orange"),
    ("privacyButton", "Privacy policy", "Button/generic_blue"),
    ("termsButton", "Terms", "Button/generic_blue"),
]


def labelled_button(name, text, sprite, y):
    # Clear of the button's rim: the longest words ("Datenschutz") shrink rather than touch it.
    caption = fitted(label("label", text, 40, stretch=True), 28)
    caption["text"]["inset"] = 24
    return {"name": name, "size": [380, 112], "pos": [0, y], "image": image(sprite), "button": {},
            "children": [caption]}


def sound_row():
    """The same sound switch the title screen has, with its caption."""
    caption = label("caption", "Sound", 40, INK, size=[220, 80], pos=[-80, 0])
    icon = {"name": "soundImg", "stretch": True, "image": image("Button/sound_on")}
    switch = {"name": "soundButton", "size": [110, 110], "pos": [110, 0], "button": {}, "children": [icon]}
    return {"name": "sound", "size": [460, 120], "pos": [0, -180], "children": [caption, switch]}


def choice_row(name, caption_text, controller_name, y):
    """A caption and a button that shows the current choice; a press takes the next one."""
    caption = label("caption", caption_text, 36, INK, size=[200, 80], pos=[-125, 0])
    caption["text"]["min_size"] = 22
    shown = fitted(label("label", "", 34, stretch=True), 22)
    shown["text"]["inset"] = 20
    button = {"name": name + "Button", "size": [230, 96], "pos": [120, 0], "image": image("Button/generic_blue"),
              "button": {}, "children": [shown]}
    return {"name": name, "size": [460, 110], "pos": [0, y],
            "controllers": [controller(controller_name, {"button": name + "Button", "label": name + "Button/label"})],
            "children": [caption, button]}


def settings_popup():
    dim = {"name": "dim", "stretch": True, "image": image("ui/dim", color="#000000b0")}
    title = label("title", "Settings", 48, anchor=[0.5, 1], size=[560, 90], pos=[0, -56])
    close = {"name": "closeButton", "anchor": [1, 1], "size": [90, 90], "pos": [-40, -40],
             "image": image("Button/close"), "button": {}}
    buttons = [labelled_button(name, text, sprite, 325 - 125 * i)
               for i, (name, text, sprite) in enumerate(SETTING_BUTTONS)]
    panel = {"name": "panel", "size": [620, 1040], "image": image("ui/panel"),
             "children": [title, *buttons, sound_row(), choice_row("language", "Language", "LanguageChoice", -290),
                          choice_row("textSize", "Text size", "TextSizeChoice", -400), close]}
    fields = {name: f"panel/{name}" for name, _, _ in SETTING_BUTTONS}
    fields.update({
        "soundButton": "panel/sound/soundButton",
        "soundImg": "panel/sound/soundButton/soundImg",
        "closeButton": "panel/closeButton",
    })
    return {
        "name": "Setting",
        "active": False,
        "stretch": True,
        "controllers": [controller("Setting", fields)],
        "children": [dim, panel],
    }


def share_card():
    """Covers the whole view for the one frame of the capture: the logo and name are in the art,
    the invitation and the store page in its lower panel."""
    # The capture draws the view as wide as the picture, so the picture is the card's lower
    # 720 × 720 units: everything the card says lies there (assets/svg/generate.py).
    line = label("line", "Download and enjoy this game.", 38, size=[580, 70], pos=[0, -460])
    line["text"]["min_size"] = 26
    store = label("storeText", "", 32, "#ffe9a8", size=[560, 60], pos=[0, -540])
    store["text"]["min_size"] = 20
    # On the art's ribbon, below the name.
    ribbon = fitted(label("ribbon", "Play Brainvale with me!", 38, size=[540, 70], pos=[0, -327]), 24)
    ribbon["text"].update({"outline": 4, "outline_color": "#2a0c52"})
    return {
        "name": "shareScreen",
        "active": False,
        "stretch": True,
        "image": image("share/card"),
        "controllers": [controller("ShareCard", {"storeText": "storeText"})],
        "children": [ribbon, line, store],
    }


def share_layer():
    """Over everything, the banner and the toasts included, so the captured frame is the card."""
    return {"name": "Share", "stretch": True, "children": [share_card()]}


def internet_check():
    """Checks about once a second; the picture shows only while no network is reachable."""
    picture = {"name": "internetImg", "active": False, "anchor": [0, 0], "size": [76, 76], "pos": [56, 56],
               "image": image("ui/no_internet", raycast=False)}
    return {
        "name": "internetCheck",
        "stretch": True,
        "controllers": [controller("InternetCheck", {"internetImg": "internetImg"})],
        "children": [picture],
    }


def toast_layer():
    """Over the ads too, as a phone's toast is over the app; it takes no touches."""
    text = label("text", "", 30, size=[560, 84])
    text["text"]["min_size"] = 20
    message = {"name": "message", "active": False, "anchor": [0.5, 0], "size": [620, 100], "pos": [0, 180],
               "image": image("ui/toast", raycast=False), "children": [text]}
    return {
        "name": "Toast",
        "stretch": True,
        "controllers": [controller("ShowToast")],
        "children": [message],
    }
