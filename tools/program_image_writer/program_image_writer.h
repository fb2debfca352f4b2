// Writes program images: the word tables from which the engine builds trees
// of control programs on graph ports. Tests and the resource-bundle builder
// describe instances, nodes, links and bindings as plain records here
// instead of packing words by hand.
//
// Offsets in the written image are word indices from its start. Port handles
// cannot be known before the image is bound, so every port handle (in a
// node's creation arguments or a value binding) is written as a port path
// with an id fix-up that the engine resolves; instance references likewise.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace iw::program_image {

// A creation argument or handle word: a plain word, or a path the engine
// replaces by a port handle (from the bound port) or by an instance's byte
// distance from the root instance record.
struct Arg {
  enum Kind { kWord, kPortPath, kInstancePath };
  Kind kind = kWord;
  uint32_t word = 0;
  std::vector<uint32_t> path;  // each index n >= 1 selects child n, 0 stays
};

Arg word(uint32_t w);
Arg floatWord(float f);
Arg portPath(std::vector<uint32_t> path);
Arg instancePath(std::vector<uint32_t> path);
uint32_t floatBits(float f);

struct Node {
  uint32_t type = 0;
  uint32_t outlets = 0;
  uint32_t stateBytes = 0;  // the type's state size
  uint32_t flags = 0;       // bit 0: skipped while the environment's flags bit 0 is set
  std::vector<Arg> args;
};

struct InitialValue {
  uint32_t node = 0;
  uint32_t index = 0;  // the set-value index
  std::vector<uint32_t> value;
};

struct Link {
  uint32_t source = 0;
  uint32_t target = 0;
  uint32_t outlet = 0;
  uint32_t inlet = 0;
};

// An entry of the program inlet (outlet) table: index of the entry, the id
// callers address it by, and the node inlet it leads to.
struct Binding {
  uint32_t node = 0;
  uint32_t index = 0;
  int32_t id = 0;
  uint32_t nodeInlet = 0;
};

// What a child reserves from its parent's arenas, beyond what its own
// description and subtree need (room for later loads into the child).
struct Reserve {
  uint32_t stateBytes = 0;
  uint32_t nodes = 0;
  uint32_t instances = 0;
  uint32_t pointerSlots = 0;
  uint32_t links = 0;
  uint32_t intSlots = 0;
};

struct Instance {
  std::vector<Node> nodes;  // node index = position
  std::vector<InitialValue> initialValues;
  std::vector<Link> links;
  std::vector<Binding> inletBindings;
  std::vector<Binding> outletBindings;
  // Table sizes; at least one more than the highest bound index.
  uint32_t inletCount = 0;
  uint32_t outletCount = 0;
  std::vector<Instance> children;
  // As a child: reserve what the content needs plus `extra`, but write no
  // description (the engine builds nothing there until a load).
  bool empty = false;
  Reserve extra;
};

struct SetupEntry {
  uint32_t child = 0;  // 0 stays on the current port, n moves to child port n
  uint32_t type = 0;   // 1..0xFFFFFFFE re-types the port
  std::vector<SetupEntry> children;
};

struct PortBinding {
  std::vector<uint32_t> portPath;
  std::vector<uint32_t> instancePath;
};

struct ValueBinding {
  Arg port;  // word(0) none, word(1) the root port, or a port path
  uint32_t id = 0;  // inlet id, or parameter index / feature bit with setPort
  std::vector<uint32_t> value;
  uint32_t kind = 0;  // the word before the value
  bool setPort = false;
};

// Where the written records lie, so that tests can damage chosen words.
struct Layout {
  // Per instance in depth-first order, [0] the root.
  std::vector<uint32_t> descriptionAt;
  std::vector<uint32_t> nodeTableAt;
  std::vector<uint32_t> initialTableAt;
  std::vector<uint32_t> linkTableAt;
  std::vector<uint32_t> inletTableAt;
  std::vector<uint32_t> outletTableAt;
  std::vector<uint32_t> childTableAt;
  std::vector<uint32_t> setupAt;  // per set-up entry, depth-first
  uint32_t fixupTableAt = 0;
  uint32_t portBindingTableAt = 0;
  uint32_t valueBindingTableAt = 0;
};

struct Image {
  std::vector<uint32_t> words;
  Layout layout;
};

// The description's counts of an instance.
struct Counts {
  uint32_t stateBytes, nodes, pointerSlots, links, inlets, outlets;
};
Counts countsOf(const Instance& instance);
// What a child entry reserves for this instance and its subtree.
Reserve reservationOf(const Instance& child);

// A node type's state size; false when the type is unknown.
using NodeSizes = std::function<bool(uint32_t type, uint32_t& stateBytes)>;

class Writer {
 public:
  Instance root;
  bool hasSetup = false;
  SetupEntry setup;
  std::vector<PortBinding> portBindings;
  std::vector<ValueBinding> valueBindings;
  uint32_t extraFlags = 0;  // or-ed into header word 1

  // Gives every node of the tree its type's state size. Returns false when a
  // type is unknown.
  bool fillStateSizes(const NodeSizes& sizes);

  Image write() const;
};

}  // namespace iw::program_image
