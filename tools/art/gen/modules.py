"""The asset groups, in build order."""
import pieces

import hud

import worldmap

ALL = [pieces, hud, worldmap]
