"""The play area, where a level's questions are asked: a header with the way back, the level
and the coins; a row with the lives and the question number; the picture (or the question's
text) in its frame; four wide answer buttons; the bomb and the pass at the bottom. The
level-complete pop-up and a short message pop-up lie over it. The letter puzzles use the same
header, with the picture large, the row of answer slots, the grid of letter tiles and their
own bomb and hint buttons."""
from .level_lists import coin_counter, corner_button, header
from .report_card import report_card, report_flag
from .widgets import button_word, controller, fitted, image, label

ROW_Y = 175            # centre of the row below the header, from the top
ANSWER = [620, 100]
ANSWER_GAP = 12
TOOLS_Y = 52           # centre of the bomb and pass row, from the bottom
ANSWERS_BOTTOM = 106   # the answers sit above the tools
ANSWERS_HEIGHT = 4 * ANSWER[1] + 3 * ANSWER_GAP
STAGE_TOP = 215        # the question's frame is centred between the row and the answers
FRAME = [600, 412]     # play/question_frame at 0.94: its window is 548 x 347, 8 above centre
INK = "#2a0c52"


# ---------------------------------------------------------------- shared pieces

def life_counter():
    """The lives, a pill with the heart and a "+" that opens the shop for lives."""
    icon = {"name": "icon", "anchor": [0, 0.5], "size": [60, 60], "pos": [30, 2], "image": image("icons/life")}
    amount = label("label", "5", 34, anchor_min=[0, 0], anchor_max=[1, 1], offset_min=[56, 0],
                   offset_max=[-44, 0])
    plus = {"name": "plusButton", "anchor": [1, 0.5], "size": [52, 52], "pos": [-8, 2],
            "image": image("Button/plus"), "button": {}}
    return {
        "name": "lives",
        "anchor": [0, 1],
        "size": [190, 64],
        "pos": [120, -ROW_Y],
        "image": image("ui/counter"),
        "controllers": [controller("LifePanel", {"lifeText": "label", "plusButton": "plusButton"})],
        "children": [icon, amount, plus],
    }


def tool_button(name, icon, caption, panel, field, side, keys):
    """The bomb or the pass: icon, caption and a badge with what is left."""
    badge = {"name": "badge", "anchor": [1, 1], "size": [52, 52], "pos": [-10, -6], "image": image("play/badge"),
             "children": [label("label", "5", 26, stretch=True)]}
    icon_node = {"name": "icon", "anchor": [0, 0.5], "size": [60, 60], "pos": [46, 4], "image": image(icon)}
    text = fitted(label("caption", caption, 34, anchor_min=[0, 0], anchor_max=[1, 1], offset_min=[78, 8],
                        offset_max=[-24, 0]), 20)
    return {
        "name": name,
        "anchor": [0.5, 0],
        "size": [220, 90],
        "pos": [side * 140, TOOLS_Y],
        "image": image("play/tool_button"),
        "button": {"keys": keys},
        "controllers": [controller(panel, {field: "badge/label"})],
        "children": [icon_node, text, badge],
    }


def question_count():
    node = label("questionCount", "", 34, anchor=[0.5, 1], size=[240, 64], pos=[0, -ROW_Y])
    node["image"] = image("play/question_count")
    return node


def answer_button(i):
    """An answer: its label first (the modes rely on it), then the tick or cross of a judged one."""
    text = label("label", "", 36, anchor_min=[0, 0], anchor_max=[1, 1], offset_min=[96, 10],
                 offset_max=[-96, 0])
    text["text"]["wrap"] = False
    text["text"]["min_size"] = 20
    mark = {"name": "mark", "active": False, "anchor": [1, 0.5], "size": [64, 64], "pos": [-52, 4],
            "image": image("play/mark_right", raycast=False)}
    return {
        "name": "answer%d" % i,
        "anchor": [0.5, 1],
        "size": ANSWER,
        "pos": [0, -ANSWER[1] / 2 - (i - 1) * (ANSWER[1] + ANSWER_GAP)],
        "image": image("play/answer_normal"),
        "button": {"keys": [str(i)]},
        "children": [text, mark],
    }


