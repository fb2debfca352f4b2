/*
 * Turns one parsed ModelFile into a graph template of ports on shared channels and a control
 * program that drives those ports. lowerModel runs a single Lowering object: it counts how often
 * values are read, places the blocks in file order, gathers the outputs, and then builds the
 * holders, nodes, controls and meters. The counting has to come first, because channel reuse
 * depends on it, and the program has to come last, because its nodes name ports by the numbers
 * that placing gave them. Errors stop the run with the first reason found. readCircuits loads the
 * named circuits whose parameter lists blocks can take over.
 */
#include "tools/bundle/model_lowering.h"

#include <cmath>
#include <cstring>
#include <set>

namespace iw::models {

namespace gi = iw::graph_image;
namespace pi = iw::program_image;

namespace {

// Node types the lowering uses.
enum : uint32_t {
  kSink = 1,          // port parameter sink
  kListener = 2,      // graph event listener
  kHolder = 10,       // value holder: the parameter's inlet
  kPassOn = 12,       // sends a message on unchanged (array parameters)
  kPoster = 15,       // graph event poster
  kAddConst = 27,     // left + right, right fixed
  kAddIntConst = 28,  // left + right on integer words, right fixed
  kMulConst = 29,     // left x right, right fixed
  kMulIntConst = 30,  // left x right on integer words, right fixed
  kToInt = 36,        // float to int, truncated
  kDbToGain = 39,
  kGainToDb = 40,
  // This type and the kSelect ones are created with their values as arguments, as many as the
  // number in the name says; control() pads a shorter list.
  kSwitch2 = 42,
  kSelect4 = 53,
  kSelect8 = 55,
  kPowConst = 72,     // right raised to the power left, right fixed
  kSelect3 = 73,
  // Fed with a position normalised to 0..1; its 65 points arrive through the program's initial
  // values, not as creation arguments.
  kCurve65 = 101,
  kSelect16 = 102,
};

// Placed by zeroChannel() with one output and no input.
enum : uint32_t { kZeroBlock = 9102 };

// Narrows to single precision first, since program words are 32 bits wide: 1.0 becomes 0x3F800000.
uint32_t bits(double d) { return pi::floatBits(static_cast<float>(d)); }

// The way back from a range word to its number; memcpy reads the bits without breaking the
// aliasing rules.
float asFloat(uint32_t w) {
  float f = 0;
  std::memcpy(&f, &w, 4);
  return f;
}

// Where a block ended up. With several channels, ports and firstOut hold one entry per instance;
// with one channel they hold a single entry and output k lies at firstOut[0] + k.
struct Placed {
  std::vector<uint32_t> ports;     // 1-based port number of each instance
  std::vector<uint32_t> firstOut;  // first output channel of each instance
  int32_t outputs = 0;
  int32_t channels = 1;
};

// The working state of one lowering. Reader counts, spare channels and node numbers build up
// during run(), so an object serves for one run only. lowerModel fills the members up to `out` by
// position, so their order here matters.
struct Lowering {
  const ModelFile& m;
  uint32_t inputs;
  const BlockLookup& lookup;
  const Circuits& circuits;
  // Port path of the model itself; portArg() puts it in front of the port numbers, and the
  // parameter defaults use it alone.
  std::vector<uint32_t> prefix;
  Lowered& out;
  std::string error = {};

  // Rises only when no spare run fits, so its final value is the number of channels the template
  // needs.
  uint32_t next = 0;  // next channel never used
  int64_t zero = -1;  // the zero channel once made
  std::map<std::string, Placed> placed = {};
  std::map<std::string, uint32_t> nodes = {};  // the model's own control nodes by name
  // Channels are few (a model's subgraph takes its channels from what its
  // DSP has left), so a channel whose value has been read for the last time
  // goes back to be used again by a later block. Values are named by keys:
  // "zero", "blockname/k" (output k, or the output of instance k).
  std::map<std::string, int32_t> readers = {};  // references still to come, per value
  std::map<std::string, uint32_t> holder = {};  // the channel holding a value
  std::set<uint32_t> spare = {};                // channels free again

  // Keeps the first reason and drops later ones, and returns false so that a caller can write
  // `return fail(...)`.
  bool fail(const std::string& key, const std::string& why) {
    if (error.empty()) error = m.file + ": " + key + ": " + why;
    return false;
  }

  // Returns the 1-based number of the new port. The input terminal is added first and so is port
  // 1; wires and the zero block take numbers too, so a block's port number is not its place in the
  // file.
  uint32_t addPort(const gi::Port& p) {
    out.tmpl.ports.push_back(p);
    return static_cast<uint32_t>(out.tmpl.ports.size());
  }

