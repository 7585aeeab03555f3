"""The asset groups, in build order."""
import pieces

ALL = [pieces]
