// Bridges to the audio graph: the port parameter sink (1), the graph event
// listener (2), the event posters (15, 16, 17) and the parameter mapper (83).
#include <cmath>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

TorsaCore_Graph* graphOf(const TorsaCore_Node* node) {
  return node->env != nullptr ? node->env->graph : nullptr;
}

TorsaCore_Graph_Port* portOf(const TorsaCore_Node* node, uint32_t handle) {
  TorsaCore_Graph* graph = graphOf(node);
  // Handle 0 stands for no port and is never looked up.
  return graph != nullptr && handle != 0 ? graph_portFromHandle(graph, handle) : nullptr;
}

// --- Port parameter sink: state {parameter id, mode, port handle} ---------

// Sinks and mappers keep the handle, not the port: re-typing a subgraph
// moves its ports, and a kept pointer would reach a released block. The
// handle is checked again on every delivery.
struct Sink {
  int32_t paramId;
  int32_t mode;
  uint32_t port;
};
static_assert(sizeof(Sink) <= 16, "sink state");

int32_t sinkCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  Sink* s = static_cast<Sink*>(node->state);
  // The fields are cleared before the argument check, so a sink created with another argument
  // count is still usable: it has no port, delivers nothing, and create answers 0 instead of -1.
  s->paramId = 0;
  s->mode = 0;
  s->port = 0;
  if (argCount != 2 && argCount != 3) return 0;
  s->port = args[0];
  s->paramId = static_cast<int32_t>(args[1]);
  s->mode = argCount > 2 ? static_cast<int32_t>(args[2]) : 0;
  // The bytes reserved in kTypes, not sizeof(Sink), which is 12.
  return 16;
}

// A sink without a port delivers nothing: the delivery path needs one.
int32_t sinkReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  Sink* s = static_cast<Sink*>(node->state);
  TorsaCore_Graph_Port* port = portOf(node, s->port);
  if (port == nullptr) return 0;
  uint32_t id = static_cast<uint32_t>(s->paramId);
  return s->mode != 0 ? graph_sendToPort(graphOf(node), port, id, value)
                      : graph_setPortValue(graphOf(node), port, id, value);
}

// The parameter id and the mode can change after creation; the port cannot, and index 2 is
// refused.
int32_t sinkSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  Sink* s = static_cast<Sink*>(node->state);
  if (index == 0) {
    s->paramId = i(value);
  } else if (index == 1) {
    s->mode = i(value);
  } else {
    return -1;
  }
  return 0;
}

// --- Graph event listener: state {listener} -------------------------------

void listenerHeard(TorsaCore_Graph_Listener* listener, const TorsaCore_Graph_Event* event) {
  auto* node = static_cast<TorsaCore_Node*>(listener->context);
  // The message points into the event itself, so receivers must finish with it before the graph's
  // callback returns.
  node_send(node, 0, &event->value);
}

int32_t listenerCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  auto* l = static_cast<TorsaCore_Graph_Listener*>(node->state);
  // Must precede the argument check: listenerDestroy inspects the links, and a node whose creation
  // failed with -1 may still be destroyed.
  util_nodeClear(&l->links);
  l->callback = listenerHeard;
  l->context = node;
  if (argCount != 3) return -1;
  l->kind = static_cast<int32_t>(args[0]);
  l->target = portOf(node, args[1]);
  l->code = static_cast<int32_t>(args[2]);
  // A handle that names no port hears nothing; taken as "no port" it would
  // hear the engine-wide broadcasts instead.
  bool named = args[1] == 0 || l->target != nullptr;
  // Registration comes last, once kind, target and code are filled in. With port argument 0 the
  // listener is added with a null target; with a handle that resolves to nothing it is not added,
  // yet create still succeeds.
  if (graphOf(node) != nullptr && named) graph_addListener(graphOf(node), l);
  return 48;
}

int32_t listenerDestroy(TorsaCore_Node* node) {
  auto* l = static_cast<TorsaCore_Graph_Listener*>(node->state);
  // A null next is taken to mean that the listener was never added, as after an unknown handle or
  // a missing graph.
  if (graphOf(node) != nullptr && l->links.next != nullptr) graph_removeListener(graphOf(node), l);
  return 0;
}