  void wire(uint32_t from, uint32_t to) {
    // A port that copies one channel to another, used where sources do not lie side by side.
    gi::Port w;
    w.terminal = gi::kWire;
    w.inputCount = 1;
    w.firstInput = from;
    w.outputCount = 1;
    w.firstOutput = to;
    addPort(w);
  }

  // n side-by-side channels: spare ones where a run of n is free, else new.
  uint32_t take(uint32_t n) {
    // The lowest fitting run wins, as the set is ordered. With 3, 5 and 6 spare, a request for 2
    // skips 3 and returns 5. A request for 0 channels matches no run and returns `next` without
    // moving it.
    for (auto it = spare.begin(); it != spare.end(); ++it) {
      uint32_t run = 1;
      while (run < n && spare.count(*it + run) != 0) ++run;
      if (run == n) {
        const uint32_t first = *it;
        for (uint32_t k = 0; k < n; ++k) spare.erase(first + k);
        return first;
      }
    }
    const uint32_t first = next;
    next += n;
    return first;
  }

  // A value was read once more; after its last reader its channel is spare.
  void consumed(const std::string& key) {
    // Called once per reading counted by countReaders(). The two have to agree: a count too high
    // keeps a channel back, and one too low hands out a channel that is still to be read.
    auto it = readers.find(key);
    if (it == readers.end() || --it->second > 0) return;
    auto h = holder.find(key);
    if (h != holder.end()) spare.insert(h->second);
  }

  // A value a block has just made: held on its channel, or spare at once
  // when nothing reads it.
  void made(const std::string& key, uint32_t ch) {
    holder[key] = ch;
    // operator[] creates a count of 0 for a value nobody references, which is what sends its
    // channel straight back.
    if (readers[key] <= 0) spare.insert(ch);
  }

  uint32_t zeroChannel() {
    // Made on first use only, so the zero port stands in the list ahead of its first reader. Its
    // channel may be a reused one and goes back like others after its last reader.
    if (zero < 0) {
      gi::Port z;
      z.type = kZeroBlock;
      z.outputCount = 1;
      z.firstOutput = take(1);
      zero = z.firstOutput;
      addPort(z);
      holder["zero"] = z.firstOutput;
    }
    return static_cast<uint32_t>(zero);
  }

  // The value a reference names, for instance c of a block with `channels`
  // instances, without checking it; "" for the model's inputs.
  std::string keyOf(const Ref& r, int32_t c, int32_t channels, int32_t refChannels) const {
    // Has to choose the same instance or output as channelOf(), or the counts would belong to
    // another channel. Between two blocks of 2 instances, instance 1 reads "name/1"; a one-channel
    // block reading the same reference gets "name/0". Model inputs have no key, so their channels
    // are never given out again.
    switch (r.kind) {
      case Ref::kZero: return "zero";
      case Ref::kInput: return "";
      case Ref::kBlock:
        if (refChannels > 1) return r.block + "/" + std::to_string(r.index >= 0 ? r.index : (channels == refChannels ? c : 0));
        return r.block + "/" + std::to_string(r.index >= 0 ? r.index : 0);
    }
    return "";
  }

  // The channel a reference names, for instance c of a block with
  // `channels` instances.
  bool channelOf(const Ref& r, int32_t c, int32_t channels, const std::string& at, uint32_t& ch) {
    switch (r.kind) {
      case Ref::kZero:
        ch = zeroChannel();
        return true;
      case Ref::kInput: {
        const int32_t k = r.index;
        if (k < 0 || static_cast<uint32_t>(k) >= inputs) {
          return fail(at, "the model has " + std::to_string(inputs) + " inputs, in." + std::to_string(k) + " is none");
        }
        // Input k is channel k, because run() puts the input terminal's outputs at channel 0
        // upwards.
        ch = static_cast<uint32_t>(k);
        return true;
      }
      case Ref::kBlock: {
        // A block enters `placed` only once it is complete, so a reference to itself or to a later
        // block ends here.
        auto it = placed.find(r.block);
        if (it == placed.end()) return fail(at, "\"" + r.block + "\" is no block before this one");
        const Placed& p = it->second;
        if (p.channels > 1) {
          int32_t k = r.index >= 0 ? r.index : (channels == p.channels ? c : 0);
          if (k >= p.channels) return fail(at, "\"" + r.block + "\" runs on " + std::to_string(p.channels) + " channels");
          ch = p.firstOut[static_cast<size_t>(k)];
          return true;
        }
        const int32_t k = r.index >= 0 ? r.index : 0;
        if (k >= p.outputs) return fail(at, "\"" + r.block + "\" has " + std::to_string(p.outputs) + " outputs");
        ch = p.firstOut[0] + static_cast<uint32_t>(k);
        return true;
      }
    }
    return false;
  }

