// Tempo-synced sources: a period in seconds (84) and a rate in Hz (85),
// either free or a note division of the engine tempo folded by octaves into
// the node's range. They listen for the engine's tempo broadcast.
#include <cmath>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

// Beats per period, by division index; 0 is the free value.
const float kDivisions[] = {
    0.0f,       4.0f,      3.0f,       2.0f,   1.3333334f, 1.5f,      1.0f,
    0.6666667f, 0.75f,     0.5f,       0.3333333f, 0.375f, 0.25f,     0.1666667f,
    0.1875f,    0.125f,    0.0833333f, 0.09375f,   0.0625f, 0.0416667f,
};
constexpr int32_t kDivisionCount = sizeof kDivisions / sizeof kDivisions[0];

struct Tempo {
  TorsaCore_Graph_Listener listener;
  int32_t division;
  float freeValue, secondsPerBeat, minimum, maximum;
};
static_assert(sizeof(Tempo) <= 72, "tempo source state");

Tempo* tempoOf(TorsaCore_Node* node) { return static_cast<Tempo*>(node->state); }

// The limits are checked positive and finite at creation, so both folding
// loops end.
template <bool rate>
float output(const Tempo* s) {
  if (s->division == 0) return s->freeValue;
  float p = kDivisions[s->division] * s->secondsPerBeat;
  if (rate) {
    float shortest = 1.0f / s->maximum, longest = 1.0f / s->minimum;
    if (p <= 0.0f) p = shortest;
    while (p < shortest) p *= 2.0f;
    while (p > longest) p *= 0.5f;
    return 1.0f / p;
  }
  if (p <= 0.0f) p = s->minimum;
  while (p < s->minimum) p *= 2.0f;
  while (p > s->maximum) p *= 0.5f;
  return p;
}

template <bool rate>
void tempoHeard(TorsaCore_Graph_Listener* listener, const TorsaCore_Graph_Event* event) {
  auto* node = static_cast<TorsaCore_Node*>(listener->context);
  Tempo* s = tempoOf(node);
  float bpm = event->value.f;
  if (!(bpm >= 1.0f) || !std::isfinite(bpm)) return;
  s->secondsPerBeat = 60.0f / bpm;
  if (s->division != 0) node_sendFloat(node, 0, output<rate>(s));
}

bool usableLimit(float x) { return x > 0.0f && std::isfinite(x); }

template <bool rate>
int32_t tempoCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 2) return -1;
  Tempo* s = tempoOf(node);
  s->minimum = argF(args, argCount, 0, rate ? 0.1f : 0.02f);
  s->maximum = argF(args, argCount, 1, rate ? 15.0f : 8.0f);
  // Folding into a range needs positive limits: with a maximum of 0 the
  // rate folding could never finish.
  if (!usableLimit(s->minimum) || !usableLimit(s->maximum)) return -1;
  s->freeValue = rate ? 2.0f : 0.5f;
  s->secondsPerBeat = 0.5f;
  s->division = 0;
  TorsaCore_Graph_Listener* l = &s->listener;
  util_nodeClear(&l->links);
  l->target = nullptr;
  l->code = TORSACORE_EVENT_CODE_TEMPO;
  l->kind = TORSACORE_EVENT_KIND_TEMPO;
  l->callback = tempoHeard<rate>;
  l->context = node;
  if (node->env != nullptr && node->env->graph != nullptr) graph_addListener(node->env->graph, l);
  return 72;
}

int32_t tempoDestroy(TorsaCore_Node* node) {
  TorsaCore_Graph_Listener* l = &tempoOf(node)->listener;
  if (node->env != nullptr && node->env->graph != nullptr && l->links.next != nullptr) {
    graph_removeListener(node->env->graph, l);
  }
  return 0;
}

// A division index outside the table is refused and not stored.
template <bool rate>
int32_t tempoReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  Tempo* s = tempoOf(node);
  if (inlet == 0) {
    s->freeValue = clampF(f(value), s->minimum, s->maximum);
  } else if (inlet == 1) {
    int32_t division = i(value);
    if (division < 0 || division >= kDivisionCount) return -1;
    s->division = division;
  } else {
    return -1;
  }
  return node_sendFloat(node, 0, output<rate>(s));
}

constexpr TorsaCore_Node_Desc kTypes[] = {
    {84, tempoReceive<false>, ignoreValue, nullptr, nullptr, tempoCreate<false>, tempoDestroy, 72},
    {85, tempoReceive<true>, ignoreValue, nullptr, nullptr, tempoCreate<true>, tempoDestroy, 72},
};

}  // namespace

TorsaCore_Node_Family node_tempoTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
