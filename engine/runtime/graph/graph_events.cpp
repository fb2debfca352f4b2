// The graph's event ring and its listeners. Blocks post from the audio
// thread, control nodes from the control step and the command side posts
// the tempo; the ring lock is all they share.
#include <atomic>
#include <cstring>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"

using namespace graph_int;

static void setQueued(TorsaCore_Graph* g, uint32_t n) {
  std::atomic_ref<uint32_t>(g->queued).store(n, std::memory_order_release);
}

uint32_t graph_queuedEvents(const TorsaCore_Graph* graph) {
  return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(graph->queued)).load(std::memory_order_acquire);
}

TorsaCore_Result graph_pushEvent(TorsaCore_Graph* graph, const TorsaCore_Graph_Event* event) {
  // A port that posted gets its queued events voided when it is released,
  // also when a block built and pushed the event itself.
  if (event->target != nullptr) setFlags(event->target, GRAPH_PORT_POSTED);
  lock(&graph->ringLock);
  if (graph->queued >= graph->capacity) {
    unlock(&graph->ringLock);
    return TORSACORE_E_RING_FULL;
  }
  TorsaCore_Graph_Event* slot = &graph->ring[graph->writeIndex];
  *slot = *event;
  slot->flags |= TORSACORE_EVENT_LIVE;
  graph->writeIndex = graph->writeIndex + 1 == graph->capacity ? 0 : graph->writeIndex + 1;
  setQueued(graph, graph->queued + 1);
  unlock(&graph->ringLock);
  return TORSACORE_OK;
}

static int32_t valueKind(const TorsaCore_Graph* graph, const TorsaCore_Graph_Port* port) {
  TorsaCore_Program_Instance* prog = program(port);
  if (prog != nullptr && graph != nullptr && graph->programOps != nullptr && graph->programOps->isBuilt != nullptr &&
      graph->programOps->isBuilt(prog)) {
    return TORSACORE_EVENT_KIND_PROGRAM_VALUE;
  }
  return TORSACORE_EVENT_KIND_VALUE;
}

static TorsaCore_Graph_Event makeEvent(TorsaCore_Graph_Port* port, int32_t code, int32_t kind, const void* value,
                                       uint32_t flags) {
  TorsaCore_Graph_Event e;
  e.target = port;
  e.code = code;
  e.kind = kind;
  e.value.i = 0;
  if (value != nullptr) std::memcpy(&e.value, value, sizeof e.value);
  e.flags = flags;
  return e;
}

TorsaCore_Result graph_postEvent(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, int32_t code, const void* value,
                                 uint32_t flags) {
  if (port == nullptr) return TORSACORE_E_GRAPH_POST_NO_PORT;
  const TorsaCore_Graph_Event e = makeEvent(port, code, TORSACORE_EVENT_KIND_VALUE, value, flags);
  return graph_pushEvent(graph, &e);
}

TorsaCore_Result graph_postPortValue(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, int32_t ignored,
                                     const void* value) {
  (void)ignored;
  if (port == nullptr) return TORSACORE_E_GRAPH_VALUE_NO_PORT;
  const TorsaCore_Graph_Event e = makeEvent(port, TORSACORE_EVENT_CODE_VALUE, valueKind(graph, port), value, 0);
  return graph_pushEvent(graph, &e);
}

void graph_postBlockValue(TorsaCore_Block_Ctx* ctx, const void* value) {
  if (ctx == nullptr || ctx->self == nullptr || ctx->audio == nullptr || ctx->audio->graph == nullptr) return;
  (void)graph_postPortValue(ctx->audio->graph, ctx->self, 0, value);
}

int32_t graph_blockEventKind(const TorsaCore_Block_Ctx* ctx) {
  if (ctx == nullptr || ctx->self == nullptr || ctx->audio == nullptr) return TORSACORE_EVENT_KIND_VALUE;
  return valueKind(ctx->audio->graph, ctx->self);
}

void graph_addListener(TorsaCore_Graph* graph, TorsaCore_Graph_Listener* listener) {
  lock(&graph->listenerLock);
  util_listAppend(&graph->listeners, &listener->links);
  unlock(&graph->listenerLock);
}

void graph_removeListener(TorsaCore_Graph* graph, TorsaCore_Graph_Listener* listener) {
  lock(&graph->listenerLock);
  if (listener->links.next != nullptr) util_listUnlink(&listener->links);
  unlock(&graph->listenerLock);
}

bool graph_sameEventKey(const TorsaCore_Graph_Event* a, const TorsaCore_Graph_Event* b) {
  return a->code == b->code && a->kind == b->kind;
}

TorsaCore_Result graph_dispatchEvents(TorsaCore_Graph* graph) {
  // A listener that posts one event for each it hears keeps older events
  // waiting forever; one ring's worth per call bounds the work while the
  // ring cannot hold more than that anyway.
  for (uint32_t handled = 0;; ++handled) {
    lock(&graph->ringLock);
    if (graph->queued == 0 || handled >= graph->capacity) {
      unlock(&graph->ringLock);
      return TORSACORE_OK;
    }
    const TorsaCore_Graph_Event e = graph->ring[graph->readIndex];
    // Events pushed while the last queued one is handled wait for the next
    // dispatch, so a listener that posts cannot keep this loop going.
    const bool more = graph->queued > 1;
    graph->readIndex = graph->readIndex + 1 == graph->capacity ? 0 : graph->readIndex + 1;
    setQueued(graph, graph->queued - 1);
    unlock(&graph->ringLock);

    if ((e.flags & TORSACORE_EVENT_LIVE) != 0) {
      lock(&graph->listenerLock);
      TorsaCore_List_Node* node = graph->listeners.next;
      while (node != &graph->listeners) {
        auto* l = reinterpret_cast<TorsaCore_Graph_Listener*>(node);
        if (l->target == e.target && l->code == e.code && l->kind == e.kind && l->callback != nullptr) {
          l->callback(l, &e);
        }
        node = node->next;
      }
      unlock(&graph->listenerLock);
    }
    if (!more) return TORSACORE_OK;
  }
}

void graph_clearEvents(TorsaCore_Graph* graph) {
  lock(&graph->ringLock);
  graph->readIndex = 0;
  graph->writeIndex = 0;
  setQueued(graph, 0);
  unlock(&graph->ringLock);
}
