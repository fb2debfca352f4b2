/*
 * Parses a JSON description with JsonCpp and walks it from the top down into a Description. A
 * Reader method takes a value, its path in the document and the object to fill, and returns false
 * at a fault, so the condition chains stop there and the failure passes up to parseDescription.
 * The chains run left to right, and their order counts where one field decides how the next is
 * read. A missing key reads as null, which the scalar readers take as "keep the default". Whether
 * models, nodes and images refer to existing entries is left to build.
 */
#include <json/json.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "tools/bundle/bundle.h"

namespace iw::bundle {

namespace {

// Selects the float reading in word; other kinds are read as integers.
constexpr int32_t kFloatKind = 3;

// Collects the first fault with the path of the value that caused it.
struct Reader {
  std::string error;

  // Returns false so that a caller can report and leave in one statement. A later message never
  // replaces the first. The text reads like "models[2].image: must be an unsigned 32-bit integer".
  bool fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }

  // Has to run before a key of v is looked up, since JsonCpp does not allow that on a number,
  // string or array. Null is refused as well, so an optional object needs its own null test first.
  // An unlisted key is a fault, which turns a misspelt optional key into a message instead of a
  // silent default.
  bool object(const Json::Value& v, const std::string& where, std::initializer_list<const char*> keys) {
    if (!v.isObject()) return fail(where, "must be an object");
    for (const std::string& name : v.getMemberNames()) {
      bool known = false;
      for (const char* k : keys) known = known || name == k;
      if (!known) return fail(where, "unknown key \"" + name + "\"");
    }
    return true;
  }

  // Null passes because a missing list counts as empty. Callers then loop up to size(), which
  // JsonCpp reports as 0 for a string or a number, so without this test a wrong type would pass
  // for an empty list.
  bool array(const Json::Value& v, const std::string& where) {
    if (!v.isNull() && !v.isArray()) return fail(where, "must be an array");
    return true;
  }

  // Null leaves out untouched, so the caller's initial value is the default. isInt goes by value,
  // not spelling: 2.0 is accepted as 2, while 2.5 and 3000000000 are refused.
  bool i32(const Json::Value& v, const std::string& where, int32_t& out) {
    if (v.isNull()) return true;
    if (!v.isInt()) return fail(where, "must be a 32-bit integer");
    out = v.asInt();
    return true;
  }

  // Follows i32, with the range 0 to 4294967295, so -1 is refused.
  bool u32(const Json::Value& v, const std::string& where, uint32_t& out) {
    if (v.isNull()) return true;
    if (!v.isUInt()) return fail(where, "must be an unsigned 32-bit integer");
    out = v.asUInt();
    return true;
  }

  // Numbers are not converted: 0 and 1 are faults here.
  bool boolean(const Json::Value& v, const std::string& where, bool& out) {
    if (v.isNull()) return true;
    if (!v.isBool()) return fail(where, "must be true or false");
    out = v.asBool();
    return true;
  }

  // A 32-bit value word: a float's bits for the float kind, else an int32
  // or uint32.
  bool word(const Json::Value& v, const std::string& where, int32_t kind, uint32_t& out) {
    if (v.isNull()) return true;
    // The kind decides, not the spelling: with the float kind a plain 1 is stored as the float
    // 1.0.
    if (kind == kFloatKind) {
      if (!v.isNumeric()) return fail(where, "must be a number");
      out = graph_image::floatWord(static_cast<float>(v.asDouble()));
      return true;
    }
    // The two tests together cover -2147483648 to 4294967295. -1 becomes 0xFFFFFFFF; 3000000000
    // fails isInt but passes isUInt below.
    if (v.isInt()) {
      out = static_cast<uint32_t>(v.asInt());
      return true;
    }
    if (v.isUInt()) {
      out = v.asUInt();
      return true;
    }
    return fail(where, "must be a 32-bit integer");
  }

