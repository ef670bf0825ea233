"""Building blocks shared by the screens: pictures, text labels, and controllers."""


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


def fitted(node, min_size):
    """A one-line label that shrinks (down to min_size) rather than wrap out of its place, as
    larger text sizes and longer languages need."""
    node["text"]["wrap"] = False
    node["text"]["min_size"] = min_size
    return node
