/*
 * Judges a variant that has been read against the engine's descriptor functions and stops at the
 * first fault. checkVariant sets up a Checker on the caller's VariantSource and runs its steps in
 * a fixed order: names are composed first, then come the rows, the two value tables,
 * variant.json's own fields, the panels and the default types. Later steps lean on earlier ones,
 * and only the names step changes the source. The Checker keeps the one message that checkVariant
 * hands back.
 */
#include "tools/variant/variant_checks.h"

#include <cstdio>
#include <set>

#include "plugin/core/params/param_def.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_dictionary.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"

namespace iw::variant {

namespace {

std::string hex(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

const char* kindName(int32_t kind) {
  switch (kind) {
    case 1:
      return "bool";
    case 2:
      return "int";
    case 3:
      return "float";
    default:
      return "no kind";
  }
}

struct Checker {
  VariantSource& s;
  std::string error;

  // Keeps the first message and returns false, so a check can report and leave in one statement.
  bool fail(const std::string& file, const std::string& key, const std::string& why) {
    if (error.empty()) error = file + ": " + key + ": " + why;
    return false;
  }

  const std::string* displayName(int32_t model) const {
    for (const ModelName& m : s.modelNames) {
      if (m.model == model) return &m.name;
    }
    return nullptr;
  }

  // The descriptor a host sees for an id: its own row, before any link.
  static const QvParamDescriptor* descriptor(uint32_t id) {
    return QvFindParamDescriptor(id, false, kQvModelNone, kQvModelNone, nullptr, nullptr);
  }

  // Fills in the name of rows that give a control text or stand for the model itself, then tests
  // the name and unit lengths of each row. Such rows arrive from the reader without a name, so
  // this has to run before the names are used.
  bool names() {
    for (Row& row : s.rows) {
      if (!row.control.empty() || row.modelName) {
        const int32_t model = QvGroupModel(QvParamGroup(row.id), false);
        const std::string* name = displayName(model);
        if (name == nullptr) {
          return fail("parameters.json", row.at, "the model " + std::to_string(model) + " of " + hex(row.id) +
                                                     " has no name in variant.json's modelNames");
        }
        // Built from control and the model's name, not from the old row.name, so a second check
        // gives the same result.
        row.name = row.modelName ? *name : *name + " - " + row.control;
      }
      if (row.name.empty()) return fail("parameters.json", row.at + ".name", "is empty");
      // Refusing a text of exactly kQvParamTextBytes bytes keeps one byte for the closing zero.
      if (row.name.size() >= kQvParamTextBytes) return fail("parameters.json", row.at + ".name", "is too long");
      if (row.unit.size() >= kQvParamTextBytes) return fail("parameters.json", row.at + ".unit", "is too long");
    }
    return true;
  }

  bool rows() {
    std::set<uint32_t> seen;
    for (const Row& row : s.rows) {
      if (!seen.insert(row.id).second) return fail("parameters.json", row.at + ".id", hex(row.id) + " stands twice");
      int32_t kind = 0;
      int64_t values = 0;
      // A processor row may do without a range; kind then stays 0 and neither label rule applies.
      // Other rows take kind and limits from the engine, so a range in the file could only repeat
      // or contradict them.
      if (QvIsProcessorParamId(row.id)) {
        if (row.hasRange) kind = row.def.type;
        // Both limits count, hence the + 1: 0 to 10 makes 11 values. The subtraction runs in 64
        // bits, as the full int32 span would overflow 32.
        if (kind == 2) values = int64_t{row.max.value.i} - row.min.value.i + 1;
      } else {
        if (row.hasRange) return fail("parameters.json", row.at + ".range", "only processor rows carry their range");
        const QvParamDescriptor* d = descriptor(row.id);
        if (d == nullptr) return fail("parameters.json", row.at + ".id", hex(row.id) + " has no engine descriptor");
        kind = d->defaultValue.type;
        if (kind == 2) values = int64_t{d->max.value.i} - d->min.value.i + 1;
      }
      // One empty label at the end is not counted: Time, Note, Triplet, Dotted and an empty one
      // make 4. A list holding just one label keeps it, empty or not.
      size_t labels = row.options.size();
      if (labels > 1 && row.options.back().empty()) --labels;
      if (kind == 2 && static_cast<int64_t>(labels) != values) {
        return fail("parameters.json", row.at + ".options",
                    hex(row.id) + " takes " + std::to_string(values) + " values but has " + std::to_string(labels) +
                        " labels");
      }
      if (kind == 1 && row.options.size() != 2) {
        return fail("parameters.json", row.at + ".options", hex(row.id) + " is a bool and needs two labels");
      }
    }
    return true;
  }

  bool values(const char* file, const std::vector<Entry>& entries) {
    std::set<uint32_t> seen;
    for (const Entry& e : entries) {
      if (!seen.insert(e.id).second) return fail(file, e.at + ".id", hex(e.id) + " stands twice");
      if (QvIsProcessorParamId(e.id)) return fail(file, e.at + ".id", hex(e.id) + " is a processor id");
      const QvParamDescriptor* d = descriptor(e.id);
      // An id without a descriptor has no kind or range to compare with, so only the two tests
      // above apply to it.
      if (d == nullptr) continue;
      if (d->defaultValue.type != e.value.type) {
        return fail(file, e.at, hex(e.id) + " takes " + kindName(d->defaultValue.type) + " values, not " +
                                    kindName(e.value.type));
      }
      // The kinds agree from here on, so the same union member is valid on both sides. The limits
      // themselves are allowed, and a bool has no range to leave.
      const bool below = e.value.type == 2 ? e.value.value.i < d->min.value.i
                         : e.value.type == 3 ? e.value.value.f < d->min.value.f
                                             : false;
      const bool above = e.value.type == 2 ? e.value.value.i > d->max.value.i
                         : e.value.type == 3 ? e.value.value.f > d->max.value.f
                                             : false;
      if (below || above) return fail(file, e.at, "the value of " + hex(e.id) + " lies outside its range");
    }
    return true;
  }

  // Equal sizes come first, since the loop indexes both tables with one i. The order counts too:
  // the same ids in a different order are refused.
  bool sameIds() {
    if (s.defaults.size() != s.neutral.size()) {
      return fail("neutral.json", "", "holds " + std::to_string(s.neutral.size()) + " values, defaults.json " +
                                          std::to_string(s.defaults.size()));
    }
    for (size_t i = 0; i < s.defaults.size(); ++i) {
      if (s.defaults[i].id != s.neutral[i].id) {
        return fail("neutral.json", s.neutral[i].at + ".id",
                    "is " + hex(s.neutral[i].id) + " where defaults.json has " + hex(s.defaults[i].id));
      }
    }
    return true;
  }

  const Entry* defaultOf(uint32_t id) const {
    for (const Entry& e : s.defaults) {
      if (e.id == id) return &e;
    }
    return nullptr;
  }

  // Every id an editor panel binds must reach the engine from the default
  // preset: a preset holds no value the defaults leave out.
  bool panels() {
    const char* file = "variant.json";
    for (size_t i = 0; i < s.panels.size(); ++i) {
      const PanelIds& p = s.panels[i];
      const std::string at = "panelIds[" + std::to_string(i) + "]";
      if (p.panel.empty()) return fail(file, at + ".panel", "is empty");
      for (size_t k = 0; k < p.ids.size(); ++k) {
        if (defaultOf(p.ids[k]) == nullptr) {
          return fail(file, at + ".ids[" + std::to_string(k) + "]",
                      hex(p.ids[k]) + " is bound by the panel " + p.panel + " but has no entry in defaults.json");
        }
      }
    }
    return true;
  }

  // The amplifier and cabinet types the defaults choose are the ones the
  // variant says, and the default amplifier is one the builder drives.
  bool defaultTypes() {
    const char* file = "variant.json";
    const struct {
      const char* key;
      uint32_t id;
      int32_t type;
    } types[] = {{"defaultAmpType", kQvIdAmpType, s.defaultAmpType},
                 {"defaultCabinetType", kQvIdCabType, s.defaultCabinetType}};
    for (const auto& t : types) {
      const Entry* e = defaultOf(t.id);
      // The kind is tested before the int member is read. A default that is missing altogether
      // gives this message as well.
      if (e == nullptr || e->value.type != 2 || e->value.value.i != t.type) {
        return fail(file, t.key, "is " + std::to_string(t.type) + " but defaults.json holds another " + hex(t.id));
      }
    }
    QvParamDictionary dictionary;
    // QvAmpModel works on a parameter dictionary, so the whole default table is copied into one to
    // learn which model the chosen type plays; in the tests type 2 leads to model 15.
    for (const Entry& e : s.defaults) dictionary.FindOrAdd(e.id, e.value) = e.value;
    const int32_t amp = QvAmpModel(dictionary);
    bool driven = false;
    for (const AmpGroup& a : s.ampGroups) driven = driven || a.model == amp;
    if (!driven) {
      return fail(file, "defaultAmpType",
                  "type " + std::to_string(s.defaultAmpType) + " plays model " + std::to_string(amp) +
                      ", which ampGroups does not drive");
    }
    if (QvCabTypeToModelId(s.defaultCabinetType) < 0) {
      return fail(file, "defaultCabinetType", std::to_string(s.defaultCabinetType) + " is no cabinet type");
    }
    return true;
  }

  // Checks variant.json's fields in themselves. It runs before defaultTypes, which can then rely
  // on each ampGroups model being an amplifier with a descriptor table.
  bool variant() {
    const char* file = "variant.json";
    if (s.product < 0 || s.product > 255) return fail(file, "product", "must be a byte");
    if (s.productName.empty()) return fail(file, "productName", "is empty");
    if (s.presetExtensions.empty()) return fail(file, "presetExtensions", "names no extension");
    for (const std::string& ext : s.presetExtensions) {
      if (ext.empty() || ext.find('.') != std::string::npos || ext.find('/') != std::string::npos) {
        return fail(file, "presetExtensions", "\"" + ext + "\" is no extension");
      }
    }
    std::set<int32_t> positions;
    for (size_t i = 0; i < s.fixedModels.size(); ++i) {
      const FixedModel& f = s.fixedModels[i];
      const std::string at = "fixedModels[" + std::to_string(i) + "]";
      if (f.position < 0 || f.position >= 20) return fail(file, at + ".position", "must be a position 0-19");
      if (!positions.insert(f.position).second) return fail(file, at + ".position", "stands twice");
      // The model number matters only where the model is placed; an unplaced position may carry
      // one without a table.
      if (f.placed && QvModelTable(f.model) == nullptr) {
        return fail(file, at + ".model", "model " + std::to_string(f.model) + " has no descriptor table");
      }
    }
    for (const char* key : {"splitPosition", "joinPosition"}) {
      const int32_t p = key[0] == 's' ? s.splitPosition : s.joinPosition;
      if (p < 0 || p > 9) return fail(file, key, "must be a position of path A, 0-9");
    }
    for (size_t i = 0; i < s.ampGroups.size(); ++i) {
      const AmpGroup& a = s.ampGroups[i];
      const std::string at = "ampGroups[" + std::to_string(i) + "]";
      if (!QvIsAmpModel(a.model) || QvModelTable(a.model) == nullptr) {
        return fail(file, at + ".model", "model " + std::to_string(a.model) + " is no amplifier with a table");
      }
      // A group id ends in a zero byte: 0x3000 passes this mask, 0x3109 does not, its low byte
      // being 9.
      if ((a.group & 0xffu) != 0 || QvGroupLastId(a.group) < 0) return fail(file, at + ".group", "is no group");
    }
    // Comparing addresses tells the two lists apart even when they hold the same ids, and picks
    // the key and the on/off test that go together.
    for (const auto* list : {&s.pedalGroups, &s.postGroups}) {
      const char* key = list == &s.pedalGroups ? "pedalGroups" : "postGroups";
      if (list->size() > 16) return fail(file, key, "switches at most 16 groups");
      for (uint32_t g : *list) {
        const bool fits = list == &s.pedalGroups ? QvIsPedalEnableParamId(g) : QvIsPostEnableParamId(g);
        if (!fits) return fail(file, key, hex(g) + " is no on/off id of its kind");
        if (QvModelTable(QvGroupModel(g, false)) == nullptr) return fail(file, key, hex(g) + " has no model table");
      }
    }
    return true;
  }
};

}  // namespace

// The && chain fixes the order and skips the steps after a failure. Names already composed stay in
// source even when false is returned, and error is emptied on success.
bool checkVariant(VariantSource& source, std::string& error) {
  Checker c{source, ""};
  const bool ok = c.names() && c.rows() && c.values("defaults.json", source.defaults) &&
                  c.values("neutral.json", source.neutral) && c.sameIds() && c.variant() && c.panels() &&
                  c.defaultTypes();
  error = c.error;
  return ok;
}

}  // namespace iw::variant
