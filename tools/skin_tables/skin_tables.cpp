/*
 * Joins the model descriptions with a variant's own files into the entries from which panels and
 * pages are made. The variant and the models are read first, then the slots, which are checked
 * against the variant's groups. For each slot the code finds the one model that describes its
 * panel, turns that model's controls into rows and compares the bound ids with the variant's list.
 * A shared Builder holds the data and the error, and the first slot that fails ends the build.
 */
#include "tools/skin_tables/skin_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_models.h"
#include "tools/json_fields/json_field_reader.h"
#include "tools/variant/variant_reader.h"

namespace iw::skin {

// Packs four characters with the first in the top byte, so "MIDI" becomes 0x4d494449. Shorter text
// is padded with spaces ("AB" gives 0x41422020) and longer text is cut, so callers that need
// exactly four check the length themselves.
uint32_t fourCC(const std::string& text) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = word << 8 | static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
  return word;
}

// The reverse of fourCC. Padding comes back as spaces, so a short text does not return in its
// first form.
std::string fourCCText(uint32_t word) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(word >> shift & 0xff);
  return s;
}

namespace {

std::string hex(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

// These numbers are also compared with the type of a parameter descriptor, so they have to agree
// with it. An unknown name gives 0.
int32_t kindOf(const std::string& name) {
  return name == "bool" ? 1 : name == "int" ? 2 : name == "float" ? 3 : 0;
}

const char* kindName(int32_t kind) {
  return kind == 1 ? "bool" : kind == 2 ? "int" : kind == 3 ? "float" : "no kind";
}

// One parameter of a model with the host ids it answers to. There can be several, in different
// groups.
struct ModelParam {
  std::string name;
  int32_t kind = 0;
  std::vector<uint32_t> hosts;
};

// A model as far as the panels need it. ui points into the JSON passed to buildTables, which must
// outlive it, and is null for a model without a panel description.
struct Model {
  int32_t id = 0;
  int32_t catalogIndex = -1;
  std::string name;
  std::vector<ModelParam> params;
  const Json::Value* ui = nullptr;
  size_t index = 0;  // in models.json

  const ModelParam* param(const std::string& n) const {
    for (const ModelParam& p : params) {
      if (p.name == n) return &p;
    }
    return nullptr;
  }
  // Finds the parameter by host id, where param finds it by name. Null when the model does not
  // carry the id.
  const ModelParam* carrier(uint32_t id) const {
    for (const ModelParam& p : params) {
      if (std::find(p.hosts.begin(), p.hosts.end(), id) != p.hosts.end()) return &p;
    }
    return nullptr;
  }
  bool inGroup(uint32_t group) const {
    for (const ModelParam& p : params) {
      for (uint32_t h : p.hosts) {
        // A group is a host id with its low byte cleared: 0x2103 belongs to 0x2100. A group value
        // with a low byte other than zero matches nothing.
        if ((h & ~0xffu) == group) return true;
      }
    }
    return false;
  }
};

// Makes a file name part: letters and digits in lower case, each run of other characters as one
// hyphen, none at either end. "Tube Driver (2)" becomes "tube-driver-2".
std::string slugOf(const std::string& name) {
  std::string s;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!s.empty() && s.back() != '-') {
      s += '-';
    }
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s;
}

// A place on a page that a panel fills. For pedals and posts the group comes from the variant's
// lists, for amps from the slot itself.
struct Slot {
  std::string at;  // where the slot stands in variant.json
  std::string page;
  uint32_t placeholder = 0;
  uint32_t group = 0;
  uint32_t base = kNoBase;
  uint32_t value = 0;  // amp rows: the amp-model value
};

// Holds what the steps share. The checks set file before they read, so that a message names the
// right source, and return false through fail, which leaves the reason in error.
struct Builder : iw::json::FieldReader {
  std::vector<Model> models;
  iw::variant::VariantSource variant;
  bool treadles = false;  // the variant builds 'POSI' as the wah treadle