  // Appends to out. A null element is a fault here, unlike a null given to u32: [1, null] stops
  // with a path ending in [1].
  bool u32List(const Json::Value& v, const std::string& where, std::vector<uint32_t>& out) {
    if (!array(v, where)) return false;
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      uint32_t x = 0;
      if (!v[i].isUInt()) return fail(where + "[" + std::to_string(i) + "]", "must be an unsigned 32-bit integer");
      x = v[i].asUInt();
      out.push_back(x);
    }
    return true;
  }

  bool attributes(const Json::Value& v, const std::string& where, std::vector<Attribute>& out) {
    if (!array(v, where)) return false;
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      std::string at = where + "[" + std::to_string(i) + "]";
      const Json::Value& a = v[i];
      if (!object(a, at, {"id", "kind", "value"})) return false;
      Attribute x;
      int32_t kind = 0;
      // kind is read ahead of value because word needs it to choose between float and integer.
      if (!i32(a["id"], at + ".id", x.id) || !i32(a["kind"], at + ".kind", kind) ||
          !word(a["value"], at + ".value", kind, x.value)) {
        return false;
      }
      // Read as signed but stored as unsigned, so a kind of -1 becomes 0xFFFFFFFF.
      x.kind = static_cast<uint32_t>(kind);
      out.push_back(x);
    }
    return true;
  }

  // object comes first to guard the lookups, and kind comes before minimum, maximum and default,
  // which are words of that kind. A minimum of 1 is stored as a float with kind 3 and as the
  // integer 1 with kind 0.
  bool parameter(const Json::Value& v, const std::string& at, Parameter& p) {
    return object(v, at, {"id", "kind", "inlet", "minimum", "maximum", "default", "attributes"}) &&
           i32(v["id"], at + ".id", p.id) && i32(v["kind"], at + ".kind", p.kind) &&
           i32(v["inlet"], at + ".inlet", p.inlet) && word(v["minimum"], at + ".minimum", p.kind, p.minimum) &&
           word(v["maximum"], at + ".maximum", p.kind, p.maximum) &&
           word(v["default"], at + ".default", p.kind, p.defaultValue) &&
           attributes(v["attributes"], at + ".attributes", p.attributes);
  }

  // As in parameter, kind has to be read before the limits that depend on it.
  bool output(const Json::Value& v, const std::string& at, Output& o) {
    return object(v, at, {"id", "kind", "valueIndex", "minimum", "maximum", "attributes"}) &&
           i32(v["id"], at + ".id", o.id) && i32(v["kind"], at + ".kind", o.kind) &&
           i32(v["valueIndex"], at + ".valueIndex", o.valueIndex) &&
           word(v["minimum"], at + ".minimum", o.kind, o.minimum) &&
           word(v["maximum"], at + ".maximum", o.kind, o.maximum) &&
           attributes(v["attributes"], at + ".attributes", o.attributes);
  }

  // The first condition only confirms that parameters and outputs are arrays; their elements are
  // read below it. A fault in a plain field is therefore reported before one inside a parameter.
  bool model(const Json::Value& v, const std::string& at, Model& m) {
    if (!object(v, at, {"id", "loadable", "image", "children", "parameters", "outputs", "attributes"}) ||
        !i32(v["id"], at + ".id", m.id) || !boolean(v["loadable"], at + ".loadable", m.loadable) ||
        !u32(v["image"], at + ".image", m.image) || !u32List(v["children"], at + ".children", m.children) ||
        !attributes(v["attributes"], at + ".attributes", m.attributes) ||
        !array(v["parameters"], at + ".parameters") || !array(v["outputs"], at + ".outputs")) {
      return false;
    }
    for (Json::ArrayIndex i = 0; i < v["parameters"].size(); ++i) {
      Parameter p;
      if (!parameter(v["parameters"][i], at + ".parameters[" + std::to_string(i) + "]", p)) return false;
      m.parameters.push_back(p);
    }
    for (Json::ArrayIndex i = 0; i < v["outputs"].size(); ++i) {
      Output o;
      if (!output(v["outputs"][i], at + ".outputs[" + std::to_string(i) + "]", o)) return false;
      m.outputs.push_back(o);
    }
    return true;
  }

  // Reads an entry of the description's own node list. The nodes of a program instance have other
  // keys and are read by a lambda of the same name inside instance.
  bool node(const Json::Value& v, const std::string& at, Node& n) {
    return object(v, at, {"type", "port", "choices", "attributes"}) && i32(v["type"], at + ".type", n.type) &&
           u32(v["port"], at + ".port", n.port) && u32List(v["choices"], at + ".choices", n.choices) &&
           attributes(v["attributes"], at + ".attributes", n.attributes);
  }

  // The names combine with OR, so ["input", "output"] sets both bits and a repeated name changes
  // nothing. An item that is not a string ends in the same fault as an unknown name.
  bool terminal(const Json::Value& v, const std::string& at, uint32_t& out) {
    if (v.isNull()) return true;
    if (!v.isArray()) return fail(at, "must be an array of \"wire\", \"input\" and \"output\"");
    for (const Json::Value& t : v) {
      std::string s = t.isString() ? t.asString() : "";
      if (s == "wire") {
        out |= graph_image::kWire;
      } else if (s == "input") {
        out |= graph_image::kInputTerminal;
      } else if (s == "output") {
        out |= graph_image::kOutputTerminal;
      } else {
        return fail(at, "must be an array of \"wire\", \"input\" and \"output\"");
      }
    }
    return true;
  }

  bool port(const Json::Value& v, const std::string& at, graph_image::Port& p) {
    if (!object(v, at, {"type", "subgraph", "terminal", "canonical", "inputCount", "firstInput", "outputCount",
                        "firstOutput", "params", "conditionMode", "clauses", "resource"})) {
      return false;
    }
    // Both keys end up in p.type, so only one may be given. A key set to null counts as absent.
    if (!v["type"].isNull() && !v["subgraph"].isNull()) return fail(at, "has both \"type\" and \"subgraph\"");
    uint32_t sub = 0;
    // Stays -1 when the key is missing.
    int32_t canonical = -1;
    if (!u32(v["type"], at + ".type", p.type) || !u32(v["subgraph"], at + ".subgraph", sub) ||
        !terminal(v["terminal"], at + ".terminal", p.terminal) ||
        !i32(v["canonical"], at + ".canonical", canonical) ||
        !u32(v["inputCount"], at + ".inputCount", p.inputCount) ||
        !u32(v["firstInput"], at + ".firstInput", p.firstInput) ||
        !u32(v["outputCount"], at + ".outputCount", p.outputCount) ||
        !u32(v["firstOutput"], at + ".firstOutput", p.firstOutput) ||
        !u32(v["conditionMode"], at + ".conditionMode", p.conditionMode) ||
        !u32(v["resource"], at + ".resource", p.resource) || !array(v["params"], at + ".params") ||
        !array(v["clauses"], at + ".clauses")) {
      return false;
    }
    // Runs after the chain because sub is only read and checked there.
    if (!v["subgraph"].isNull()) p.type = graph_image::subgraphType(sub);
    p.canonical = canonical;
    for (Json::ArrayIndex i = 0; i < v["params"].size(); ++i) {
      const Json::Value& e = v["params"][i];
      std::string pat = at + ".params[" + std::to_string(i) + "]";
      if (!object(e, pat, {"index", "int", "float"})) return false;
      uint32_t index = 0, value = 0;
      if (!u32(e["index"], pat + ".index", index)) return false;
      // "float" takes precedence over "int", and with neither the value stays 0. {"index": 2,
      // "int": -1} gives the pair 2 and 0xFFFFFFFF.
      if (!e["float"].isNull()) {
        if (!word(e["float"], pat + ".float", kFloatKind, value)) return false;
      } else if (!word(e["int"], pat + ".int", 0, value)) {
        return false;
      }
      p.params.push_back({index, value});
    }
    // A clause and its terms carry separate invert flags. The path grows with the nesting, so a
    // fault can name a place such as clauses[0].terms[1].bit within the port.
    for (Json::ArrayIndex i = 0; i < v["clauses"].size(); ++i) {
      const Json::Value& c = v["clauses"][i];
      std::string cat = at + ".clauses[" + std::to_string(i) + "]";
      graph_image::Clause clause;
      if (!object(c, cat, {"invert", "terms"}) || !boolean(c["invert"], cat + ".invert", clause.invert) ||
          !array(c["terms"], cat + ".terms")) {
        return false;
      }
      for (Json::ArrayIndex k = 0; k < c["terms"].size(); ++k) {
        const Json::Value& t = c["terms"][k];
        std::string tat = cat + ".terms[" + std::to_string(k) + "]";
        graph_image::Term term;
        if (!object(t, tat, {"bit", "invert"}) || !u32(t["bit"], tat + ".bit", term.bit) ||
            !boolean(t["invert"], tat + ".invert", term.invert)) {
          return false;
        }
        clause.terms.push_back(term);
      }
      p.clauses.push_back(clause);
    }
    return true;
  }

  // Serves both the root of a graph and the entries of its table, so the two accept the same keys.
  bool templ(const Json::Value& v, const std::string& at, graph_image::Template& t) {
    if (!object(v, at, {"channels", "ports", "resources"}) || !u32(v["channels"], at + ".channels", t.channels) ||
        !array(v["ports"], at + ".ports") || !array(v["resources"], at + ".resources")) {
      return false;
    }
    for (Json::ArrayIndex i = 0; i < v["ports"].size(); ++i) {
      graph_image::Port p;
      if (!port(v["ports"][i], at + ".ports[" + std::to_string(i) + "]", p)) return false;
      t.ports.push_back(p);
    }
    for (Json::ArrayIndex i = 0; i < v["resources"].size(); ++i) {
      std::vector<uint32_t> sizes;
      std::string rat = at + ".resources[" + std::to_string(i) + "]";
      if (!u32List(v["resources"][i], rat, sizes)) return false;
      // u32List takes a list of any length, so the count must be checked before the sizes are
      // picked out by position.
      if (sizes.size() != 3) return fail(rat, "must hold three byte sizes");
      t.resources.push_back({sizes[0], sizes[1], sizes[2]});
    }
    return true;
  }

  // "root" is required, because templ begins with object, which refuses null. "table" and "tableA"
  // may be left out.
  bool graph(const Json::Value& v, const std::string& at, graph_image::Writer& w) {
    if (!object(v, at, {"root", "table", "tableA"}) || !templ(v["root"], at + ".root", w.root) ||
        !array(v["table"], at + ".table") || !u32List(v["tableA"], at + ".tableA", w.tableA)) {
      return false;
    }
    for (Json::ArrayIndex i = 0; i < v["table"].size(); ++i) {
      graph_image::Template t;
      if (!templ(v["table"][i], at + ".table[" + std::to_string(i) + "]", t)) return false;
      w.table.push_back(t);
    }
    return true;
  }


  // A program word: an integer, {"float": x}, or a path the engine resolves
  // when it binds the image: {"port": [...]} or {"instance": [...]}.
  bool arg(const Json::Value& v, const std::string& at, program_image::Arg& out) {
    // A whole number is taken as an integer even when spelt 2.0, so a float word has to be written
    // {"float": 2.0}.
    if (v.isInt() || v.isUInt()) {
      uint32_t w = 0;
      if (!word(v, at, 0, w)) return false;
      out = program_image::word(w);
      return true;
    }
    if (!object(v, at, {"float", "port", "instance"})) return false;
    // With exactly one known key present, the code below can go by elimination: neither float nor
    // port leaves instance.
    if (v.size() != 1) return fail(at, "must hold one of \"float\", \"port\" and \"instance\"");
    if (!v["float"].isNull()) {
      uint32_t w = 0;
      if (!word(v["float"], at + ".float", kFloatKind, w)) return false;
      out = program_image::word(w);
      return true;
    }
    std::vector<uint32_t> path;
    bool port = !v["port"].isNull();
    if (!u32List(port ? v["port"] : v["instance"], at + (port ? ".port" : ".instance"), path)) return false;
    out = port ? program_image::portPath(path) : program_image::instancePath(path);
    return true;
  }

  // arg also accepts paths, but out holds bare 32-bit words with no room for one, so a path is a
  // fault here.
  bool words(const Json::Value& v, const std::string& at, std::vector<uint32_t>& out) {
    if (!array(v, at)) return false;
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      program_image::Arg a;
      std::string wat = at + "[" + std::to_string(i) + "]";
      if (!arg(v[i], wat, a)) return false;
      if (a.kind != program_image::Arg::kWord) return fail(wat, "must be a plain word");
      out.push_back(a.word);
    }
    return true;
  }

  // Inlet and outlet bindings share this form.
  bool binding(const Json::Value& v, const std::string& at, program_image::Binding& b) {
    return object(v, at, {"node", "index", "id", "nodeInlet"}) && u32(v["node"], at + ".node", b.node) &&
           u32(v["index"], at + ".index", b.index) && i32(v["id"], at + ".id", b.id) &&
           u32(v["nodeInlet"], at + ".nodeInlet", b.nodeInlet);
  }

  // Reads an array by calling each with an element, its path and a value-initialised T. An element
  // is added only after it has been read in full, and the first fault ends the loop. Elements
  // added before a fault stay in out, which does no harm because parseDescription then drops the
  // whole Description.
  template <class T, class F>
  bool list(const Json::Value& v, const std::string& at, std::vector<T>& out, F each) {
    if (!array(v, at)) return false;
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      T x{};
      if (!each(v[i], at + "[" + std::to_string(i) + "]", x)) return false;
      out.push_back(std::move(x));
    }
    return true;
  }

  // Reads a program instance and, through "children", the instances below it. The lambdas give the
  // element readers the signature that list expects, and child passes on depth + 1.
  bool instance(const Json::Value& v, const std::string& at, program_image::Instance& in, uint32_t depth) {
    // Bounds the recursion. The root has depth 0, so an instance at depth 64 is still read and a
    // child of it is refused.
    if (depth > 64) return fail(at, "instances nest too deep");
    if (!object(v, at, {"nodes", "initialValues", "links", "inletBindings", "outletBindings", "inletCount",
                        "outletCount", "children", "empty", "extra"})) {
      return false;
    }
    auto node = [this](const Json::Value& n, const std::string& nat, program_image::Node& out) {
      return object(n, nat, {"type", "outlets", "stateBytes", "flags", "args"}) &&
             u32(n["type"], nat + ".type", out.type) && u32(n["outlets"], nat + ".outlets", out.outlets) &&
             u32(n["stateBytes"], nat + ".stateBytes", out.stateBytes) &&
             u32(n["flags"], nat + ".flags", out.flags) &&
             list(n["args"], nat + ".args", out.args,
                  [this](const Json::Value& a, const std::string& aat, program_image::Arg& x) {
                    return arg(a, aat, x);
                  });
    };
    auto initial = [this](const Json::Value& n, const std::string& nat, program_image::InitialValue& out) {
      return object(n, nat, {"node", "index", "value"}) && u32(n["node"], nat + ".node", out.node) &&
             u32(n["index"], nat + ".index", out.index) && words(n["value"], nat + ".value", out.value);
    };
    auto link = [this](const Json::Value& n, const std::string& nat, program_image::Link& out) {
      return object(n, nat, {"source", "target", "outlet", "inlet"}) &&
             u32(n["source"], nat + ".source", out.source) && u32(n["target"], nat + ".target", out.target) &&
             u32(n["outlet"], nat + ".outlet", out.outlet) && u32(n["inlet"], nat + ".inlet", out.inlet);
    };
    auto bind = [this](const Json::Value& n, const std::string& nat, program_image::Binding& out) {
      return binding(n, nat, out);
    };
    auto child = [this, depth](const Json::Value& n, const std::string& nat, program_image::Instance& out) {
      return instance(n, nat, out, depth + 1);
    };
    if (!list(v["nodes"], at + ".nodes", in.nodes, node) ||
        !list(v["initialValues"], at + ".initialValues", in.initialValues, initial) ||
        !list(v["links"], at + ".links", in.links, link) ||
        !list(v["inletBindings"], at + ".inletBindings", in.inletBindings, bind) ||
        !list(v["outletBindings"], at + ".outletBindings", in.outletBindings, bind) ||
        !u32(v["inletCount"], at + ".inletCount", in.inletCount) ||
        !u32(v["outletCount"], at + ".outletCount", in.outletCount) ||
        !list(v["children"], at + ".children", in.children, child) ||
        !boolean(v["empty"], at + ".empty", in.empty)) {
      return false;
    }
    const Json::Value& extra = v["extra"];
    // object would refuse a missing "extra", so null is tested first and leaves the reserve at its
    // defaults.
    if (!extra.isNull()) {
      std::string eat = at + ".extra";
      program_image::Reserve& r = in.extra;
      if (!object(extra, eat, {"stateBytes", "nodes", "instances", "pointerSlots", "links", "intSlots"}) ||
          !u32(extra["stateBytes"], eat + ".stateBytes", r.stateBytes) ||
          !u32(extra["nodes"], eat + ".nodes", r.nodes) || !u32(extra["instances"], eat + ".instances", r.instances) ||
          !u32(extra["pointerSlots"], eat + ".pointerSlots", r.pointerSlots) ||
          !u32(extra["links"], eat + ".links", r.links) || !u32(extra["intSlots"], eat + ".intSlots", r.intSlots)) {
        return false;
      }
    }
    return true;
  }

  // Set-up entries form a tree of their own, under the same depth rule as instance.
  bool setup(const Json::Value& v, const std::string& at, program_image::SetupEntry& s, uint32_t depth) {
    if (depth > 64) return fail(at, "set-up entries nest too deep");
    auto child = [this, depth](const Json::Value& n, const std::string& nat, program_image::SetupEntry& out) {
      return setup(n, nat, out, depth + 1);
    };
    return object(v, at, {"child", "type", "children"}) && u32(v["child"], at + ".child", s.child) &&
           u32(v["type"], at + ".type", s.type) && list(v["children"], at + ".children", s.children, child);
  }

  bool program(const Json::Value& v, const std::string& at, program_image::Writer& w) {
    // A missing root is replaced by an empty object, which instance reads as all defaults. The
    // temporary lives until the whole condition has been evaluated, so the reference passed down
    // stays valid.
    if (!object(v, at, {"root", "setup", "portBindings", "valueBindings", "flags"}) ||
        !instance(v["root"].isNull() ? Json::Value(Json::objectValue) : v["root"], at + ".root", w.root, 0) ||
        !u32(v["flags"], at + ".flags", w.extraFlags)) {
      return false;
    }
    // hasSetup records that the key was there: an empty object sets it, a missing key does not.
    if (!v["setup"].isNull()) {
      w.hasSetup = true;
      if (!setup(v["setup"], at + ".setup", w.setup, 0)) return false;
    }
    auto portBinding = [this](const Json::Value& n, const std::string& nat, program_image::PortBinding& out) {
      return object(n, nat, {"port", "instance"}) && u32List(n["port"], nat + ".port", out.portPath) &&
             u32List(n["instance"], nat + ".instance", out.instancePath);
    };
    auto valueBinding = [this](const Json::Value& n, const std::string& nat, program_image::ValueBinding& out) {
      if (!object(n, nat, {"port", "id", "value", "kind", "setPort"}) ||
          !u32(n["id"], nat + ".id", out.id) || !words(n["value"], nat + ".value", out.value) ||
          !u32(n["kind"], nat + ".kind", out.kind) || !boolean(n["setPort"], nat + ".setPort", out.setPort)) {
        return false;
      }
      // The port is optional, but arg refuses null, hence the test in front.
      return n["port"].isNull() || arg(n["port"], nat + ".port", out.port);
    };
    return list(v["portBindings"], at + ".portBindings", w.portBindings, portBinding) &&
           list(v["valueBindings"], at + ".valueBindings", w.valueBindings, valueBinding);
  }

  bool image(const Json::Value& v, const std::string& at, Image& out) {
    if (!object(v, at, {"graph", "program", "words"})) return false;
    // Exactly one key is allowed, since an Image holds a single alternative; the branches below
    // pick which.
    if (v.size() != 1) return fail(at, "must hold one of \"graph\", \"program\" and \"words\"");
    if (!v["program"].isNull()) {
      program_image::Writer w;
      if (!program(v["program"], at + ".program", w)) return false;
      out = std::move(w);
      return true;
    }
    if (!v["graph"].isNull()) {
      graph_image::Writer w;
      if (!graph(v["graph"], at + ".graph", w)) return false;
      out = std::move(w);
      return true;
    }
    std::vector<uint32_t> words;
    if (!u32List(v["words"], at + ".words", words)) return false;
    out = std::move(words);
    return true;
  }

  // An element's position in its array is the number by which others refer to it, so document
  // order is kept: a model with image 1 means the second entry of "images".
  bool description(const Json::Value& v, Description& d) {
    if (!object(v, "description", {"images", "models", "nodes", "names", "headerPair"})) return false;
    const char* lists[] = {"images", "models", "nodes", "names"};
    // The four types are checked before an element is read, so a wrong list type is reported ahead
    // of a fault inside an image.
    for (const char* l : lists) {
      if (!array(v[l], l)) return false;
    }
    for (Json::ArrayIndex i = 0; i < v["images"].size(); ++i) {
      Image img;
      if (!image(v["images"][i], "images[" + std::to_string(i) + "]", img)) return false;
      d.images.push_back(std::move(img));
    }
    for (Json::ArrayIndex i = 0; i < v["models"].size(); ++i) {
      Model m;
      if (!model(v["models"][i], "models[" + std::to_string(i) + "]", m)) return false;
      d.models.push_back(std::move(m));
    }
    for (Json::ArrayIndex i = 0; i < v["nodes"].size(); ++i) {
      Node n;
      if (!node(v["nodes"][i], "nodes[" + std::to_string(i) + "]", n)) return false;
      d.nodes.push_back(std::move(n));
    }
    for (Json::ArrayIndex i = 0; i < v["names"].size(); ++i) {
      // Passing over a bad name would shift the entry numbers of the names after it, so it stops
      // the reading.
      if (!v["names"][i].isString()) return fail("names[" + std::to_string(i) + "]", "must be a string");
      d.names.push_back(v["names"][i].asString());
    }
    std::vector<uint32_t> pair;
    if (!u32List(v["headerPair"], "headerPair", pair)) return false;
    // A missing or empty list keeps both words at zero; one word or three is a fault.
    if (!pair.empty() && pair.size() != 2) return fail("headerPair", "must hold two words");
    if (pair.size() == 2) {
      d.headerPair[0] = pair[0];
      d.headerPair[1] = pair[1];
    }
    return true;
  }
};

}  // namespace

// Works on a local Description and moves it to out only on success, so a fault leaves the caller's
// object as it was. error receives either the JSON parser's text or the path and reason kept by
// the Reader.
bool parseDescription(const std::string& json, Description& out, std::string& error) {
  Json::CharReaderBuilder builder;
  // Comments in the text are still accepted, just not stored.
  builder["collectComments"] = false;
  // Without this a repeated key would silently replace the earlier value.
  builder["rejectDupKeys"] = true;
  // Makes further text after the root value a fault.
  builder["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string parseErrors;
  if (!reader->parse(json.data(), json.data() + json.size(), &root, &parseErrors)) {
    error = "not valid JSON: " + parseErrors;
    return false;
  }
  Reader r;
  Description d;
  if (!r.description(root, d)) {
    error = r.error;
    return false;
  }
  out = std::move(d);
  return true;
}

}  // namespace iw::bundle
