/*
 * Reads one model description from JSON, merges the templates it extends, fills in the "$name"
 * values and checks the result into a ModelFile. readModelFile drives this: loadMerged works from
 * the outermost template inwards, fillTemplates resolves the placeholders on the merged text, and
 * Reader then walks the finished object. The templates are therefore gone before any field is
 * checked, and a fault in a template's content is reported under the model's file name. Within
 * Reader the order matters too, since later parts refer by name to parameters and blocks read
 * earlier.
 */
#include "tools/bundle/model_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>

#include "tools/json_fields/json_field_reader.h"

namespace iw::models {

namespace {

// Narrows to float first and then copies the bits, so 1.0 becomes 0x3F800000. A decimal such as
// 0.1 is rounded to the nearest float here, which is why range compares the words and not the
// original doubles.
uint32_t floatBits(double d) {
  const float f = static_cast<float>(d);
  uint32_t u = 0;
  std::memcpy(&u, &f, 4);
  return u;
}

// Checks a description field by field. Each method gets the value and its path in the file,
// returns false after reporting a fault, and is chained with ||, so reading stops at the first
// one. The output may be half filled by then and is to be thrown away.
struct Reader : iw::json::FieldReader {
  bool number(const Json::Value& v, const std::string& at, double& out) {
    if (!v.isNumeric() || v.isBool()) return fail(at, "must be a number");
    out = v.asDouble();
    if (!std::isfinite(out)) return fail(at, "must be finite");
    return true;
  }

  bool hostId(const Json::Value& v, const std::string& at, uint32_t& out) {
    return hexId(v, at, out, "must be a host id (an integer or a text like \"0x2105\")");
  }

  bool kind(const Json::Value& v, const std::string& at, int32_t& out) {
    // A missing or non-text value becomes the empty text, which matches no kind and so gets the
    // same message as a wrong word.
    const std::string s = v.isString() ? v.asString() : "";
    if (s == "bool") out = kBool;
    else if (s == "int") out = kInt;
    else if (s == "float") out = kFloat;
    else if (s == "array") out = kArray;
    else return fail(at, "must be \"bool\", \"int\", \"float\" or \"array\"");
    return true;
  }

  // A value of the given kind as its word.
  bool value(const Json::Value& v, const std::string& at, int32_t k, uint32_t& out) {
    switch (k) {
      case kBool:
        if (v.isBool()) {
          out = v.asBool() ? 1 : 0;
          return true;
        }
        // 0 and 1 are accepted beside true and false, and both spellings give the same word.
        if (v.isInt() && (v.asInt() == 0 || v.asInt() == 1)) {
          out = static_cast<uint32_t>(v.asInt());
          return true;
        }
        return fail(at, "must be true or false");
      case kInt:
        if (!v.isInt()) return fail(at, "must be a 32-bit integer");
        // Negative numbers keep their two's complement bits: -1 is stored as 0xFFFFFFFF.
        out = static_cast<uint32_t>(v.asInt());
        return true;
      case kFloat: {
        double d = 0;
        if (!number(v, at, d)) return false;
        out = floatBits(d);
        return true;
      }
      default:
        // Reached for arrays: nothing may be given, and the word is 0.
        if (!v.isNull()) return fail(at, "an array parameter has no value");
        out = 0;
        return true;
    }
  }

  // Reads "min", "max" and "default" directly from v, the object that also holds the name or host.
  // An array must have none of the three, any other kind must have all of them.
  bool range(const Json::Value& v, const std::string& at, int32_t k, Range& r) {
    if (k == kArray) {
      for (const char* key : {"min", "max", "default"}) {
        if (!v[key].isNull()) return fail(at + "." + key, "an array parameter has no range");
      }
      return true;
    }
    for (const char* key : {"min", "max", "default"}) {
      if (v[key].isNull()) return fail(at + "." + key, "is required");
    }
    if (!value(v["min"], at + ".min", k, r.min) || !value(v["max"], at + ".max", k, r.max) ||
        !value(v["default"], at + ".default", k, r.def)) {
      return false;
    }
    // Decodes the words again before comparing. As unsigned words -1 would lie above 1, and for
    // floats this compares the rounded values that are really stored.
    auto as = [k](uint32_t w) {
      if (k == kFloat) {
        float f = 0;
        std::memcpy(&f, &w, 4);
        return static_cast<double>(f);
      }
      return static_cast<double>(static_cast<int32_t>(w));
    };
    // Equal ends pass, so a parameter can be pinned to one value; the default must then be that
    // value.
    if (as(r.min) > as(r.max)) return fail(at + ".min", "lies above the maximum");
    if (as(r.def) < as(r.min) || as(r.def) > as(r.max)) return fail(at + ".default", "lies outside min..max");
    return true;
  }

  // Reads an optional converter name. A missing key means none, but the text "None" is refused,
  // because the loop tries the six real converters only.
  bool converter(const Json::Value& v, const std::string& at, Converter& out) {
    if (v.isNull()) {
      out = Converter::kNone;
      return true;
    }
    const std::string s = v.isString() ? v.asString() : "";
    for (Converter c : {Converter::kStepToFloat, Converter::kNoteValue, Converter::kToBool, Converter::kTrackingMode,
                        Converter::kFilterSwitch, Converter::kAngle}) {
      // Compared with converterName's own output, so the accepted spelling and the printed one
      // cannot drift apart.
      if (s == converterName(c)) {
        out = c;
        return true;
      }
    }
    return fail(at, "is not one of the six converters (StepToFloat, NoteValue, ToBool, TrackingMode, "
                    "FilterSwitch, Angle)");
  }

