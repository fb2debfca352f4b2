/*
 * Compiles a frame and a folder of model descriptions into one bundle description, the descriptor
 * tables and the editor's model list. The frame is read first and says, per class of model, which
 * nodes, ports and programs the models go into. Each model is then checked against the catalogue,
 * lowered, and appended as a template, a program image and a record, whose numbers are positions
 * in growing vectors. Only when all models are lowered are the choices reordered and the reserves
 * sized, because both need the complete set. The first fault ends the run with a message in error.
 */
#include "tools/bundle/model_compiler.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "engine/blocks/getters.h"
#include "engine/blocks/registry.h"
#include "engine/catalog/model_catalog.h"
#include "engine/runtime/nodes/node.h"
#include "tools/bundle/model_lowering.h"

namespace iw::models {

namespace gi = iw::graph_image;
namespace pi = iw::program_image;

namespace {

// Where the models of one class go in the frame.
struct Embed {
  uint32_t node = 0;                 // the node record whose single model it is
  uint32_t graphTemplate = 0;        // the graph port the model's subgraph stands in
  uint32_t graphPort = 0;
  uint32_t image = 0;                // the program the model's program is part of
  std::vector<uint32_t> instance;    // its place there
  std::vector<uint32_t> path;        // the model's port from that program's port
};

// What the frame offers one class of models, plus the models that turned out to belong to it. A
// host with 0 inputs and 0 outputs counts as no place at all, and compileModels then refuses a
// model of that class.
struct Host {
  uint32_t inputs = 0;
  uint32_t outputs = 0;
  std::vector<uint32_t> choices;                                   // node records listing the models
  std::vector<std::pair<uint32_t, uint32_t>> ports;                // {table template, port} re-typed to a model
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> programs;  // {image, instance path} a program loads into
  std::vector<Embed> embeds;
  int32_t first = -1;          // the model the choices begin with: the one a released place keeps
  std::vector<size_t> models;  // indexes into the compiled models
};

// Room set aside at fixed places of one program for another program of the frame, independent of
// which models exist. Each path leads to an empty child instance of image.
struct Reserve {
  uint32_t image = 0;
  uint32_t fit = 0;  // the image whose program the children must hold
  std::vector<std::vector<uint32_t>> paths;
};

// The keys of the host table. className returns these same words, and the list of allowed keys
// under "hosts" in compileModels repeats them, so the three have to change together.
const char* const kClasses[] = {"block", "special", "amp", "split", "join", "input", "output"};

// Reads the parts of the frame that only this compiler understands. Each method returns false
// after a fault, so calls can be chained with ||, and the message is kept in error.
struct FrameReader {
  std::string error;

  bool fail(const std::string& key, const std::string& why) {
    // Only the first fault is kept: a caller may report again on the way out, as host does for
    // "programs", and the inner message is the more exact one.
    if (error.empty()) error = "frame.json: " + key + ": " + why;
    return false;
  }

  bool u32(const Json::Value& v, const std::string& at, uint32_t& out) {
    if (!v.isUInt()) return fail(at, "must be an unsigned integer");
    out = v.asUInt();
    return true;
  }

  bool list(const Json::Value& v, const std::string& at, std::vector<uint32_t>& out) {
    // A missing key reads as null and counts as an empty list. Values are appended, so out should
    // come in empty.
    if (v.isNull()) return true;
    if (!v.isArray()) return fail(at, "must be an array");
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
      uint32_t x = 0;
      if (!u32(v[i], at + "[" + std::to_string(i) + "]", x)) return false;
      out.push_back(x);
    }
    return true;
  }

  // Refuses keys outside the allowed list, so a misspelt optional key is reported and not silently
  // taken as absent.
  bool keys(const Json::Value& v, const std::string& at, std::initializer_list<const char*> allowed) {
    if (!v.isObject()) return fail(at, "must be an object");
    for (const std::string& name : v.getMemberNames()) {
      bool known = false;
      for (const char* k : allowed) known = known || name == k;
      if (!known) return fail(at + "." + name, "unknown key");
    }
    return true;
  }

