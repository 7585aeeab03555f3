"""The asset groups, in build order."""
import pieces

import hud

import worldmap

import dialogs

ALL = [pieces, hud, worldmap, dialogs]
