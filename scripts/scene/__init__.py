"""The layout of the game's scene, one module per screen; scripts/make-scene.py assembles it."""