  bool host(const Json::Value& v, const std::string& at, Host& h) {
    // keys comes first because it also proves that v is an object, which the look-ups by name
    // after it rely on.
    if (!keys(v, at, {"inputs", "outputs", "choices", "first", "ports", "programs", "embed"}) ||
        !u32(v["inputs"], at + ".inputs", h.inputs) || !u32(v["outputs"], at + ".outputs", h.outputs) ||
        !list(v["choices"], at + ".choices", h.choices)) {
      return false;
    }
    // The id is read as signed, since -1 in Host::first stands for "no model named".
    if (!v["first"].isNull()) {
      if (!v["first"].isInt()) return fail(at + ".first", "must be a model id");
      h.first = v["first"].asInt();
    }
    // A missing "ports" is null with size 0, so the loop does nothing; the same holds for
    // "programs" and "embed" below.
    for (Json::ArrayIndex i = 0; i < v["ports"].size(); ++i) {
      std::vector<uint32_t> p;
      if (!list(v["ports"][i], at + ".ports", p)) return false;
      if (p.size() != 2) return fail(at + ".ports", "each is [table template, port index]");
      h.ports.push_back({p[0], p[1]});
    }
    for (Json::ArrayIndex i = 0; i < v["programs"].size(); ++i) {
      const Json::Value& e = v["programs"][i];
      uint32_t image = 0;
      std::vector<uint32_t> path;
      if (!e.isArray() || e.size() != 2 || !u32(e[0], at + ".programs", image) || !list(e[1], at + ".programs", path)) {
        return fail(at + ".programs", "each is [image, instance path]");
      }
      h.programs.push_back({image, path});
    }
    for (Json::ArrayIndex i = 0; i < v["embed"].size(); ++i) {
      const Json::Value& e = v["embed"][i];
      const std::string eat = at + ".embed[" + std::to_string(i) + "]";
      Embed x;
      std::vector<uint32_t> port;
      if (!keys(e, eat, {"node", "port", "image", "instance", "path"}) || !u32(e["node"], eat + ".node", x.node) ||
          !list(e["port"], eat + ".port", port) || !u32(e["image"], eat + ".image", x.image) ||
          !list(e["instance"], eat + ".instance", x.instance) || !list(e["path"], eat + ".path", x.path)) {
        return false;
      }
      // Also catches a missing "port", which list accepts and leaves empty.
      if (port.size() != 2) return fail(eat + ".port", "is [table template, port index]");
      x.graphTemplate = port[0];
      x.graphPort = port[1];
      h.embeds.push_back(x);
    }
    return true;
  }
};

// Host ids are written as lower-case hexadecimal text without padding: 8453 becomes "0x2105".
std::string hex(uint32_t id) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", id);
  return b;
}

// Registry blocks by their name without "QvSPB_".
const std::map<std::string, BlockType>& blockNames() {
  // Built on the first call and kept for the life of the process, so the getters run once per
  // block type.
  static const std::map<std::string, BlockType> names = [] {
    std::map<std::string, BlockType> m;
    for (uint32_t i = 0; i < SPB_BLOCK_TYPE_COUNT; ++i) {
      // The desc may carry no name; such a block is entered under the empty text. Should two
      // blocks share a name, the later one in the table stays.
      const TorsaCore_Block_Desc* d = spb_getterTable[i]();
      std::string name = d->name != nullptr ? d->name : "";
      // rfind with position 0 can match at the very start only, which makes this a prefix test;
      // the six characters of the prefix are then cut off.
      if (name.rfind("QvSPB_", 0) == 0) name = name.substr(6);
      m[name] = {static_cast<uint32_t>(d->typeId), d->inputCount, d->outputCount};
    }
    return m;
  }();
  return names;
}

// Looks a block up by its name and, failing that, by its type id written in decimal. lowerModel
// receives this function as its way to resolve the block texts of a description.
bool findBlock(const std::string& name, BlockType& out) {
  const auto& names = blockNames();
  auto it = names.find(name);
  if (it != names.end()) {
    out = it->second;
    return true;
  }
  // At most eight digits are accepted, so the largest number is 99999999; it fits 32 bits and
  // std::stoul has no reason to throw.
  if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 9) {
    const uint32_t id = static_cast<uint32_t>(std::stoul(name));
    for (const auto& [n, t] : names) {
      if (t.type == id) {
        out = t;
        return true;
      }
    }
  }
  return false;
}

