"""The two prize wheels over a dimmed list, and the card that collects what they won."""
import math

from .widgets import button_word, controller, fitted, image, label

INK = "#2a0c52"
GOLD = "#ffd23f"
DIM = "#0b0428e0"


def dim_root(name, controllers, children, dim=DIM):
    """A pop-up over the whole view; its own picture dims what lies below and takes the touches."""
    return {
        "name": name,
        "active": False,
        "stretch": True,
        "image": {"color": dim},
        "controllers": controllers,
        "children": children,
    }


# The amounts on the wheels' pictures, prize k centred k sectors clockwise from the top
# (assets/svg/generate.py draws the sectors and their prize pictures).
DAILY_AMOUNTS = ["500", "150", "100", "80", "50", "1", "2", "1"]
VIP_AMOUNTS = ["500", "1500", "100", "1000", "50", "2000"]


def wheel_amount(k, count, text, radius, color, size):
    """Prize k's amount over the wheel, outlined in ink: it turns round the hub with the wheel but
    stays upright, so it reads the right way up at every angle, at rest and at each prize."""
    a = math.radians(k * 360.0 / count)
    # A box just wide enough for the widest amount: a larger text size shrinks back into it, so
    # neighbouring amounts never meet.
    amount = label("amount%d" % k, text, size, color, size=[round(size * 2.6), round(size * 1.5)], upright=True,
                   pos=[round(radius * math.sin(a), 1), round(radius * math.cos(a), 1)])
    amount["text"].update({"outline": 5, "outline_color": INK})
    return amount


def wheel_parts(sprite, y, amounts, radius, color, size):
    """The turning wheel with its hub and amounts, and the pointer over its top, centred at
    height y."""
    hub = {"name": "hub", "size": [120, 120], "image": image("wheel/hub", raycast=False)}
    numbers = [wheel_amount(k, len(amounts), amounts[k - 1], radius, color, size) for k in range(1, len(amounts) + 1)]
    wheel = {"name": "spin", "size": [600, 600], "pos": [0, y], "image": image(sprite, raycast=False),
             "children": [hub, *numbers]}
    pointer = {"name": "pointer", "size": [80, 100], "pos": [0, y + 300], "image": image("wheel/pointer", raycast=False)}
    return [wheel, pointer]


def spin_button(y):
    return {"name": "spinButton", "size": [300, 110], "pos": [0, y], "image": image("Button/spin"), "button": {},
            "children": [button_word("SPIN", 50, "#7a3300", (250, 76), pos=(0, 7))]}


def close_button(x, y):
    return {"name": "closeButton", "size": [90, 90], "pos": [x, y], "image": image("Button/close"), "button": {}}


def daily_spin():
    # The whole pop-up grows in and out, so it has no panel of its own.
    title = fitted(label("title", "Daily Spin", 64, GOLD, size=[520, 90], pos=[0, 480]), 36)
    note = fitted(label("note", "One free spin a day!", 36, size=[600, 60], pos=[0, 404]), 22)
    children = [title, note, *wheel_parts("wheel/daily", 20, DAILY_AMOUNTS, 205, "#fff7c2", 46), spin_button(-400), close_button(300, 480)]
    fields = {"spin": "spin", "num": 8, "spinButton": "spinButton", "closeButton": "closeButton"}
    return dim_root("DailySpin", [controller("DailySpin", fields)], children)


def vip_spin():
    title = fitted(label("title", "VIP Spin", 64, GOLD, size=[320, 90], pos=[40, 480]), 36)
    crown = {"name": "crown", "size": [84, 84], "pos": [-165, 480], "image": image("Button/vip", raycast=False)}
    note = fitted(label("note", "A royal prize, every few hours", 32, size=[600, 56], pos=[0, 404]), 20)
    # The caption goes with the countdown, which hides when a spin is ready.
    caption = label("caption", "Next spin in", 32, size=[400, 50], pos=[0, 52])
    timer = fitted(label("timerText", "...", 52, GOLD, size=[400, 70], pos=[0, -345], children=[caption]), 36)
    panel = {"name": "panel", "stretch": True,
             "children": [title, crown, note, *wheel_parts("wheel/vip", 30, VIP_AMOUNTS, 205, "#ffe066", 40), timer, spin_button(-455),
                          close_button(300, 480)]}
    fields = {"spin": "panel/spin", "spinButton": "panel/spinButton", "timerText": "panel/timerText", "num": 6,
              "closeButton": "panel/closeButton"}
    return dim_root("VipSpin", [controller("VipSpin", fields)], [panel])


# The prize kinds in the order of their numbers (bomb 1, coin 2, pass 3, peti 4).
PRIZES = [("bomb", "Bombs"), ("coin", "Coins"), ("pass", "Passes"), ("peti", "Treasure")]


def prize_picture(kind, name):
    """A prize picture, hidden until won; its amount is the first child's first child."""
    amount = label("amount", "0", 40, stretch=True)
    badge = {"name": "badge", "size": [200, 64], "pos": [0, -150], "image": image("ui/counter"), "children": [amount]}
    caption = label("name", name, 36, "#5a2d91", size=[300, 56], pos=[0, -215])
    return {"name": kind, "active": False, "size": [260, 260], "pos": [0, 70],
            "image": image("collect/" + kind, raycast=False), "children": [badge, caption]}


def collect_popup():
    title = label("title", "You won!", 48, anchor=[0.5, 1], size=[560, 90], pos=[0, -56])
    prizes = {"name": "prizes", "stretch": True, "children": [prize_picture(k, n) for k, n in PRIZES]}
    claim = {"name": "claim", "size": [320, 110], "pos": [0, -300], "image": image("Button/claim"), "button": {},
             "children": [button_word("CLAIM", 50, "#125c22", (270, 76), pos=(0, 7))]}
    panel = {"name": "panel", "size": [620, 820], "image": image("ui/panel"), "children": [title, prizes, claim]}
    fields = {"winObject": ["panel/prizes/" + k for k, _ in PRIZES], "claimButton": "panel/claim"}
    # Lighter: it opens over a wheel that has dimmed the list already.
    return dim_root("CollectPopUP", [controller("CollectPopUp", fields)], [panel], dim="#0b042890")


def wheels():
    return [daily_spin(), vip_spin()]
