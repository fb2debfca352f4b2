/*
 * Flattens a tree of records into one growing vector of 32-bit words in which tables refer to each
 * other by word index. Writer::write lays down the header, the set-up tree, the port and value
 * bindings, the instance tree and last the fix-up list, which the earlier steps fill as they write
 * paths. Node state sizes must be in place before that, because countsOf and reservationOf derive
 * the recorded totals from them.
 */
#include "tools/program_image_writer/program_image_writer.h"

#include <algorithm>
#include <cstring>

namespace iw::program_image {

namespace {

// Record sizes in words, used as the row stride of each table. Field offsets written below must
// stay under them; the highest node field, for instance, is e[8] of 10.
constexpr uint32_t kHeaderWords = 12;
constexpr uint32_t kDescWords = 24;
constexpr uint32_t kNodeWords = 10;
constexpr uint32_t kInitialWords = 6;
constexpr uint32_t kLinkWords = 4;
constexpr uint32_t kBindingWords = 4;
constexpr uint32_t kChildWords = 8;
constexpr uint32_t kSetupWords = 4;

// The engine carves node state in 8-byte steps.
uint32_t round8(uint32_t n) { return (n + 7) & ~7u; }

// Grows the declared size to cover the highest bound index: declared 0 with indices 0 and 4 gives
// 5, while declared 8 stays 8.
uint32_t tableSize(const std::vector<Binding>& bindings, uint32_t declared) {
  uint32_t n = declared;
  for (const Binding& b : bindings) n = std::max(n, b.index + 1);
  return n;
}

// Collects the words, the record positions and the pending fix-ups. Any allocation may move the
// storage of w, so positions are kept as indices, and a raw pointer into w is valid only until the
// next allocation.
struct Out {
  std::vector<uint32_t> w;
  Layout layout;
  std::vector<std::pair<uint32_t, uint32_t>> fixups;  // {kind, slot}

  // Returns the index of n new zeroed words. Fields that are not assigned afterwards, such as D[1]
  // of a description, therefore stay 0.
  uint32_t alloc(uint64_t n) {
    const uint32_t at = static_cast<uint32_t>(w.size());
    w.resize(w.size() + n, 0);
    return at;
  }
  // Stores the length and then the steps: {2, 1} becomes the words 2, 2, 1, and an empty path a
  // single 0.
  uint32_t path(const std::vector<uint32_t>& p) {
    const uint32_t at = alloc(p.size() + 1);
    w[at] = static_cast<uint32_t>(p.size());
    std::copy(p.begin(), p.end(), w.begin() + at + 1);
    return at;
  }
  // Writes an argument into word `slot`, with its fix-up when it is a path.
  void arg(uint32_t slot, const Arg& a) {
    if (a.kind == Arg::kWord) {
      w[slot] = a.word;
      return;
    }
    // The path is appended elsewhere and the slot receives its index. The fix-up then records
    // which slot to resolve, with 1 for a port path and 2 for an instance path.
    const uint32_t p = path(a.path);
    w[slot] = p;
    fixups.push_back({a.kind == Arg::kPortPath ? 1u : 2u, slot});
  }
  // An empty table takes no room and gets index 0, which no real table can have because the header
  // occupies the start of the image.
  uint32_t table(uint64_t entries, uint32_t words) { return entries == 0 ? 0 : alloc(entries * words); }

  // Fills a record the caller has already allocated. That keeps siblings side by side in one
  // block, with their descendants' blocks behind it. Each call adds one item to setupAt, from
  // whose size write() takes the total number of entries, nested ones included.
  void setupEntry(const SetupEntry& e, uint32_t at) {
    layout.setupAt.push_back(at);
    const uint32_t block = table(e.children.size(), kSetupWords);
    w[at] = e.child;
    w[at + 1] = e.type;
    w[at + 2] = block;
    w[at + 3] = static_cast<uint32_t>(e.children.size());
    for (size_t j = 0; j < e.children.size(); ++j) setupEntry(e.children[j], block + static_cast<uint32_t>(j) * kSetupWords);
  }

