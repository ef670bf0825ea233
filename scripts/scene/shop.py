"""The purchase pop-up: the item offered in large over a golden burst, and two offer cards
side by side, one paid with coins, one earned by watching a video, each with the amount it
gives. The pop-up's first child is the panel that grows in; the dim is the pop-up's own
picture, so it lies under the panel and takes the touches meant for the screen below."""
from .widgets import controller, image, label

INK = "#2a0c52"
ITEM_Y = 168        # centre of the item's picture on the panel
OFFER_Y = -195      # centre of the two offer cards
OFFER = [270, 340]  # shop/offer: caption strip 58 high at its top
BUTTON = [236, 78]  # Button/generic_* at 340 x 110, scaled


def item_picture(name, caption):
    """One entry of `purchaseObject`: the item's picture with its name, hidden until offered."""
    title = label("caption", caption, 46, INK, anchor=[0.5, 0], size=[420, 64], pos=[0, -44])
    return {"name": name, "active": False, "size": [190, 190], "image": image("shop/" + name, raycast=False),
            "children": [title]}


def offer_card(name, side, caption, button_sprite, icon, button_text):
    """An offer: its caption, the amount it gives ("+5") and the button that takes it."""
    strip = label("caption", caption, 28, anchor=[0.5, 1], size=[250, 56], pos=[0, -32])
    strip["text"]["min_size"] = 20
    amount = label("amount", "", 76, "#5a2d91", size=[250, 100], pos=[0, 22])
    amount["text"]["min_size"] = 48
    glyph = {"name": "icon", "anchor": [0, 0.5], "size": [54, 54], "pos": [44, 4], "image": image(icon, raycast=False)}
    words = label(button_text[0], button_text[1], 38, anchor_min=[0, 0], anchor_max=[1, 1], offset_min=[70, 8],
                  offset_max=[-14, 0])
    words["text"]["min_size"] = 24
    button = {"name": "button", "size": BUTTON, "pos": [0, -106], "image": image(button_sprite), "button": {},
              "children": [glyph, words]}
    return {"name": name, "size": OFFER, "pos": [side * 143, OFFER_Y], "image": image("shop/offer", raycast=False),
            "children": [strip, amount, button]}


def purchase_popup():
    title = label("title", "Shop", 48, anchor=[0.5, 1], size=[460, 90], pos=[0, -56])
    close = {"name": "closeButton", "anchor": [1, 1], "size": [90, 90], "pos": [-40, -40],
             "image": image("Button/close"), "button": {}}
    rays = {"name": "rays", "size": [290, 290], "pos": [0, ITEM_Y + 4], "image": image("shop/rays", raycast=False)}
    item = {"name": "item", "size": [190, 190], "pos": [0, ITEM_Y], "children": [
        item_picture("bomb", "Bombs"), item_picture("life", "Lives"), item_picture("pass", "Passes")]}
    offers = {"name": "offers", "stretch": True, "children": [
        offer_card("coins", -1, "Buy with coins", "Button/generic_green", "icons/coin", ("price", "")),
        offer_card("video", 1, "Watch a video", "Button/generic_orange", "icons/video", ("watch", "Watch")),
    ]}
    panel = {"name": "panel", "size": [620, 820], "image": image("ui/panel"), "children": [title, rays, item, offers, close]}
    fields = {
        "purchaseObject": ["panel/item/bomb", "panel/item/life", "panel/item/pass"],
        "coinValue": "panel/offers/coins/button/price",
        "purchaseBycoin": "panel/offers/coins/amount",
        "purchaseByAds": "panel/offers/video/amount",
        "coinButton": "panel/offers/coins/button",
        "adsButton": "panel/offers/video/button",
        "closeButton": "panel/closeButton",
    }
    return {
        "name": "PurchasedPopUP",
        "active": False,
        "stretch": True,
        "image": image("ui/dim", color="#000000b0"),
        "controllers": [controller("PurchasedItems", fields)],
        "children": [panel],
    }