  // The first of n side-by-side channels holding the sources, copying them
  // next to each other when they are not; copies go into `copies`, to be
  // spare again once the reader has run.
  uint32_t gather(const std::vector<uint32_t>& src, std::vector<uint32_t>* copies = nullptr) {
    bool together = true;
    // Sources 4 and 5 pass as they are, and so does a single source. Sources 2 and 5, or 3 twice,
    // are copied: with 7 and 8 free, wires 2 to 7 and 5 to 8 are added and 7 is returned. The
    // wires enter the port list before the port that reads them.
    for (size_t i = 1; i < src.size(); ++i) together = together && src[i] == src[0] + i;
    if (together) return src.empty() ? 0 : src[0];
    const uint32_t first = take(static_cast<uint32_t>(src.size()));
    for (size_t i = 0; i < src.size(); ++i) {
      wire(src[i], first + static_cast<uint32_t>(i));
      if (copies != nullptr) copies->push_back(first + static_cast<uint32_t>(i));
    }
    return first;
  }

  // A block's input references: "in" as given, or the previous block's
  // output (the model's input for the first block).
  bool inputsOf(const BlockUse& b, const BlockType& t, const std::string& previous, const std::string& at,
                std::vector<Ref>& in) {
    in = b.in;
    if (!b.inGiven) {
      // Only a single input has an obvious source, so blocks with more must name theirs.
      if (t.inputs > 1) return fail(at + ".in", "a block of " + std::to_string(t.inputs) + " inputs needs \"in\"");
      if (t.inputs == 1) {
        Ref r;
        if (previous.empty()) {
          r.kind = Ref::kInput;
          // For several instances -1 stands for "not chosen yet"; forInstance() replaces it with
          // the instance number.
          r.index = b.channels > 1 ? -1 : 0;
        } else {
          r.kind = Ref::kBlock;
          r.block = previous;
        }
        in.push_back(r);
      }
    }
    return true;
  }

  // An input reference without a channel follows the instance.
  static Ref forInstance(const Ref& r, const BlockUse& b, int32_t c) {
    Ref each = r;
    // Applies only to the implied input: a first block on 2 channels reads inputs 0 and 1, while
    // an input written in the file stays the same for all instances.
    if (each.kind == Ref::kInput && b.channels > 1 && r.index <= 0 && !b.inGiven) each.index = c;
    return each;
  }

  // How often each value is read, by the blocks and by the outputs; what
  // does not resolve is left to the placing, which reports it.
  void countReaders() {
    // Channel counts of the blocks passed so far, standing in for `placed`, which is still empty
    // during this pass.
    std::map<std::string, int32_t> channelsOf;
    std::string previous;
    for (const BlockUse& b : m.blocks) {
      BlockType t;
      std::vector<Ref> in;
      if (lookup(b.block, t) && inputsOf(b, t, previous, "", in)) {
        for (int32_t c = 0; c < b.channels; ++c) {
          for (const Ref& r : in) {
            const Ref each = forInstance(r, b, c);
            // The same key, worked out from the same arguments, as block() later hands to
            // consumed().
            const std::string key = keyOf(each, c, b.channels, channelsOf.count(each.block) ? channelsOf[each.block] : 1);
            if (!key.empty()) ++readers[key];
          }
        }
      }
      channelsOf[b.name] = b.channels;
      previous = b.name;
    }
    // inputsOf() may have set an error here, with an empty location. Since fail() keeps the first
    // one, it has to go so that placing can report the real place.
    error.clear();
    for (const Ref& r : m.outputs) {
      const std::string key = keyOf(r, 0, 1, channelsOf.count(r.block) ? channelsOf[r.block] : 1);
      // Far more than blocks will use up: a value read by two blocks and one output starts at
      // 1048578 and is still at 1048576 after both, so its channel is held to the end.
      if (!key.empty()) readers[key] += 1 << 20;  // outputs are read after everything else
    }
  }