  // Reads an optional array of attributes, appending to out. An absent key is fine and adds
  // nothing.
  bool attributes(const Json::Value& v, const std::string& at, std::vector<bundle::Attribute>& out) {
    if (v.isNull()) return true;
    if (!v.isArray()) return fail(at, "must be an array");
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      const std::string a = at + "[" + std::to_string(i) + "]";
      bundle::Attribute x;
      int32_t k = 0, word = 0;
      if (!keys(v[i], a, {"id", "kind", "value"}) || !integer(v[i]["id"], a + ".id", x.id, true) ||
          !integer(v[i]["kind"], a + ".kind", k, true) || !integer(v[i]["value"], a + ".value", word, true)) {
        return false;
      }
      // Kind and value are read as signed integers and kept as words, so a negative value in the
      // file keeps its bit pattern.
      x.kind = static_cast<uint32_t>(k);
      x.value = static_cast<uint32_t>(word);
      out.push_back(x);
    }
    return true;
  }

  bool parameter(const Json::Value& v, const std::string& at, Parameter& p) {
    // The order inside this chain matters: keys proves that v is an object, and kind must be known
    // before range can tell how to read the three values.
    if (!keys(v, at, {"name", "id", "kind", "min", "max", "default", "unit", "host", "engineOnly", "attributes"}) ||
        !string(v["name"], at + ".name", p.name, true) || !kind(v["kind"], at + ".kind", p.kind) ||
        !range(v, at, p.kind, p.range) || !string(v["unit"], at + ".unit", p.unit, false) ||
        !integer(v["id"], at + ".id", p.id, false) || !attributes(v["attributes"], at + ".attributes", p.attributes)) {
      return false;
    }
    // A parameter is either reached through host ids or handled by the engine alone; giving both
    // would contradict itself. Giving neither is allowed and leaves the host list empty.
    if (!v["host"].isNull() && !v["engineOnly"].isNull()) {
      return fail(at, "has both \"host\" and \"engineOnly\"");
    }
    const Json::Value& host = v["host"];
    // One id may stand without brackets: 5 and [5] give the same list.
    if (host.isArray()) {
      for (Json::ArrayIndex i = 0; i < host.size(); ++i) {
        uint32_t id = 0;
        if (!hostId(host[i], at + ".host[" + std::to_string(i) + "]", id)) return false;
        p.hosts.push_back(id);
      }
    } else if (!host.isNull()) {
      uint32_t id = 0;
      if (!hostId(host, at + ".host", id)) return false;
      p.hosts.push_back(id);
    }
    const Json::Value& only = v["engineOnly"];
    // Everything below concerns engine-only parameters; the others are complete here.
    if (only.isNull()) return true;
    p.engineOnly = true;
    if (!keys(only, at + ".engineOnly", {"links", "converter"}) ||
        !converter(only["converter"], at + ".engineOnly.converter", p.converter)) {
      return false;
    }
    const Json::Value& links = only["links"];
    if (!links.isNull() && !links.isArray()) return fail(at + ".engineOnly.links", "must be an array");
    for (Json::ArrayIndex i = 0; i < links.size(); ++i) {
      const std::string l = at + ".engineOnly.links[" + std::to_string(i) + "]";
      HostLink link;
      // A link written as an object states its own kind and range, for a host value whose scale
      // differs from the engine parameter's.
      if (links[i].isObject()) {
        if (!keys(links[i], l, {"host", "kind", "min", "max", "default"}) ||
            !hostId(links[i]["host"], l + ".host", link.host) || !kind(links[i]["kind"], l + ".kind", link.kind) ||
            !range(links[i], l, link.kind, link.range)) {
          return false;
        }
      } else {
        // A plain host id takes the engine parameter's own kind and range.
        if (!hostId(links[i], l, link.host)) return false;
        link.kind = p.kind;
        link.range = p.range;
      }
      p.links.push_back(link);
    }
    return true;
  }

  // Reads a host value that belongs to no parameter of the model. As in parameter, the kind is
  // read before the range that depends on it.
  bool hostRow(const Json::Value& v, const std::string& at, HostRow& r) {
    return keys(v, at, {"host", "kind", "min", "max", "default"}) && hostId(v["host"], at + ".host", r.host) &&
           kind(v["kind"], at + ".kind", r.kind) && range(v, at, r.kind, r.range);
  }

