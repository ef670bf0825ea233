"""The pop-ups: the two spins, the settings, the shop and the reward."""
from .widgets import placeholder_popup


def popups():
    return [
        placeholder_popup("DailySpin", "Daily Spin", hide_on_create=False),
        placeholder_popup("VipSpin", "VIP Spin", hide_on_create=False),
        placeholder_popup("CollectPopUP", "Reward"),
    ]