  // Places one block, with one port per instance. In a chain of one-channel blocks after one
  // input, the first writes channel 1 and the second writes 2; channel 1 is then spare and the
  // third takes it, so the chain needs three channels however long it gets.
  bool block(const BlockUse& b, size_t n, const std::string& previous) {
    const std::string at = "blocks[" + std::to_string(n) + "]";
    if (placed.count(b.name) != 0) return fail(at + ".name", "\"" + b.name + "\" stands twice");
    BlockType t;
    if (!lookup(b.block, t)) return fail(at + ".block", "\"" + b.block + "\" is not a registry block");
    // One instance has one output channel to call its own, which is how "name/k" can mean instance
    // k.
    if (b.channels > 1 && (t.inputs > 1 || t.outputs != 1)) {
      return fail(at + ".channels", "only a block with at most one input and one output runs on several channels");
    }
    std::vector<Ref> in;
    if (!inputsOf(b, t, previous, at, in)) return false;
    if (in.size() != static_cast<size_t>(t.inputs)) {
      return fail(at + ".in", "\"" + b.block + "\" takes " + std::to_string(t.inputs) + " inputs, not " +
                                  std::to_string(in.size()));
    }
    std::vector<std::pair<uint32_t, uint32_t>> params;
    if (!b.circuit.empty()) {
      auto c = circuits.find(b.circuit);
      if (c == circuits.end()) return fail(at + ".circuit", "\"" + b.circuit + "\" is not a named tone-stack circuit");
      // The circuit's list holds parameter indices of one block type, so it cannot serve another
      // type.
      if (c->second.type != t.type) return fail(at + ".circuit", "\"" + b.circuit + "\" is designed for another block");
      params = c->second.calls;
    }
    // The block's own fixed values follow the circuit's in the list.
    params.insert(params.end(), b.set.begin(), b.set.end());
    uint32_t resource = 0;
    if (!b.resource.empty()) {
      for (size_t r = 0; r < m.resources.size(); ++r) {
        // Resources are numbered from 1 and 0 means none: the third in the list is 3. If a name
        // occurs twice, the later one is taken.
        if (m.resources[r].first == b.resource) resource = static_cast<uint32_t>(r + 1);
      }
      if (resource == 0) return fail(at + ".resource", "\"" + b.resource + "\" is not one of the model's resources");
    }
    Placed p;
    p.channels = b.channels;
    p.outputs = t.outputs;
    std::vector<std::string> read;
    std::vector<uint32_t> copies;
    for (int32_t c = 0; c < b.channels; ++c) {
      std::vector<uint32_t> src;
      for (const Ref& r : in) {
        const Ref each = forInstance(r, b, c);
        uint32_t ch = 0;
        if (!channelOf(each, c, b.channels, at + ".in", ch)) return false;
        src.push_back(ch);
        const auto it = placed.find(each.block);
        const std::string key = keyOf(each, c, b.channels, it != placed.end() ? it->second.channels : 1);
        // One entry per reading, so a value that both of two instances read is listed, and later
        // consumed, twice.
        if (!key.empty()) read.push_back(key);
      }
      gi::Port port;
      port.type = t.type;
      port.inputCount = static_cast<uint32_t>(t.inputs);
      port.firstInput = gather(src, &copies);
      port.outputCount = static_cast<uint32_t>(t.outputs);
      // Outputs never share a channel with what the block reads.
      port.firstOutput = take(static_cast<uint32_t>(t.outputs));
      port.params = params;
      port.resource = resource;
      p.firstOut.push_back(port.firstOutput);
      p.ports.push_back(addPort(port));
    }
    // Inputs and copies are released only after all instances have taken their outputs, so no
    // instance writes to a channel that another instance of this block reads.
    for (const std::string& key : read) consumed(key);
    for (uint32_t ch : copies) spare.insert(ch);
    for (int32_t c = 0; c < b.channels; ++c) {
      for (int32_t k = 0; k < (b.channels > 1 ? 1 : t.outputs); ++k) {
        made(b.name + "/" + std::to_string(b.channels > 1 ? c : k), p.firstOut[static_cast<size_t>(c)] + static_cast<uint32_t>(k));
      }
    }
    // Entered last, which makes the block visible to the blocks after it but not to itself.
    placed[b.name] = p;
    return true;
  }

  // --- the control program -----------------------------------------------------

  pi::Instance& root() { return out.root; }

  // Returns the node's index, by which links, inlet bindings and initial values name it; nodes may
  // be appended but not moved or removed.
  uint32_t node(uint32_t type, uint32_t outlets, std::vector<pi::Arg> args) {
    pi::Node n;
    n.type = type;
    n.outlets = outlets;
    n.args = std::move(args);
    root().nodes.push_back(n);
    return static_cast<uint32_t>(root().nodes.size() - 1);
  }

  void link(uint32_t from, uint32_t to, uint32_t outlet = 0, uint32_t inlet = 0) {
    root().links.push_back({from, to, outlet, inlet});
  }

