#include "tools/skin_tables/panel_writer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/qv_buffer.h"
#include "foundation/qv_xml_node.h"

namespace iw::skin {

namespace {

constexpr int32_t kTitleHeight = 28;
constexpr int32_t kCellHeight = 96;
constexpr int32_t kLabelHeight = 16;
constexpr int32_t kFieldHeight = 18;
constexpr int32_t kLedSide = 14;

// Whether the editor formats a text for a value of this kind with this
// display type; without one a text field would read the raw "%f".
bool hasValueText(uint32_t display, int32_t kind) {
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

bool panelXml(const SkinEntry& e, PanelSize size, const ArtIds& art, std::string& xml, std::string& error) {
  int32_t knobFace = 0, switchFace = 0, ledFace = 0;
  if (!image(art, e.face, knobFace, error) || !image(art, "switch_face", switchFace, error)) return false;
  std::unique_ptr<QvXmlNode> root(QvXmlNode::Create("zq"));
  QvXmlNode* panel = widget(root.get(), "panel_widget", e.placeholder, 0, 0, size.width, size.height);
  child(panel, "bg_color", "0xFF1E1A18");
  QvXmlNode* title = widget(panel, "text_widget", 0, 0, 4, size.width, kTitleHeight - 8);
  label(title, e.title, 13, "0xFFE6F7FF");

  const int32_t count = static_cast<int32_t>(e.rows.size());
  const int32_t columns = std::max(1, std::min(e.columns > 0 ? e.columns : count, count));
  const int32_t cell = size.width / columns;
  struct Spot {
    int32_t left, top, width, height;
  };
  std::vector<Spot> spots;
  for (int32_t i = 0; i < count; ++i) {
    const ControlRow& r = e.rows[static_cast<size_t>(i)];
    const PanelControl& c = e.controls[static_cast<size_t>(i)];
    const int32_t left = (i % columns) * cell;
    const int32_t top = kTitleHeight + (i / columns) * kCellHeight;
    QvXmlNode* name = widget(panel, "text_widget", 0, left, top, cell, kLabelHeight);
    label(name, c.label.empty() ? fourCCText(r.control) : c.label, 11, "0xFF9E8578");
    const bool knob = c.isDial();
    const int32_t w = knob ? 44 : 40, h = knob ? 44 : 24;
    const Spot spot{left + (cell - w) / 2, top + kLabelHeight + 4, w, h};
    spots.push_back(spot);
    QvXmlNode* control =
        widget(panel, knob ? "knob_widget" : "toggle_widget", r.control, spot.left, spot.top, w, h);
    child(control, "image", std::to_string(knob ? knobFace : switchFace));
    int32_t fieldTop = spot.top + h + 2;
    if (r.field != kNoField && !knob && c.onOff && !hasValueText(r.display, c.kind)) {
      // An on/off switch's field without a text of its own is its LED.
      if (ledFace == 0 && !image(art, "led_face", ledFace, error)) return false;
      QvXmlNode* led = widget(panel, "image_widget", r.field, spot.left + (w - kLedSide) / 2, fieldTop + 2,
                              kLedSide, kLedSide);
      child(led, "image", std::to_string(ledFace));
      if ((r.flags & 0x1) != 0) child(led, "visible", "no");
      fieldTop += kFieldHeight;
    } else if (r.field != kNoField) {
      QvXmlNode* field = widget(panel, "text_widget", r.field, left + 4, fieldTop, cell - 8, kFieldHeight);
      label(field, "", 12, "0xFFE6F7FF");
      // A hover field shows only while its control is hovered.
      if ((r.flags & 0x1) != 0) child(field, "visible", "no");
      fieldTop += kFieldHeight;
    }
    if (r.second != 0) {
      QvXmlNode* mirror = widget(panel, knob ? "text_widget" : "toggle_widget", r.second, left + 4, fieldTop,
                                 cell - 8, kFieldHeight);
      if (knob) {
        label(mirror, "", 11, "0xFFE6F7FF");
      } else {
        child(mirror, "image", std::to_string(switchFace));
      }
    }
  }
  QvXmlNode* midi = widget(panel, "panel_widget", 0x4d494449u /* MIDI */, 0, 0, size.width, size.height);
  child(midi, "visible", "no");
  for (size_t i = 0; i < e.rows.size(); ++i) {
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
