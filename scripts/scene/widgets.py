"""Building blocks shared by the screens: pictures, text labels, controllers and placeholders."""


def image(sprite, **options):
    """What a node draws: a sprite, then options such as raycast, fill or color."""
    return {"sprite": sprite, **options}


def label(name, text, font_size=40, color="#ffffff", **layout):
    """A node showing one line of text; layout is its rectangle (size, pos, anchor, stretch)."""
    node = {"name": name, "text": {"text": text, "size": font_size, "color": color}}
    node.update(layout)
    return node


def controller(type_name, fields=None):
    """A controller bound to a node; fields are left out when it reads none."""
    bound = {"type": type_name}
    if fields is not None:
        bound["fields"] = fields
    return bound


def placeholder_screen(name, title):
    """A full-screen page not laid out yet: a header bar with its title."""
    header = {
        "name": "header",
        "anchor_min": [0, 1],
        "anchor_max": [1, 1],
        "offset_min": [0, -120],
        "offset_max": [0, 0],
        "image": image("ui/header_bar"),
        "children": [label("title", title, 46, stretch=True)],
    }
    return {"name": name, "active": False, "stretch": True, "children": [header]}


def placeholder_popup(name, title, hide_on_create=True):
    """A pop-up not laid out yet: a dimmed view behind a titled panel with a close button.

    The pop-ups shown once at start hide themselves when created, so they stay out of sight."""
    dim = {"name": "dim", "stretch": True, "image": image("ui/dim", color="#000000b0")}
    title_label = label(
        "title", title, 48, "#ffffff", anchor=[0.5, 1], size=[560, 90], pos=[0, -56]
    )
    close = {"name": "closeButton", "anchor": [1, 1], "size": [90, 90], "pos": [-40, -40],
             "image": image("Button/close"), "button": {}}
    soon = label("soon", "Coming soon", 40, "#5a2d91", size=[560, 90])
    panel = {
        "name": "panel",
        "size": [620, 820],
        "image": image("ui/panel"),
        "children": [title_label, soon, close],
    }
    fields = {"hideOnCreate": hide_on_create, "closeButton": "panel/closeButton"}
    return {
        "name": name,
        "active": False,
        "stretch": True,
        "controllers": [controller("PlaceholderScreen", fields)],
        "children": [dim, panel],
    }
