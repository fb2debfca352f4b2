/*
 * Checks a description's cross-references, then lays it out as files in one forward pass. The
 * image pack comes first, because sizing a graph can still fail; the database step after it has no
 * failure exit. Fixed-size tables are reserved as zeros, and a record is encoded once the lists it
 * points to have been appended further back. The bytes sit in one growing vector, so positions are
 * kept as offsets, not pointers. Node records are finished before the models, which copy them into
 * their child tables.
 */
#include "tools/bundle/bundle.h"

#include <cstring>

#include "engine/runtime/resources/crc32.h"
#include "engine/runtime/resources/resource_format.h"

namespace iw::bundle {

namespace {

// Appends fixed-size records to a growing file and hands back their offsets.
struct Out {
  std::vector<uint8_t> bytes;
  // Grows the file by n zero bytes and returns where they start. writeIndex relies on the zeros
  // for the terminator of a name.
  uint32_t reserve(uint64_t n) {
    uint32_t at = static_cast<uint32_t>(bytes.size());
    bytes.resize(bytes.size() + n, 0);
    return at;
  }
  // The pointer holds only until the next reserve, which may move the buffer, so nested data is
  // appended before this is called.
  uint8_t* at(uint32_t offset) { return bytes.data() + offset; }
};

// Returns the count and byte offset for the owning record. An empty list takes no space and gets
// table 0.
TorsaCore_Attribute_Ref writeAttributes(Out& out, const std::vector<Attribute>& list) {
  TorsaCore_Attribute_Ref ref{static_cast<uint32_t>(list.size()), 0};
  if (list.empty()) return ref;
  ref.table = out.reserve(list.size() * TORSACORE_ATTRIBUTE_BYTES);
  for (size_t i = 0; i < list.size(); ++i) {
    TorsaCore_Attribute a{list[i].id, list[i].kind, list[i].value};
    res_encodeAttribute(&a, out.at(ref.table + static_cast<uint32_t>(i) * TORSACORE_ATTRIBUTE_BYTES));
  }
  return ref;
}

// Turns a pack entry into words, whichever form it was described in. A graph has its sizes filled
// in place, which is why the description is not const on this path.
bool imageWords(Image& image, const graph_image::BlockSizes& sizes, std::vector<uint32_t>& words, size_t n,
                std::string& error) {
  if (auto* graph = std::get_if<graph_image::Writer>(&image)) {
    if (!graph->fillSizes(sizes)) {
      error = "image " + std::to_string(n) + ": a block type is unknown or subgraphs nest in a cycle";
      return false;
    }
    words = graph->write().words;
  } else if (auto* program = std::get_if<program_image::Writer>(&image)) {
    words = program->write().words;
  } else {
    words = std::get<std::vector<uint32_t>>(image);
  }
  return true;
}

// The order is header, entry table, images. Reserving the table whole keeps entry n at index + n *
// entry size. file is assigned only on success.
bool writePack(Description& d, const graph_image::BlockSizes& sizes, std::vector<uint8_t>& file,
               std::string& error) {
  Out out;
  uint32_t header = out.reserve(TORSACORE_PACK_HEADER_BYTES);
  uint32_t index = out.reserve(d.images.size() * TORSACORE_PACK_ENTRY_BYTES);
  // Positions in the pack count 32-bit words, hence the division by 4 here and for data below;
  // reserve works in bytes.
  TorsaCore_Pack_Header h{TORSACORE_PACK_MAGIC, 0, static_cast<uint32_t>(d.images.size()), index / 4, 0, 0};
  res_encodePackHeader(&h, out.at(header));
  for (size_t n = 0; n < d.images.size(); ++n) {
    std::vector<uint32_t> words;
    if (!imageWords(d.images[n], sizes, words, n, error)) return false;
    uint32_t data = out.reserve(words.size() * 4);
    for (size_t w = 0; w < words.size(); ++w) {
      uint8_t* p = out.at(data + static_cast<uint32_t>(w) * 4);
      // Least significant byte first on any host: 0x11223344 is stored as 44 33 22 11.
      for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(words[w] >> (8 * b));
    }
    TorsaCore_Pack_Entry e{static_cast<uint32_t>(words.size()), data / 4};
    res_encodePackEntry(&e, out.at(index + static_cast<uint32_t>(n) * TORSACORE_PACK_ENTRY_BYTES));
  }
  file = std::move(out.bytes);
  return true;
}

// Writes the header, the entry table, then the names end to end with a zero byte after each. An
// entry holds the offset from the first name, not from the file start: "ab" and "cde" get offsets
// 0 and 3, and lengths 2 and 3 without the terminator.
void writeIndex(const Description& d, Out& out) {
  uint32_t start = out.reserve(TORSACORE_INDEX_HEADER_BYTES);
  TorsaCore_Index_Header h{static_cast<uint32_t>(d.names.size()), 0};
  res_encodeIndexHeader(&h, out.at(start));
  uint32_t entries = out.reserve(d.names.size() * TORSACORE_INDEX_ENTRY_BYTES);
  uint32_t names = static_cast<uint32_t>(out.bytes.size());
  for (size_t n = 0; n < d.names.size(); ++n) {
    const std::string& name = d.names[n];
    uint32_t at = out.reserve(name.size() + 1);
    std::memcpy(out.at(at), name.data(), name.size());
    uint32_t crc = 0;
    util_crc32Init(&crc);
    util_crc32Update(&crc, name.data(), name.size());
    TorsaCore_Index_Entry e{at - names, crc, static_cast<uint32_t>(name.size())};
    res_encodeIndexEntry(&e, out.at(entries + static_cast<uint32_t>(n) * TORSACORE_INDEX_ENTRY_BYTES));
  }
  // Keep the tables after it word-aligned.
  while (out.bytes.size() % 4 != 0) out.bytes.push_back(0);
}

// Appends the attributes and choices of node n and returns the record that points at them. The
// record is kept in written, so asking for n again gives the same offsets and appends nothing.
TorsaCore_Node_Record nodeRecord(const Description& d, uint32_t n, Out& out,
                                 std::vector<TorsaCore_Node_Record>& written) {
  if (written[n].index >= 0) return written[n];
  const Node& node = d.nodes[n];
  TorsaCore_Node_Record r{};
  r.attributes = writeAttributes(out, node.attributes);
  r.typeId = node.type;
  r.index = static_cast<int32_t>(n);
  r.port = node.port;
  r.choiceCount = static_cast<uint32_t>(node.choices.size());
  // -1 stands for no choices as well as for several: {4} gives 4, {4, 7} gives -1.
  r.singleModel = node.choices.size() == 1 ? static_cast<int32_t>(node.choices[0]) : -1;
  if (!node.choices.empty()) {
    r.choiceList = out.reserve(node.choices.size() * TORSACORE_CHOICE_BYTES);
    for (size_t c = 0; c < node.choices.size(); ++c) {
      uint8_t* p = out.at(r.choiceList + static_cast<uint32_t>(c) * TORSACORE_CHOICE_BYTES);
      for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(node.choices[c] >> (8 * b));
    }
  }
  written[n] = r;
  return r;
}

// Confirms that choices, images and child nodes name existing entries. build indexes written by
// child number with no test of its own, so it depends on this.
bool check(const Description& d, std::string& error) {
  for (size_t n = 0; n < d.names.size(); ++n) {
    if (d.names[n].size() + 1 > TORSACORE_INDEX_NAME_BUFFER) {
      error = "name " + std::to_string(n) + " is longer than 95 bytes";
      return false;
    }
  }
  for (size_t n = 0; n < d.nodes.size(); ++n) {
    for (uint32_t c : d.nodes[n].choices) {
      if (c >= d.models.size()) {
        error = "node " + std::to_string(n) + ": model choice " + std::to_string(c) + " does not exist";
        return false;
      }
    }
  }
  for (size_t m = 0; m < d.models.size(); ++m) {
    if (d.models[m].image >= d.images.size()) {
      error = "model " + std::to_string(m) + ": image " + std::to_string(d.models[m].image) + " does not exist";
      return false;
    }
    for (uint32_t c : d.models[m].children) {
      if (c >= d.nodes.size()) {
        error = "model " + std::to_string(m) + ": child node " + std::to_string(c) + " does not exist";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Both steps that can fail come before the database is started, and neither changes files when it
// fails. Graphs in d may already have been sized by then.
bool build(Description& d, const graph_image::BlockSizes& sizes, Files& files, std::string& error,
           Layout* layout) {
  if (!check(d, error)) return false;
  if (!writePack(d, sizes, files.imagePack, error)) return false;

  Out db;
  uint32_t header = db.reserve(TORSACORE_MODEL_DB_HEADER_BYTES);
  uint32_t indexAt = static_cast<uint32_t>(db.bytes.size());
  writeIndex(d, db);
  uint32_t pair = db.reserve(TORSACORE_HEADER_PAIR_BYTES);
  for (int w = 0; w < 2; ++w) {
    for (int b = 0; b < 4; ++b) db.at(pair + 4 * w)[b] = static_cast<uint8_t>(d.headerPair[w] >> (8 * b));
  }
  // Both tables are reserved whole so that a record is found by multiplication; lists of varying
  // length go behind them.
  uint32_t models = db.reserve(d.models.size() * TORSACORE_MODEL_RECORD_BYTES);
  uint32_t nodes = db.reserve(d.nodes.size() * TORSACORE_NODE_RECORD_BYTES);

  std::vector<TorsaCore_Node_Record> written(d.nodes.size());
  // 0 is a valid node number, so -1 marks a record not yet written.
  for (TorsaCore_Node_Record& r : written) r.index = -1;
  for (uint32_t n = 0; n < d.nodes.size(); ++n) {
    // The record is fetched before db.at is taken, because nodeRecord appends and may move the
    // buffer.
    TorsaCore_Node_Record r = nodeRecord(d, n, db, written);
    res_encodeNodeRecord(&r, db.at(nodes + n * TORSACORE_NODE_RECORD_BYTES));
  }
  for (uint32_t m = 0; m < d.models.size(); ++m) {
    const Model& model = d.models[m];
    TorsaCore_Model_Db_Record r{};
    r.attributes = writeAttributes(db, model.attributes);
    r.modelId = model.id;
    r.index = m;
    r.notLoadable = model.loadable ? 0 : 1;
    r.image = model.image;
    r.childCount = static_cast<uint32_t>(model.children.size());
    if (!model.children.empty()) {
      r.childTable = db.reserve(model.children.size() * TORSACORE_NODE_RECORD_BYTES);
      for (size_t c = 0; c < model.children.size(); ++c) {
        // The copy keeps the original's offsets, so both records share one set of attributes and
        // choices.
        TorsaCore_Node_Record child = written[model.children[c]];
        res_encodeNodeRecord(&child, db.at(r.childTable + static_cast<uint32_t>(c) * TORSACORE_NODE_RECORD_BYTES));
      }
    }
    r.paramCount = static_cast<uint32_t>(model.parameters.size());
    if (!model.parameters.empty()) {
      r.paramTable = db.reserve(model.parameters.size() * TORSACORE_PARAM_ENTRY_BYTES);
      for (size_t p = 0; p < model.parameters.size(); ++p) {
        const Parameter& in = model.parameters[p];
        TorsaCore_Param_Entry e{writeAttributes(db, in.attributes), in.id, in.kind, in.inlet,
                                in.minimum, in.maximum, in.defaultValue};
        res_encodeParamEntry(&e, db.at(r.paramTable + static_cast<uint32_t>(p) * TORSACORE_PARAM_ENTRY_BYTES));
      }
    }
    r.outputCount = static_cast<uint32_t>(model.outputs.size());
    if (!model.outputs.empty()) {
      r.outputTable = db.reserve(model.outputs.size() * TORSACORE_OUTPUT_ENTRY_BYTES);
      for (size_t o = 0; o < model.outputs.size(); ++o) {
        const Output& in = model.outputs[o];
        TorsaCore_Output_Entry e{writeAttributes(db, in.attributes), in.id, in.kind, in.valueIndex, in.minimum,
                                 in.maximum};
        res_encodeOutputEntry(&e, db.at(r.outputTable + static_cast<uint32_t>(o) * TORSACORE_OUTPUT_ENTRY_BYTES));
      }
    }
    res_encodeModelRecord(&r, db.at(models + m * TORSACORE_MODEL_RECORD_BYTES));
  }

  TorsaCore_Model_Db_Header h{};
  h.magic = TORSACORE_MODEL_DB_MAGIC;
  h.entryIndexOffset = indexAt;
  h.headerPairOffset = pair;
  h.modelTable = models;
  h.modelCount = static_cast<uint32_t>(d.models.size());
  h.nodeTable = nodes;
  h.nodeCount = static_cast<uint32_t>(d.nodes.size());
  res_encodeModelDbHeader(&h, db.at(header));

  // Taken after the header is encoded and before the bytes are moved away. The cut at pair keeps
  // the header and the padded index.
  files.entryIndex.assign(db.bytes.begin(), db.bytes.begin() + pair);
  files.modelDatabase = std::move(db.bytes);
  if (layout != nullptr) *layout = Layout{indexAt, models, nodes};
  return true;
}

}  // namespace iw::bundle
