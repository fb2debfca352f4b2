// Writes graph images: the word tables from which the engine builds a DSP
// graph. Tests and the resource-bundle builder describe templates and ports
// as plain records here instead of packing words by hand.
//
// Offsets in the written image are word indices from its start, as the
// engine expects an unbound image.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace iw::graph_image {

// Terminal flags of a port (word p4).
enum : uint32_t {
  kWire = 1u << 0,
  kInputTerminal = 1u << 2,
  kOutputTerminal = 1u << 3,
};

// The port type that makes a port a subgraph of table template k.
constexpr uint32_t subgraphType(uint32_t k) { return 0x600000u + k; }

struct Term {
  uint32_t bit = 0;
  bool invert = false;
};

struct Clause {
  bool invert = false;
  std::vector<Term> terms;
};

struct Port {
  uint32_t type = 0;          // 0 none, subgraphType(k), or a block type id
  uint32_t terminal = 0;      // kWire | kInputTerminal | kOutputTerminal
  int64_t canonical = -1;     // -1: the port's own index (not an alias)
  uint32_t inputCount = 0;
  uint32_t firstInput = 0;    // channel of the first input
  uint32_t outputCount = 0;
  uint32_t firstOutput = 0;
  std::vector<std::pair<uint32_t, uint32_t>> params;  // {index, 32-bit word}
  uint32_t conditionMode = 0;  // 0 all clauses, 1 any clause
  std::vector<Clause> clauses;
  // Memory the port needs (p13..p18). fillSizes() computes them for block
  // and subgraph ports; set them by hand to write a port that lies.
  uint64_t coefBytes = 0, stateBytes = 0, largeBytes = 0;
  uint32_t subgraphs = 0, ports = 0, resources = 0;
  uint32_t resource = 0;      // 1-based into the owning template's resources
  // Table templates the port may be re-typed to while it runs: fillSizes()
  // gives it room for the largest of them and of its own type.
  std::vector<uint32_t> fits;
};

struct Template {
  uint32_t channels = 0;      // t1
  std::vector<Port> ports;
  std::vector<std::array<uint32_t, 3>> resources;  // byte sizes of the three areas
};

// Where the written records lie, so that tests can damage chosen words.
struct Layout {
  // Word index of each template record: [0] the root, [n] table entry n-1.
  std::vector<uint32_t> templateAt;
  // Word index of each port record, by template as above.
  std::vector<std::vector<uint32_t>> portAt;
};

struct Image {
  std::vector<uint32_t> words;
  Layout layout;
};

// A value word holding a float's bits.
uint32_t floatWord(float f);

// Sizes of a block type's coefficient, state and large areas; false when
// the type is unknown.
using BlockSizes = std::function<bool(uint32_t type, std::array<uint64_t, 3>& out)>;

class Writer {
 public:
  Template root;
  std::vector<Template> table;   // templates for subgraph ports and buildRoot(n >= 1)
  std::vector<uint32_t> tableA;  // carried and checked by the engine, not read

  // Fills p13..p18 of every block and subgraph port: a block port takes its
  // type's sizes, a subgraph port what its whole subtree needs, a port with
  // templates to fit the most any of them or its own type needs. Returns
  // false when a type is unknown, a template to fit does not exist or
  // subgraph templates nest in a cycle.
  bool fillSizes(const BlockSizes& sizes);

  Image write() const;
};

}  // namespace iw::graph_image