// Node state sizes from the engine's node registry.
struct NodeRegistry {
  TorsaCore_Id_Map map{};
  bool built = false;
  NodeRegistry() { built = node_buildRegistry(&map) == TORSACORE_OK; }
  ~NodeRegistry() {
    if (built) node_freeRegistry(&map);
  }
  bool size(uint32_t type, uint32_t& out) const {
    const TorsaCore_Node_Desc* d = built ? node_findType(&map, static_cast<int32_t>(type)) : nullptr;
    if (d == nullptr) return false;
    out = static_cast<uint32_t>(d->stateBytes);
    return true;
  }
};

// Follows a path of one-based child numbers from root, where 0 means "stay here". The path {2, 0,
// 1} leads to the second child and then to its first child; an empty path gives root itself. A
// number beyond the children gives nullptr. The pointer goes into the tree, so it lasts only while
// the child vectors along the way do not change.
pi::Instance* instanceAt(pi::Instance& root, const std::vector<uint32_t>& path) {
  pi::Instance* at = &root;
  for (uint32_t n : path) {
    if (n == 0) continue;
    if (n > at->children.size()) return nullptr;
    at = &at->children[n - 1];
  }
  return at;
}

// Takes the larger value field by field, because a place holds one of the programs at a time. 100
// state bytes with 2 nodes, widened by 60 bytes with 5 nodes, gives 100 bytes and 5 nodes, a size
// neither program has by itself.
void widen(pi::Reserve& r, const pi::Reserve& s) {
  r.stateBytes = std::max(r.stateBytes, s.stateBytes);
  r.nodes = std::max(r.nodes, s.nodes);
  r.instances = std::max(r.instances, s.instances);
  r.pointerSlots = std::max(r.pointerSlots, s.pointerSlots);
  r.links = std::max(r.links, s.links);
  r.intSlots = std::max(r.intSlots, s.intSlots);
}

// Picks the host class in order of precedence: catalogue kinds 0 to 3 decide alone, then the
// group's block kind, and only then the file's "special" flag. So the flag has no effect on a
// split or an amp. A null group is allowed and just skips the middle test.
std::string className(const ModelFile& m, const TorsaCore_Catalogue_Row& row, const TorsaCore_Group_Row* group) {
  switch (row.kind) {
    case 0: return "input";
    case 1: return "output";
    case 2: return "split";
    case 3: return "join";
    default: break;
  }
  if (group != nullptr && group->blockKind == 17) return "amp";
  return m.special ? "special" : "block";
}

// The words the catalogue kind allows for a model.
bool categoryFits(int32_t kind, const std::string& c) {
  // Some words fit several kinds: "reverb" goes with 9 and 8, "modulation" with 8 and with the
  // kinds that have no case of their own.
  switch (kind) {
    case 0: return c == "input";
    case 1: return c == "output";
    case 2: return c == "split";
    case 3: return c == "join";
    case 16: return c == "amp";
    case 19: return c == "cab";
    case 20: return c == "ir";
    case 9: return c == "room" || c == "reverb";
    case 8: return c == "delay" || c == "modulation" || c == "reverb";
    default:
      return c == "pedal" || c == "dynamics" || c == "eq" || c == "modulation" || c == "pitch" || c == "filter";
  }
}

// Turns a parameter word back into the JSON value it was read from. The word 0xFFFFFFFF gives -1
// for an int, and 0x3F800000 gives 1.0 for a float. An array parameter has no value and gives
// null.
Json::Value valueJson(int32_t kind, uint32_t word) {
  switch (kind) {
    case kBool: return Json::Value(word != 0);
    case kInt: return Json::Value(static_cast<int32_t>(word));
    case kFloat: {
      float f = 0;
      std::memcpy(&f, &word, 4);
      return Json::Value(static_cast<double>(f));
    }
    default: return Json::Value();
  }
}

const char* kindText(int32_t k) {
  switch (k) {
    case kBool: return "bool";
    case kInt: return "int";
    case kFloat: return "float";
    default: return "array";
  }
}

