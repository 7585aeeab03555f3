"""The asset groups, in build order."""
import pieces

import hud

ALL = [pieces, hud]
