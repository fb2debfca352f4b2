// The editor's control and skin tables of one variant, built from the
// model descriptions' panels (models.json) and the variant's folder: one
// entry per pedal slot, post-effect slot and amp row, each with the panel
// it loads and the rows that bind the panel's controls to parameter ids.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace iw::skin {

// The Kesh module builds every 'POSI' element as its wah treadle, whose
// picture fills 9..224 x 11..397 of the element: a smaller element would
// cut the treadle off.
constexpr int32_t kTreadleMinWidth = 225;
constexpr int32_t kTreadleMinHeight = 398;

constexpr uint32_t kNoBase = 0xffffffffu;        // a panel refreshed control by control
constexpr uint32_t kNoField = 0x78787878u;       // 'xxxx'
constexpr uint32_t kNotLearnable = 0x4d4c5858u;  // 'MLXX'

// The seven words of one control row, in table order.
struct ControlRow {
  uint32_t param = 0;
  uint32_t control = 0;
  uint32_t field = kNoField;
  uint32_t flags = 0;
  uint32_t second = 0;
  uint32_t display = 0;
  uint32_t learn = kNotLearnable;
};

// What the panel writer needs of a row beyond its words.
struct PanelControl {
  std::string widget;  // knob, switch, menu, slider, meter
  std::string label;
  int32_t kind = 0;    // 1 bool, 2 int, 3 float
  bool onOff = false;  // a bool, or an int of 0 and 1 alone
  bool fixed = false;  // a fixed id, not one of the model's parameters
  // A knob of its own face and size (the Kesh wah treadle): it stands at the
  // panel's top-left corner over the other controls. Empty face: none.
  std::string face;
  int32_t width = 0;
  int32_t height = 0;

  // Drawn as a knob (with a text readout as its second widget), else a switch.
  bool isDial() const { return widget == "knob" || widget == "slider" || widget == "meter"; }
};

struct SkinEntry {
  std::string page;       // pedal, post or amp
  uint32_t selector = 0;  // the base (pedal, post) or the amp-model value
  uint32_t second = 0;    // the amp panel's base; 0 elsewhere
  std::string skinFile;   // e.g. "post-hall-of-glass.xml"
  uint32_t placeholder = 0;
  uint32_t group = 0;  // the parameter group the panel belongs to
  std::string model;   // the describing model's name in models.json
  std::string title;   // the variant's name for the panel: the shortest of its models'
  std::string face;
  int32_t columns = 0;
  int32_t left = 0;  // where the grid of controls starts
  std::vector<ControlRow> rows;
  std::vector<PanelControl> controls;  // beside rows, one each
};

struct VariantTables {
  std::string variant;  // the folder's name: vorn, kesh, ulvo
  std::vector<SkinEntry> pedals;
  std::vector<SkinEntry> posts;
  std::vector<SkinEntry> amps;
  // The amp rows' display names (the shortest model name of each row's group).
  std::vector<std::string> ampNames;
};

// The four characters of a widget id as one word, first character highest.
uint32_t fourCC(const std::string& text);
std::string fourCCText(uint32_t word);

// models: the parsed models.json; variantDir: variants/<name>. false with
// error naming the file, the key and the reason of the first refusal.
bool buildTables(const Json::Value& models, const std::string& variantDir, VariantTables& out,
                 std::string& error);

}  // namespace iw::skin
