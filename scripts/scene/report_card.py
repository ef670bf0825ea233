"""The report card over the play screen: the flag on a question's frame opens it once the
question is answered; five reasons (numbered as the service numbers them) and Cancel."""
from .widgets import controller, fitted, image, label

INK = "#3b1d6e"
# The reasons, top to bottom, by the service's numbers: 1 to 5.
REASONS = ["Wrong answer", "Unclear question", "Wrong picture", "Offensive", "Duplicate"]
BUTTON = [480, 92]
STEP = 108  # from one button's centre to the next
FIRST_Y = 200


def reason_button(name, text, sprite, y):
    caption = fitted(label("label", text, 38, stretch=True), 22)
    caption["text"]["inset"] = 24  # clear of the button's rim
    return {"name": name, "size": BUTTON, "pos": [0, y], "image": image(sprite), "button": {},
            "children": [caption]}


def report_flag():
    """The flag in the frame's corner; hidden until the question shown is answered."""
    return {"name": "report_flag", "active": False, "anchor": [1, 1], "size": [72, 72], "pos": [-22, -22],
            "image": image("Button/report"), "button": {}}


def report_card():
    dim = {"name": "dim", "stretch": True, "image": image("ui/dim", color="#000000b0")}
    title = fitted(label("title", "Report this question", 44, anchor=[0.5, 1], size=[540, 90], pos=[0, -50]), 26)
    note = label("note", "What is wrong with it?", 32, INK, anchor=[0.5, 1], size=[540, 60], pos=[0, -185])
    note["text"]["min_size"] = 20
    reasons = [reason_button("report_reason_%d" % (i + 1), text, "Button/generic_blue", FIRST_Y - STEP * i)
               for i, text in enumerate(REASONS)]
    cancel = reason_button("report_cancel", "Cancel", "Button/generic_orange", FIRST_Y - STEP * len(REASONS) - 20)
    panel = {"name": "panel", "size": [620, 1000], "pos": [0, -10], "image": image("ui/panel"),
             "children": [title, note, *reasons, cancel]}
    fields = {"panel": "panel", "reasons": ["panel/" + r["name"] for r in reasons], "cancel": "panel/report_cancel"}
    return {
        "name": "reportCard",
        "active": False,
        "stretch": True,
        "controllers": [controller("ReportCard", fields)],
        "children": [dim, panel],
    }
