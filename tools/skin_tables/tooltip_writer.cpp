/*
 * Walks a variant's pedal, post and amp entries and writes their hover texts as one JSON object,
 * keyed by panel and control id; a switch's second widget gets the id of its control instead of a
 * text.
 */
#include "tools/skin_tables/tooltip_writer.h"

#include <json/json.h>

namespace iw::skin {

namespace {

void addEntry(Json::Value& root, const SkinEntry& e) {
  const std::string panel = fourCCText(e.placeholder) + ".";
  for (size_t i = 0; i < e.rows.size(); ++i) {
    const ControlRow& r = e.rows[i];
    // rows and controls run in parallel, so controls must be at least as long as rows.
    const PanelControl& c = e.controls[i];
    const std::string label = c.label.empty() ? fourCCText(r.control) : c.label;
    root[panel + fourCCText(r.control)] = e.title + ": " + label;
    // A knob's second widget is a text readout; only a switch's is hovered.
    if (r.second != 0 && !c.isDial()) root[panel + fourCCText(r.second)] = fourCCText(r.control);
  }
}

}  // namespace

std::string tooltipsJson(const VariantTables& t) {
  Json::Value root(Json::objectValue);
  for (const std::vector<SkinEntry>* list : {&t.pedals, &t.posts, &t.amps}) {
    for (const SkinEntry& e : *list) addEntry(root, e);
  }
  Json::StreamWriterBuilder b;
  b["indentation"] = " ";
  b["emitUTF8"] = true;
  return Json::writeString(b, root) + "\n";
}

}  // namespace iw::skin
