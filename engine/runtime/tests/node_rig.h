// A bench for one control node: the node under test with up to 16 outlets,
// each linked to a recorder that logs (outlet, word) in arrival order.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/runtime/nodes/node.h"
#include "engine/runtime/nodes/node_types.h"

namespace noderig {

// Copies the bits rather than converting the value: 1.0f becomes 0x3f800000. memcpy avoids the
// aliasing trouble of a pointer cast.
inline uint32_t fw(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}
inline float wf(uint32_t u) {
  float x;
  std::memcpy(&x, &u, 4);
  return x;
}

// Searches the type families directly, without a registry to build or free. A family that is not
// in the array cannot be created through Rig.
inline const TorsaCore_Node_Desc* findType(int32_t id) {
  TorsaCore_Node_Family (*families[])() = {
      node_operatorTypes, node_converterTypes, node_triggerTypes, node_selectorTypes,
      node_tableTypes,    node_lawTypes,       node_sourceTypes,    node_timedTypes,
      node_bridgeTypes,   node_tempoTypes,
  };
  for (auto family : families) {
    TorsaCore_Node_Family f = family();
    for (uint32_t i = 0; i < f.count; ++i) {
      if (f.descs[i].typeId == id) return &f.descs[i];
    }
  }
  return nullptr;
}

// The comparison operator lets a test match a whole take() against a literal list of outlet and
// word pairs.
struct Message {
  uint32_t outlet;
  uint32_t word;
  bool operator==(const Message&) const = default;
};

struct Recorder {
  std::vector<Message> got;
  int32_t result = 0;  // what every delivery returns
};

// The inlet it logs is the sending node's outlet, because createArgs links outlet k to inlet k of
// the sink. It copies four bytes, so a message must be at least one word long.
inline int32_t recordReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  auto* r = static_cast<Recorder*>(node->state);
  uint32_t word;
  std::memcpy(&word, value, 4);
  r->got.push_back({static_cast<uint32_t>(inlet), word});
  return r->result;
}

// After create, the node points into the rig's own arrays, so a rig must not be copied or moved.
// The state holds 800 bytes.
struct Rig {
  TorsaCore_Node_Env env{nullptr, 10, 0, 0, nullptr};
  TorsaCore_Node node{};
  alignas(16) uint32_t state[200]{};
  TorsaCore_Node_Link* heads[16]{};
  TorsaCore_Node_Link links[16]{};
  TorsaCore_Node sink{};
  Recorder rec;

  // Creates the node with `outlets` linked outlets; -> create's result.
  int32_t create(int32_t typeId, std::initializer_list<uint32_t> args = {}, uint32_t outlets = 16) {
    return createArgs(typeId, std::vector<uint32_t>(args), outlets);
  }
  int32_t createArgs(int32_t typeId, const std::vector<uint32_t>& args, uint32_t outlets = 16) {
    const TorsaCore_Node_Desc* desc = findType(typeId);
    // Distinct from the -1 with which a type refuses its arguments.
    if (desc == nullptr) return -999;
    sink.state = &rec;
    sink.receive = recordReceive;
    node.state = state;
    node.outlets = heads;
    node.outletCount = outlets;
    for (uint32_t k = 0; k < 16; ++k) heads[k] = nullptr;
    // Needs outletCount to be set already, since links past the table are ignored. Linking before
    // creation means that anything sent while creating is recorded too. At most 16 outlets fit.
    for (uint32_t k = 0; k < outlets; ++k) node_linkOutlet(&node, &links[k], k, &sink, k);
    return node_createFromDesc(&node, desc, static_cast<int32_t>(args.size()), args.data(), &env, 0);
  }
  // Calls the type's callback directly, so the result is the type's own and no framework check
  // comes between.
  int32_t sendWord(int32_t inlet, uint32_t word) { return node.receive(&node, inlet, &word); }
  int32_t sendF(int32_t inlet, float x) { return sendWord(inlet, fw(x)); }
  int32_t sendI(int32_t inlet, int32_t x) { return sendWord(inlet, static_cast<uint32_t>(x)); }
  int32_t setF(int32_t index, float x) { return node.setValue(&node, index, &x); }
  int32_t setWords(int32_t index, const std::vector<uint32_t>& words) {
    return node.setValue(&node, index, words.data());
  }
  // Leaves the log empty, so count(), on() and lastF() start afresh from here.
  std::vector<Message> take() { return std::exchange(rec.got, {}); }
  // The words sent on one outlet since the last take, in order.
  std::vector<uint32_t> on(uint32_t outlet) const {
    std::vector<uint32_t> out;
    for (const Message& m : rec.got) {
      if (m.outlet == outlet) out.push_back(m.word);
    }
    return out;
  }
  float lastF(uint32_t outlet = 0) const {
    std::vector<uint32_t> v = on(outlet);
    // A marker for "nothing sent since the last take", chosen far from the values the tests
    // expect.
    return v.empty() ? -12345.0f : wf(v.back());
  }
  uint32_t count() const { return static_cast<uint32_t>(rec.got.size()); }
};

inline std::vector<uint32_t> floats(std::initializer_list<float> xs) {
  std::vector<uint32_t> out;
  for (float x : xs) out.push_back(fw(x));
  return out;
}

inline uint32_t wi(int32_t x) { return static_cast<uint32_t>(x); }

}  // namespace noderig
