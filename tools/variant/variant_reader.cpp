/*
 * Turns the four JSON files of a variant directory into a VariantSource. readVariant loads the
 * files and passes their texts to readVariantTexts, which empties the result and parses
 * parameters, defaults, neutral values and variant.json in that order, ending at the first fault.
 * Each step walks the parsed tree with a Reader, which checks a field and stores it in one call
 * and remembers a message with the file and key. Rows and entries keep their place in the file, so
 * that checkVariant can name it later.
 */
#include "tools/variant/variant_reader.h"

#include <json/json.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>

#include "tools/json_fields/json_field_reader.h"

namespace iw::variant {

// The first column is what a row's "formatter" may say, the second the function named in the
// generated source. The stated length must match the entries: a slot left over would hold null
// pointers, which readParameters compares with a string.
const FormatterName kFormatterNames[7] = {
    {"decibel", "QvFormatDecibel"}, {"frequency", "QvFormatFrequency"}, {"frequencyOrOff", "QvFormatFrequencyOrOff"},
    {"pan", "QvFormatPan"},         {"integer", "QvFormatInteger"},     {"integerOrOff", "QvFormatIntegerOrOff"},
    {"time", "QvFormatTimeValue"},
};

namespace {

// "[i]", built by appending: GCC 12 warns falsely about a literal put in
// front of a temporary string.
std::string indexed(size_t i) {
  std::string s = "[";
  s += std::to_string(i);
  s += ']';
  return s;
}

struct Reader : iw::json::FieldReader {
  // A null, which is also what a missing key reads as, passes and leaves out untouched, so scale
  // and offset keep the Row's own values. true and false are refused by a test of their own, as
  // asDouble would turn them into 1 and 0.
  bool number(const Json::Value& v, const std::string& at, double& out) {
    if (v.isNull()) return true;
    if (!v.isNumeric() || v.isBool()) return fail(at, "must be a number");
    out = v.asDouble();
    if (!std::isfinite(out)) return fail(at, "must be finite");
    return true;
  }

  bool id(const Json::Value& v, const std::string& at, uint32_t& out) {
    return hexId(v, at, out, "must be an id such as \"0x2105\"");
  }

  // A typed value: {"bool": b}, {"int": i} or {"float": x} among other keys.
  bool value(const Json::Value& v, const std::string& at, TorsaCore_Param_Value& out) {
    // v may hold other keys, such as the entry's id. The kinds are counted while reading instead
    // of stopping at the first, so that an entry with both int and float is refused at the end
    // like one with none.
    out = TorsaCore_Param_Value{};
    int kinds = 0;
    if (v.isMember("bool")) {
      ++kinds;
      bool b = false;
      if (!v["bool"].isBool()) return fail(at + ".bool", "must be true or false");
      b = v["bool"].asBool();
      out.type = 1;
      out.value.b = b ? 1 : 0;
    }
    if (v.isMember("int")) {
      ++kinds;
      int32_t i = 0;
      if (!integer(v["int"], at + ".int", i, true)) return false;
      out.type = 2;
      out.value.i = i;
    }
    if (v.isMember("float")) {
      ++kinds;
      double d = 0.0;
      if (!number(v["float"], at + ".float", d)) return false;
      out.type = 3;
      out.value.f = static_cast<float>(d);
    }
    if (kinds != 1) return fail(at, "needs exactly one of \"bool\", \"int\" and \"float\"");
    return true;
  }

