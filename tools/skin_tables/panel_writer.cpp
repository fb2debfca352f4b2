/*
 * Lays out one model's controls as a skin panel and writes it as XML. Image ids are looked up by
 * art name first, then the controls without a face of their own are placed in a grid, and those
 * with one are laid over it at the panel's corner. Each control brings its readouts with it, and
 * its position is kept for the learn overlay that is added last. The order in which elements are
 * added decides what lies on top, so it must not be changed lightly.
 */
#include "tools/skin_tables/panel_writer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/qv_buffer.h"
#include "foundation/qv_xml_node.h"

namespace iw::skin {

namespace {

// The title strip takes the top 28 units and the grid starts below it.
constexpr int32_t kTitleHeight = 28;
// A dial with one readout uses 16 for the label, 4 of gap, 44 for the dial, 2 of gap and 18 for
// the field: 84 of the 96.
constexpr int32_t kCellHeight = 96;
constexpr int32_t kLabelHeight = 16;
constexpr int32_t kFieldHeight = 18;
constexpr int32_t kLedSide = 14;

// Whether the editor formats a text for a value of this kind with this
// display type; without one a text field would read the raw "%f".
bool hasValueText(uint32_t display, int32_t kind) {
  // Kind 3 is float. The two ranges do not overlap, so a display type has a text for floats or for
  // ints and bools but not for both, and 0 has one for neither.
  if (kind == 3) return display >= 1 && display <= 17;
  return display >= 18 && display <= 32;
}

void bounds(QvXmlNode* n, int32_t left, int32_t top, int32_t width, int32_t height) {
  n->SetAttribute("left", std::to_string(left).c_str());
  n->SetAttribute("top", std::to_string(top).c_str());
  n->SetAttribute("width", std::to_string(width).c_str());
  n->SetAttribute("height", std::to_string(height).c_str());
}

QvXmlNode* child(QvXmlNode* parent, const char* name, const std::string& text) {
  QvXmlNode* n = parent->AddChild(name);
  n->text = text.c_str();
  return n;
}

// Adds a centred text in the given size and colour. An empty text still sets the font and
// alignment, as the value fields need.
void label(QvXmlNode* n, const std::string& text, int32_t size, const char* colour) {
  QvXmlNode* t = n->AddChild("text");
  child(t, "label", text);
  QvXmlNode* font = t->AddChild("font");
  font->SetAttribute("name", "Avenir Next Condensed");
  font->SetAttribute("size", std::to_string(size).c_str());
  QvXmlNode* align = t->AddChild("align");
  align->SetAttribute("horz", "center");
  align->SetAttribute("vert", "middle");
  child(t, "text_color", colour);
}

// An id of 0 leaves the attribute out, for decoration that nothing looks up.
QvXmlNode* widget(QvXmlNode* parent, const char* element, uint32_t id, int32_t left, int32_t top,
                  int32_t width, int32_t height) {
  QvXmlNode* n = parent->AddChild(element);
  if (id != 0) n->SetAttribute("id", fourCCText(id).c_str());
  bounds(n, left, top, width, height);
  return n;
}

bool image(const ArtIds& art, const std::string& name, int32_t& id, std::string& error) {
  const auto it = art.find(name);
  if (it == art.end()) {
    error = "art: \"" + name + "\" is no image of the product art";
    return false;
  }
  id = it->second;
  return true;
}

}  // namespace

// rows and controls of the entry run in parallel: index i means the same control in both. xml is
// assigned only on success.
bool panelXml(const SkinEntry& e, PanelSize size, const ArtIds& art, std::string& xml, std::string& error) {
  int32_t knobFace = 0, switchFace = 0, ledFace = 0;
  // Both faces are required even if the panel shows no dial or no switch.
  if (!image(art, e.face, knobFace, error) || !image(art, "switch_face", switchFace, error)) return false;
  std::unique_ptr<QvXmlNode> root(QvXmlNode::Create("zq"));
  QvXmlNode* panel = widget(root.get(), "panel_widget", e.placeholder, 0, 0, size.width, size.height);
  child(panel, "bg_color", "0xFF1E1A18");
  QvXmlNode* title = widget(panel, "text_widget", 0, 0, 4, size.width, kTitleHeight - 8);
  label(title, e.title, 13, "0xFFE6F7FF");

  // Controls of their own size stand over the grid, written after it so that
  // the presses they leave out reach the controls behind them.
  std::vector<size_t> order;
  for (size_t i = 0; i < e.rows.size(); ++i) {
    if (e.controls[i].face.empty()) order.push_back(i);
  }
  const int32_t count = static_cast<int32_t>(order.size());
  for (size_t i = 0; i < e.rows.size(); ++i) {
    if (!e.controls[i].face.empty()) order.push_back(i);
  }
  // Zero columns puts the whole grid in one row, and a grid is never wider than its number of
  // controls. The outer max keeps a panel without grid controls from dividing by zero below.
  const int32_t columns = std::max(1, std::min(e.columns > 0 ? e.columns : count, count));
  const int32_t cell = std::max(1, (size.width - e.left) / columns);
  struct Spot {
    int32_t left, top, width, height;
  };
  // Indexed by row, not by place in the order, because the overlay looks positions up by row.
  std::vector<Spot> spots(e.rows.size());
  for (size_t n = 0; n < order.size(); ++n) {
    const size_t i = order[n];
    const ControlRow& r = e.rows[i];
    const PanelControl& c = e.controls[i];
    const bool own = !c.face.empty();
    const int32_t k = static_cast<int32_t>(n);
    // Grid controls come first in the order, so n is also the place in the grid. In a panel 200
    // wide with three columns a cell is 66 wide, and the fifth control (k = 4) lands at left 66,
    // top 28 + 96 = 124.
    int32_t left = e.left + (k % columns) * cell, top = kTitleHeight + (k / columns) * kCellHeight;
    int32_t width = cell;
    const bool knob = c.isDial();
    int32_t w = knob ? 44 : 40, h = knob ? 44 : 24, face = knob ? knobFace : switchFace;
    if (own) {
      left = 0;
      top = 0;
      w = c.width;
      h = c.height;
      // Its readout and learn marker keep to the panel and off the grid.
      width = std::min({w, size.width, e.left > 0 ? e.left : w});
      if (!image(art, c.face, face, error)) return false;
    } else {
      QvXmlNode* name = widget(panel, "text_widget", 0, left, top, cell, kLabelHeight);
      label(name, c.label.empty() ? fourCCText(r.control) : c.label, 11, "0xFF9E8578");
    }
    const Spot spot = own ? Spot{0, 0, w, h} : Spot{left + (cell - w) / 2, top + kLabelHeight + 4, w, h};
    // The marker covers only the part of a large control that is on the panel and clear of the
    // grid, while the control itself keeps its full size.
    spots[i] = own ? Spot{0, 0, width, std::min(h, size.height)} : spot;
    // Runs once per row, before the readouts for a grid control and after them for one of its own
    // size.
    const auto addControl = [&] {
      QvXmlNode* control =
          widget(panel, knob ? "knob_widget" : "toggle_widget", r.control, spot.left, spot.top, w, h);
      child(control, "image", std::to_string(face));
    };
    // An own-size control's readouts sit under it at the panel's lower edge
    // (lower, a readout would never show), beneath its picture.
    if (!own) addControl();
    const int32_t readouts = (r.field != kNoField ? 1 : 0) + (r.second != 0 ? 1 : 0);
    // With a control and a panel both 370 high and two readouts, the first starts at 370 - 36 - 2
    // = 332 and the second at 350.
    int32_t fieldTop = own ? std::min(h, size.height) - readouts * kFieldHeight - 2 : spot.top + h + 2;
    // The LED face is looked up at its first use, so a panel without an LED does not need that
    // image.
    if (r.field != kNoField && !knob && c.onOff && !hasValueText(r.display, c.kind)) {
      // An on/off switch's field without a text of its own is its LED.
      if (ledFace == 0 && !image(art, "led_face", ledFace, error)) return false;
      QvXmlNode* led = widget(panel, "image_widget", r.field, spot.left + (w - kLedSide) / 2, fieldTop + 2,
                              kLedSide, kLedSide);
      child(led, "image", std::to_string(ledFace));
      if ((r.flags & 0x1) != 0) child(led, "visible", "no");
      fieldTop += kFieldHeight;
    } else if (r.field != kNoField) {
      QvXmlNode* field = widget(panel, "text_widget", r.field, left + 4, fieldTop, width - 8, kFieldHeight);
      label(field, "", 12, "0xFFE6F7FF");
      // A hover field shows only while its control is hovered.
      if ((r.flags & 0x1) != 0) child(field, "visible", "no");
      fieldTop += kFieldHeight;
    }
    if (r.second != 0) {
      // The second widget repeats the control: as text under a dial, as another switch under a
      // switch. That switch uses the common face even when the control has its own.
      QvXmlNode* mirror = widget(panel, knob ? "text_widget" : "toggle_widget", r.second, left + 4, fieldTop,
                                 width - 8, kFieldHeight);
      if (knob) {
        label(mirror, "", 11, "0xFFE6F7FF");
      } else {
        child(mirror, "image", std::to_string(switchFace));
      }
    }
    if (own) addControl();
  }
  // Added after the controls so that it covers them, and hidden at first.
  QvXmlNode* midi = widget(panel, "panel_widget", 0x4d494449u /* MIDI */, 0, 0, size.width, size.height);
  child(midi, "visible", "no");
  for (size_t i : order) {
    if (e.rows[i].learn == kNotLearnable) continue;
    const Spot& s = spots[i];
    // A toggle: the product's factory builds learn slots from toggles only.
    QvXmlNode* marker = widget(midi, "toggle_widget", e.rows[i].learn, s.left, s.top, s.width, s.height);
    child(marker, "bg_color", "0x80B89A61");
    label(marker, "MIDI", 10, "0xFFFFFFFF");
  }

  QvBuffer text;
  if (!root->WriteToBuffer(text)) {
    error = e.skinFile + ": cannot be written";
    return false;
  }
  xml.assign(reinterpret_cast<const char*>(text.GetData()), static_cast<size_t>(text.GetLength()));
  return true;
}

}  // namespace iw::skin