  bool readModels(const Json::Value& root) {
    file = "models.json";
    const Json::Value& list = root["models"];
    if (!list.isArray()) return fail("models", "must be an array");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
      const Json::Value& v = list[i];
      Model m;
      m.index = i;
      m.id = v["id"].asInt();
      m.catalogIndex = v["catalogIndex"].asInt();
      m.name = v["name"].asString();
      for (const Json::Value& p : v["interface"]["parameters"]) {
        ModelParam mp;
        mp.name = p["name"].asString();
        mp.kind = kindOf(p["kind"].asString());
        for (const Json::Value& h : p["host"]) {
          uint32_t id = 0;
          if (!hexId(h, "models[" + std::to_string(i) + "].host", id, "must be a host id")) return false;
          mp.hosts.push_back(id);
        }
        m.params.push_back(mp);
      }
      // A ui without a page counts as no description, and describer reports it if the model turns
      // out to be the one that should have it.
      if (v["ui"].isObject() && v["ui"].isMember("page")) m.ui = &v["ui"];
      models.push_back(m);
    }
    return true;
  }

  // Reads a group id where -1 is allowed and stands for no base.
  bool word(const Json::Value& v, const std::string& at, uint32_t& out) {
    if (v.isInt() && v.asInt() == -1) {
      out = kNoBase;
      return true;
    }
    return hexId(v, at, out, "must be a group id such as \"0x2100\" or -1");
  }

