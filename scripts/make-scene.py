#!/usr/bin/env python3
"""Writes the game's scene (assets/scene/main.json) from the layouts in scripts/scene/.

    python3 scripts/make-scene.py assets/scene/main.json
"""
import json
import sys

from scene.ads import ads_layer
from scene.background import background
from scene.effects import effects_layer
from scene.level_lists import main_level_list, sub_level_list
from scene.loading import loading_screen
from scene.managers import managers
from scene.play_area import play_area
from scene.shop import purchase_popup
from scene.settings import internet_check, settings_popup, share_layer, toast_layer
from scene.splash import splash_screen
from scene.title import title_screen
from scene.wheels import collect_popup, wheels
from scene.widgets import controller


def ui_root():
    # Later children are drawn over earlier ones.
    children = [
        background(),
        splash_screen(),
        loading_screen(),
        title_screen(),
        main_level_list(),
        sub_level_list(),
        play_area(),
        *wheels(),
        purchase_popup(),
        settings_popup(),
        # Over the wheel that opened it.
        collect_popup(),
        internet_check(),
        effects_layer(),
    ]
    # The content keeps clear of the bottom banner.
    return {
        "name": "UI",
        "stretch": True,
        "controllers": [controller("AdsSafeArea")],
        "children": children,
    }


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-scene.py OUTPUT.json")
    scene = {"nodes": [managers(), ui_root(), ads_layer(), toast_layer(), share_layer()]}
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        json.dump(scene, out, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()
