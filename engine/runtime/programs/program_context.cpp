// The program context of an engine: its arenas, the program lock, and the
// operations commands perform on bound programs.
#include <cstddef>
#include <cstring>

#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/programs/program.h"
#include "engine/runtime/programs/program_internal.h"

using namespace prog_int;

namespace {

// Runs the operations on bound programs under one context lock, over one caller-supplied block of
// memory that holds the whole instance tree. prog_setUp cuts the block into arenas, makes the root
// instance from its first record and hooks the programs into the graph. The handle-based calls
// then lock, turn the handle into a port and, where needed, its bound program, let the graph or
// node layer do the work, and unlock. Offsets handed out by prog_nodeOffset come back through
// prog_nodeSetValue and prog_nodeReadState, where nodeAt checks them afresh. prog_setUp must
// succeed before a call takes the lock.
constexpr uint64_t align16(uint64_t n) { return (n + 15) & ~uint64_t{15}; }

// Sizes one arena's share of the block, padded to 16 bytes so that the next arena starts at a
// multiple of 16 from the block's start. Both prog_memoryBytes and prog_setUp use it, which keeps
// the size asked for and the layout in step. Counts are widened to 64 bits before the
// multiplication so that it cannot wrap at 32. The default case is the int arena.
uint64_t segmentBytes(const TorsaCore_Program_Sizes* s, uint32_t arena) {
  switch (arena) {
    case PROG_ARENA_INSTANCES: return align16(uint64_t{s->instances} * PROG_INSTANCE_BYTES);
    case PROG_ARENA_NODES: return align16(uint64_t{s->nodes} * PROG_NODE_BYTES);
    case PROG_ARENA_STATE: return align16(s->stateBytes);
    case PROG_ARENA_POINTERS: return align16(uint64_t{s->pointerSlots} * PROG_POINTER_BYTES);
    case PROG_ARENA_LINKS: return align16(uint64_t{s->links} * PROG_LINK_BYTES);
    default: return align16(uint64_t{s->intSlots} * PROG_INT_BYTES);
  }
}

bool programBuilt(const TorsaCore_Program_Instance* p) { return prog_isBuilt(p); }

// The graph's interface carries ids unsigned while the node tables use signed ones, so the cast
// restores negative ids: 4294967295 arrives as -1.
TorsaCore_Result programSend(TorsaCore_Program_Instance* p, uint32_t id, const void* value) {
  return node_sendToProgramInlet(&p->tables, static_cast<int32_t>(id), value);
}

// prog_setUp installs this table in the graph and prog_destroy takes it out. It has static
// storage, so the graph may keep the pointer.
const TorsaCore_Graph_Program_Ops kGraphOps = {programBuilt, programSend};

void lock(TorsaCore_Program_Context* ctx) { (void)os_mutexLock(&ctx->lock); }
void unlock(TorsaCore_Program_Context* ctx) { (void)os_mutexUnlock(&ctx->lock); }

// The program bound to the handle's port, or null.
TorsaCore_Program_Instance* bound(TorsaCore_Program_Context* ctx, uint32_t handle) {
  TorsaCore_Graph_Port* port = graph_portFromHandle(ctx->graph, handle);
  return port != nullptr ? graph_getBoundProgram(ctx->graph, port) : nullptr;
}

// The node an offset names: a created node of a built instance. Offsets come
// from callers, so anything else (between records, past the reserved part,
// stale records of a torn-down program) is refused.
TorsaCore_Node* nodeAt(TorsaCore_Program_Context* ctx, uint32_t offset) {
  const TorsaCore_Program_Arenas& a = ctx->arenas;
  if (a.root == nullptr) return nullptr;
  const uint8_t* begin = a.arenas[PROG_ARENA_NODES].begin;
  // The root's copy of the arena is used because children reserve out of their parents' arenas, so
  // the root's current position lies past the node records of the whole tree.
  const uint8_t* used = a.root->arenas[PROG_ARENA_NODES].current;
  if (begin == nullptr || offset % PROG_NODE_BYTES != 0 || offset >= static_cast<uint64_t>(used - begin)) {
    return nullptr;
  }
  auto* node = reinterpret_cast<TorsaCore_Node*>(const_cast<uint8_t*>(begin) + offset);
  // Records are zeroed when they are reserved, so a null env marks one in which no node has been
  // created yet.
  if (node->env == nullptr) return nullptr;
  // prog_initNodes gives each node the address of the env embedded in its instance, so stepping
  // back by that member's offset yields the owner. This breaks if a node is ever created with an
  // env stored elsewhere.
  auto* owner = reinterpret_cast<TorsaCore_Program_Instance*>(reinterpret_cast<uint8_t*>(node->env) -
                                                              offsetof(TorsaCore_Program_Instance, env));
  // The built flag is tested first because tear-down clears it but leaves the records in place;
  // only then do nodes and nodeCount mean anything.
  if (!built(owner) || node < owner->nodes || node >= owner->nodes + owner->nodeCount) return nullptr;
  return node;
}

}  // namespace