  // With prefix {4}, port 2 becomes the path 4, 2.
  pi::Arg portArg(uint32_t port) {
    std::vector<uint32_t> path = prefix;
    path.push_back(port);
    return pi::portPath(path);
  }

  // Appends `type` fed by `from`; returns the new node.
  uint32_t then(uint32_t from, uint32_t type, std::vector<pi::Arg> args) {
    // Links outlet 0 to inlet 0; a value from another outlet or for another inlet needs link()
    // with its numbers.
    const uint32_t n = node(type, 1, std::move(args));
    link(from, n);
    return n;
  }

  // x -> k x + c, skipping what does nothing.
  uint32_t affine(uint32_t from, double k, double c) {
    // Multiplies first, then adds. With k = 1 and c = 0 no node is made and the caller gets its
    // own node back.
    if (k != 1.0) from = then(from, kMulConst, {pi::word(bits(k))});
    if (c != 0.0) from = then(from, kAddConst, {pi::word(bits(c))});
    return from;
  }

  // Builds the chain from a parameter's holder or a model node, through the law, to the block or
  // node it drives. `last` is the end of the chain so far, and the laws append to its outlet 0.
  bool control(const Control& c, size_t n, const std::vector<uint32_t>& holders) {
    const std::string at = "controls[" + std::to_string(n) + "]";
    const bool numeric = c.law == Law::kLinear || c.law == Law::kDecibel || c.law == Law::kExponential ||
                         c.law == Law::kTable;
    auto toNode = nodes.find(c.block);
    auto target = placed.find(c.block);
    if (target == placed.end() && toNode == nodes.end()) {
      return fail(at + ".to", "\"" + c.block + "\" is not a block of the model, nor a node of it");
    }
    uint32_t last = 0;
    double x0 = 0, x1 = 0;
    bool intLinear = false;
    // A node's values have no range of their own: a law that needs one takes it from "from".
    const Parameter* p = nullptr;
    if (!c.source.empty()) {
      auto from = nodes.find(c.source);
      if (from == nodes.end()) return fail(at + ".source", "\"" + c.source + "\" is not a node of the model");
      last = from->second;
      // The law nodes link from outlet 0, so a value from another outlet first goes through a
      // holder that offers it there.
      if (c.sourceOutlet != 0) {
        const uint32_t pass = node(kHolder, 1, {});
        link(last, pass, c.sourceOutlet, 0);
        last = pass;
      }
      // A plain decibel law converts the value as it is and needs no range; the other numeric
      // cases divide by its span.
      if (numeric && (c.law != Law::kDecibel || c.toGiven) && !c.fromGiven) {
        return fail(at + ".from", "a law on a node's values needs the range they span");
      }
      x0 = c.from[0];
      x1 = c.from[1];
    } else {
      size_t pi = m.parameters.size();
      for (size_t i = 0; i < m.parameters.size(); ++i) {
        if (m.parameters[i].name == c.param) pi = i;
      }
      if (pi == m.parameters.size()) return fail(at + ".param", "\"" + c.param + "\" is not a parameter of the model");
      p = &m.parameters[pi];
      // An int parameter takes the linear law in whole steps, on integer words.
      intLinear = c.law == Law::kLinear && p->kind == kInt;
      if (numeric && p->kind != kFloat && !intLinear) return fail(at + ".law", "this law needs a float parameter");
      if (p->kind == kArray && c.law != Law::kDirect) return fail(at + ".law", "an array parameter goes on directly");
      x0 = asFloat(p->range.min);
      x1 = asFloat(p->range.max);
      // An int's range words are integers, not float bits, and are read again as such; the cast to
      // int32_t keeps negative limits.
      if (p->kind == kInt) {
        x0 = static_cast<int32_t>(p->range.min);
        x1 = static_cast<int32_t>(p->range.max);
      }
      if (c.fromGiven) {
        x0 = c.from[0];
        x1 = c.from[1];
      }
      // holders is parallel to m.parameters, so the index found by name serves both.
      last = holders[pi];
    }
    // Keeps x1 - x0 from being zero in the divisions below. A decibel law on a node without "from"
    // may pass, since it does not divide.
    if (numeric && x0 == x1 && (c.law != Law::kDecibel || c.fromGiven || p != nullptr)) {
      return fail(at + ".from", "the parameter spans no range");
    }
    switch (c.law) {
      case Law::kDirect:
        break;
      case Law::kLinear: {
        // The line through both end points: 0..10 onto 20..40 gives k = 2 and offset 20, so 5
        // becomes 30.
        const double k = (c.to[1] - c.to[0]) / (x1 - x0);
        const double offset = c.to[0] - k * x0;
        if (!intLinear) {
          last = affine(last, k, offset);
          break;
        }
        // The slope and offset go out as integer words, so both have to be whole and fit an
        // int32_t before the casts. 0..3 onto 10..16 gives k = 2 and offset 10 and passes; 0..3
        // onto 0..4 gives 4/3 and is refused.
        if (k != std::trunc(k) || offset != std::trunc(offset) || std::fabs(k) > 65536.0 ||
            std::fabs(offset) > 2147483647.0) {
          return fail(at + ".range", "an int parameter maps onto whole steps only");
        }
        // The rounding at the end works on floats and would misread the integer words of this
        // chain.
        if (c.asInt) return fail(at + ".as", "an int parameter gives ints already");
        if (k != 1.0) last = then(last, kMulIntConst, {pi::word(static_cast<uint32_t>(static_cast<int32_t>(k)))});
        if (offset != 0.0) {
          last = then(last, kAddIntConst, {pi::word(static_cast<uint32_t>(static_cast<int32_t>(offset)))});
        }
        break;
      }
      case Law::kDecibel:
        // The mapping is done in decibels, before the conversion: 0..10 onto -60..0 gives k = 6
        // and offset -60, so 5 reaches kDbToGain as -30. Where "to" is not given, the range maps
        // onto itself and affine() adds nothing.
        if (c.toGiven || c.fromGiven) {
          const double y0 = c.toGiven ? c.to[0] : x0, y1 = c.toGiven ? c.to[1] : x1;
          const double k = (y1 - y0) / (x1 - x0);
          last = affine(last, k, y0 - k * x0);
        }
        last = then(last, kDbToGain, {});
        break;
      case Law::kExponential:
        // First brings the value to t in 0..1, then forms to[0] * (to[1] / to[0])^t. With 0..1
        // onto 20..20000, t = 0.5 gives 20 * 1000^0.5, about 632, the geometric middle.
        last = affine(last, 1.0 / (x1 - x0), -x0 / (x1 - x0));
        last = then(last, kPowConst, {pi::word(bits(c.to[1] / c.to[0]))});
        last = affine(last, c.to[0], 0.0);
        break;
      case Law::kTable: {
        // Brings the value to 0..1 across the range: with 20..120, k is 0.01 and the offset -0.2,
        // so 70 becomes 0.5.
        last = affine(last, 1.0 / (x1 - x0), -x0 / (x1 - x0));
        last = then(last, kCurve65, {});
        std::vector<uint32_t> words;
        for (double y : c.points) words.push_back(bits(y));
        // `last` has to be the curve node by now, as the points are attached to it by index.
        root().initialValues.push_back({last, 0, words});
        break;
      }
      case Law::kSwitch: {
        // Without a parameter or "from", a node's values are taken to count from 0 up to one less
        // than the number of values.
        int32_t lo = 0, hi = static_cast<int32_t>(c.values.size()) - 1;
        if (p != nullptr) {
          if (p->kind == kFloat) return fail(at + ".law", "the switch law needs a bool or int parameter");
          lo = static_cast<int32_t>(p->range.min);
          hi = static_cast<int32_t>(p->range.max);
        } else if (c.fromGiven) {
          lo = static_cast<int32_t>(c.from[0]);
          hi = static_cast<int32_t>(c.from[1]);
          // Comparing the cast numbers with the given ones catches fractions.
          if (lo != c.from[0] || hi != c.from[1] || hi < lo) return fail(at + ".from", "the switch law needs whole numbers");
        }
        // Counted in 64 bits, since hi - lo + 1 may not fit an int32_t for a wide range. The range
        // 3..5 needs three values.
        if (static_cast<int64_t>(hi) - lo + 1 != static_cast<int64_t>(c.values.size())) {
          return fail(at + ".values", "needs one value for each of the values " + std::to_string(lo) + ".." +
                                          std::to_string(hi));
        }
        // A range that does not start at 0 is moved there first.
        if (lo != 0) last = then(last, kAddIntConst, {pi::word(static_cast<uint32_t>(-lo))});
        std::vector<pi::Arg> args;
        for (const auto& v : c.values) {
          args.push_back(pi::word(v.first ? static_cast<uint32_t>(static_cast<int32_t>(v.second)) : bits(v.second)));
        }
        const size_t count = args.size();
        uint32_t type = kSwitch2;
        size_t room = 2;
        if (count == 3) type = kSelect3, room = 3;
        else if (count == 4) type = kSelect4, room = 4;
        else if (count > 4 && count <= 8) type = kSelect8, room = 8;
        else if (count > 8) type = kSelect16, room = 16;
        while (args.size() < room) args.push_back(args.back());
        last = then(last, type, args);
        break;
      }
    }
    if (c.asInt) {
      // kToInt truncates, so adding a half first rounds non-negative values to the nearest: 2.7
      // becomes 3.2 and then 3, 2.2 becomes 2.7 and then 2.
      last = affine(last, 1.0, 0.5);
      last = then(last, kToInt, {});
    }
    // run() refuses a node named like a block, so at most one of the two lookups has succeeded.
    if (toNode != nodes.end()) {
      link(last, toNode->second, 0, c.index);
      return true;
    }
    // One sink per instance, all fed from the same node, so the channels of a block get the same
    // value.
    for (uint32_t port : target->second.ports) {
      const uint32_t sink = node(kSink, 0, {portArg(port), pi::word(c.index), pi::word(0)});
      link(last, sink);
    }
    return true;
  }