  // Writes one instance and, by recursion, its children that are not empty, and returns the index
  // of its description. All row tables are allocated before arguments, values and child
  // descriptions are appended, so rows stay contiguous.
  uint32_t instance(const Instance& inst) {
    const Counts c = countsOf(inst);
    const uint32_t d = alloc(kDescWords);
    layout.descriptionAt.push_back(d);
    const uint32_t nodes = table(inst.nodes.size(), kNodeWords);
    const uint32_t initials = table(inst.initialValues.size(), kInitialWords);
    const uint32_t links = table(inst.links.size(), kLinkWords);
    const uint32_t inlets = table(inst.inletBindings.size(), kBindingWords);
    const uint32_t outlets = table(inst.outletBindings.size(), kBindingWords);
    const uint32_t children = table(inst.children.size(), kChildWords);
    // Recorded before the recursion into children, so that the same position in each of these
    // lists belongs to the same instance.
    layout.nodeTableAt.push_back(nodes);
    layout.initialTableAt.push_back(initials);
    layout.linkTableAt.push_back(links);
    layout.inletTableAt.push_back(inlets);
    layout.outletTableAt.push_back(outlets);
    layout.childTableAt.push_back(children);
    // Nothing may be allocated between here and the last use of D, or the pointer would dangle.
    uint32_t* D = w.data() + d;
    D[0] = nodes;
    D[2] = initials;
    D[4] = links;
    D[6] = inlets;
    D[8] = outlets;
    D[10] = children;
    // Words 12 to 17 hold the derived totals and 18 to 23 the plain row counts. They can differ:
    // two inlet bindings in a table declared with three entries give D[16] = 3 and D[21] = 2.
    D[12] = c.stateBytes;
    D[13] = c.nodes;
    D[14] = c.pointerSlots;
    D[15] = c.links;
    D[16] = c.inlets;
    D[17] = c.outlets;
    D[18] = static_cast<uint32_t>(inst.nodes.size());
    D[19] = static_cast<uint32_t>(inst.initialValues.size());
    D[20] = static_cast<uint32_t>(inst.links.size());
    D[21] = static_cast<uint32_t>(inst.inletBindings.size());
    D[22] = static_cast<uint32_t>(inst.outletBindings.size());
    D[23] = static_cast<uint32_t>(inst.children.size());

    for (size_t k = 0; k < inst.nodes.size(); ++k) {
      const Node& n = inst.nodes[k];
      // The argument words are reserved as one run first, so they stay consecutive while any paths
      // they need land behind them.
      const uint32_t args = n.args.empty() ? 0 : alloc(n.args.size());
      for (size_t a = 0; a < n.args.size(); ++a) arg(args + static_cast<uint32_t>(a), n.args[a]);
      // Taken only after the arguments are written, since storing a path can move w.
      uint32_t* e = w.data() + nodes + k * kNodeWords;
      e[0] = args;
      e[2] = static_cast<uint32_t>(k);
      e[3] = n.type;
      e[4] = n.outlets;
      e[5] = n.stateBytes;
      e[6] = static_cast<uint32_t>(n.args.size());
      e[8] = n.flags;
    }
    for (size_t k = 0; k < inst.initialValues.size(); ++k) {
      const InitialValue& v = inst.initialValues[k];
      // An empty value still gets one zero word, so e[0] refers to a word of its own.
      const uint32_t value = alloc(std::max<size_t>(v.value.size(), 1));
      std::copy(v.value.begin(), v.value.end(), w.begin() + value);
      uint32_t* e = w.data() + initials + k * kInitialWords;
      e[0] = value;
      e[2] = v.node;
      e[3] = v.index;
    }
    for (size_t k = 0; k < inst.links.size(); ++k) {
      const Link& l = inst.links[k];
      uint32_t* e = w.data() + links + k * kLinkWords;
      e[0] = l.source;
      e[1] = l.target;
      e[2] = l.outlet;
      e[3] = l.inlet;
    }
    auto bindings = [&](const std::vector<Binding>& list, uint32_t at) {
      for (size_t k = 0; k < list.size(); ++k) {
        uint32_t* e = w.data() + at + k * kBindingWords;
        e[0] = list[k].node;
        e[1] = list[k].index;
        e[2] = static_cast<uint32_t>(list[k].id);
        e[3] = list[k].nodeInlet;
      }
    };
    bindings(inst.inletBindings, inlets);
    bindings(inst.outletBindings, outlets);
    for (size_t k = 0; k < inst.children.size(); ++k) {
      const Instance& child = inst.children[k];
      // An empty child has description index 0, but its reservation is still written in full. The
      // recursion has to finish before e is taken, because it grows w.
      const uint32_t childDesc = child.empty ? 0 : instance(child);
      const Reserve r = reservationOf(child);
      uint32_t* e = w.data() + children + k * kChildWords;
      e[0] = childDesc;
      e[2] = r.stateBytes;
      e[3] = r.nodes;
      e[4] = r.instances;
      e[5] = r.pointerSlots;
      e[6] = r.links;
      e[7] = r.intSlots;
    }
    return d;
  }
};

}  // namespace

Arg word(uint32_t w) {
  Arg a;
  a.word = w;
  return a;
}

// Copies the bit pattern instead of converting the number: 0.5f gives 0x3F000000, where a cast
// would give 0.
uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

Arg floatWord(float f) { return word(floatBits(f)); }

Arg portPath(std::vector<uint32_t> path) {
  Arg a;
  a.kind = Arg::kPortPath;
  a.path = std::move(path);
  return a;
}

Arg instancePath(std::vector<uint32_t> path) {
  Arg a;
  a.kind = Arg::kInstancePath;
  a.path = std::move(path);
  return a;
}

// Pointer slots cover both binding tables and every node outlet, and links include one for each
// binding. Nodes with 16, 5 and 8 state bytes count as 16 + 8 + 8 = 32. With 3 inlets, 1 outlet
// and 3 node outlets there are 7 pointer slots.
Counts countsOf(const Instance& inst) {
  Counts c{};
  c.nodes = static_cast<uint32_t>(inst.nodes.size());
  c.inlets = tableSize(inst.inletBindings, inst.inletCount);
  c.outlets = tableSize(inst.outletBindings, inst.outletCount);
  c.pointerSlots = c.inlets + c.outlets;
  for (const Node& n : inst.nodes) {
    c.stateBytes += round8(n.stateBytes);
    c.pointerSlots += n.outlets;
  }
  c.links = static_cast<uint32_t>(inst.links.size() + inst.inletBindings.size() + inst.outletBindings.size());
  return c;
}

// Adds up the child's own counts, its extra and the same for all descendants. The instance count
// leaves out the child itself: a child with one child that has two of its own reserves 1 + 2 = 3,
// plus any extras.
Reserve reservationOf(const Instance& child) {
  const Counts c = countsOf(child);
  Reserve r;
  r.stateBytes = c.stateBytes + round8(child.extra.stateBytes);
  r.nodes = c.nodes + child.extra.nodes;
  r.instances = static_cast<uint32_t>(child.children.size()) + child.extra.instances;
  r.pointerSlots = c.pointerSlots + child.extra.pointerSlots;
  r.links = c.links + child.extra.links;
  r.intSlots = c.inlets + c.outlets + child.extra.intSlots;
  for (const Instance& g : child.children) {
    const Reserve s = reservationOf(g);
    r.stateBytes += s.stateBytes;
    r.nodes += s.nodes;
    r.instances += s.instances;
    r.pointerSlots += s.pointerSlots;
    r.links += s.links;
    r.intSlots += s.intSlots;
  }
  return r;
}

// Stops at the first type that sizes rejects, leaving nodes visited earlier with their new sizes.
// Children marked empty are visited too, since their nodes still count in the reservation.
static bool fillInstance(Instance& inst, const NodeSizes& sizes) {
  for (Node& n : inst.nodes) {
    if (!sizes(n.type, n.stateBytes)) return false;
  }
  for (Instance& c : inst.children) {
    if (!fillInstance(c, sizes)) return false;
  }
  return true;
}

bool Writer::fillStateSizes(const NodeSizes& sizes) { return fillInstance(root, sizes); }

Image Writer::write() const {
  Out o;
  // Must be the first allocation, so that the header starts at word 0.
  o.alloc(kHeaderWords);
  o.w[0] = 3;
  uint32_t setupCount = 0;
  if (hasSetup) {
    const uint32_t at = o.alloc(kSetupWords);
    o.setupEntry(setup, at);
    setupCount = static_cast<uint32_t>(o.layout.setupAt.size());
    o.w[2] = at;
  }
  o.w[3] = setupCount;

  const uint32_t ports = o.table(portBindings.size(), 2);
  for (size_t k = 0; k < portBindings.size(); ++k) {
    // These rows hold bare path indices and, unlike the ports of value bindings, register no
    // fix-up.
    const uint32_t p = o.path(portBindings[k].portPath);
    const uint32_t i = o.path(portBindings[k].instancePath);
    o.w[ports + 2 * k] = p;
    o.w[ports + 2 * k + 1] = i;
  }
  const uint32_t values = o.table(valueBindings.size(), 4);
  for (size_t k = 0; k < valueBindings.size(); ++k) {
    const ValueBinding& v = valueBindings[k];
    // One word for the kind, then the value, which takes at least one word even when it is empty.
    const uint32_t value = o.alloc(1 + std::max<size_t>(v.value.size(), 1));
    o.w[value] = v.kind;
    std::copy(v.value.begin(), v.value.end(), o.w.begin() + value + 1);
    const uint32_t e = values + static_cast<uint32_t>(k) * 4;
    o.arg(e, v.port);
    o.w[e + 1] = v.id;
    o.w[e + 2] = value;
    o.w[e + 3] = v.setPort ? 2u : 0u;
  }
  o.layout.portBindingTableAt = ports;
  o.layout.valueBindingTableAt = values;
  o.w[8] = ports;
  o.w[9] = static_cast<uint32_t>(portBindings.size());
  o.w[10] = values;
  o.w[11] = static_cast<uint32_t>(valueBindings.size());
  o.w[6] = o.instance(root);

  // Every arg() call has been made by now, so the list is complete; a path argument written after
  // this point would be missing from the table.
  const uint32_t fix = o.table(o.fixups.size(), 2);
  for (size_t k = 0; k < o.fixups.size(); ++k) {
    o.w[fix + 2 * k] = o.fixups[k].first;
    o.w[fix + 2 * k + 1] = o.fixups[k].second;
  }
  o.layout.fixupTableAt = fix;
  o.w[4] = fix;
  o.w[5] = static_cast<uint32_t>(o.fixups.size());
  // Bit 1 is set whenever there are fix-ups. extraFlags can add bits but cannot clear this one.
  o.w[1] = extraFlags | (o.fixups.empty() ? 0u : 2u);
  return Image{std::move(o.w), std::move(o.layout)};
}

}  // namespace iw::program_image
