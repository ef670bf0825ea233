"""The title screen ("mainScreen"): the game's name, question marks, Play and the sound button."""
from .widgets import button_word, controller, image

GAME_NAME = "BRAINVALE"
LETTER_WIDTH = 66
LETTER_HEIGHT = 84

# Where the question marks float around the title; they take three pictures in turn.
QUESTION_MARK_POSITIONS = [[-250, 510], [130, 500], [-230, -330], [240, -300], [0, -470]]
QUESTION_MARK_PICTURES = 3


def name_letters():
    """One picture per letter of the name, side by side and centred, so each can pop alone."""
    first_x = -(len(GAME_NAME) - 1) * LETTER_WIDTH // 2
    letters = []
    for index, letter in enumerate(GAME_NAME):
        letters.append({
            "name": f"letter{index + 1}",
            "size": [LETTER_WIDTH, LETTER_HEIGHT],
            "pos": [first_x + index * LETTER_WIDTH, 0],
            "image": image(f"main_screen/title/letters/{letter}"),
        })
    return letters


def question_marks():
    marks = []
    for index, position in enumerate(QUESTION_MARK_POSITIONS):
        picture = index % QUESTION_MARK_PICTURES + 1
        marks.append({
            "name": f"question{index + 1}",
            "size": [110, 150],
            "pos": position,
            "image": image(f"main_screen/question_mark_{picture}"),
        })
    return marks


def title():
    """The name in its light frame, with the shadow band that fills in at the end of the intro."""
    light = {
        "name": "titleLight",
        "stretch": True,
        "image": image("main_screen/title/round/round_1", raycast=False),
    }
    shadow = {
        "name": "nameShadow",
        "size": [560, 40],
        "pos": [0, -70],
        "image": image(
            "main_screen/title/shadow", fill="horizontal", fill_amount=0, raycast=False
        ),
    }
    name = {"name": "nameList", "size": [600, 90], "children": name_letters()}
    return {"name": "title", "size": [680, 260], "pos": [0, 250], "children": [light, shadow, name]}


def sound_button():
    icon = {"name": "soundImg", "stretch": True, "image": image("Button/sound_on")}
    return {
        "name": "soundButton",
        "anchor": [1, 1],
        "size": [110, 110],
        "pos": [-80, -80],
        "button": {},
        "children": [icon],
    }


def title_screen_fields():
    """The MainScreen controller's references, relative to the title screen."""
    question_paths = [f"questionImg/question{index + 1}"
                      for index in range(len(QUESTION_MARK_POSITIONS))]
    return {
        "soundImg": "soundButton/soundImg",
        "titleLight": "title/titleLight",
        "nameShadow": "title/nameShadow",
        "nameList": "title/nameList",
        "questionImg": question_paths,
        "playbtn": "playbtn",
        "soundButton": "soundButton",
        "mainLevel": "/UI/mainLevel",
    }


def title_screen():
    marks = {"name": "questionImg", "stretch": True, "children": question_marks()}
    play = {
        "name": "playbtn",
        "size": [380, 140],
        "pos": [0, -120],
        "image": image("Button/play"),
        "button": {},
        "children": [button_word("PLAY", 66, "#125c22", (330, 100), pos=(0, 8))],
    }
    return {
        "name": "mainScreen",
        "active": False,
        "stretch": True,
        "controllers": [controller("MainScreen", title_screen_fields())],
        "children": [marks, title(), play, sound_button()],
    }
