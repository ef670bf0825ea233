"""Building blocks shared by the screens: pictures, text labels, and controllers."""


def image(sprite, **options):
    """What a node draws: a sprite, then options such as raycast, fill or color."""
    return {"sprite": sprite, **options}


def label(name, text, font_size=40, color="#ffffff", **layout):
    """A node showing one line of text; layout is its rectangle (size, pos, anchor, stretch)."""
    node = {"name": name, "text": {"text": text, "size": font_size, "color": color}}
    node.update(layout)
    return node


def button_word(text, font_size, outline_color, size, pos=(0, 6), min_size=None):
    """The word of a big button, in the player's language: outlined in the button's dark edge as
    the art's words were, shrinking to its face rather than running over the rim."""
    word = fitted(label("label", text, font_size, size=list(size), pos=list(pos)), min_size or round(font_size * 0.55))
    word["text"].update({"outline": 5, "outline_color": outline_color})
    return word


def controller(type_name, fields=None):
    """A controller bound to a node; fields are left out when it reads none."""
    bound = {"type": type_name}
    if fields is not None:
        bound["fields"] = fields
    return bound


def fitted(node, min_size):
    """A one-line label that shrinks (down to min_size) rather than wrap out of its place, as
    larger text sizes and longer languages need."""
    node["text"]["wrap"] = False
    node["text"]["min_size"] = min_size
    return node
