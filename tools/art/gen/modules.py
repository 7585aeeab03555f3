"""The asset groups, in build order."""
import pieces

import hud

import worldmap

import dialogs

import effects

import skeletons

ALL = [pieces, hud, worldmap, dialogs, effects, skeletons]