  // Splits a channel reference at its last dot. "in" and "in.0" both mean input 0, "in.1" means
  // input 1, "amp" gives block amp with index -1, and "amp.1" gives its channel 1. Whether the
  // block exists is not checked here.
  bool ref(const Json::Value& v, const std::string& at, Ref& r) {
    if (!v.isString()) return fail(at, "must be a channel reference (\"in.0\", \"block\", \"block.1\" or \"zero\")");
    const std::string s = v.asString();
    if (s == "zero") {
      r.kind = Ref::kZero;
      return true;
    }
    std::string name = s;
    // For a block, -1 records that no channel was named, which differs from naming channel 0.
    r.index = -1;
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos) {
      name = s.substr(0, dot);
      const std::string digits = s.substr(dot + 1);
      // The limit of three digits keeps std::stoi within range and rules out signs and spaces.
      if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return fail(at, "\"" + s + "\" has no channel number after the dot");
      }
      r.index = std::stoi(digits);
    }
    if (name.empty()) return fail(at, "\"" + s + "\" names nothing");
    if (name == "in") {
      r.kind = Ref::kInput;
      if (r.index < 0) r.index = 0;
    } else {
      r.kind = Ref::kBlock;
      r.block = name;
    }
    return true;
  }

  // Accepts one reference as a plain text or several as an array, so "in.0" and ["in.0"] read
  // alike. References are appended in the order of the file.
  bool refs(const Json::Value& v, const std::string& at, std::vector<Ref>& out) {
    if (v.isString()) {
      Ref r;
      if (!ref(v, at, r)) return false;
      out.push_back(r);
      return true;
    }
    if (!v.isArray()) return fail(at, "must be a channel reference or an array of them");
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      Ref r;
      if (!ref(v[i], at + "[" + std::to_string(i) + "]", r)) return false;
      out.push_back(r);
    }
    return true;
  }

  // A fixed word: a number (float) or {"int": n}.
  bool word(const Json::Value& v, const std::string& at, bool& isInt, double& x) {
    // The object form exists because JSON does not tell 1 from 1.0: {"int": 1} is stored as the
    // integer word 1, a bare 1 as the float 1.0. A double holds any 32-bit integer exactly, so x
    // can carry both.
    if (v.isObject()) {
      int32_t i = 0;
      if (!keys(v, at, {"int"}) || !integer(v["int"], at + ".int", i, true)) return false;
      isInt = true;
      x = i;
      return true;
    }
    isInt = false;
    return number(v, at, x);
  }

  // Reads one block of the model's layout. Its inputs are kept as names, and blocks may therefore
  // refer to others that come later in the list.
  bool block(const Json::Value& v, const std::string& at, BlockUse& b) {
    if (!keys(v, at, {"name", "block", "in", "channels", "set", "resource", "circuit", "network"}) ||
        !string(v["name"], at + ".name", b.name, true) || !string(v["resource"], at + ".resource", b.resource, false) ||
        !string(v["circuit"], at + ".circuit", b.circuit, false) || !integer(v["channels"], at + ".channels", b.channels, false)) {
      return false;
    }
    // ref gives "in" and "zero" a meaning of their own and cuts at the last dot, so a block with
    // such a name could not be referred to.
    if (b.name == "in" || b.name == "zero" || b.name.find('.') != std::string::npos) {
      return fail(at + ".name", "\"" + b.name + "\" is reserved or holds a dot");
    }
    if (b.channels < 1 || b.channels > 8) return fail(at + ".channels", "must lie in 1..8");
    if (!v["network"].isNull()) {
      if (!v["network"].isObject()) return fail(at + ".network", "must be an object");
      // The network description only has a use together with a circuit, so without one it is taken
      // as a mistake in the file.
      if (b.circuit.empty()) return fail(at + ".network", "belongs to a block with a \"circuit\"");
      b.network = v["network"];
    }
    const Json::Value& type = v["block"];
    // A numeric type id is kept as its decimal text, so b.block is a text in either form.
    if (type.isInt()) {
      b.block = std::to_string(type.asInt());
    } else if (!string(type, at + ".block", b.block, true)) {
      return false;
    }
    if (!v["in"].isNull()) {
      // Separates a missing "in" from an empty array, which both leave b.in empty.
      b.inGiven = true;
      if (!refs(v["in"], at + ".in", b.in)) return false;
    }
    return fixedWords(v["set"], at + ".set", b);
  }

  // Fixed parameters of a block, index -> value; an index already set takes
  // the new value.
  bool fixedWords(const Json::Value& set, const std::string& at, BlockUse& b) {
    if (set.isNull()) return true;
    if (!set.isObject()) return fail(at, "must be an object of parameter index -> value");
    for (const std::string& key : set.getMemberNames()) {
      // Five digits at most keep std::stoul within range. Leading zeros pass, so "7" and "07" name
      // the same index.
      if (key.empty() || key.size() > 5 || key.find_first_not_of("0123456789") != std::string::npos) {
        return fail(at + "." + key, "must be a parameter index");
      }
      bool isInt = false;
      double x = 0;
      if (!word(set[key], at + "." + key, isInt, x)) return false;
      const uint32_t index = static_cast<uint32_t>(std::stoul(key));
      // Removing the old entry first keeps one value per index. This lets blockValues lay the
      // model's own values over those of a template: {3: 0.5} followed by {3: 0.8} leaves 0.8.
      std::erase_if(b.set, [index](const auto& e) { return e.first == index; });
      // The integer goes through int32_t before it becomes a word, since converting a negative
      // double straight to an unsigned type is undefined.
      b.set.push_back({index, isInt ? static_cast<uint32_t>(static_cast<int32_t>(x)) : floatBits(x)});
    }
    // Member names come in text order, with "10" before "2"; sorting restores the numeric order.
    std::sort(b.set.begin(), b.set.end(), [](auto& a, auto& c) { return a.first < c.first; });
    return true;
  }

  // The model's own values for blocks a template lays out: block name ->
  // {index: value}, over the block's "set".
  bool blockValues(const Json::Value& v, ModelFile& m) {
    if (v.isNull()) return true;
    if (!v.isObject()) return fail("set", "must be an object of block name -> {parameter index: value}");
    for (const std::string& name : v.getMemberNames()) {
      // The blocks must have been read before this runs. A name that matches none is an error, so
      // a renamed block in a template does not quietly lose its values.
      BlockUse* target = nullptr;
      for (BlockUse& b : m.blocks) {
        if (b.name == name) target = &b;
      }
      if (target == nullptr) return fail("set." + name, "\"" + name + "\" is not a block of the model");
      if (!fixedWords(v[name], "set." + name, *target)) return false;
    }
    return true;
  }

  bool pair(const Json::Value& v, const std::string& at, double out[2]) {
    if (!v.isArray() || v.size() != 2) return fail(at, "must be [low, high]");
    return number(v[0], at + "[0]", out[0]) && number(v[1], at + "[1]", out[1]);
  }

  // "name" or "name.outlet".
  bool outletRef(const Json::Value& v, const std::string& at, std::string& name, uint32_t& outlet) {
    // Without a dot the outlet is left as the caller set it. With one, "env.2" becomes name "env"
    // and outlet 2.
    if (!string(v, at, name, true)) return false;
    const size_t dot = name.rfind('.');
    // fail returns false, so this line gives true for a name and reports the fault otherwise.
    if (dot == std::string::npos) return !name.empty() || fail(at, "names no node");
    const std::string digits = name.substr(dot + 1);
    if (dot == 0 || digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return fail(at, "must name \"node\" or \"node.outlet\"");
    }
    outlet = static_cast<uint32_t>(std::stoul(digits));
    name = name.substr(0, dot);
    return true;
  }

  // Reads a control node. Its arguments fill two lists of equal length, args and ports, in which
  // the same position belongs to the same argument.
  bool node(const Json::Value& v, const std::string& at, NodeUse& n) {
    // A node has one outlet unless the file says otherwise; 0 is allowed for a node that sends
    // nothing on.
    int32_t type = 0, outlets = 1;
    if (!keys(v, at, {"name", "type", "outlets", "args"}) || !string(v["name"], at + ".name", n.name, true) ||
        !integer(v["type"], at + ".type", type, true) || !integer(v["outlets"], at + ".outlets", outlets, false)) {
      return false;
    }
    if (n.name.empty() || n.name == "in" || n.name == "zero" || n.name.find('.') != std::string::npos) {
      return fail(at + ".name", "\"" + n.name + "\" is reserved or holds a dot");
    }
    if (type <= 0) return fail(at + ".type", "must be a control-node type id");
    if (outlets < 0 || outlets > 16) return fail(at + ".outlets", "must lie in 0..16");
    n.type = static_cast<uint32_t>(type);
    n.outlets = static_cast<uint32_t>(outlets);
    const Json::Value& args = v["args"];
    if (!args.isNull() && !args.isArray()) return fail(at + ".args", "must be an array");
    for (Json::ArrayIndex i = 0; i < args.size(); ++i) {
      const std::string a = at + ".args[" + std::to_string(i) + "]";
      std::string port;
      bool isInt = false;
      double x = 0;
      if (args[i].isObject() && args[i].isMember("port")) {
        if (!keys(args[i], a, {"port"}) || !string(args[i]["port"], a + ".port", port, true)) return false;
      } else if (!word(args[i], a, isInt, x)) {
        return false;
      }
      // Both lists grow on each pass. A fixed word gets an empty port name, and a port reference
      // gets a 0.0 as filler, so the port name tells which of the two counts.
      n.args.push_back({isInt, x});
      n.ports.push_back(port);
    }
    return true;
  }

  // Reads one connection from a parameter or a node outlet to a block parameter or node inlet,
  // together with the law that maps the value. Most of the checks reject keys the chosen law would
  // not use, so that no setting in a file is without effect.
  bool control(const Json::Value& v, const std::string& at, Control& c) {
    if (!keys(v, at, {"param", "source", "to", "law", "from", "range", "points", "values", "as"})) return false;
    // True when both are missing and also when both are given: exactly one origin is needed.
    if (v["param"].isNull() == v["source"].isNull()) return fail(at, "needs either \"param\" or \"source\"");
    if (!v["source"].isNull()) {
      if (!outletRef(v["source"], at + ".source", c.source, c.sourceOutlet)) return false;
    } else if (!string(v["param"], at + ".param", c.param, true)) {
      return false;
    }
    std::string to;
    if (!string(v["to"], at + ".to", to, true)) return false;
    // "drive.3" becomes target "drive" and index 3. Unlike in a channel reference the number is
    // required, because there is no default parameter or inlet.
    const size_t dot = to.rfind('.');
    const std::string digits = dot == std::string::npos ? "" : to.substr(dot + 1);
    if (dot == std::string::npos || dot == 0 || digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return fail(at + ".to", "must name \"block.parameter index\" or \"node.inlet\"");
    }
    c.block = to.substr(0, dot);
    c.index = static_cast<uint32_t>(std::stoul(digits));
    // Stays "direct" when the file gives no law, as string is called with the key optional.
    std::string law = "direct";
    if (!string(v["law"], at + ".law", law, false)) return false;
    if (law == "direct") c.law = Law::kDirect;
    else if (law == "linear") c.law = Law::kLinear;
    else if (law == "dB") c.law = Law::kDecibel;
    else if (law == "exponential") c.law = Law::kExponential;
    else if (law == "table") c.law = Law::kTable;
    else if (law == "switch") c.law = Law::kSwitch;
    else return fail(at + ".law", "\"" + law + "\" is not a law (direct, linear, dB, exponential, table, switch)");
    if (!v["from"].isNull()) {
      c.fromGiven = true;
      if (!pair(v["from"], at + ".from", c.from)) return false;
      // An input range of zero width cannot be scaled onto an output range. A pair that runs
      // downwards is accepted.
      if (c.from[0] == c.from[1]) return fail(at + ".from", "must span a range");
    }
    if (!v["range"].isNull()) {
      c.toGiven = true;
      if (!pair(v["range"], at + ".range", c.to)) return false;
    }
    // Linear and exponential need an output range, dB may have one, and the direct, table and
    // switch laws refuse it.
    const bool wantsRange = c.law == Law::kLinear || c.law == Law::kExponential;
    if (wantsRange && !c.toGiven) return fail(at + ".range", "is required by the " + law + " law");
    if (!wantsRange && c.law != Law::kDecibel && c.toGiven) return fail(at + ".range", "is not used by the " + law + " law");
    // An exponential curve runs by a constant ratio between its ends, and there is none from or to
    // zero or a negative number.
    if (c.law == Law::kExponential && (c.to[0] <= 0 || c.to[1] <= 0)) {
      return fail(at + ".range", "the exponential law needs two positive ends");
    }
    // A switch driven by a parameter takes no "from", while one driven by a node outlet may have
    // it. The direct law never scales, so it has no use for an input range.
    if ((c.law == Law::kDirect || (c.law == Law::kSwitch && c.source.empty())) && c.fromGiven) {
      return fail(at + ".from", "is not used by the " + law + " law");
    }
    const Json::Value& points = v["points"];
    if (c.law == Law::kTable) {
      // The count must match exactly; a shorter list is neither padded nor stretched.
      if (!points.isArray() || points.size() != 65) return fail(at + ".points", "the table law needs 65 points");
      for (Json::ArrayIndex i = 0; i < points.size(); ++i) {
        double x = 0;
        if (!number(points[i], at + ".points[" + std::to_string(i) + "]", x)) return false;
        c.points.push_back(x);
      }
    } else if (!points.isNull()) {
      return fail(at + ".points", "only the table law takes points");
    }
    const Json::Value& values = v["values"];
    if (c.law == Law::kSwitch) {
      if (!values.isArray() || values.size() < 2 || values.size() > 16) {
        return fail(at + ".values", "the switch law needs 2 to 16 values");
      }
      // Each position may be a float or an {"int": n} word on its own, so the type is stored with
      // each value.
      for (Json::ArrayIndex i = 0; i < values.size(); ++i) {
        bool isInt = false;
        double x = 0;
        if (!word(values[i], at + ".values[" + std::to_string(i) + "]", isInt, x)) return false;
        c.values.push_back({isInt, x});
      }
    } else if (!values.isNull()) {
      return fail(at + ".values", "only the switch law takes values");
    }
    std::string as;
    if (!string(v["as"], at + ".as", as, false)) return false;
    if (!as.empty() && as != "int" && as != "float") return fail(at + ".as", "must be \"int\" or \"float\"");
    // "float" and a missing "as" are the same here; only "int" sets the flag.
    c.asInt = as == "int";
    return true;
  }

  bool meter(const Json::Value& v, const std::string& at, Meter& m) {
    // The range to use when the file leaves out "min" or "max"; each end can be given without the
    // other.
    double lo = -60, hi = 0;
    if (!keys(v, at, {"id", "valueIndex", "block", "min", "max"}) || !integer(v["id"], at + ".id", m.id, true) ||
        !integer(v["valueIndex"], at + ".valueIndex", m.valueIndex, true) ||
        !string(v["block"], at + ".block", m.block, true)) {
      return false;
    }
    if (!v["min"].isNull() && !number(v["min"], at + ".min", lo)) return false;
    if (!v["max"].isNull() && !number(v["max"], at + ".max", hi)) return false;
    m.min = static_cast<float>(lo);
    m.max = static_cast<float>(hi);
    return true;
  }

  // A widget id of a skin panel: four printable characters.
  bool fourCC(const Json::Value& v, const std::string& at, bool required) {
    // The required flag is dealt with by string; a missing optional id then passes on the next
    // line before its length is looked at.
    std::string s;
    if (!string(v, at, s, required)) return false;
    if (v.isNull()) return true;
    bool printable = s.size() == 4;
    // Spaces count as unprintable here. Bytes of 0x80 and above fail whether char is signed or
    // not: they are negative in one case and too large in the other.
    for (char c : s) printable = printable && c > ' ' && c < 0x7f;
    return printable || fail(at, "must be a widget id of four printable characters");
  }

  // The editor's panel hints: an object whose "controls" list names the
  // model's parameters with a widget each. A model with a panel page also
  // gives, per control in row order, the skin ids its row binds (control,
  // value field, second widget, learn marker), the row's flags and display
  // type; a control may name a fixed id (the amplifier bypass) in place of
  // a parameter.
  bool ui(const Json::Value& v, const ModelFile& m) {
    // Checks only and stores nothing: model keeps the raw JSON in m.ui, which is later handed on
    // to the editor's list as it stands. The checks here are what a reader of that list can count
    // on.
    if (v.isNull()) return true;
    if (!keys(v, "ui", {"panel", "page", "face", "layout", "controls"})) return false;
    std::string panel, page, face;
    if (!string(v["panel"], "ui.panel", panel, false) || !string(v["page"], "ui.page", page, false) ||
        !string(v["face"], "ui.face", face, false)) {
      return false;
    }
    if (!page.empty() && page != "pedal" && page != "post" && page != "amp") {
      return fail("ui.page", "must be \"pedal\", \"post\" or \"amp\"");
    }
    // "page" is what makes a model a paged one; from here on page.empty() decides whether the
    // page-only keys are allowed.
    if (!v["face"].isNull() && page.empty()) return fail("ui.face", "belongs to a model with a panel page");
    const Json::Value& layout = v["layout"];
    if (!layout.isNull()) {
      int32_t columns = 0, left = 0;
      if (!keys(layout, "ui.layout", {"columns", "left"}) ||
          !integer(layout["columns"], "ui.layout.columns", columns, true) ||
          !integer(layout["left"], "ui.layout.left", left, false)) {
        return false;
      }
      if (columns < 1 || columns > 16) return fail("ui.layout.columns", "must be 1 to 16");
      if (left < 0 || left > 1200) return fail("ui.layout.left", "must be 0 to 1200");
    }
    const Json::Value& controls = v["controls"];
    // Without a page the control list is optional; a page without controls would have no rows.
    if (controls.isNull()) return page.empty() || fail("ui.controls", "a panel page needs its controls");
    if (!controls.isArray()) return fail("ui.controls", "must be an array");
    for (Json::ArrayIndex i = 0; i < controls.size(); ++i) {
      const Json::Value& c = controls[i];
      const std::string at = "ui.controls[" + std::to_string(i) + "]";
      std::string param, widget, label;
      if (!keys(c, at,
                {"param", "id", "widget", "label", "control", "field", "flags", "second", "display", "learn",
                 "face", "size"}) ||
          !string(c["param"], at + ".param", param, false) ||
          !string(c["widget"], at + ".widget", widget, true) ||
          !string(c["label"], at + ".label", label, false)) {
        return false;
      }
      // True when both or neither are given, so each control refers to exactly one thing.
      if (c["param"].isNull() == c["id"].isNull())
        return fail(at, "names either a \"param\" or a fixed \"id\"");
      if (!c["id"].isNull()) {
        uint32_t id = 0;
        if (!hexId(c["id"], at + ".id", id, "must be a parameter id such as \"0xc01\"")) return false;
      } else {
        bool found = false;
        // Searches the parameters already read, which is why model calls this check last.
        for (const Parameter& p : m.parameters) found = found || p.name == param;
        if (!found) return fail(at + ".param", "\"" + param + "\" is not a parameter of the model");
      }
      if (widget != "knob" && widget != "switch" && widget != "menu" && widget != "slider" && widget != "meter") {
        return fail(at + ".widget", "must be \"knob\", \"switch\", \"menu\", \"slider\" or \"meter\"");
      }
      // rowFields checks the words of a panel row, ownElement the optional face and size; both
      // report under the same control path.
      if (!rowFields(c, at, !page.empty()) || !ownElement(c, at, widget)) return false;
    }
    return true;
  }

  // A knob may bring its own face and element size (the Kesh wah treadle),
  // placed over the panel's other controls.
  bool ownElement(const Json::Value& c, const std::string& at, const std::string& widget) {
    std::string face;
    if (!string(c["face"], at + ".face", face, false)) return false;
    // "face" and "size" go together: with one of them missing, the element would lack either its
    // picture or its extent.
    if (c["face"].isNull() != c["size"].isNull()) return fail(at, "gives \"face\" and \"size\" together");
    if (c["size"].isNull()) return true;
    if (widget != "knob") return fail(at + ".size", "belongs to a knob");
    const Json::Value& size = c["size"];
    // The array test and the isInt tests stand before the asInt calls, so these only see integers.
    if (!size.isArray() || size.size() != 2 || !size[0].isInt() || !size[1].isInt() || size[0].asInt() < 1 ||
        size[1].asInt() < 1 || size[0].asInt() > 1200 || size[1].asInt() > 600) {
      return fail(at + ".size", "must be [width, height] in pixels, 1 to 1200 by 1 to 600");
    }
    return true;
  }

  // The row words of one panel control; all but the control id and the
  // display type may be left out (no value field, flags 0, no second
  // widget, not learnable).
  bool rowFields(const Json::Value& c, const std::string& at, bool paged) {
    for (const char* key : {"control", "field", "flags", "second", "display", "learn"}) {
      // Without a page there is no row to bind, and any of these keys is then a fault.
      if (!paged && !c[key].isNull()) return fail(at + "." + key, "belongs to a model with a panel page");
    }
    if (!paged) return true;
    int32_t flags = 0, display = 0;
    if (!fourCC(c["control"], at + ".control", true) || !fourCC(c["field"], at + ".field", false) ||
        !fourCC(c["second"], at + ".second", false) || !fourCC(c["learn"], at + ".learn", false) ||
        !integer(c["flags"], at + ".flags", flags, false) ||
        !integer(c["display"], at + ".display", display, true)) {
      return false;
    }
    // 15 is all four flags together (1 + 2 + 4 + 8), so a larger value must hold some other bit.
    if (flags < 0 || flags > 15) return fail(at + ".flags", "only bits 0x1 to 0x8 are defined");
    if (display < 0 || display > 32) return fail(at + ".display", "must be a display type 0 to 32");
    return true;
  }

  // Reads the whole description into m. The steps depend on each other: blocks come before "set",
  // which changes them, and parameters come before "ui", which names them. An unknown key at the
  // top level is refused at once, so a new key has to be added to this list first.
  bool model(const Json::Value& v, ModelFile& m) {
    if (!keys(v, "", {"id", "kind", "name", "group", "category", "pending", "table", "special", "hostGroups",
                      "parameters", "hostRows", "blocks", "set", "outputs", "resources", "nodes", "controls",
                      "meters",
                      "attributes", "ui"})) {
      return false;
    }
    if (!integer(v["id"], "id", m.id, true) || !integer(v["kind"], "kind", m.kind, true) ||
        !string(v["name"], "name", m.name, true) || !string(v["group"], "group", m.group, true) ||
        !string(v["category"], "category", m.category, true) || !boolean(v["pending"], "pending", m.pending) ||
        !boolean(v["special"], "special", m.special) || !string(v["table"], "table", m.table, false) ||
        !attributes(v["attributes"], "attributes", m.attributes)) {
      return false;
    }
    // The catalogue keeps 20 bytes and the group table 24, both with the terminator.
    if (m.name.empty() || m.name.size() > 19) return fail("name", "must hold 1 to 19 bytes");
    if (m.group.empty() || m.group.size() > 23) return fail("group", "must hold 1 to 23 bytes");
    if (!m.table.empty() && m.table != "own" && m.table != "cabinet" && m.table != "room") {
      return fail("table", "must be \"own\", \"cabinet\" or \"room\"");
    }
    const Json::Value& groups = v["hostGroups"];
    if (!groups.isNull() && !groups.isArray()) return fail("hostGroups", "must be an array");
    for (Json::ArrayIndex i = 0; i < groups.size(); ++i) {
      uint32_t g = 0;
      if (!hostId(groups[i], "hostGroups[" + std::to_string(i) + "]", g)) return false;
      m.hostGroups.push_back(g);
    }
    // Walks an optional array and passes each element on with its path, such as "blocks[2]". An
    // absent key counts as success, and the first element that fails ends the walk.
    auto list = [this, &v](const char* key, auto each) {
      const Json::Value& a = v[key];
      if (a.isNull()) return true;
      if (!a.isArray()) return fail(key, "must be an array");
      for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
        if (!each(a[i], std::string(key) + "[" + std::to_string(i) + "]")) return false;
      }
      return true;
    };
    // The order in this chain is part of the logic, because the blockValues call in the middle
    // looks up blocks by name and would find none if it ran earlier.
    if (!list("parameters", [&](const Json::Value& e, const std::string& at) {
          Parameter p;
          if (!parameter(e, at, p)) return false;
          m.parameters.push_back(p);
          return true;
        }) ||
        !list("hostRows", [&](const Json::Value& e, const std::string& at) {
          HostRow r;
          if (!hostRow(e, at, r)) return false;
          m.hostRows.push_back(r);
          return true;
        }) ||
        !list("blocks", [&](const Json::Value& e, const std::string& at) {
          BlockUse b;
          if (!block(e, at, b)) return false;
          m.blocks.push_back(b);
          return true;
        }) ||
        !blockValues(v["set"], m) ||
        !list("nodes", [&](const Json::Value& e, const std::string& at) {
          NodeUse x;
          if (!node(e, at, x)) return false;
          m.nodes.push_back(x);
          return true;
        }) ||
        !list("controls", [&](const Json::Value& e, const std::string& at) {
          Control c;
          if (!control(e, at, c)) return false;
          m.controls.push_back(c);
          return true;
        }) ||
        !list("meters", [&](const Json::Value& e, const std::string& at) {
          Meter x;
          if (!meter(e, at, x)) return false;
          m.meters.push_back(x);
          return true;
        })) {
      return false;
    }
    for (size_t i = 0; i < m.parameters.size(); ++i) {
      // An id of 0 means "not given" and becomes the one-based position, so the third parameter
      // gets 3. If an earlier parameter already claimed 3 in the file, the comparison below
      // reports the clash.
      if (m.parameters[i].id == 0) m.parameters[i].id = static_cast<int32_t>(i + 1);
      // Compares with earlier entries only. These have their final ids by now, so each pair is
      // tested once and with the numbers that will be used.
      for (size_t j = 0; j < i; ++j) {
        if (m.parameters[j].name == m.parameters[i].name) {
          return fail("parameters[" + std::to_string(i) + "].name", "\"" + m.parameters[i].name + "\" stands twice");
        }
        if (m.parameters[j].id == m.parameters[i].id) {
          return fail("parameters[" + std::to_string(i) + "].id", std::to_string(m.parameters[i].id) + " stands twice");
        }
      }
    }
    if (!v["outputs"].isNull() && !refs(v["outputs"], "outputs", m.outputs)) return false;
    const Json::Value& res = v["resources"];
    if (!res.isNull()) {
      if (!res.isObject()) return fail("resources", "must be an object of name -> [coefficient, state, large] bytes");
      for (const std::string& name : res.getMemberNames()) {
        const Json::Value& s = res[name];
        if (!s.isArray() || s.size() != 3 || !s[0].isUInt() || !s[1].isUInt() || !s[2].isUInt()) {
          return fail("resources." + name, "must be three byte sizes");
        }
        // The three numbers keep the order of the file: coefficient, state and large bytes.
        m.resources.push_back({name, {s[0].asUInt(), s[1].asUInt(), s[2].asUInt()}});
      }
    }
    // Stored before the check; if the check fails, the whole ModelFile is dropped by
    // readModelFile.
    if (!v["ui"].isNull()) m.ui = v["ui"];
    return ui(v["ui"], m);
  }
};

