"""Writing layouts (our JSON layout format) from small Python descriptions."""


def W(name, type_, pos=None, children=None, **fields):
    w = {"name": name, "type": type_}
    if pos is not None:
        w["position"] = [round(pos[0], 2), round(pos[1], 2)]
    w.update(fields)
    if children:
        w["children"] = children
    return w


def key(frame, value, ease=None):
    k = {"frame": frame, "value": value}
    if ease:
        k["ease"] = ease
    return k


def track(widget, prop, keys):
    return {"widget": widget, "property": prop, "keys": keys}


def pop_in(widget, start=0):
    """The usual opening: the panel grows from small past its size and settles."""
    return [track(widget, "scale", [key(start, 0.3), key(start + 12, 1.08, "out"), key(start + 20, 1.0, "sineInOut")]),
            track(widget, "opacity", [key(start, 0), key(start + 8, 255, "out")])]


def layout(name, root_children, tracks=None, duration=None, ranges=None, size=(512, 911)):
    tracks = tracks or []
    if duration is None:
        duration = max([k["frame"] for t in tracks for k in t["keys"]] + [0])
    doc = {
        "format": "zembrilo-layout", "version": 1, "name": name, "size": list(size),
        "root": {"name": "root", "type": "Node", "size": list(size), "children": root_children},
        "timeline": {"fps": 60, "duration": duration,
                     "animations": ranges or [{"name": "open", "start": 0, "end": duration}],
                     "tracks": tracks},
    }
    return doc


def dialog(name, panel_image, panel_size, children, extra_tracks=None, duration=None, ranges=None, panel_name="Sprite_bg",
           frame_children=None):
    """A dialog: the full-screen "Panel_frame" holding the centred panel picture and its widgets."""
    bg = W(panel_name, "Sprite", (256, 455.5), children, image=panel_image)
    frame = W("Panel_frame", "Panel", (256, 455.5), [bg] + (frame_children or []), size=[512, 911],
              anchor=[0.5, 0.5], touch=True)
    tracks = pop_in(panel_name) + (extra_tracks or [])
    return layout(name, [frame], tracks, duration, ranges)


def names(widget, out=None):
    out = [] if out is None else out
    out.append(widget["name"])
    for c in widget.get("children", []):
        names(c, out)
    return out