def answers():
    return {
        "name": "answers",
        "anchor": [0.5, 0],
        "pivot": [0.5, 0],
        "size": [ANSWER[0], ANSWERS_HEIGHT],
        "pos": [0, ANSWERS_BOTTOM],
        "children": [answer_button(i) for i in range(1, 5)],
    }


def stage(inside):
    """The room between the row and the answers, with the question's frame in its middle and
    the flag that reports the question in its corner."""
    frame = {"name": "frame", "size": FRAME, "image": image("play/question_frame"), "children": [inside, report_flag()]}
    return {
        "name": "stage",
        "anchor_min": [0, 0],
        "anchor_max": [1, 1],
        "offset_min": [0, ANSWERS_BOTTOM + ANSWERS_HEIGHT + 10],
        "offset_max": [0, -STAGE_TOP],
        "children": [frame],
    }


def empty_note():
    note = label("emptyNote", "No questions in this set", 40, "#ffffff", anchor=[0.5, 0], size=[620, 120],
                 pos=[0, ANSWERS_BOTTOM + ANSWERS_HEIGHT / 2])
    note["active"] = False
    return note


def mode_fields(extra):
    fields = {
        "normalSprite": "play/answer_normal",
        "rightSprite": "play/answer_right",
        "wrongSprite": "play/answer_wrong",
        "rightMark": "play/mark_right",
        "wrongMark": "play/mark_wrong",
        "ans1": "answers/answer1/label",
        "ans2": "answers/answer2/label",
        "ans3": "answers/answer3/label",
        "ans4": "answers/answer4/label",
        "bomb": "/UI/playArea/tools/bomb",
        "hint": "/UI/playArea/tools/pass",
        "questionCount": "questionCount",
        "emptyNote": "emptyNote",
        "reportFlag": "stage/frame/report_flag",
        "reportCard": "/UI/playArea/reportCard",
    }
    fields.update(extra)
    return fields


def mode_screen(name, controller_name, extra_fields, inside):
    return {
        "name": name,
        "active": False,
        "stretch": True,
        "controllers": [controller(controller_name, mode_fields(extra_fields))],
        "children": [question_count(), stage(inside), answers(), empty_note()],
    }


# ---------------------------------------------------------------- the two modes

def picture_mode():
    """The picture takes the placeholder's size (play/loading) and keeps its own proportions."""
    picture = {"name": "img", "size": [340, 340], "pos": [0, 8],
               "raw_image": {"texture": "play/loading", "preserve_aspect": True, "raycast": False}}
    return mode_screen("questionArea", "QuestionArea",
                       {"loadingTexture": "play/loading", "img": "stage/frame/img"}, picture)


def text_mode():
    """The question wraps inside the frame's window and shrinks rather than overflow it."""
    question = label("question", "", 44, INK, size=[520, 320], pos=[0, 8])
    question["text"]["min_size"] = 24
    return mode_screen("ansQueArea", "AnsQueArea", {"question": "stage/frame/question"}, question)


# ---------------------------------------------------------------- the letter puzzles

LETTER_CELL = 84       # a letter tile, and an answer slot at its largest
LETTER_GAP = 10
TILE_COLUMNS = 7       # up to 14 tiles in two rows; more take nine smaller columns in three rows
TILES_ROOM = 3 * 69 + 2 * LETTER_GAP
TILES_TOP = 116 + TILES_ROOM   # the grid hangs from here, above the tools
SLOT_ROW = TILES_TOP + 58      # centre of the answer slots
SLOT_GAP = 8
PUZZLE_STAGE_BOTTOM = SLOT_ROW + 56
PUZZLE_FRAME = [600, 412]      # the question frame, as the question modes have it


def letter_button(name, sprite, size, font_size, color):
    """A slot or a tile: a button whose first child is its letter."""
    letter = label("label", "", font_size, color, stretch=True)
    letter["text"]["min_size"] = 18
    letter["text"]["wrap"] = False
    return {"name": name, "template": True, "size": [size, size], "image": image(sprite), "button": {},
            "children": [letter]}