// A template value: a string "$name" that stands for the value the file
// gives under "with".
bool templateValue(const Json::Value& v, std::string& name) {
  // "$tone_1" is a template value; "$" alone, "$a-b" or "gain $x" stay plain text, since the whole
  // string has to be the placeholder.
  if (!v.isString()) return false;
  const std::string s = v.asString();
  if (s.size() < 2 || s[0] != '$') return false;
  for (size_t i = 1; i < s.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(s[i])) == 0 && s[i] != '_') return false;
  }
  name = s.substr(1);
  return true;
}

// Puts the given values in place of the template values under v. In an
// array a null value drops the element and an array value is spliced in, so
// that a template can leave out or widen a run of blocks; in an object a
// null value leaves the key out. Values are put in as given: what they hold
// is not looked into again.
bool fillTemplate(Json::Value& v, const Json::Value& with, std::set<std::string>& used, const std::string& at,
                  std::string& key, std::string& why) {
  std::string name;
  // Looks up the placeholder last found in name and marks it as used. If it was not given, key and
  // why describe the fault for the caller's message.
  auto given = [&](const std::string& where) {
    if (with.isMember(name)) {
      used.insert(name);
      return true;
    }
    key = where;
    why = "\"$" + name + "\" is a template value the file does not give under \"with\"";
    return false;
  };
  if (v.isObject()) {
    // getMemberNames returns a list of its own, so members can be removed or replaced during the
    // loop.
    for (const std::string& member : v.getMemberNames()) {
      const std::string where = at.empty() ? member : at + "." + member;
      if (templateValue(v[member], name)) {
        if (!given(where)) return false;
        // A null leaves the key out altogether, so the reader later sees it as absent and applies
        // its default.
        if (with[name].isNull()) {
          v.removeMember(member);
        } else {
          v[member] = with[name];
        }
      } else if (!fillTemplate(v[member], with, used, where, key, why)) {
        return false;
      }
    }
  } else if (v.isArray()) {
    // Built anew because elements can vanish or multiply. With x = [1, 2], ["a", "$x", "b"]
    // becomes ["a", 1, 2, "b"]; with x null it becomes ["a", "b"].
    Json::Value filled(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      const std::string where = at + "[" + std::to_string(i) + "]";
      if (templateValue(v[i], name)) {
        if (!given(where)) return false;
        const Json::Value& x = with[name];
        // An empty array adds nothing and so has the same effect as null.
        if (x.isArray()) {
          for (const Json::Value& e : x) filled.append(e);
        } else if (!x.isNull()) {
          filled.append(x);
        }
        continue;
      }
      // Filled as a copy: the old array is left alone until it is replaced as a whole.
      Json::Value e = v[i];
      if (!fillTemplate(e, with, used, where, key, why)) return false;
      filled.append(e);
    }
    v = filled;
  }
  return true;
}