  // Chains a listener, a decibel conversion and a poster, and declares the matching output. A
  // block on several channels is metered by its first instance alone.
  bool meter(const Meter& mt, size_t n) {
    const std::string at = "meters[" + std::to_string(n) + "]";
    auto it = placed.find(mt.block);
    if (it == placed.end()) return fail(at + ".block", "\"" + mt.block + "\" is not a block of the model");
    // Block readings arrive as the port's own value events; they go on in
    // decibels under the meter's value index, from the model's port.
    const uint32_t listen =
        node(kListener, 1, {pi::word(TORSACORE_EVENT_KIND_VALUE_WORD), portArg(it->second.ports[0]), pi::word(1)});
    const uint32_t db = then(listen, kGainToDb, {});
    then(db, kPoster, {pi::word(static_cast<uint32_t>(mt.valueIndex))});
    // then() makes nodes with one outlet, but the poster ends the chain. This has to follow
    // directly, while the poster is still the last node.
    root().nodes.back().outlets = 0;
    bundle::Output o;
    o.id = mt.id;
    o.kind = kFloat;
    o.valueIndex = mt.valueIndex;
    o.minimum = pi::floatBits(mt.min);
    o.maximum = pi::floatBits(mt.max);
    out.outputs.push_back(o);
    return true;
  }