def puzzle_tool(name, icon, caption, side, keys):
    """The bomb or the hint of the puzzles: they take nothing, so they carry no count."""
    icon_node = {"name": "icon", "anchor": [0, 0.5], "size": [60, 60], "pos": [46, 4], "image": image(icon)}
    text = fitted(label("caption", caption, 34, anchor_min=[0, 0], anchor_max=[1, 1], offset_min=[78, 8],
                        offset_max=[-24, 0]), 20)
    return {"name": name, "anchor": [0.5, 0], "size": [220, 90], "pos": [side * 140, TOOLS_Y],
            "image": image("play/tool_button"), "button": {"keys": keys}, "children": [icon_node, text]}


def letter_puzzles():
    """The picture in the frame (at its own size, a little enlarged), the tick over the frame's
    corner while a solved word waits, the slots in a centred row (two rows past 13 letters) and
    the tiles in a grid below them; the code sets the columns and the size of slots and tiles
    per word."""
    picture = {"name": "img", "size": [256, 256], "pos": [0, 8], "scale": 1.25,
               "raw_image": {"texture": "play/loading", "preserve_aspect": True, "raycast": False}}
    tick = {"name": "solvedMark", "active": False, "anchor": [1, 1], "size": [72, 72], "pos": [-26, -26],
            "image": image("play/mark_right", raycast=False)}
    frame = {"name": "frame", "size": PUZZLE_FRAME, "image": image("play/question_frame"),
             "children": [picture, tick]}
    stage_node = {"name": "stage", "anchor_min": [0, 0], "anchor_max": [1, 1],
                  "offset_min": [0, PUZZLE_STAGE_BOTTOM], "offset_max": [0, -STAGE_TOP], "children": [frame]}
    slots = {"name": "Addfield", "anchor": [0.5, 0], "size": [660, LETTER_CELL], "pos": [0, SLOT_ROW],
             "layout": {"kind": "grid", "cell": [LETTER_CELL, LETTER_CELL], "columns": 1, "spacing": SLOT_GAP}}
    tiles = {"name": "Abcd", "anchor": [0.5, 0], "pivot": [0.5, 1], "size": [700, LETTER_CELL], "pos": [0, TILES_TOP],
             "layout": {"kind": "grid", "cell": [LETTER_CELL, LETTER_CELL], "columns": TILE_COLUMNS,
                        "spacing": LETTER_GAP}}
    tools = {"name": "tools", "stretch": True, "children": [
        puzzle_tool("bomb", "icons/bomb", "Bomb", -1, ["ctrl+b"]),
        puzzle_tool("hint", "icons/hint", "Hint", 1, ["ctrl+h"]),
    ]}
    fields = {
        "AddfieldPrefab": "AddfieldPrefab",
        "AbcdPrefab": "AbcdPrefab",
        "Addfield": "Addfield",
        "Abcd": "Abcd",
        "img": "stage/frame/img",
        "bomb": "tools/bomb",
        "hint": "tools/hint",
        "puzzleList": "puzzles/puzzles.json",
        "pictureFolder": "puzzles/pictures",
        "puzzleCount": "puzzleCount",
        "solvedSprite": "play/letter_slot_solved",
        "solvedMark": "stage/frame/solvedMark",
    }
    count = label("puzzleCount", "", 34, anchor=[0.5, 1], size=[240, 64], pos=[0, -ROW_Y])
    count["image"] = image("play/question_count")
    return {
        "name": "abcdArea",
        "active": False,
        "stretch": True,
        "controllers": [controller("AbcdArea", fields)],
        "children": [count, stage_node, slots, tiles, tools,
                     letter_button("AddfieldPrefab", "play/letter_slot", LETTER_CELL, 48, "#ffffff"),
                     letter_button("AbcdPrefab", "play/letter_tile", LETTER_CELL, 50, INK)],
    }


# ---------------------------------------------------------------- pop-ups

def star(i, x, y, scale):
    """An empty slot with its gold star over it; the star grows in when the pop-up opens."""
    fill = {"name": "fill", "size": [140, 140], "scale": 0, "image": image("ui/star_full", raycast=False)}
    return {"name": "star%d" % i, "size": [140, 140], "pos": [x, y], "scale": scale,
            "image": image("ui/star_empty", raycast=False), "children": [fill]}


