"""Click points from the built skin: a widget's rectangle in window pixels,
worked out from the panel files' left, top, width and height alone (the
skin places widgets by nothing else)."""

import os
import xml.etree.ElementTree as ET


class Skin:
    def __init__(self, ui_folder):
        self.folder = ui_folder
        self._panels = {}

    def panel(self, name):
        if name not in self._panels:
            self._panels[name] = ET.parse(os.path.join(self.folder, name)).getroot()
        return self._panels[name]

    def rect(self, panel, path, origin=(0, 0), tag=None):
        """(left, top, width, height) of the widget reached by `path`, ids
        separated by "/", each found anywhere below the one before; the
        panel's own top-left corner sits at `origin` in the window. `tag`
        picks the last widget by kind where two share an id."""
        x, y = origin
        element = self.panel(panel)
        found = None
        parts = path.split("/")
        for k, wanted in enumerate(parts):
            found = _find(element, wanted, tag if k == len(parts) - 1 else None)
            if found is None:
                raise KeyError("%s: no widget %r on the way to %r" % (panel, wanted, path))
            element, (dx, dy) = found
            x, y = x + dx, y + dy
        return (x, y, int(element.get("width", "0")), int(element.get("height", "0")))

    def center(self, panel, path, origin=(0, 0), tag=None):
        x, y, w, h = self.rect(panel, path, origin, tag)
        return (x + w // 2, y + h // 2)

    def ids(self, panel, tag):
        """The ids of every widget of a kind in a panel, in file order."""
        return [e.get("id") for e in self.panel(panel).iter(tag) if e.get("id")]


def _find(element, wanted, tag=None):
    """The first descendant with id `wanted` (and of kind `tag`, if given),
    in document order, and its offset from `element`: every widget between
    them adds its own."""
    for child in element:
        if not child.tag.endswith("_widget"):
            continue
        offset = (int(child.get("left", "0")), int(child.get("top", "0")))
        if child.get("id") == wanted and tag in (None, child.tag):
            return child, offset
        deeper = _find(child, wanted, tag)
        if deeper is not None:
            node, (dx, dy) = deeper
            return node, (offset[0] + dx, offset[1] + dy)
    return None
