// Feature bits and port conditions: which ports of a subgraph are enabled.
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"
#include "engine/runtime/graph/graph_records.h"

using namespace graph_rec;
using namespace graph_int;

void graph_setAllFeatures(uint32_t mask[4]) {
  for (int i = 0; i < 4; ++i) mask[i] = 0xffffffffu;
}

// Bit n sits in word n / 32: bit 37 is 1 << 5 in mask[1]. A number from GRAPH_FEATURE_BITS up
// leaves the mask as it was.
void graph_setFeatureBit(uint32_t mask[4], uint32_t bit) {
  if (bit < GRAPH_FEATURE_BITS) mask[bit >> 5] |= 1u << (bit & 31);
}

void graph_clearFeatureBit(uint32_t mask[4], uint32_t bit) {
  if (bit < GRAPH_FEATURE_BITS) mask[bit >> 5] &= ~(1u << (bit & 31));
}

// An out-of-range bit reads as off, so a negated term that names one holds.
int32_t graph_testFeature(uint32_t bit, const uint32_t mask[4]) {
  if (bit >= GRAPH_FEATURE_BITS) return 0;
  return (mask[bit >> 5] >> (bit & 31)) & 1u;
}

// Clause and term lists follow the offsets binding rewrote: clauses from the
// condition header word, terms from their clause. conditionFits() has
// checked them against the image when the port was built.
static const uint32_t* clauseList(const uint32_t* header) {
  // The header is the record's P_CONDITION word, so header[1] is P_CLAUSES. The offset is signed
  // because the list may lie before the record.
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(header) +
                                           static_cast<int32_t>(header[1]));
}

// The offset counts from the clause's own first word, so a clause must be read in place, not from
// a copy.
static const uint32_t* termList(const uint32_t* clause) {
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(clause) +
                                           static_cast<int32_t>(clause[1]));
}

// The low bit of term[0] negates and the rest is the feature number: 11 is feature 5 negated,
// which holds while bit 5 is clear.
static bool termHolds(const uint32_t* term, const uint32_t mask[4]) {
  return (graph_testFeature(term[0] >> 1, mask) != 0) != ((term[0] & 1u) != 0);
}

// An "and" of "or" clauses, where a clause's low bit negates its result. An empty clause fails
// unless negated; with no clauses at all the condition holds.
bool graph_evalAllClauses(const uint32_t* header, const uint32_t mask[4]) {
  const uint32_t count = header[0] >> 1;
  const uint32_t* clauses = clauseList(header);
  for (uint32_t c = 0; c < count; ++c) {
    const uint32_t* clause = clauses + c * kClauseWords;
    const uint32_t* terms = termList(clause);
    bool any = false;
    for (uint32_t t = 0; t < (clause[0] >> 1) && !any; ++t) any = termHolds(terms + t * kTermWords, mask);
    if (any == ((clause[0] & 1u) != 0)) return false;
  }
  return true;
}

// The mirror form, an "or" of "and" clauses: an empty clause holds unless negated.
bool graph_evalAnyClause(const uint32_t* header, const uint32_t mask[4]) {
  const uint32_t count = header[0] >> 1;
  // Without this, a condition with no clauses would fall through to false and disable its port.
  if (count == 0) return true;
  const uint32_t* clauses = clauseList(header);
  for (uint32_t c = 0; c < count; ++c) {
    const uint32_t* clause = clauses + c * kClauseWords;
    const uint32_t* terms = termList(clause);
    bool all = true;
    for (uint32_t t = 0; t < (clause[0] >> 1) && all; ++t) all = termHolds(terms + t * kTermWords, mask);
    if (all != ((clause[0] & 1u) != 0)) return true;
  }
  return false;
}

// The header's low bit picks the form and the rest counts clauses: 5 means two clauses, one of
// which is enough.
bool graph_evalCondition(const uint32_t* header, const uint32_t mask[4]) {
  return (header[0] & 1u) != 0 ? graph_evalAnyClause(header, mask) : graph_evalAllClauses(header, mask);
}

namespace graph_int {

// The clause list is resolved before any clause is read for its terms. The evaluators check no
// bounds themselves, so this has to pass first.
bool conditionFits(const TorsaCore_Graph* g, const uint32_t* record) {
  const uint32_t* header = record + P_CONDITION;
  const uint32_t count = header[0] >> 1;
  const uint32_t* clauses = resolve(g, header, header[1], uint64_t{count} * kClauseWords);
  if (clauses == nullptr) return false;
  for (uint32_t c = 0; c < count; ++c) {
    const uint32_t* clause = clauses + c * kClauseWords;
    if (resolve(g, clause, clause[1], uint64_t{clause[0] >> 1} * kTermWords) == nullptr) return false;
  }
  return true;
}

}  // namespace graph_int

// Depth counts from the port first passed in, and nested ports are reset whether enabled or not.
// An alias is skipped, so its target keeps its state.
static void resetPort(TorsaCore_Graph_Port* port, uint32_t depth) {
  const uint32_t f = flags(port);
  if (isAlias(port)) return;
  if ((f & GRAPH_PORT_BLOCK) != 0) {
    const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
    if (desc != nullptr && desc->reset != nullptr && port->ctx.self != nullptr) desc->reset(&port->ctx);
  } else if ((f & GRAPH_PORT_SUBGRAPH) != 0 && depth <= GRAPH_MAX_DEPTH) {
    TorsaCore_Graph_Sub* sub = subOf(port);
    for (uint32_t i = 0; sub != nullptr && i < sub->portCount; ++i) resetPort(&sub->ports[i], depth + 1);
  }
}

// graph_setFeature calls this with runLock already held, so the lock must allow the same thread to
// take it again.
void graph_updateEnables(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) {
  // Resets run between process calls, never during one.
  lock(&graph->runLock);
  for (uint32_t i = 0; i < sub->portCount; ++i) {
    TorsaCore_Graph_Port* port = &sub->ports[i];
    // A port whose build failed may carry an unchecked condition.
    const bool fits = port->record != nullptr && conditionFits(graph, port->record);
    if (fits && graph_evalCondition(port->record + P_CONDITION, sub->features)) {
      setFlags(port, GRAPH_PORT_ENABLED);
    } else {
      // Ports that were already disabled are reset again on each call; enabled ones keep their
      // state.
      clearFlags(port, GRAPH_PORT_ENABLED);
      resetPort(port, 0);
    }
  }
  // Resets may have changed block state, so moving the epoch on makes graph_tryRest ask the blocks
  // again whether they are quiet.
  graph_wakeRest(graph);
  unlock(&graph->runLock);
}

// A null value or a zero word clears the bit; any other bit pattern sets it.
TorsaCore_Result graph_setFeature(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, uint32_t bit, const void* value) {
  if (sub == nullptr) return TORSACORE_E_BAD_ARG;
  uint32_t word = 0;
  if (value != nullptr) word = *static_cast<const uint32_t*>(value);
  lock(&graph->runLock);
  if (word != 0) {
    graph_setFeatureBit(sub->features, bit);
  } else {
    graph_clearFeatureBit(sub->features, bit);
  }
  // Flags and list change under one hold of the lock, so no other holder finds new flags beside
  // the old list.
  graph_updateEnables(graph, sub);
  graph_rebuildList(graph, sub);
  unlock(&graph->runLock);
  return TORSACORE_OK;
}