  static constexpr uint32_t TORSACORE_EVENT_KIND_VALUE_WORD = 1;

  // The steps build on each other: reader counts before blocks, blocks before outputs, and ports,
  // holders and nodes before the controls and meters that look them up.
  bool run(uint32_t outputs) {
    // Input terminal: the host's channels become the model's first ones.
    gi::Port in;
    in.terminal = gi::kInputTerminal;
    in.outputCount = inputs;
    in.firstOutput = 0;
    addPort(in);
    // Starts the free channels behind the inputs; without it the first block would write over
    // channel 0.
    next = inputs;
    countReaders();
    // Kept in file order, because blocks name a resource by its place in this list plus one.
    for (size_t i = 0; i < m.resources.size(); ++i) out.tmpl.resources.push_back(m.resources[i].second);
    std::string previous;
    for (size_t i = 0; i < m.blocks.size(); ++i) {
      if (!block(m.blocks[i], i, previous)) return false;
      previous = m.blocks[i].name;
    }
    if (m.outputs.size() != outputs) {
      return fail("outputs", "the model's place takes " + std::to_string(outputs) + " outputs, " +
                                 std::to_string(m.outputs.size()) + " are given");
    }
    std::vector<uint32_t> src;
    for (size_t k = 0; k < m.outputs.size(); ++k) {
      uint32_t ch = 0;
      if (!channelOf(m.outputs[k], 0, 1, "outputs[" + std::to_string(k) + "]", ch)) return false;
      src.push_back(ch);
    }
    gi::Port last;
    last.terminal = gi::kOutputTerminal;
    last.inputCount = outputs;
    // Copies made here are not released, as no port follows the output terminal.
    last.firstInput = gather(src);
    addPort(last);
    // Read only now, because gathering the outputs may have taken more channels.
    out.tmpl.channels = next;

    // Program: one holder per parameter behind inlet i + 1.
    std::vector<uint32_t> holders;
    for (size_t i = 0; i < m.parameters.size(); ++i) {
      const Parameter& p = m.parameters[i];
      holders.push_back(node(p.kind == kArray ? kPassOn : kHolder, 1, {}));
      // Parameter i is bound to inlet i + 1, and the same number is its inlet in the parameter
      // table and its id in the defaults below; the three have to change together.
      root().inletBindings.push_back({holders.back(), static_cast<uint32_t>(i), static_cast<int32_t>(i + 1), 0});
      bundle::Parameter e;
      e.id = p.id;
      e.kind = p.kind;
      e.inlet = static_cast<int32_t>(i + 1);
      e.minimum = p.range.min;
      e.maximum = p.range.max;
      e.defaultValue = p.range.def;
      e.attributes = p.attributes;
      out.parameters.push_back(e);
      // An array has no single word to start from, so it gets no default binding.
      if (p.kind != kArray) {
        pi::ValueBinding v;
        v.port = pi::portPath(prefix);
        v.id = static_cast<uint32_t>(i + 1);
        v.value = {p.range.def};
        v.kind = static_cast<uint32_t>(p.kind);
        out.defaults.push_back(v);
      }
    }
    root().inletCount = static_cast<uint32_t>(m.parameters.size());
    // Nodes are made before controls so that a control may use one as its source or its target,
    // whatever the order in the file.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const NodeUse& u = m.nodes[i];
      const std::string at = "nodes[" + std::to_string(i) + "]";
      if (placed.count(u.name) != 0 || nodes.count(u.name) != 0) {
        return fail(at + ".name", "\"" + u.name + "\" names a block or node already");
      }
      std::vector<pi::Arg> args;
      for (size_t k = 0; k < u.args.size(); ++k) {
        const auto& a = u.args[k];
        // A named block replaces the number at the same place with the port path of its first
        // instance; `ports` must therefore be at least as long as `args`.
        if (!u.ports[k].empty()) {
          auto it = placed.find(u.ports[k]);
          if (it == placed.end()) return fail(at + ".args", "\"" + u.ports[k] + "\" is not a block of the model");
          args.push_back(portArg(it->second.ports[0]));
          continue;
        }
        args.push_back(pi::word(a.first ? static_cast<uint32_t>(static_cast<int32_t>(a.second)) : bits(a.second)));
      }
      nodes[u.name] = node(u.type, u.outlets, args);
    }
    for (size_t i = 0; i < m.controls.size(); ++i) {
      if (!control(m.controls[i], i, holders)) return false;
    }
    for (size_t i = 0; i < m.meters.size(); ++i) {
      if (!meter(m.meters[i], i)) return false;
    }
    return true;
  }
};

}  // namespace