// The file with the templates it extends merged under it: each key of the
// extending file replaces the template's, except "with", whose members are
// merged one by one (a template may give values for the templates it
// extends).
bool loadMerged(const std::string& path, const std::string& templateDir, const std::string& shown, Json::Value& out,
                std::string& error, int depth) {
  // The model file itself has depth 0, so a chain of eight templates passes and a ninth is
  // refused. The limit also ends templates that extend each other in a circle.
  if (depth > 8) {
    error = shown + ": extends: templates extend each other too deep";
    return false;
  }
  std::string text;
  if (!readText(path, text)) {
    error = shown + ": cannot be read";
    return false;
  }
  Json::Value v;
  std::string why;
  if (!parseJson(text, v, why)) {
    error = shown + ": not valid JSON: " + why;
    return false;
  }
  if (!v.isObject()) {
    error = shown + ": must hold one object";
    return false;
  }
  // Taken as a copy, because the next line removes the member. "extends" must not reach the merged
  // result, where it would be an unknown key.
  const Json::Value base = v["extends"];
  v.removeMember("extends");
  if (base.isNull()) {
    out = v;
    return true;
  }
  // Only a bare name passes, without a slash or a leading dot; the folder and the ".json" ending
  // are added below.
  if (!base.isString() || base.asString().empty() || base.asString().find('/') != std::string::npos ||
      base.asString()[0] == '.') {
    error = shown + ": extends: must name a template of the templates folder";
    return false;
  }
  const std::string name = base.asString();
  Json::Value merged;
  // The template comes back with its own templates already merged in, so the keys laid over it
  // below always come from the file nearer to the model.
  if (!loadMerged(templateDir + "/" + name + ".json", templateDir, "templates/" + name + ".json", merged, error,
                  depth + 1)) {
    return false;
  }
  if (!v["with"].isNull() && !v["with"].isObject()) {
    error = shown + ": with: must be an object of template values";
    return false;
  }
  for (const std::string& key : v.getMemberNames()) {
    // Keys are replaced whole: a file that gives "blocks" loses all blocks of the template. Where
    // the template has no "with" object, this file's "with" is taken over whole too.
    if (key != "with" || !merged["with"].isObject()) {
      merged[key] = v[key];
      continue;
    }
    // With {a: 1, b: 2} in the template and {b: 3} in the file, the result is {a: 1, b: 3}.
    for (const std::string& value : v[key].getMemberNames()) merged[key][value] = v[key][value];
  }
  out = merged;
  return true;
}