// Builds the editor's entry for one model. catalogIndex may be -1 if the catalogue has no index
// for the model. Optional keys such as "pending", "engineOnly" and "ui" are written only when they
// apply, so a reader has to treat a missing key as false or absent.
Json::Value modelJson(const ModelFile& m, int32_t catalogIndex) {
  Json::Value v(Json::objectValue);
  v["id"] = m.id;
  v["catalogIndex"] = catalogIndex;
  v["kind"] = m.category;
  v["name"] = m.name;
  v["group"] = m.group;
  if (m.pending) v["pending"] = true;
  Json::Value params(Json::arrayValue);
  for (size_t i = 0; i < m.parameters.size(); ++i) {
    const Parameter& p = m.parameters[i];
    Json::Value e(Json::objectValue);
    // The position is written next to the id because the two can differ: an id may be given in the
    // file, while the index is the parameter's place in the list.
    e["index"] = static_cast<Json::UInt>(i);
    e["id"] = p.id;
    e["name"] = p.name;
    e["kind"] = kindText(p.kind);
    if (p.kind != kArray) {
      e["min"] = valueJson(p.kind, p.range.min);
      e["max"] = valueJson(p.kind, p.range.max);
      e["default"] = valueJson(p.kind, p.range.def);
    }
    e["unit"] = p.unit;
    Json::Value hosts(Json::arrayValue);
    // Host ids from "host" and those from engine-only links end up in one list. The file reader
    // refuses a parameter with both keys, so one of the two loops finds nothing.
    for (uint32_t h : p.hosts) hosts.append(hex(h));
    for (const HostLink& l : p.links) hosts.append(hex(l.host));
    e["host"] = hosts;
    if (p.engineOnly) e["engineOnly"] = true;
    params.append(e);
  }
  Json::Value meters(Json::arrayValue);
  for (const Meter& mt : m.meters) {
    Json::Value e(Json::objectValue);
    e["id"] = mt.id;
    e["valueIndex"] = mt.valueIndex;
    e["min"] = mt.min;
    e["max"] = mt.max;
    meters.append(e);
  }
  Json::Value face(Json::objectValue);
  face["parameters"] = params;
  face["meters"] = meters;
  v["interface"] = face;
  if (!m.ui.isNull()) v["ui"] = m.ui;
  return v;
}

bool listModelFiles(const std::string& dir, std::vector<std::string>& out) {
  // The unique_ptr closes the directory on each way out; a null handle means it could not be
  // opened.
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return false;
  while (dirent* e = readdir(d.get())) {
    const std::string name = e->d_name;
    // Names must be longer than the suffix, so a file called just ".json" is left out. The frame
    // has a reader of its own and is no model.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0 && name != "frame.json") {
      out.push_back(name);
    }
  }
  // readdir promises no order; sorting makes it repeatable which faulty file is reported first.
  std::sort(out.begin(), out.end());
  return true;
}

}  // namespace

// Finds a block type by a linear walk over the registry and gives its sizes in the order
// coefficient, state, large. An unknown type returns false and leaves out as it was.
bool registryBlockSizes(uint32_t type, std::array<uint64_t, 3>& out) {
  for (uint32_t i = 0; i < SPB_BLOCK_TYPE_COUNT; ++i) {
    const TorsaCore_Block_Desc* d = spb_getterTable[i]();
    if (static_cast<uint32_t>(d->typeId) == type) {
      out = {d->coefBytes, d->stateBytes, d->largeBytes};
      return true;
    }
  }
  return false;
}

