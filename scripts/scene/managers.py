"""The "Managers" node: the singletons made when the scene loads, and what they refer to."""
from .widgets import controller

UI_ROOT = "/UI"

# The UIManager fields naming screens, each the screen's node directly below the UI root.
SCREEN_FIELDS = [
    "loadingScreen",
    "mainScreen",
    "mainLevel",
    "subLevel",
    "playArea",
    "DailySpin",
    "VipSpin",
    "CollectPopUP",
    "PurchasedPopUP",
    "Setting",
    "shareScreen",
]


def ui_manager_fields():
    fields = {}
    for screen in SCREEN_FIELDS:
        fields[screen] = f"{UI_ROOT}/{screen}"
    fields["shareScreen"] = "/Share/shareScreen"  # over the ads and toasts
    fields["clickParticle"] = f"{UI_ROOT}/effects/clickParticle"
    return fields


def sound_manager_fields():
    return {
        "isSoundOn": True,
        "buttonClick": "sounds/button_click",
        "correctAnswer": "sounds/correct_answer",
        "wrongAnswer": "sounds/wrong_answer",
        "music": "sounds/music",
    }


def managers():
    return {
        "name": "Managers",
        "controllers": [
            controller("Director", {"gameView": UI_ROOT}),
            controller("PPManager"),
            controller("SoundManager", sound_manager_fields()),
            controller("Web"),
            controller("Download"),
            controller("DailyRewards"),
            controller("Ledger"),
            controller("UIManager", ui_manager_fields()),
        ],
    }