  // Reads pedals, posts and amps in that order, which is the order in which buildTables handles
  // them. Needs the variant to be loaded, because its group lists are compared here.
  bool readSlots(const std::string& dir, std::vector<Slot>& slots) {
    file = "variant.json";
    std::ifstream in(dir + "/variant.json");
    Json::Value root;
    Json::CharReaderBuilder b;
    std::string why;
    if (!in || !Json::parseFromStream(b, in, &root, &why)) return fail("", "cannot be read: " + why);
    const Json::Value& ui = root["ui"];
    if (!keys(ui, "ui", {"pedals", "posts", "amps"})) return false;
    const struct {
      const char* key;
      const char* page;
      // Null marks the amp list, whose slots name their groups themselves.
      const std::vector<uint32_t>* groups;
    } lists[] = {{"pedals", "pedal", &variant.pedalGroups},
                 {"posts", "post", &variant.postGroups},
                 {"amps", "amp", nullptr}};
    for (const auto& l : lists) {
      const Json::Value& a = ui[l.key];
      const std::string key = std::string("ui.") + l.key;
      if (!a.isArray()) return fail(key, "must be an array");
      // Slot i takes group i of the variant's list, so the two lengths must match before anything
      // is indexed.
      if (l.groups != nullptr && a.size() != l.groups->size()) {
        return fail(key, "holds " + std::to_string(a.size()) + " slots where the variant switches " +
                             std::to_string(l.groups->size()) + " groups");
      }
      for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
        Slot s;
        s.at = key + "[" + std::to_string(i) + "]";
        s.page = l.page;
        std::string placeholder;
        const bool amp = l.groups == nullptr;
        if (!keys(a[i], s.at,
                  amp ? std::initializer_list<const char*>{"placeholder", "value", "group", "base"}
                      : std::initializer_list<const char*>{"placeholder", "base"}) ||
            !string(a[i]["placeholder"], s.at + ".placeholder", placeholder, true) ||
            !word(a[i]["base"], s.at + ".base", s.base)) {
          return false;
        }
        if (placeholder.size() != 4)
          return fail(s.at + ".placeholder", "must be a widget id of four characters");
        s.placeholder = fourCC(placeholder);
        if (amp) {
          int32_t value = -1;
          if (!integer(a[i]["value"], s.at + ".value", value, true) ||
              !hexId(a[i]["group"], s.at + ".group", s.group, "must be a group id such as \"0x2100\"")) {
            return false;
          }
          s.value = static_cast<uint32_t>(value);
          bool listed = false;
          for (const iw::variant::AmpGroup& g : variant.ampGroups) listed = listed || g.group == s.group;
          // Without this check, ampName would find no entry for the group and the amp's name would
          // be empty.
          if (!listed) return fail(s.at + ".group", hex(s.group) + " is a group ampGroups lacks");
        } else {
          s.group = (*l.groups)[i];
        }
        slots.push_back(s);
      }
    }
    return true;
  }

  // The model whose file describes the group's panel: the lowest id among
  // the models carrying the group's ids, and it alone.
  bool describer(const Slot& s, const Model*& out) {
    out = nullptr;
    const Model* lowest = nullptr;
    // If models 12, 7 and 30 carry the group's ids, 7 describes the panel.
    for (const Model& m : models) {
      if (!m.inGroup(s.group)) continue;
      if (lowest == nullptr || m.id < lowest->id) lowest = &m;
    }
    file = "models.json";
    if (lowest == nullptr) return fail(s.at, "no model carries the ids of group " + hex(s.group));
    // A second pass, because the lowest id is known only after the first. A description on another
    // model of the group is refused, since it would otherwise go unused without notice.
    for (const Model& m : models) {
      if (m.ui == nullptr || !m.inGroup(s.group) || &m == lowest) continue;
      return fail(m.name + ".ui", "describes the panel of group " + hex(s.group) + ", which " + lowest->name +
                                      " (the group's lowest model id) describes");
    }
    if (lowest->ui == nullptr) return fail(lowest->name + ".ui", "has no panel for group " + hex(s.group));
    const std::string page = (*lowest->ui)["page"].asString();
    if (page != s.page)
      return fail(lowest->name + ".ui.page", "is \"" + page + "\" but the model fills a " + s.page + " slot");
    out = lowest;
    return true;
  }

  // Turns each control of the description into a row and its panel data. Stops at the first fault,
  // which may leave earlier rows in the entry, so the caller must drop it on false.
  bool rows(const Slot& s, const Model& m, SkinEntry& e) {
    file = "models.json";
    const Json::Value& controls = (*m.ui)["controls"];
    // Control ids and learn slots must each be unique within a panel; the sets find the repeats.
    std::set<uint32_t> ids, learns;
    for (Json::ArrayIndex i = 0; i < controls.size(); ++i) {
      const Json::Value& c = controls[i];
      const std::string at = m.name + ".ui.controls[" + std::to_string(i) + "]";
      ControlRow r;
      PanelControl pc;
      pc.widget = c["widget"].asString();
      // A control names its parameter either by a fixed id or by the model's parameter name. A
      // name has to be resolved to the host id that lies in this slot's group, and the first such
      // id is taken.
      if (c.isMember("id")) {
        if (!hexId(c["id"], at + ".id", r.param, "must be a parameter id")) return false;
        pc.fixed = true;
      } else {
        const std::string name = c["param"].asString();
        const ModelParam* p = m.param(name);
        if (p == nullptr) return fail(at + ".param", "\"" + name + "\" is not a parameter of " + m.name);
        bool found = false;
        for (uint32_t h : p->hosts) {
          if ((h & ~0xffu) == s.group) {
            r.param = h;
            found = true;
            break;
          }
        }
        if (!found) return fail(at + ".param", "\"" + name + "\" has no host id in group " + hex(s.group));
        pc.label = name;
      }
      // An explicit label replaces the parameter name. A fixed id without one has no label, and
      // panelXml then shows the control's code.
      if (c.isMember("label")) pc.label = c["label"].asString();
      r.control = fourCC(c["control"].asString());
      // The face is read only together with a size. panelXml takes a control with a face as one of
      // its own size, so a face alone leaves the control in the grid.
      if (c.isMember("size")) {
        pc.face = c["face"].asString();
        pc.width = c["size"][0].asInt();
        pc.height = c["size"][1].asInt();
      }
      if (treadles && r.control == fourCC("POSI") &&
          (pc.width < kTreadleMinWidth || pc.height < kTreadleMinHeight)) {
        // A missing size is reported as 44, the side panelXml gives a dial.
        const int32_t w = pc.width > 0 ? pc.width : 44, h = pc.height > 0 ? pc.height : 44;
        return fail(at + ".size", "the Kesh wah treadle's element is " + std::to_string(w) + " x " +
                                      std::to_string(h) + ", smaller than " +
                                      std::to_string(kTreadleMinWidth) + " x " +
                                      std::to_string(kTreadleMinHeight));
      }
      if (c.isMember("field")) r.field = fourCC(c["field"].asString());
      r.flags = c["flags"].asUInt();
      if (c.isMember("second")) r.second = fourCC(c["second"].asString());
      r.display = c["display"].asUInt();
      if (c.isMember("learn")) {
        const std::string learn = c["learn"].asString();
        const bool digits = learn.size() == 4 && learn.compare(0, 2, "ML") == 0 &&
                            std::isdigit(static_cast<unsigned char>(learn[2])) &&
                            std::isdigit(static_cast<unsigned char>(learn[3]));
        // "ML07" gives 7. "ML7" has the wrong length, so slot stays 0 and fails the same range
        // check as "ML26".
        const int slot = digits ? (learn[2] - '0') * 10 + (learn[3] - '0') : 0;
        if (slot < 1 || slot > 25)
          return fail(at + ".learn", "\"" + learn + "\" is no learn slot 'ML01' to 'ML25'");
        r.learn = fourCC(learn);
        if (!learns.insert(r.learn).second)
          return fail(at + ".learn", "'" + learn + "' stands twice in the panel");
      }
      if (!ids.insert(r.control).second) {
        return fail(at + ".control", "'" + fourCCText(r.control) + "' stands twice in the panel");
      }
      // The binding's own lookup decides what a row reaches and its kind.
      const QvParamDescriptor* d = QvFindParamDescriptor(r.param, false, -1, -1, nullptr, nullptr);
      if (d == nullptr) return fail(at, hex(r.param) + " binds nothing: no parameter descriptor answers it");
      pc.kind = d->defaultValue.type;
      // An int that runs from 0 to 1 counts as a switch as well as a bool does; panelXml may show
      // the field of such a control as an LED.
      pc.onOff = pc.kind == 1 || (pc.kind == 2 && d->min.value.i == 0 && d->max.value.i == 1);
      // Display types from 18 on have texts for ints and bools only, the same border that
      // hasValueText in the panel writer uses.
      if (pc.kind == 3 && r.display >= 18) {
        return fail(at + ".display", "display type " + std::to_string(r.display) +
                                         " needs an int or bool, and " + hex(r.param) + " is a float");
      }
      if (!sameKindInGroup(s, m, r.param, at)) return false;
      // Both lists grow together, which keeps their indexes in step for panelXml.
      e.rows.push_back(r);
      e.controls.push_back(pc);
    }
    return true;
  }

  // Every model that shares the panel must give a bound id the same kind.
  bool sameKindInGroup(const Slot& s, const Model& m, uint32_t id, const std::string& at) {
    const ModelParam* mine = m.carrier(id);
    for (const Model& other : models) {
      if (&other == &m || !other.inGroup(s.group)) continue;
      const ModelParam* theirs = other.carrier(id);
      // A model without the id has nothing to disagree about. If the describing model itself lacks
      // it, as a fixed id may, nothing is compared.
      if (mine == nullptr || theirs == nullptr) continue;
      if (mine->kind != theirs->kind) {
        return fail(at, hex(id) + " is " + kindName(mine->kind) + " in " + m.name + " but " +
                            kindName(theirs->kind) + " in " + other.name + ", which shares the panel");
      }
    }
    return true;
  }

  // The ids must match the variant's entry in number and in order, so moving a control in the
  // description also means changing panelIds. A panel without an entry is refused.
  bool matchesPanelIds(const Slot& s, const SkinEntry& e) {
    file = "variant.json";
    const std::string name = fourCCText(s.placeholder);
    for (const iw::variant::PanelIds& p : variant.panels) {
      if (p.panel != name) continue;
      std::vector<uint32_t> bound;
      for (const ControlRow& r : e.rows) bound.push_back(r.param);
      if (bound != p.ids) {
        return fail("panelIds",
                    "the generated panel " + name + " of " + e.model + " binds other ids than its entry");
      }
      return true;
    }
    return fail("panelIds", "has no entry for the panel " + name);
  }

  // The variant's shortest display name among the models of a group.
  std::string title(uint32_t group) const {
    std::string best;
    for (const Model& m : models) {
      if (!m.inGroup(group)) continue;
      for (const iw::variant::ModelName& n : variant.modelNames) {
        if (n.model != m.catalogIndex) continue;
        if (best.empty() || n.name.size() < best.size() || (n.name.size() == best.size() && n.name < best))
          best = n.name;
      }
    }
    return best;
  }

  // Chooses like title, but reaches the models through the variant's amp groups instead of the
  // host ids.
  std::string ampName(uint32_t group) const {
    std::string best;
    for (const iw::variant::AmpGroup& g : variant.ampGroups) {
      if (g.group != group) continue;
      for (const iw::variant::ModelName& n : variant.modelNames) {
        if (n.model != g.model) continue;
        if (best.empty() || n.name.size() < best.size() || (n.name.size() == best.size() && n.name < best))
          best = n.name;
      }
    }
    return best;
  }
};

}  // namespace