// The block passed to prog_setUp must have at least this many bytes for the same sizes.
uint64_t prog_memoryBytes(const TorsaCore_Program_Sizes* sizes) {
  uint64_t total = 0;
  for (uint32_t k = 0; k < PROG_ARENA_COUNT; ++k) total += segmentBytes(sizes, k);
  return total;
}

// Lays the arenas out in the order of their numbers and leaves the root cleared and unbuilt. The
// block stays the caller's: nothing here frees it, and it must outlive the context's use.
TorsaCore_Result prog_setUp(TorsaCore_Program_Context* ctx, TorsaCore_Graph* graph, void* memory,
                            const TorsaCore_Program_Sizes* sizes, const TorsaCore_Id_Map* registry) {
  // These fields are reset before the first check can fail, so that prog_destroy finds a null
  // graph after a failed set-up and returns at once.
  std::memset(static_cast<void*>(&ctx->arenas), 0, sizeof ctx->arenas);
  ctx->graph = nullptr;
  ctx->rootInUse = 0;
  ctx->tempo = 0.0f;
  // At least one instance is needed for the root itself; with zero, the `instances - 1` below
  // would wrap.
  if (memory == nullptr || sizes->instances == 0) return TORSACORE_E_BAD_ARG;
  if (os_mutexInit(&ctx->lock) != TORSACORE_OK) return TORSACORE_E_SYSTEM;
  if (etimer_listInit(&ctx->timers) != TORSACORE_OK) {
    os_mutexDestroy(&ctx->lock);
    return TORSACORE_E_SYSTEM;
  }
  ctx->graph = graph;

  TorsaCore_Program_Arenas& a = ctx->arenas;
  a.registry = registry;
  uint8_t* at = static_cast<uint8_t*>(memory);
  for (uint32_t k = 0; k < PROG_ARENA_COUNT; ++k) {
    const uint64_t bytes = segmentBytes(sizes, k);
    a.arenas[k] = {at, at + bytes, at};
    at += bytes;
  }
  // The root takes one record, so the capacity for the other instances is one lower.
  a.capacities[PROG_ARENA_INSTANCES] = sizes->instances - 1;
  a.capacities[PROG_ARENA_NODES] = sizes->nodes;
  a.capacities[PROG_ARENA_STATE] = sizes->stateBytes;
  a.capacities[PROG_ARENA_POINTERS] = sizes->pointerSlots;
  a.capacities[PROG_ARENA_LINKS] = sizes->links;
  a.capacities[PROG_ARENA_INTS] = sizes->intSlots;
  // The root is the first instance record; the instance arena is the rest.
  a.root = reinterpret_cast<TorsaCore_Program_Instance*>(a.arenas[PROG_ARENA_INSTANCES].begin);
  a.arenas[PROG_ARENA_INSTANCES].begin += PROG_INSTANCE_BYTES;
  a.arenas[PROG_ARENA_INSTANCES].current = a.arenas[PROG_ARENA_INSTANCES].begin;
  // From here on the ends are pulled back from the padded size to whole units, so padding is never
  // handed out. With 344-byte records and 3 instances, the segment is 1032 bytes padded to 1040;
  // the root takes 344 and the arena keeps exactly 688, room for two.
  a.arenas[PROG_ARENA_INSTANCES].end =
      a.arenas[PROG_ARENA_INSTANCES].begin + uint64_t{sizes->instances - 1} * PROG_INSTANCE_BYTES;
  a.arenas[PROG_ARENA_STATE].end = a.arenas[PROG_ARENA_STATE].begin + sizes->stateBytes / PROG_STATE_ALIGN * PROG_STATE_ALIGN;
  a.arenas[PROG_ARENA_NODES].end = a.arenas[PROG_ARENA_NODES].begin + uint64_t{sizes->nodes} * PROG_NODE_BYTES;
  a.arenas[PROG_ARENA_POINTERS].end =
      a.arenas[PROG_ARENA_POINTERS].begin + uint64_t{sizes->pointerSlots} * PROG_POINTER_BYTES;
  a.arenas[PROG_ARENA_LINKS].end = a.arenas[PROG_ARENA_LINKS].begin + uint64_t{sizes->links} * PROG_LINK_BYTES;
  a.arenas[PROG_ARENA_INTS].end = a.arenas[PROG_ARENA_INTS].begin + uint64_t{sizes->intSlots} * PROG_INT_BYTES;
  // Clearing also zeroes the root's arenas, so it has to come before the copy below. Later
  // reservations move the root's copy, while the context's arenas keep the begin that node offsets
  // are measured from.
  clearInstances(a.root, 1);
  std::memcpy(a.root->arenas, a.arenas, sizeof a.arenas);
  a.root->tables.env = &a.root->env;
  if (graph != nullptr) graph->programOps = &kGraphOps;
  return TORSACORE_OK;
}