// Having both callbacks, though they carry no words, makes node_readState answer 0 for this type
// rather than TORSACORE_E_NOT_READY.
int32_t listenerRead(TorsaCore_Node*, int32_t, uint32_t*, int32_t) { return 0; }
int32_t listenerWrite(TorsaCore_Node*, int32_t, const uint32_t*, int32_t) { return 0; }

// --- Event posters: state {code, port, flags} -----------------------------

struct Poster {
  int32_t code;
  TorsaCore_Graph_Port* port;
  uint32_t flags;
};
static_assert(sizeof(Poster) <= 24, "poster state");

int32_t posterCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount < 1 || argCount > 2) return -1;
  Poster* s = static_cast<Poster*>(node->state);
  s->code = static_cast<int32_t>(args[0]);
  s->flags = argCount > 1 ? args[1] : 0;
  // Posts go out on the program's own port, looked up once here. Without an environment or with
  // handle 0 it is null, and posterReceive passes that null on.
  s->port = node->env != nullptr ? portOf(node, node->env->portHandle) : nullptr;
  return 24;
}

int32_t posterReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  Poster* s = static_cast<Poster*>(node->state);
  if (graphOf(node) == nullptr) return TORSACORE_E_GRAPH_POST_NO_PORT;
  return graph_postEvent(graphOf(node), s->port, s->code, value, s->flags);
}

// --- Parameter mapper ------------------------------------------------------

enum {
  MAP_SLOTS = 16,
  CURVE_LINEAR = 1,
  CURVE_INTEGER = 2,
  CURVE_SWITCH = 3,
  CURVE_SWITCH_TOO = 4,
  CURVE_EXPONENTIAL = 5,
};

// minimum and maximum are raw words whose meaning follows the curve: floats for linear and
// exponential, int32 for integer, and for the switches a word handed on unchanged.
struct Mapping {
  uint32_t key;
  int32_t group;
  uint32_t port;  // handle, as for the sink
  int32_t paramId;
  uint32_t minimum;  // ln(minimum) for the exponential curve
  uint32_t maximum;  // ln(maximum) for the exponential curve
  int32_t curve;
};

struct Mapper {
  uint32_t count;
  Mapping slots[MAP_SLOTS];
};
// The table takes 4 + 16 * 28 = 452 bytes of the 648 reserved.
static_assert(sizeof(Mapper) <= 648, "mapper state");