def level_complete():
    dim = {"name": "dim", "stretch": True, "image": image("ui/dim", color="#000000b0")}
    title = label("title", "Level Complete!", 48, anchor=[0.5, 1], size=[560, 90], pos=[0, -56])
    cheer = label("cheer", "Well done!", 44, INK, size=[560, 70], pos=[0, 250])
    stars = {"name": "stars", "size": [560, 220], "pos": [0, 80],
             "children": [star(1, -170, -10, 0.85), star(2, 0, 20, 1.1), star(3, 170, -10, 0.85)]}
    earned = label("earned", "Coins earned", 34, "#5a2d91", size=[560, 50], pos=[0, -80])
    coin = {"name": "icon", "size": [72, 72], "pos": [-80, -150], "image": image("icons/coin")}
    amount = label("coinText", "...", 60, INK, size=[200, 80], pos=[70, -150])
    amount["text"]["align"] = "left"
    amount["text"]["min_size"] = 44
    claim = {"name": "claim", "size": [320, 110], "pos": [0, -300], "scale": 0, "image": image("Button/claim"),
             "button": {}, "children": [button_word("CLAIM", 50, "#125c22", (270, 76), pos=(0, 7))]}
    # A refused completion: the service's message where the coins would be, and a way on.
    refused = label("refused", "", 34, INK, size=[540, 170], pos=[0, -115])
    refused["active"] = False
    refused["text"]["min_size"] = 24
    close_caption = label("label", "OK", 44, stretch=True)
    close = {"name": "close", "size": [320, 110], "pos": [0, -300], "scale": 0, "image": image("Button/generic_green"),
             "button": {}, "children": [close_caption]}
    panel = {"name": "panel", "size": [620, 820], "image": image("ui/panel"),
             "children": [title, cheer, stars, earned, coin, amount, refused, claim, close]}
    fields = {
        "panel": "panel",
        "claim": "panel/claim",
        "close": "panel/close",
        "refused": "panel/refused",
        "reward": ["panel/earned", "panel/icon", "panel/coinText"],
        "coinText": "panel/coinText",
        "fillStar": ["panel/stars/star1/fill", "panel/stars/star2/fill", "panel/stars/star3/fill"],
    }
    return {
        "name": "levelComplete",
        "active": False,
        "stretch": True,
        "controllers": [controller("LevelComplete", fields)],
        "children": [dim, panel],
    }


def sufficient_popup():
    box = {"name": "box", "size": [600, 90], "image": image("ui/toast"),
           "children": [label("label", "", 32, size=[560, 80])]}
    return {"name": "sufficientPopUp", "active": False, "anchor": [0.5, 0.5], "size": [600, 90], "pos": [0, -120],
            "children": [box]}


# ---------------------------------------------------------------- the screen

def play_area():
    top = header([
        corner_button("backButton", "Button/back", -1),
        label("title", "", 42, size=[340, 90], pos=[-55, 8]),
        coin_counter(1, -130),
    ])
    top["children"][1]["text"]["min_size"] = 26
    top["children"][1]["text"]["wrap"] = False
    tools = {"name": "tools", "stretch": True, "children": [
        tool_button("bomb", "icons/bomb", "Bomb", "BombPanel", "bombText", -1, ["b", "ctrl+b"]),
        tool_button("pass", "icons/pass", "Pass", "PassPanel", "passText", 1, ["p", "ctrl+p"]),
    ]}
    fields = {
        "questionAreaScreen": "questionArea",
        "alphabateAreaScreen": "abcdArea",
        "ansQueAreaScreen": "ansQueArea",
        "sufficientPopUp": "sufficientPopUp",
        "levelComplete": "levelComplete",
        "backButton": "header/backButton",
        "titleText": "header/title",
        "quizOnly": ["lives", "tools"],
        "puzzleTitle": "Word puzzles",
    }
    return {
        "name": "playArea",
        "active": False,
        "stretch": True,
        "controllers": [controller("PlayArea", fields)],
        "children": [top, life_counter(), tools, picture_mode(), text_mode(), letter_puzzles(), sufficient_popup(),
                     level_complete(), report_card()],
    }