  // A range {"kind", "min", "max", "default"}.
  bool range(const Json::Value& v, const std::string& at, Row& row) {
    if (!keys(v, at, {"kind", "min", "max", "default"})) return false;
    std::string kind;
    if (!string(v["kind"], at + ".kind", kind, true)) return false;
    const char* names[3] = {"min", "max", "default"};
    TorsaCore_Param_Value* outs[3] = {&row.min, &row.max, &row.def};
    for (int k = 0; k < 3; ++k) {
      const Json::Value& x = v[names[k]];
      const std::string xat = at + "." + names[k];
      TorsaCore_Param_Value& out = *outs[k];
      out = TorsaCore_Param_Value{};
      if (kind == "bool") {
        bool b = false;
        if (x.isNull() || !boolean(x, xat, b)) return fail(xat, "must be true or false");
        out.type = 1;
        out.value.b = b ? 1 : 0;
      } else if (kind == "int") {
        if (!integer(x, xat, out.value.i, true)) return false;
        out.type = 2;
      } else if (kind == "float") {
        double d = 0.0;
        // number lets a null pass, so a required value has to be tested first; otherwise a missing
        // limit would become 0.
        if (x.isNull()) return fail(xat, "is required");
        if (!number(x, xat, d)) return false;
        out.type = 3;
        out.value.f = static_cast<float>(d);
      } else {
        return fail(at + ".kind", "must be \"bool\", \"int\" or \"float\"");
      }
    }
    // Set last, after the three values are in, because the row checks read the limits only under
    // this flag.
    row.hasRange = true;
    return true;
  }