// Clears the graph pointer last, which makes a second call do nothing.
void prog_destroy(TorsaCore_Program_Context* ctx) {
  if (ctx->graph == nullptr) return;
  etimer_listDestroy(&ctx->timers);
  os_mutexDestroy(&ctx->lock);
  ctx->graph->programOps = nullptr;
  ctx->graph = nullptr;
}

TorsaCore_Result prog_routeValue(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id, const void* value) {
  lock(ctx);
  const TorsaCore_Result rc =
      graph_sendToPort(ctx->graph, graph_portFromHandle(ctx->graph, handle), static_cast<uint32_t>(id), value);
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_setPortValue(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t index,
                                   const void* value) {
  lock(ctx);
  const TorsaCore_Result rc = graph_setPortValue(ctx->graph, graph_portFromHandle(ctx->graph, handle), index, value);
  unlock(ctx);
  return rc;
}

// The lock is held from the lookup to the end of the read, so a tear-down made under the same lock
// cannot remove the program in between.
TorsaCore_Result prog_readThroughInlet(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id, uint32_t* out) {
  lock(ctx);
  TorsaCore_Program_Instance* p = bound(ctx, handle);
  const TorsaCore_Result rc = p != nullptr ? node_readThroughInlet(&p->tables, id, out) : TORSACORE_E_PROG_MISSING;
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_readThroughOutlet(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id,
                                        uint32_t* out) {
  lock(ctx);
  TorsaCore_Program_Instance* p = bound(ctx, handle);
  const TorsaCore_Result rc = p != nullptr ? node_readThroughOutlet(&p->tables, id, out) : TORSACORE_E_PROG_MISSING;
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_writeThroughOutlet(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id,
                                         const uint32_t* words, int32_t count) {
  lock(ctx);
  TorsaCore_Program_Instance* p = bound(ctx, handle);
  const TorsaCore_Result rc =
      p != nullptr ? node_writeThroughOutlet(&p->tables, id, words, count) : TORSACORE_E_PROG_MISSING;
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_setEnvFlag(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t bit, int32_t on) {
  lock(ctx);
  TorsaCore_Program_Instance* p = bound(ctx, handle);
  TorsaCore_Result rc = TORSACORE_E_PROG_MISSING;
  if (p != nullptr) {
    // The bit number is taken modulo 32, which keeps the shift defined: bit 33 gives mask 2. Only
    // this instance's env changes, since children hold copies of their own.
    const uint32_t mask = 1u << (bit & 31);
    p->env.flags = on != 0 ? (p->env.flags | mask) : (p->env.flags & ~mask);
    rc = TORSACORE_OK;
  }
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_nodeOffset(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t nodeIndex,
                                 uint32_t* out) {
  lock(ctx);
  TorsaCore_Program_Instance* p = bound(ctx, handle);
  // prog_nodeByIndex accepts a null program, so an unbound handle and an index out of range both
  // end in the same error.
  TorsaCore_Node* node = prog_nodeByIndex(p, nodeIndex);
  TorsaCore_Result rc = TORSACORE_E_PROG_MISSING;
  if (node != nullptr) {
    *out = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(node) - ctx->arenas.arenas[PROG_ARENA_NODES].begin);
    rc = TORSACORE_OK;
  }
  unlock(ctx);
  return rc;
}

// The offset is checked on each call rather than trusted from prog_nodeOffset, because the program
// may have been torn down since.
TorsaCore_Result prog_nodeSetValue(TorsaCore_Program_Context* ctx, uint32_t offset, int32_t index,
                                   const void* value) {
  lock(ctx);
  TorsaCore_Node* node = nodeAt(ctx, offset);
  const TorsaCore_Result rc = node != nullptr ? node_setValue(node, index, value) : TORSACORE_E_PROG_MISSING;
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_nodeReadState(TorsaCore_Program_Context* ctx, uint32_t offset, int32_t index,
                                    uint32_t* out) {
  lock(ctx);
  TorsaCore_Node* node = nodeAt(ctx, offset);
  const TorsaCore_Result rc = node != nullptr ? node_readState(node, index, out) : TORSACORE_E_PROG_MISSING;
  unlock(ctx);
  return rc;
}

// Returns the port to use afterwards, or null on failure. For the root this is a newly built port,
// so the old pointer must not be used again. It takes no lock itself; prog_retypeHandle calls it
// with the lock held.
TorsaCore_Graph_Port* prog_retype(TorsaCore_Program_Context* ctx, TorsaCore_Graph_Port* port, uint32_t type) {
  TorsaCore_Graph* graph = ctx->graph;
  if (port == nullptr) return nullptr;
  if (!graph_isRootPort(graph, port)) {
    return graph_retypePort(graph, port, type) == TORSACORE_OK ? port : nullptr;
  }
  if (type < PROG_ROOT_RETYPE) return nullptr;
  TorsaCore_Program_Instance* root = ctx->arenas.root;
  const bool inUse = ctx->rootInUse != 0;
  if (inUse) prog_tearDown(ctx, root);
  TorsaCore_Graph_Port* rebuilt = nullptr;
  const TorsaCore_Result rc = graph_buildRoot(graph, type - PROG_ROOT_TEMPLATE_BASE, &rebuilt);
  if (rc != TORSACORE_OK) return nullptr;
  // The tear-down cleared the root's built flag, so programBuilt answers false for the newly bound
  // port until the instance is built again.
  if (inUse) graph_setBoundProgram(graph, rebuilt, root);
  return rebuilt;
}

TorsaCore_Result prog_retypeHandle(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t type) {
  lock(ctx);
  TorsaCore_Graph_Port* port = graph_portFromHandle(ctx->graph, handle);
  const TorsaCore_Result rc = prog_retype(ctx, port, type) != nullptr ? TorsaCore_Result{TORSACORE_OK} : TORSACORE_E_PROG_MISSING;
  unlock(ctx);
  return rc;
}

// outHandle is written only on success.
TorsaCore_Result prog_childPort(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t n, uint32_t* outHandle) {
  lock(ctx);
  TorsaCore_Graph_Port* child = graph_childPort(graph_portFromHandle(ctx->graph, handle), n);
  TorsaCore_Result rc = TORSACORE_E_PROG_MISSING;
  if (child != nullptr) {
    *outHandle = graph_handleFromPort(ctx->graph, child);
    rc = TORSACORE_OK;
  }
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_linkPorts(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t source,
                                uint32_t destination) {
  lock(ctx);
  TorsaCore_Graph_Port* port = graph_portFromHandle(ctx->graph, handle);
  const TorsaCore_Result rc = port != nullptr ? graph_connectPorts(ctx->graph, port, source, destination)
                                              : TorsaCore_Result{TORSACORE_E_GRAPH_NO_PORT};
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_setTempo(TorsaCore_Program_Context* ctx, float tempo) {
  lock(ctx);
  // The context keeps the new tempo even when the event cannot be queued; the result speaks only
  // for the event.
  ctx->tempo = tempo;
  TorsaCore_Graph_Event event;
  std::memset(&event, 0, sizeof event);
  event.code = TORSACORE_EVENT_CODE_TEMPO;
  event.kind = TORSACORE_EVENT_KIND_TEMPO;
  event.value.f = tempo;
  const TorsaCore_Result rc = graph_pushEvent(ctx->graph, &event);
  unlock(ctx);
  return rc;
}

TorsaCore_Result prog_loadGraph(TorsaCore_Program_Context* ctx, uint32_t* image, uint64_t lengthBytes,
                                uint32_t templateNumber, uint32_t* outHandle) {
  lock(ctx);
  TorsaCore_Graph* graph = ctx->graph;
  // The old program goes first, while the graph still has the ports that prog_unbind looks up
  // through the stored handle. Binding the new image before this would resolve that handle against
  // the wrong graph.
  if (ctx->rootInUse != 0) {
    prog_tearDown(ctx, ctx->arenas.root);
    prog_unbind(ctx, ctx->arenas.root);
    ctx->rootInUse = 0;
  }
  graph_clearEvents(graph);
  // Trailing bytes that do not fill a word are dropped: 10 bytes give 2 words. The UINT32_MAX test
  // below keeps the narrowing cast from cutting off a larger count.
  const uint64_t words = lengthBytes / 4;
  TorsaCore_Result rc = TORSACORE_E_PROG_NO_GRAPH;
  const TorsaCore_Result bindRc =
      words <= UINT32_MAX ? graph_bindImage(graph, image, static_cast<uint32_t>(words)) : TORSACORE_E_TOO_LONG;
  if (bindRc == TORSACORE_OK && graph->image != nullptr) {
    TorsaCore_Graph_Port* root = nullptr;
    rc = graph_buildRoot(graph, templateNumber, &root);
    if (rc == TORSACORE_OK && outHandle != nullptr) *outHandle = graph_handleFromPort(graph, root);
  }
  unlock(ctx);
  return rc;
}

// Dispatches queued events before advancing the timers, all under the context lock. The timer
// list's lock is taken inside it, so code that needs both must take them in this order to avoid a
// deadlock.
void prog_controlStep(TorsaCore_Program_Context* ctx, uint64_t ms) {
  lock(ctx);
  graph_dispatchEvents(ctx->graph);
  (void)os_mutexLock(&ctx->timers.lock);
  // The time is stored as high and low halves: 4294967301 ms becomes {1, 5}.
  ctx->timers.now = TorsaCore_Time{static_cast<uint32_t>(ms >> 32), static_cast<uint32_t>(ms)};
  etimer_advance(&ctx->timers);
  (void)os_mutexUnlock(&ctx->timers.lock);
  unlock(ctx);
}
