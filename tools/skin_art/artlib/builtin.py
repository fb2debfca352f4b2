"""The kinds every manifest may use."""

from . import controls as c
from . import glyphs as g
from . import surfaces as s
from .kind import Kind

BUILTIN_KINDS = {k.name: k for k in (
    Kind("knob", c.knob, frames=range(2, 100001), colours=c.KNOB_COLOURS),
    Kind("slider_track", c.slider_track, frames=1, colours=c.TRACK_COLOURS),
    Kind("slider_thumb", c.slider_thumb, frames=4, colours=c.THUMB_COLOURS),
    Kind("push_button", c.push_button, frames=4, colours=c.BUTTON_COLOURS),
    Kind("toggle", c.toggle, frames=(2, 3, 4, 6, 8), colours=c.TOGGLE_COLOURS),
    Kind("led", c.led, frames=2, colours=c.LED_COLOURS),
    Kind("check_box", c.check_box, frames=5, colours=c.CHECK_COLOURS),
    Kind("tree_chevron", g.tree_chevron, frames=4, colours=g.TREE_CHEVRON_COLOURS),
    Kind("sort_chevron", g.sort_chevron, frames=2, colours=g.SORT_CHEVRON_COLOURS),
    Kind("menu_check", g.menu_check, frames=2, colours=g.MENU_CHECK_COLOURS),
    Kind("submenu_arrow", g.submenu_arrow, frames=1, colours=g.SUBMENU_ARROW_COLOURS),
    Kind("scroll_arrow", g.scroll_arrow, frames=1, colours=g.SCROLL_ARROW_COLOURS,
         variants=g.SCROLL_ARROW_VARIANTS),
    Kind("grid_icon", g.grid_icon, frames=1, colours=g.GRID_ICON_COLOURS, variants=g.GRID_ICON_VARIANTS),
    Kind("meter_fill", s.meter_fill, frames=1, colours=s.METER_FILL_COLOURS, tile_x=True),
    Kind("xy_pad", s.xy_pad, frames=1, colours=s.XY_PAD_COLOURS, opaque=True),
    Kind("xy_thumb", s.xy_thumb, frames=1, colours=s.XY_THUMB_COLOURS),
    # Big and smooth: drawn at its own size, no shapes to smooth.
    Kind("background", s.background, frames=1, colours=s.BACKGROUND_COLOURS, supersample=1, opaque=True),
)}