// Float to int32 with the conversion's undefined cases pinned down.
int32_t toInt(double x) {
  // NaN fails both range comparisons below, so it needs its own test.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

uint32_t curveOf(const Mapping& m, float x) {
  switch (m.curve) {
    case CURVE_LINEAR: {
      float lo = toFloat(m.minimum), hi = toFloat(m.maximum);
      return ofFloat(lo + (hi - lo) * x);
    }
    case CURVE_INTEGER: {
      // Doubles hold any int32 exactly, and hi - lo may exceed the int32 range without
      // overflowing.
      double lo = static_cast<int32_t>(m.minimum), hi = static_cast<int32_t>(m.maximum);
      // The 0.5 turns the truncation into rounding: from 0 to 10, x = 0.26 gives 2.6 + 0.5 = 3.1,
      // hence 3.
      return static_cast<uint32_t>(toInt(lo + (hi - lo) * x + 0.5));
    }
    case CURVE_SWITCH:
    case CURVE_SWITCH_TOO:
      return x >= 0.5f ? m.maximum : m.minimum;
    case CURVE_EXPONENTIAL: {
      float lo = toFloat(m.minimum), hi = toFloat(m.maximum);
      // The limits are already logarithms, so equal steps of x multiply the result by equal
      // ratios: from 20 to 20000, x = 0.5 gives about 632.
      return ofFloat(std::exp(lo + (hi - lo) * x));
    }
    default:
      // An unknown curve is not refused when the mapping is stored; it delivers the word 0.
      return 0;
  }
}

// A mapping without a port is kept but delivers nothing.
void deliver(TorsaCore_Node* node, const Mapping& m, float x) {
  TorsaCore_Graph_Port* port = portOf(node, m.port);
  if (port == nullptr) return;
  uint32_t y = curveOf(m, x);
  graph_sendToPort(graphOf(node), port, static_cast<uint32_t>(m.paramId), &y);
}

int32_t findKey(const Mapper* s, uint32_t key) {
  for (uint32_t k = 0; k < s->count; ++k) {
    if (s->slots[k].key == key) return static_cast<int32_t>(k);
  }
  return -1;
}

// words[0] counts the words after it and words[1] is the operation: 0 clears the table, 1 adds or
// replaces a mapping, 2 removes one by key, 3 drives one group with a value. Each operation
// demands its exact length, and a mismatch gives -1 without changing anything.
int32_t mapperCommand(TorsaCore_Node* node, const uint32_t* words) {
  Mapper* s = static_cast<Mapper*>(node->state);
  uint32_t n = words[0];
  // A zero count means that even the operation word is absent, so nothing past words[0] may be
  // read.
  if (n == 0) return -1;
  uint32_t op = words[1];
  if (op == 0 && n == 1) {
    s->count = 0;
    return 0;
  }
  if (op == 1 && n == 8) {
    Mapping m;
    m.key = words[2];
    m.group = static_cast<int32_t>(words[3]);
    m.port = words[4];
    m.paramId = static_cast<int32_t>(words[5]);
    m.curve = static_cast<int32_t>(words[6]);
    m.minimum = words[7];
    m.maximum = words[8];
    // Taking the logarithms once here leaves one exp for each delivery. Both limits have to be
    // above 0 to give finite values.
    if (m.curve == CURVE_EXPONENTIAL) {
      m.minimum = ofFloat(std::log(toFloat(m.minimum)));
      m.maximum = ofFloat(std::log(toFloat(m.maximum)));
    }
    int32_t slot = findKey(s, m.key);
    if (slot < 0) {
      // A full table refuses new keys only; a key already present can still be replaced. Since an
      // existing slot is reused, keys stay unique.
      if (s->count >= MAP_SLOTS) return -1;
      slot = static_cast<int32_t>(s->count++);
    }
    s->slots[slot] = m;
    return 0;
  }
  if (op == 2 && n == 2) {
    int32_t slot = findKey(s, words[2]);
    if (slot < 0) return -1;
    // Closes the gap and keeps the delivery order. Removing slot 1 of 4 moves slot 2 to 1 and slot
    // 3 to 2, and the count drops to 3.
    for (uint32_t k = static_cast<uint32_t>(slot); k + 1 < s->count; ++k) s->slots[k] = s->slots[k + 1];
    --s->count;
    return 0;
  }
  if (op == 3 && n == 3) {
    float v = clampF(toFloat(words[2]), 0.0f, 1.0f);
    int32_t group = static_cast<int32_t>(words[3]);
    for (uint32_t k = 0; k < s->count; ++k) {
      if (s->slots[k].group == group) deliver(node, s->slots[k], v);
    }
    return 0;
  }
  return -1;
}

int32_t mapperReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  // Inlet 1 takes a counted command of several words, while inlet 0 takes a single float that
  // drives the mappings of every group.
  if (inlet == 1) return mapperCommand(node, static_cast<const uint32_t*>(value));
  if (inlet != 0) return -1;
  Mapper* s = static_cast<Mapper*>(node->state);
  float x = clampF(f(value), 0.0f, 1.0f);
  // The walk stays inside the slots whatever the count word holds.
  uint32_t count = s->count < MAP_SLOTS ? s->count : uint32_t{MAP_SLOTS};
  for (uint32_t k = 0; k < count; ++k) deliver(node, s->slots[k], x);
  return 0;
}

int32_t mapperCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t*) {
  if (argCount > 0) return -1;
  // Resetting the count is enough, because a slot is filled before the count comes to cover it.
  static_cast<Mapper*>(node->state)->count = 0;
  return 648;
}

// The last column is the state size in bytes. Types 15, 16 and 17 behave alike here and differ in
// id alone. Type 2 is driven by graph events; a link aimed at it gets -1, as it has no receive.
constexpr TorsaCore_Node_Desc kTypes[] = {
    {1, sinkReceive, sinkSetValue, nullptr, nullptr, sinkCreate, nullptr, 16},
    {2, nullptr, ignoreValue, listenerRead, listenerWrite, listenerCreate, listenerDestroy, 48},
    {15, posterReceive, nullptr, nullptr, nullptr, posterCreate, nullptr, 24},
    {16, posterReceive, nullptr, nullptr, nullptr, posterCreate, nullptr, 24},
    {17, posterReceive, nullptr, nullptr, nullptr, posterCreate, nullptr, 24},
    {83, mapperReceive, refuseValue, nullptr, nullptr, mapperCreate, nullptr, 648},
};

}  // namespace

TorsaCore_Node_Family node_bridgeTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