// Runs the whole compile in order: frame, descriptions, lowering, choices, reserves, tables, list.
// Out is filled at the very end, so a failed run leaves it unchanged and puts the reason in error.
bool compileModels(const std::string& dir, const CompileOptions& options, Compiled& out, std::string& error) {
  // The frame: the description of everything but the models, and where the
  // models go in it.
  std::string text;
  if (!readText(dir + "/frame.json", text)) {
    error = "frame.json: cannot be read in " + dir;
    return false;
  }
  Json::Value frame;
  std::string why;
  if (!parseJson(text, frame, why) || !frame.isObject()) {
    error = "frame.json: not valid JSON: " + why;
    return false;
  }
  FrameReader fr;
  std::map<std::string, Host> hosts;
  const Json::Value hostsJson = frame["hosts"];
  if (!fr.keys(hostsJson, "hosts", {"block", "special", "amp", "split", "join", "input", "output"})) {
    error = fr.error;
    return false;
  }
  for (const char* c : kClasses) {
    Host h;
    // A class the frame leaves out still gets an entry, with 0 inputs and outputs. That is
    // harmless until a model of the class turns up.
    if (!hostsJson[c].isNull() && !fr.host(hostsJson[c], std::string("hosts.") + c, h)) {
      error = fr.error;
      return false;
    }
    hosts[c] = h;
  }
  std::vector<Reserve> reserves;
  for (Json::ArrayIndex i = 0; i < frame["reserve"].size(); ++i) {
    const Json::Value& r = frame["reserve"][i];
    const std::string at = "reserve[" + std::to_string(i) + "]";
    Reserve x;
    if (!fr.keys(r, at, {"image", "fit", "paths"}) || !fr.u32(r["image"], at + ".image", x.image) ||
        !fr.u32(r["fit"], at + ".fit", x.fit)) {
      error = fr.error;
      return false;
    }
    for (Json::ArrayIndex k = 0; k < r["paths"].size(); ++k) {
      std::vector<uint32_t> p;
      if (!fr.list(r["paths"][k], at + ".paths", p)) {
        error = fr.error;
        return false;
      }
      x.paths.push_back(p);
    }
    reserves.push_back(x);
  }
  // Both keys are consumed above; what remains is the plain bundle description. It is written back
  // to text because parseDescription takes text.
  frame.removeMember("hosts");
  frame.removeMember("reserve");
  Json::StreamWriterBuilder plain;
  plain["indentation"] = "";
  bundle::Description d;
  if (!bundle::parseDescription(Json::writeString(plain, frame), d, why)) {
    error = "frame.json: " + why;
    return false;
  }
  // graphOf below takes the graph from image 0 with std::get, which would throw for any other kind
  // of image.
  if (d.images.empty() || !std::holds_alternative<gi::Writer>(d.images[0])) {
    error = "frame.json: images[0]: must be the graph";
    return false;
  }

  Circuits circuits;
  if (!options.circuits.empty() && !readCircuits(options.circuits, circuits, error)) return false;

  // The descriptions, checked against the catalogue.
  std::vector<std::string> names;
  if (!listModelFiles(dir, names)) {
    error = dir + ": cannot be listed";
    return false;
  }
  std::vector<ModelFile> models;
  for (const std::string& name : names) {
    ModelFile m;
    if (!readModelFile(dir + "/" + name, dir + "/templates", m, error)) return false;
    models.push_back(std::move(m));
  }
  // Order by id puts duplicates side by side for the check below, and it fixes the order in which
  // templates, images and records are numbered, whatever the files are called.
  std::sort(models.begin(), models.end(), [](const ModelFile& a, const ModelFile& b) { return a.id < b.id; });
  // Both maps are built before the first look-up by id or by index further down.
  catalog_buildIdMap();
  catalog_buildIndexMap();
  int32_t rowCount = 0;
  const TorsaCore_Catalogue_Row* rows = catalog_catalogueRows(&rowCount);
  for (size_t i = 0; i < models.size(); ++i) {
    const ModelFile& m = models[i];
    if (i > 0 && models[i - 1].id == m.id) {
      error = m.file + ": id: model " + std::to_string(m.id) + " is described by " + models[i - 1].file + " too";
      return false;
    }
    const TorsaCore_Catalogue_Row* row = catalog_rowOfId(m.id);
    if (row == nullptr) {
      error = m.file + ": id: model " + std::to_string(m.id) + " is not in the catalogue";
      return false;
    }
    if (row->kind != m.kind) {
      error = m.file + ": kind: the catalogue gives model " + std::to_string(m.id) + " kind " +
              std::to_string(row->kind) + ", not " + std::to_string(m.kind);
      return false;
    }
    if (static_cast<int32_t>(m.parameters.size()) != row->paramCount) {
      error = m.file + ": parameters: the catalogue gives model " + std::to_string(m.id) + " " +
              std::to_string(row->paramCount) + " parameters, the file has " + std::to_string(m.parameters.size());
      return false;
    }
    if (!categoryFits(m.kind, m.category)) {
      error = m.file + ": category: \"" + m.category + "\" does not fit catalogue kind " + std::to_string(m.kind);
      return false;
    }
  }
  // The reverse check: the loop above proves that each file has a catalogue row, this one that
  // each row has a file.
  for (int32_t r = 0; r < rowCount; ++r) {
    const bool described = std::any_of(models.begin(), models.end(), [&](const ModelFile& m) {
      return m.id == rows[r].modelId;
    });
    if (!described) {
      error = dir + ": catalogue model " + std::to_string(rows[r].modelId) + " has no description";
      return false;
    }
  }

  // Lowering: a template, a program and a record per model.
  NodeRegistry nodes;
  if (!nodes.built) {
    error = "the node registry cannot be built";
    return false;
  }
  auto nodeSizes = [&nodes](uint32_t type, uint32_t& bytes) { return nodes.size(type, bytes); };
  // The images grow below: the graph is looked up again each time.
  auto graphOf = [&d]() -> gi::Writer& { return std::get<gi::Writer>(d.images[0]); };
  // The number of templates before any model is added. Host references must lie below it, so the
  // frame can name its own templates only and not those appended here.
  const uint32_t frameTemplates = static_cast<uint32_t>(graphOf().table.size());
  // Copies of the lowered program roots, one per model in the same order, kept for sizing the
  // reserves after the programs have moved into the images.
  std::vector<pi::Instance> roots(models.size());
  for (size_t i = 0; i < models.size(); ++i) {
    const ModelFile& m = models[i];
    const TorsaCore_Catalogue_Row* row = catalog_rowOfId(m.id);
    // Stays -1 when the model has no index, and the group row is then null, which className
    // accepts.
    int32_t index = -1;
    catalog_findIndex(m.id, &index);
    const TorsaCore_Group_Row* groupRow = index >= 0 ? catalog_groupRowOfIndex(index) : nullptr;
    Host& host = hosts[className(m, *row, groupRow)];
    if (host.inputs == 0 && host.outputs == 0) {
      error = m.file + ": the frame has no place for " + className(m, *row, groupRow) + " models";
      return false;
    }
    host.models.push_back(i);
    Lowered lowered;
    // The empty path lowers the model as a program of its own; embedded copies are lowered
    // separately further down.
    if (!lowerModel(m, host.inputs, host.outputs, findBlock, circuits, {}, lowered, error)) return false;
    // The template's number is the table size before the push. The program's setup type and the
    // ports' fits refer to the template by it.
    const uint32_t k = static_cast<uint32_t>(graphOf().table.size());
    graphOf().table.push_back(lowered.tmpl);
    pi::Writer program;
    program.root = lowered.root;
    program.hasSetup = true;
    program.setup.type = gi::subgraphType(k);
    program.valueBindings = lowered.defaults;
    if (!program.fillStateSizes(nodeSizes)) {
      error = m.file + ": a control node type is unknown";
      return false;
    }
    // Copied after fillStateSizes, so that reservationOf later sees the sizes, and before the
    // program is moved away.
    roots[i] = program.root;
    bundle::Model record;
    record.id = m.id;
    record.image = static_cast<uint32_t>(d.images.size());
    record.parameters = lowered.parameters;
    record.outputs = lowered.outputs;
    record.attributes = m.attributes;
    d.images.push_back(std::move(program));
    // Taken only after the push_back above, which may move all images. No image is added in the
    // rest of this pass, so the reference holds until its end.
    gi::Writer& graph = graphOf();
    const uint32_t recordIndex = static_cast<uint32_t>(d.models.size());
    d.models.push_back(record);
    for (uint32_t n : host.choices) {
      if (n >= d.nodes.size()) {
        error = "frame.json: hosts: node " + std::to_string(n) + " does not exist";
        return false;
      }
      d.nodes[n].choices.push_back(recordIndex);
    }
    for (const auto& [t, p] : host.ports) {
      if (t >= frameTemplates || p >= graph.table[t].ports.size()) {
        error = "frame.json: hosts: port " + std::to_string(p) + " of template " + std::to_string(t) + " does not exist";
        return false;
      }
      graph.table[t].ports[p].fits.push_back(k);
    }
    // A model that is part of a fixed program: its subgraph stands in the
    // graph port, its program in the program's place for it.
    for (const Embed& e : host.embeds) {
      // The current model is already in the list, so a size above 1 means that an earlier one took
      // the fixed place.
      if (host.models.size() > 1) {
        error = m.file + ": the frame's fixed place for this kind holds one model, " +
                models[host.models[0]].file + " stands there";
        return false;
      }
      if (e.node >= d.nodes.size() || e.graphTemplate >= frameTemplates ||
          e.graphPort >= graph.table[e.graphTemplate].ports.size() || e.image >= d.images.size() ||
          !std::holds_alternative<pi::Writer>(d.images[e.image])) {
        error = "frame.json: hosts: an embed names a node, port or program that does not exist";
        return false;
      }
      // Assigned and not appended: the node of a fixed place has this one model as its whole
      // choice.
      d.nodes[e.node].choices = {recordIndex};
      graph.table[e.graphTemplate].ports[e.graphPort].type = gi::subgraphType(k);
      // Lowered a second time with the embed's path, since the result above is meant for a
      // stand-alone program and not for a part of this one.
      Lowered placed;
      if (!lowerModel(m, host.inputs, host.outputs, findBlock, circuits, e.path, placed, error)) return false;
      pi::Writer& app = std::get<pi::Writer>(d.images[e.image]);
      pi::Instance* at = instanceAt(app.root, e.instance);
      // An empty path would yield the root, and the assignment below would then replace the entire
      // program.
      if (at == nullptr || e.instance.empty()) {
        error = "frame.json: hosts: an embed names no child instance";
        return false;
      }
      *at = placed.root;
      app.valueBindings.insert(app.valueBindings.end(), placed.defaults.begin(), placed.defaults.end());
      // The newly placed nodes have no sizes yet, so the enclosing program is filled again.
      if (!app.fillStateSizes(nodeSizes)) {
        error = m.file + ": a control node type is unknown";
        return false;
      }
    }
  }

  // Brings each class's preferred model to the front of its choice lists. This waits until all
  // models are lowered, because the lists grow with each one.
  for (const char* c : kClasses) {
    const Host& host = hosts[c];
    if (host.first < 0) continue;
    int32_t record = -1;
    // An id without a record leaves -1, which as an unsigned number is found in no list and so
    // leads to the error below.
    for (uint32_t r = 0; r < d.models.size(); ++r) {
      if (d.models[r].id == host.first) record = static_cast<int32_t>(r);
    }
    for (uint32_t n : host.choices) {
      std::vector<uint32_t>& choices = d.nodes[n].choices;
      auto it = std::find(choices.begin(), choices.end(), static_cast<uint32_t>(record));
      if (it == choices.end()) {
        error = std::string("frame.json: hosts.") + c + ".first: model " + std::to_string(host.first) +
                " is not one of the place's models";
        return false;
      }
      // Moves one element to the front and keeps the order of the rest: with 9 as the wanted
      // record, {4, 7, 9} becomes {9, 4, 7}.
      std::rotate(choices.begin(), it, it + 1);
    }
  }

  // Room for the largest program that loads at each place; classes may share one.
  std::map<std::pair<uint32_t, std::vector<uint32_t>>, pi::Reserve> places;
  for (const char* c : kClasses) {
    const Host& host = hosts[c];
    for (const auto& place : host.programs) {
      pi::Reserve& need = places[place];
      for (size_t i : host.models) widen(need, pi::reservationOf(roots[i]));
    }
  }
  for (const auto& [place, need] : places) {
    const auto& [image, path] = place;
    // The image number and its kind are tested before std::get, and a failed test falls into the
    // same error as a path that leads nowhere. The place must be an empty instance, since one with
    // content has no room to offer.
    pi::Instance* at = image < d.images.size() && std::holds_alternative<pi::Writer>(d.images[image])
                           ? instanceAt(std::get<pi::Writer>(d.images[image]).root, path)
                           : nullptr;
    if (at == nullptr || !at->empty) {
      error = "frame.json: hosts: programs: " + std::to_string(image) + " names no empty child instance";
      return false;
    }
    at->extra = need;
  }
  // Comes after the places above and assigns as well, so for an instance named by both the frame's
  // explicit reserve stands.
  for (const Reserve& r : reserves) {
    if (r.fit >= d.images.size() || r.image >= d.images.size() || !std::holds_alternative<pi::Writer>(d.images[r.fit]) ||
        !std::holds_alternative<pi::Writer>(d.images[r.image])) {
      error = "frame.json: reserve: names an image that is no program";
      return false;
    }
    const pi::Reserve need = pi::reservationOf(std::get<pi::Writer>(d.images[r.fit]).root);
    for (const auto& path : r.paths) {
      pi::Instance* at = instanceAt(std::get<pi::Writer>(d.images[r.image]).root, path);
      if (at == nullptr || !at->empty) {
        error = "frame.json: reserve: names no empty child instance";
        return false;
      }
      at->extra = need;
    }
  }

  // The core's descriptor tables.
  std::vector<DescriptorTable> own;
  DescriptorTable shared[2];
  const ModelFile* sharedFirst[2] = {nullptr, nullptr};
  shared[0].name = "cabinet";
  shared[1].name = "room";
  for (const ModelFile& m : models) {
    // A model without a "table" word contributes no descriptor rows.
    if (m.table.empty()) continue;
    DescriptorTable t;
    if (!describeModel(m, t.rows, t.engineParams, error)) return false;
    if (m.table == "own") {
      catalog_findIndex(m.id, &t.model);
      if (t.model < 0) {
        error = m.file + ": table: the model has no catalog index to name its table by";
        return false;
      }
      t.name = m.file;
      own.push_back(t);
      continue;
    }
    // The file reader admits just "own", "cabinet" and "room", so what is left here is "room".
    const int s = m.table == "cabinet" ? 0 : 1;
    // The first model by id sets the shared table; each later one must describe exactly the same
    // rows and engine parameters, since one table serves them all.
    if (sharedFirst[s] == nullptr) {
      sharedFirst[s] = &m;
      shared[s].rows = t.rows;
      shared[s].engineParams = t.engineParams;
    } else if (shared[s].rows != t.rows || shared[s].engineParams != t.engineParams) {
      error = m.file + ": parameters: the interface differs from " + sharedFirst[s]->file + "'s, and the " +
              shared[s].name + " table is shared";
      return false;
    }
  }
  // Sorted before the shared tables are added, so own tables run by catalogue index and cabinet
  // and room follow at the end.
  std::sort(own.begin(), own.end(), [](const DescriptorTable& a, const DescriptorTable& b) { return a.model < b.model; });
  for (int s = 0; s < 2; ++s) {
    if (sharedFirst[s] != nullptr) own.push_back(shared[s]);
  }

  Json::Value list(Json::objectValue);
  list["format"] = 1;
  Json::Value entries(Json::arrayValue);
  for (const ModelFile& m : models) {
    int32_t index = -1;
    catalog_findIndex(m.id, &index);
    entries.append(modelJson(m, index));
  }
  list["models"] = entries;
  Json::StreamWriterBuilder pretty;
  pretty["indentation"] = "  ";
  // Nine significant digits are enough to bring any 32-bit float back unchanged; fewer could shift
  // a range end.
  pretty["precision"] = 9;

  out.description = std::move(d);
  out.tables = std::move(own);
  out.modelsJson = Json::writeString(pretty, list) + "\n";
  out.models = std::move(models);
  return true;
}

bool buildModels(const std::string& dir, const CompileOptions& options, Compiled& compiled, bundle::Files& files,
                 std::string& error) {
  // compiled is already filled when bundle::build fails, so its content alone does not prove that
  // files was written.
  if (!compileModels(dir, options, compiled, error)) return false;
  return bundle::build(compiled.description, registryBlockSizes, files, error);
}

}  // namespace iw::models