bool lowerModel(const ModelFile& m, uint32_t inputs, uint32_t outputs, const BlockLookup& blocks,
                const Circuits& circuits, const std::vector<uint32_t>& portPrefix, Lowered& out, std::string& error) {
  // Built in a local object and moved out only on success, so a failed model leaves `out` as it
  // was.
  Lowered result;
  Lowering l{m, inputs, blocks, circuits, portPrefix, result};
  if (!l.run(outputs)) {
    error = l.error;
    return false;
  }
  out = std::move(result);
  return true;
}

// Adds the file's stacks to `out`, keeping entries already there; a name that occurs again
// replaces the earlier one. On failure, stacks read before the bad one stay in `out`.
bool readCircuits(const std::string& path, Circuits& out, std::string& error) {
  std::string text;
  if (!readText(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  Json::Value v;
  std::string why;
  if (!parseJson(text, v, why) || !v["stacks"].isArray()) {
    error = path + ": not a tone-stack table file: " + why;
    return false;
  }
  for (const Json::Value& s : v["stacks"]) {
    if (!s["name"].isString() || !s["parameters"].isArray()) {
      error = path + ": a stack without name or parameters";
      return false;
    }
    Circuit circuit;
    // Type 0 stands in when the file gives no usable id; block() then accepts the circuit only for
    // a block of type 0.
    circuit.type = s["typeId"].isUInt() ? s["typeId"].asUInt() : 0;
    std::vector<std::pair<uint32_t, uint32_t>>& calls = circuit.calls;
    for (const Json::Value& p : s["parameters"]) {
      if (!p.isArray() || p.size() != 2 || !p[0].isUInt() || !(p[1].isInt() || p[1].isUInt())) {
        error = path + ": " + s["name"].asString() + ": parameters must be [index, word] pairs";
        return false;
      }
      // Negative numbers keep their two's complement bits, so -1 becomes 0xFFFFFFFF. Words above
      // 2147483647, such as 3212836864 (the float bits of -1.0), do not fit an int and take the
      // unsigned way.
      calls.push_back({p[0].asUInt(), p[1].isInt() ? static_cast<uint32_t>(p[1].asInt()) : p[1].asUInt()});
    }
    out[s["name"].asString()] = circuit;
  }
  return true;
}

}  // namespace iw::models