  bool parse(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Without this a repeated key would silently replace the earlier one.
    builder["rejectDupKeys"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return fail("", "not JSON: " + errors);
    return true;
  }
};

bool readParameters(const std::string& text, VariantSource& out, std::string& error) {
  Reader r{"parameters.json", ""};
  Json::Value root;
  bool ok = r.parse(text, root);
  if (ok && !root.isArray()) ok = r.fail("", "must be an array of rows");
  for (Json::ArrayIndex i = 0; ok && i < root.size(); ++i) {
    const Json::Value& v = root[i];
    Row row;
    row.at = indexed(i);
    // keys comes first, so a misspelt key is reported as unknown, as in "[0].colour: unknown key",
    // before the fields are looked at. The && chain then ends at the first bad field.
    ok = r.keys(v, row.at, {"id", "name", "control", "modelName", "unit", "formatter", "options", "scale", "offset",
                            "range"}) &&
         r.id(v["id"], row.at + ".id", row.id) && r.string(v["name"], row.at + ".name", row.name, false) &&
         r.string(v["control"], row.at + ".control", row.control, false) &&
         r.boolean(v["modelName"], row.at + ".modelName", row.modelName) &&
         r.string(v["unit"], row.at + ".unit", row.unit, false) &&
         r.string(v["formatter"], row.at + ".formatter", row.formatter, false) &&
         r.number(v["scale"], row.at + ".scale", row.scale) && r.number(v["offset"], row.at + ".offset", row.offset);
    if (!ok) break;
    // name and control count by being present, modelName by being true: a row with "control" and
    // "modelName": false scores 1 and passes, one with both name and control scores 2.
    const int naming = (v.isMember("name") ? 1 : 0) + (v.isMember("control") ? 1 : 0) + (row.modelName ? 1 : 0);
    if (naming != 1) ok = r.fail(row.at, "needs exactly one of \"name\", \"control\" and \"modelName\": true");
    if (ok && !row.formatter.empty()) {
      bool known = false;
      for (const FormatterName& f : kFormatterNames) known = known || row.formatter == f.name;
      if (!known) ok = r.fail(row.at + ".formatter", "\"" + row.formatter + "\" is no formatter");
    }
    if (ok && v.isMember("options")) {
      const Json::Value& o = v["options"];
      if (!o.isArray() || o.empty()) ok = r.fail(row.at + ".options", "must be a list of labels");
      for (Json::ArrayIndex k = 0; ok && k < o.size(); ++k) {
        std::string label;
        ok = r.string(o[k], row.at + ".options[" + std::to_string(k) + "]", label, true);
        // The labels of a row are later joined with line feeds, so one inside a label would split
        // it in two.
        if (ok && label.find('\n') != std::string::npos) ok = r.fail(row.at + ".options", "a label holds a line feed");
        row.options.push_back(label);
      }
    }
    if (ok && v.isMember("range")) ok = r.range(v["range"], row.at + ".range", row);
    // The row is stored even when one of the tests since the break has failed, so the rows count
    // only when true is returned.
    out.rows.push_back(row);
  }
  error = r.error;
  return ok;
}

// Serves the defaults and the neutral values; file only gives the messages their name. Ids that
// repeat and values out of range get through here and are left to checkVariant.
bool readValues(const std::string& file, const std::string& text, std::vector<Entry>& out, std::string& error) {
  Reader r{file, ""};
  Json::Value root;
  bool ok = r.parse(text, root);
  if (ok && !root.isArray()) ok = r.fail("", "must be an array of {\"id\", value}");
  for (Json::ArrayIndex i = 0; ok && i < root.size(); ++i) {
    Entry e;
    e.at = indexed(i);
    ok = r.keys(root[i], e.at, {"id", "bool", "int", "float"}) && r.id(root[i]["id"], e.at + ".id", e.id) &&
         r.value(root[i], e.at, e.value);
    out.push_back(e);
  }
  error = r.error;
  return ok;
}

// Single fields come first, then the lists. ok links the parts: once it is false, the blocks below
// do nothing. The key "ui" is allowed but not read here.
bool readVariantJson(const std::string& text, VariantSource& out, std::string& error) {
  Reader r{"variant.json", ""};
  Json::Value root;
  bool ok = r.parse(text, root) &&
            r.keys(root, "",
                   {"product", "productName", "presetExtensions", "modelNames", "fixedModels",
                    "otherPositionModel", "splitPosition", "joinPosition", "defaultAmpType",
                    "defaultCabinetType", "ampGroups", "pedalGroups", "postGroups", "panelIds", "ui"}) &&
            r.integer(root["product"], "product", out.product, true) &&
            r.string(root["productName"], "productName", out.productName, true) &&
            r.integer(root["otherPositionModel"], "otherPositionModel", out.otherPositionModel, true) &&
            r.integer(root["splitPosition"], "splitPosition", out.splitPosition, true) &&
            r.integer(root["joinPosition"], "joinPosition", out.joinPosition, true) &&
            r.integer(root["defaultAmpType"], "defaultAmpType", out.defaultAmpType, true) &&
            r.integer(root["defaultCabinetType"], "defaultCabinetType", out.defaultCabinetType, true);
  // Looks up a list that has to be present; an empty one will do. On a fault it clears ok and
  // returns null, so the caller's if skips the loop. The pointer leads into root and lives as long
  // as it.
  auto list = [&](const char* key) -> const Json::Value* {
    const Json::Value& v = root[key];
    if (!v.isArray()) {
      ok = r.fail(key, "must be a list");
      return nullptr;
    }
    return &v;
  };
  if (ok) {
    if (const Json::Value* v = list("presetExtensions")) {
      for (Json::ArrayIndex i = 0; ok && i < v->size(); ++i) {
        std::string ext;
        ok = r.string((*v)[i], "presetExtensions[" + std::to_string(i) + "]", ext, true);
        out.presetExtensions.push_back(ext);
      }
    }
  }
  if (ok) {
    if (const Json::Value* v = list("modelNames")) {
      for (Json::ArrayIndex i = 0; ok && i < v->size(); ++i) {
        const std::string at = "modelNames[" + std::to_string(i) + "]";
        ModelName m;
        ok = r.keys((*v)[i], at, {"model", "name"}) && r.integer((*v)[i]["model"], at + ".model", m.model, true) &&
             r.string((*v)[i]["name"], at + ".name", m.name, true);
        out.modelNames.push_back(m);
      }
    }
  }
  if (ok) {
    if (const Json::Value* v = list("fixedModels")) {
      for (Json::ArrayIndex i = 0; ok && i < v->size(); ++i) {
        const std::string at = "fixedModels[" + std::to_string(i) + "]";
        FixedModel f;
        // enabled may be missing and then means 0. It is read as an int and held to 0 or 1 before
        // the cast, since 256 cut to a byte would become 0.
        int32_t enabled = 0;
        ok = r.keys((*v)[i], at, {"position", "model", "placed", "enabled"}) &&
             r.integer((*v)[i]["position"], at + ".position", f.position, true) &&
             r.integer((*v)[i]["model"], at + ".model", f.model, true) &&
             r.boolean((*v)[i]["placed"], at + ".placed", f.placed) &&
             r.integer((*v)[i]["enabled"], at + ".enabled", enabled, false);
        if (ok && enabled != 0 && enabled != 1) ok = r.fail(at + ".enabled", "must be 0 or 1");
        f.enabled = static_cast<uint8_t>(enabled);
        out.fixedModels.push_back(f);
      }
    }
  }
  if (ok) {
    if (const Json::Value* v = list("ampGroups")) {
      for (Json::ArrayIndex i = 0; ok && i < v->size(); ++i) {
        const std::string at = "ampGroups[" + std::to_string(i) + "]";
        AmpGroup a;
        ok = r.keys((*v)[i], at, {"model", "group"}) && r.integer((*v)[i]["model"], at + ".model", a.model, true) &&
             r.id((*v)[i]["group"], at + ".group", a.group);
        out.ampGroups.push_back(a);
      }
    }
  }
  for (const char* key : {"pedalGroups", "postGroups"}) {
    if (!ok) break;
    std::vector<uint32_t>& groups = std::strcmp(key, "pedalGroups") == 0 ? out.pedalGroups : out.postGroups;
    if (const Json::Value* v = list(key)) {
      for (Json::ArrayIndex i = 0; ok && i < v->size(); ++i) {
        uint32_t g = 0;
        ok = r.id((*v)[i], std::string(key) + "[" + std::to_string(i) + "]", g);
        groups.push_back(g);
      }
    }
  }
  if (ok) {
    if (const Json::Value* v = list("panelIds")) {
      for (Json::ArrayIndex i = 0; ok && i < v->size(); ++i) {
        const std::string at = "panelIds" + indexed(i);
        PanelIds p;
        ok = r.keys((*v)[i], at, {"panel", "ids"}) && r.string((*v)[i]["panel"], at + ".panel", p.panel, true);
        const Json::Value& ids = (*v)[i]["ids"];
        // A panel must bind something, so an empty ids list is refused, although panelIds itself
        // may be empty.
        if (ok && (!ids.isArray() || ids.empty())) ok = r.fail(at + ".ids", "must be a list of ids");
        for (Json::ArrayIndex k = 0; ok && k < ids.size(); ++k) {
          uint32_t id = 0;
          ok = r.id(ids[k], at + ".ids" + indexed(k), id);
          p.ids.push_back(id);
        }
        out.panels.push_back(p);
      }
    }
  }
  error = r.error;
  return ok;
}

// Binary mode hands the parser the bytes as they stand in the file. An empty file still returns
// true and is left for parse to refuse.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

bool readVariantTexts(const std::string& parameters, const std::string& defaults, const std::string& neutral,
                      const std::string& variant, VariantSource& out, std::string& error) {
  // The lists are filled by appending, so a reused out must start empty; anything it held is gone
  // even if reading then fails.
  out = VariantSource{};
  return readParameters(parameters, out, error) && readValues("defaults.json", defaults, out.defaults, error) &&
         readValues("neutral.json", neutral, out.neutral, error) && readVariantJson(variant, out, error);
}

// The four files are loaded before the first is parsed, so an unreadable one is reported ahead of
// a fault in another's content.
bool readVariant(const std::string& dir, VariantSource& out, std::string& error) {
  std::string texts[4];
  const char* names[4] = {"parameters.json", "defaults.json", "neutral.json", "variant.json"};
  for (int k = 0; k < 4; ++k) {
    if (!readFile(dir + "/" + names[k], texts[k])) {
      error = dir + "/" + names[k] + ": cannot be read";
      return false;
    }
  }
  if (!readVariantTexts(texts[0], texts[1], texts[2], texts[3], out, error)) {
    // The errors so far carry just the file name; the directory goes in front, giving
    // "DIR/defaults.json: [0].id: ...".
    error = dir + "/" + error;
    return false;
  }
  // Has to follow readVariantTexts, which resets out and would clear it.
  out.dir = dir;
  return true;
}

}  // namespace iw::variant