// Fills the template values of a merged description from its "with".
bool fillTemplates(Json::Value& v, const std::string& shown, std::string& error) {
  // Taken out before filling, so that the given values are not searched for placeholders
  // themselves and "with" is not left over as an unknown key.
  Json::Value with = v["with"];
  v.removeMember("with");
  if (!with.isNull() && !with.isObject()) {
    error = shown + ": with: must be an object of template values";
    return false;
  }
  // An empty object lets the look-ups below run as usual; any placeholder is then reported as not
  // given.
  if (with.isNull()) with = Json::Value(Json::objectValue);
  std::set<std::string> used;
  std::string key, why;
  if (!fillTemplate(v, with, used, "", key, why)) {
    error = shown + ": " + key + ": " + why;
    return false;
  }
  // A value nobody asked for is an error, which catches misspelt names. It applies to values given
  // in a template as well, so removing a placeholder means removing its value too.
  for (const std::string& name : with.getMemberNames()) {
    if (used.count(name) == 0) {
      error = shown + ": with." + name + ": no template value of the description is \"$" + name + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

// These words are also what the reader accepts in a file, so changing one changes the format of
// the descriptions. "None" serves for display and is not accepted as input.
const char* converterName(Converter c) {
  switch (c) {
    case Converter::kStepToFloat: return "StepToFloat";
    case Converter::kNoteValue: return "NoteValue";
    case Converter::kToBool: return "ToBool";
    case Converter::kTrackingMode: return "TrackingMode";
    case Converter::kFilterSwitch: return "FilterSwitch";
    case Converter::kAngle: return "Angle";
    case Converter::kNone: break;
  }
  return "None";
}

// Reads the file in binary, so line ends stay as they are. An empty file is a success with an
// empty text; false means it could not be opened or reading broke off.
bool readText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Parses strictly: comments, repeated keys and text after the first value are faults. Without
// rejectDupKeys a second "min" in a parameter would silently replace the first.
bool parseJson(const std::string& text, Json::Value& out, std::string& error) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["allowComments"] = false;
  builder["rejectDupKeys"] = true;
  builder["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  return reader->parse(text.data(), text.data() + text.size(), &out, &error);
}

// Loads, fills and checks one description. The result is built in a local ModelFile and moved to
// out only on success, so a failed call leaves out untouched.
bool readModelFile(const std::string& path, const std::string& templateDir, ModelFile& out, std::string& error) {
  const size_t slash = path.find_last_of('/');
  // Messages show the last part of the path only: "models/x.json" is reported as "x.json". The
  // same text becomes ModelFile::file.
  const std::string shown = slash == std::string::npos ? path : path.substr(slash + 1);
  Json::Value v;
  if (!loadMerged(path, templateDir, shown, v, error, 0) || !fillTemplates(v, shown, error)) return false;
  Reader r{shown, {}};
  ModelFile m;
  m.file = shown;
  if (!r.model(v, m)) {
    error = r.error;
    return false;
  }
  out = std::move(m);
  return true;
}

}  // namespace iw::models
