// Blocks that come to rest after a list was trimmed. A gain still gliding
// when its list is made runs as itself; once the glide ends it may pass its
// input, shut, or be quiet on the silence it reads, and the list could
// stand in for it. The audio thread only marks the port; the engine's
// worker finds the marked ports and trims their lists again, under the run
// lock, from the blocks' state at that moment.
#include <atomic>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"

using namespace graph_int;

namespace {

std::atomic_ref<uint32_t> due(TorsaCore_Graph* graph) {
  return std::atomic_ref<uint32_t>(graph->settledDue);
}

// Whether the trim could now stand in for a block it runs as itself.
bool mayStandIn(const TorsaCore_Graph_Port* port) {
  const uint32_t f = flags(port);
  if ((f & (GRAPH_PORT_SILENCED | GRAPH_PORT_SHUT | GRAPH_PORT_PASSING)) != 0) return false;
  const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
  const TorsaCore_Block_Ctx* ctx = &port->ctx;
  return (desc->passes != nullptr && desc->passes(ctx)) || (desc->shut != nullptr && desc->shut(ctx)) ||
         (desc->quiet != nullptr && desc->quietHolds && desc->rest == nullptr && desc->quiet(ctx));
}

// Nested lists first, so that a parent trimmed for one of them sees what
// its children now leave silent.
void retrimTree(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, uint32_t depth) {
  if (depth >= GRAPH_MAX_DEPTH || sub->spare == nullptr) return;
  bool settled = false;
  for (uint32_t k = 0; k < sub->builtCount; ++k) {
    const TorsaCore_Graph_Entry* e = &sub->spare[k];
    if (e->op == GRAPH_OP_NESTED && e->nested.sub != nullptr && graph_parentSub(e->nested.sub) == sub) {
      retrimTree(graph, e->nested.sub, depth + 1);
      continue;
    }
    if (e->op != GRAPH_OP_PROCESS || runsNothing(e)) continue;
    TorsaCore_Graph_Port* port = e->process.ctx->self;
    if (port == nullptr || &port->ctx != e->process.ctx || (flags(port) & GRAPH_PORT_SETTLED) == 0) continue;
    clearFlags(port, GRAPH_PORT_SETTLED);
    if (mayStandIn(port)) settled = true;
  }
  // It reads no more than before and writes what it wrote.
  if (settled && sub->depth > 0) graph_retrimAround(graph, sub, false);
}

}  // namespace

void graph_markSettled(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port) {
  setFlags(port, GRAPH_PORT_SETTLED);
  due(graph).store(1, std::memory_order_release);
}

void graph_blockSettled(TorsaCore_Block_Ctx* ctx) {
  if (ctx == nullptr || ctx->self == nullptr || ctx->audio == nullptr || ctx->audio->graph == nullptr) return;
  graph_markSettled(ctx->audio->graph, ctx->self);
}

bool graph_settledDue(const TorsaCore_Graph* graph) {
  return due(const_cast<TorsaCore_Graph*>(graph)).load(std::memory_order_acquire) != 0;
}

void graph_retrimSettled(TorsaCore_Graph* graph) {
  lock(&graph->runLock);
  // Marks made while this runs wait for the next call.
  due(graph).store(0, std::memory_order_release);
  if (graph->running != nullptr && graph->untrimmed == 0) retrimTree(graph, graph->running, 0);
  unlock(&graph->runLock);
}