// Fills out slot by slot and returns whether no error was recorded. On false, out may hold the
// slots done so far and is not to be used.
bool buildTables(const Json::Value& models, const std::string& variantDir, VariantTables& out,
                 std::string& error) {
  Builder b;
  out = VariantTables{};
  std::string dir = variantDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // "variants/kesh/" has lost its slash by now and gives "kesh". A path without any slash gives
  // npos + 1 = 0 and so the whole text.
  out.variant = dir.substr(dir.find_last_of('/') + 1);
  if (!iw::variant::readVariant(dir, b.variant, error)) return false;
  b.treadles = out.variant == "kesh";
  std::vector<Slot> slots;
  // Models and slots are complete before the loop, so the model pointers that describer hands out
  // stay valid.
  if (!b.readModels(models) || !b.readSlots(dir, slots)) {
    error = b.error;
    return false;
  }
  for (const Slot& s : slots) {
    const Model* m = nullptr;
    SkinEntry e;
    if (!b.describer(s, m)) break;
    e.page = s.page;
    e.group = s.group;
    e.model = m->name;
    e.title = b.title(s.group);
    if (e.title.empty()) e.title = m->name;
    e.placeholder = s.placeholder;
    // An amp slot is selected by its amp-model value and keeps its base in second; the other slots
    // are selected by their base.
    e.selector = s.page == "amp" ? s.value : s.base;
    e.second = s.page == "amp" ? s.base : 0;
    e.skinFile = s.page + "-" + slugOf(m->name) + ".xml";
    e.face = (*m->ui)["face"].asString();
    e.columns = (*m->ui)["layout"]["columns"].asInt();
    e.left = (*m->ui)["layout"]["left"].asInt();
    if (!b.rows(s, *m, e) || !b.matchesPanelIds(s, e)) break;
    (s.page == "pedal" ? out.pedals : s.page == "post" ? out.posts : out.amps).push_back(e);
    // Added in step with the amps, because fillPage numbers the names by position: the first one
    // fills @AMP_NAME_1@.
    if (s.page == "amp") out.ampNames.push_back(b.ampName(s.group));
  }
  // Reached after the last slot and after a break alike. A break follows a recorded error, so an
  // empty text means that every slot was built.
  error = b.error;
  return error.empty();
}

}  // namespace iw::skin
