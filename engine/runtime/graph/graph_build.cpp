// Building the graph tree from a bound image: subgraphs, ports, their types,
// re-typing live ports, alias links and releasing ports.
#include <cstring>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"
#include "engine/runtime/graph/graph_records.h"

using namespace graph_rec;
using namespace graph_int;

// --- Element cursor ----------------------------------------------------------

void graph_cursorBegin(TorsaCore_Graph_Cursor* cursor, void* pool, uint64_t bytes, uint64_t stride) {
  // A null pool gets zero bytes remaining, so the first carve of a real size fails with an error
  // code instead of handing out a bad address.
  cursor->at = static_cast<uint8_t*>(pool);
  cursor->remaining = pool != nullptr ? bytes : 0;
  cursor->ok = 1;
  cursor->stride = stride;
}

// Bump allocation: the cursor hands out the next block of the area and steps past it, and nothing
// is given back singly. A failed carve leaves `at` and `remaining` alone but latches `ok` at 0. A
// caller can therefore make several carves in a row and test `ok` once, even when a later, smaller
// carve succeeds after a larger one failed.
void* graph_cursorCarve(TorsaCore_Graph_Cursor* cursor, uint64_t n) {
  const uint64_t need = align(n);
  // Rounding up a size close to the 64-bit limit wraps round to a small number; `need < n` catches
  // that before the wrapped value could pass the room check.
  if (need < n || need > cursor->remaining) {
    cursor->ok = 0;
    return nullptr;
  }
  void* at = cursor->at;
  cursor->at += need;
  cursor->remaining -= need;
  return at;
}

// Adds up everything that may be built inside one port from the counts in its record. Each nested
// port also pays for two list entries, because a subgraph carves both `list` and `spare` with one
// entry per port. The counts are widened to 64 bits before multiplying so that large records don't
// wrap at 32 bits. New carves in graph_buildSubgraph need a matching term here, or nested builds
// run out of room.
uint64_t graph_portMemorySize(const uint32_t* rec) {
  return align(rec[P_COEF]) + align(rec[P_STATE]) + align(rec[P_LARGE]) +
         uint64_t{rec[P_SUBS]} * align(sizeof(TorsaCore_Graph_Sub)) +
         uint64_t{rec[P_PORTS]} * (align(sizeof(TorsaCore_Graph_Port)) + 2 * align(sizeof(TorsaCore_Graph_Entry))) +
         uint64_t{rec[P_RESOURCES]} * align(sizeof(TorsaCore_Graph_Resource));
}

// Needs `port->record` set beforehand, since the size comes from it.
TorsaCore_Result graph_carvePortMemory(TorsaCore_Graph_Cursor* cursor, TorsaCore_Graph_Port* port) {
  const uint64_t size = graph_portMemorySize(port->record);
  void* mem = graph_cursorCarve(cursor, size);
  if (mem == nullptr) return TORSACORE_E_GRAPH_POOL_PORT;
  port->mem = static_cast<uint8_t*>(mem);
  // The cursor advanced by the rounded size, so the port owns that much, not just the sum it asked
  // for.
  port->memSize = align(size);
  return TORSACORE_OK;
}

TorsaCore_Result graph_carveResource(TorsaCore_Graph_Cursor* cursor, TorsaCore_Graph_Resource* entry,
                                     const uint32_t sizes[3]) {
  // A failure part-way leaves the earlier areas filled in. The caller counts the resource only
  // after success, so a half-carved one is never reachable through `resourceCount`.
  for (int a = 0; a < 3; ++a) {
    void* area = graph_cursorCarve(cursor, sizes[a]);
    if (area == nullptr) return TORSACORE_E_GRAPH_POOL_RESOURCES;
    // The third area is a large buffer whose owner clears what it uses.
    if (a < 2) std::memset(area, 0, sizes[a]);
    entry->area[a] = area;
    entry->size[a] = sizes[a];
  }
  return TORSACORE_OK;
}

// --- Building ------------------------------------------------------------------

namespace graph_int {

// Recurses through graph_releasePort, which calls back here for a port that holds a subgraph. Null
// `ports` is the mark of a subgraph that was never built or whose arrays did not fit, and there is
// nothing to walk then.
void releaseTree(TorsaCore_Graph* g, TorsaCore_Graph_Sub* sub) {
  if (sub == nullptr || sub->ports == nullptr) return;
  for (uint32_t i = 0; i < sub->portCount; ++i) graph_releasePort(g, &sub->ports[i]);
}

}  // namespace graph_int

TorsaCore_Result graph_buildRoot(TorsaCore_Graph* graph, uint32_t templateNumber, TorsaCore_Graph_Port** outRoot) {
  if (outRoot != nullptr) *outRoot = nullptr;
  if (graph->image == nullptr) return TORSACORE_E_GRAPH_NO_IMAGE;
  // Template numbers count from 1, and image[15] is how many there are: with 3 templates, number 3
  // gives 2 >= 3 and passes, while 4 gives 3 >= 3 and is refused. Number 0 skips this test and is
  // left to templateRecord.
  if (templateNumber >= 1 && templateNumber - 1 >= graph->image[15]) return TORSACORE_E_GRAPH_NO_TEMPLATE;
  const uint32_t* tmpl = templateRecord(graph, templateNumber);
  if (tmpl == nullptr) return TORSACORE_E_TOO_LONG;

  // The whole tree is rebuilt from the start of the pool. The audio thread
  // stops running the old one first and sees the new one only once it is
  // complete; meanwhile it waits on no more than the short list swaps.
  lock(&graph->runLock);
  graph->running = nullptr;
  unlock(&graph->runLock);
  // Must come before the memset, which would lose the pointer to the old ports, and before the
  // pool is carved again over the blocks being released.
  releaseTree(graph, &graph->rootSub);
  std::memset(&graph->rootSub, 0, sizeof graph->rootSub);
  std::memset(&graph->root, 0, sizeof graph->root);
  // The root keeps a null record and a null owner from the memset. Other functions rely on this:
  // portChannelsFit stops at an owner without a record, and graph_connectPorts refuses a port that
  // has none.
  storeFlags(&graph->root, GRAPH_PORT_SUBGRAPH);
  graph->root.kind = &graph->rootSub;
  graph->root.mem = graph->mem.pool;
  graph->root.memSize = graph->mem.poolBytes;
  TorsaCore_Graph_Cursor cursor;
  graph_cursorBegin(&cursor, graph->mem.pool, graph->mem.poolBytes, graph->blockBytes);
  const TorsaCore_Result rc = graph_buildSubgraph(graph, &graph->root, &graph->rootSub, tmpl, nullptr, &cursor);
  // A tree that failed part-way never runs; the caller binds and builds again.
  if (rc == TORSACORE_OK) {
    lock(&graph->runLock);
    graph->running = &graph->rootSub;
    unlock(&graph->runLock);
  }
  // The root is handed out after a failed build too, so the result code, not the pointer, tells
  // whether a tree is running.
  if (outRoot != nullptr) *outRoot = &graph->root;
  return rc;
}

// Carves and fills one level of the tree, then descends: graph_initPort gives each port its type,
// and a subgraph type comes back here with a cursor over that port's own memory. Resources are
// carved before ports because a block port looks its resource up while it is being built. An error
// returns at once and leaves the part already built in place for releaseTree.
TorsaCore_Result graph_buildSubgraph(TorsaCore_Graph* graph, TorsaCore_Graph_Port* owner, TorsaCore_Graph_Sub* sub,
                                     const uint32_t* tmpl, TorsaCore_Graph_Sub* parent,
                                     TorsaCore_Graph_Cursor* cursor) {
  std::memset(sub, 0, sizeof *sub);
  if (graph->image == nullptr) return TORSACORE_E_GRAPH_NO_IMAGE;
  // A subgraph's channels begin after its parent's own channels.
  uint64_t first = 0;
  if (parent != nullptr) {
    // With a parent starting at channel 4 and owning 6, the child starts at 10. The start depends
    // on the parent alone, so sibling subgraphs begin at the same channel and share that stretch
    // of the signal area.
    first = uint64_t{parent->firstChannel} + parent->tmpl[T_CHANNELS];
    sub->depth = parent->depth + 1;
  }
  // A start equal to the channel total is accepted, as a subgraph may need no channels; the ranges
  // ports really use are checked one by one in portChannelsFit.
  if (sub->depth > GRAPH_MAX_DEPTH || first > signalChannels(graph)) return TORSACORE_E_TOO_LONG;
  sub->firstChannel = static_cast<uint32_t>(first);
  // `blockBytes` is the size of one channel's block, so the step is counted in floats: at 256
  // bytes a channel spans 64 floats, and channel 10 begins 640 floats in.
  sub->channelBase = graph->mem.signal + first * (graph->blockBytes / sizeof(float));
  sub->tmpl = tmpl;
  graph_setAllFeatures(sub->features);

  const uint32_t portCount = tmpl[T_PORT_COUNT];
  const uint32_t resCount = tmpl[T_RES_COUNT];
  const uint32_t* records = portRecords(graph, tmpl);
  const uint32_t* resRecords = resourceRecords(graph, tmpl);
  if (records == nullptr || resRecords == nullptr) return TORSACORE_E_TOO_LONG;

  const uint64_t listBytes = uint64_t{portCount} * sizeof(TorsaCore_Graph_Entry);
  sub->list = static_cast<TorsaCore_Graph_Entry*>(graph_cursorCarve(cursor, listBytes));
  sub->spare = static_cast<TorsaCore_Graph_Entry*>(graph_cursorCarve(cursor, listBytes));
  sub->ports = static_cast<TorsaCore_Graph_Port*>(
      graph_cursorCarve(cursor, uint64_t{portCount} * sizeof(TorsaCore_Graph_Port)));
  sub->resources = static_cast<TorsaCore_Graph_Resource*>(
      graph_cursorCarve(cursor, uint64_t{resCount} * sizeof(TorsaCore_Graph_Resource)));
  // One test covers the four carves above. `ports` may be non-null here if only the resources
  // failed to fit, so it is reset to make the subgraph read as empty to releaseTree and
  // graph_childPort.
  if (!cursor->ok) {
    sub->ports = nullptr;
    return TORSACORE_E_GRAPH_POOL_LISTS;
  }
  // Carving does not clear memory, and the pool can still hold bytes of an earlier tree.
  std::memset(sub->ports, 0, uint64_t{portCount} * sizeof(TorsaCore_Graph_Port));
  std::memset(sub->resources, 0, uint64_t{resCount} * sizeof(TorsaCore_Graph_Resource));
  sub->listCount = 0;

  for (uint32_t r = 0; r < resCount; ++r) {
    // The three area sizes are words 1 to 3 of the record, hence `rr + 1`; word 0 is not read
    // here.
    const uint32_t* rr = resRecords + r * kResourceWords;
    const TorsaCore_Result rc = graph_carveResource(cursor, &sub->resources[r], rr + 1);
    if (rc != TORSACORE_OK) return rc;
    // graph_setPortType checks resource numbers against this count, so it grows only once the
    // entry has all its areas.
    sub->resourceCount = r + 1;
  }

  for (uint32_t i = 0; i < portCount; ++i) {
    // Counted before the port is built, so a failed build still releases it.
    sub->portCount = i + 1;
    const TorsaCore_Result rc = graph_initPort(graph, &sub->ports[i], records + i * kPortWords, owner, cursor);
    if (rc != TORSACORE_OK) return rc;
  }

  // Features are all set, so this only applies the unconditional enables.
  graph_updateEnables(graph, sub);
  graph_rebuildList(graph, sub);
  return TORSACORE_OK;
}

// A port's own channel ranges must lie in the signal area, and so must the
// owner's where a terminal copies across.
static bool portChannelsFit(const TorsaCore_Graph* g, const TorsaCore_Graph_Port* port) {
  const uint32_t* rec = port->record;
  uint32_t in = 0, out = 0;
  if (!firstChannel(g, rec, P_IN_COUNT, P_IN_LIST, &in) || !firstChannel(g, rec, P_OUT_COUNT, P_OUT_LIST, &out)) {
    return false;
  }
  const TorsaCore_Graph_Sub* sub = ownerSub(port);
  if (channels(g, sub, in, rec[P_IN_COUNT]) == nullptr || channels(g, sub, out, rec[P_OUT_COUNT]) == nullptr) {
    return false;
  }
  const TorsaCore_Graph_Port* owner = port->owner;
  // Ports that aren't terminals stay within their own subgraph's channels. Terminals directly
  // under the root have no outer channels to check, because the root has no record.
  if ((rec[P_TERMINAL] & (GRAPH_TERMINAL_INPUT | GRAPH_TERMINAL_OUTPUT)) == 0 || owner->record == nullptr) {
    return true;
  }
  uint32_t ownerIn = 0, ownerOut = 0;
  if (!firstChannel(g, owner->record, P_IN_COUNT, P_IN_LIST, &ownerIn) ||
      !firstChannel(g, owner->record, P_OUT_COUNT, P_OUT_LIST, &ownerOut)) {
    return false;
  }
  const TorsaCore_Graph_Sub* outer = ownerSub(owner);
  // Directions cross at the boundary: what enters an output terminal leaves through the owner's
  // outputs, so the terminal's input count is measured from the owner's first output channel. With
  // 2 inputs and an owner output starting at 6, channels 6 and 7 of the outer subgraph must exist.
  // Input terminals mirror this below.
  if ((rec[P_TERMINAL] & GRAPH_TERMINAL_OUTPUT) != 0 && channels(g, outer, ownerOut, rec[P_IN_COUNT]) == nullptr) {
    return false;
  }
  if ((rec[P_TERMINAL] & GRAPH_TERMINAL_INPUT) != 0 && channels(g, outer, ownerIn, rec[P_OUT_COUNT]) == nullptr) {
    return false;
  }
  return true;
}

// Order matters: the record is stored before the memory is carved, as it gives the size, and the
// memory is carved before the type is set, as a nested subgraph is built inside it. Channel,
// condition and parameter ranges are checked before typing, so a bad record is refused while the
// port is still empty.
TorsaCore_Result graph_initPort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, const uint32_t* record,
                                TorsaCore_Graph_Port* owner, TorsaCore_Graph_Cursor* cursor) {
  if (graph->image == nullptr) return TORSACORE_E_GRAPH_NO_IMAGE;
  std::memset(port, 0, sizeof *port);
  port->record = record;
  port->owner = owner;
  const TorsaCore_Result carved = graph_carvePortMemory(cursor, port);
  if (carved != TORSACORE_OK) return carved;
  // A port whose canonical index differs from its own, say index 5 with canonical 3, is only
  // marked as an alias here. Its `kind` stays null until graph_connectPorts links it to a source.
  if (record[P_CANONICAL] != record[P_INDEX]) setFlags(port, GRAPH_PORT_ALIAS);
  if (!conditionFits(graph, record) || !portChannelsFit(graph, port)) return TORSACORE_E_TOO_LONG;
  // Parameters are stored as pairs of words, a number followed by its value, so 3 parameters take
  // 6 words. The product is formed in 64 bits to keep a huge count from wrapping.
  const uint32_t* params = resolve(graph, record, record[P_PARAMS], uint64_t{2} * record[P_PARAM_COUNT]);
  if (params == nullptr) return TORSACORE_E_TOO_LONG;

  if (record[P_TYPE] != 0) {
    const TorsaCore_Result rc = graph_setPortType(graph, port, record[P_TYPE]);
    if (rc != TORSACORE_OK) return rc;
  }
  // Parameters go to a block, so this waits until graph_setPortType has created one; for other
  // ports they are passed over.
  if ((flags(port) & GRAPH_PORT_BLOCK) != 0) {
    for (uint32_t i = 0; i < record[P_PARAM_COUNT]; ++i) {
      graph_setBlockParameter(port, params[2 * i], &params[2 * i + 1]);
    }
  }
  return TORSACORE_OK;
}

// Sorts the type into one of three cases: 0 empties the port, a window of 4096 numbers selects a
// subgraph template, and the rest are looked up in the block registry. It does not release what
// the port held before, so graph_retypePort calls graph_releasePort first. The bound program is
// cleared in each case that goes through.
TorsaCore_Result graph_setPortType(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t type) {
  if (graph->image == nullptr) return TORSACORE_E_GRAPH_NO_IMAGE;
  if (type == 0) {
    clearFlags(port, GRAPH_PORT_SUBGRAPH | GRAPH_PORT_BLOCK);
    port->kind = nullptr;
    setProgram(port, nullptr);
    return TORSACORE_OK;
  }
  // The subtraction is unsigned, so one comparison tests both ends: a type just below the base
  // wraps to 4294967295 and fails, and base + 4095 is the last to pass.
  if (type - GRAPH_SUBGRAPH_TYPE <= 4095) {
    const uint32_t k = type - GRAPH_SUBGRAPH_TYPE;
    if (k >= graph->image[15]) return TORSACORE_E_GRAPH_BAD_SUBGRAPH;
    // `k` counts from 0 while templateRecord takes numbers from 1.
    const uint32_t* tmpl = templateRecord(graph, k + 1);
    if (tmpl == nullptr) return TORSACORE_E_TOO_LONG;
    // The subgraph header lies at the start of the port's memory and its arrays follow. If the
    // rounded header were 256 bytes of 4096, the nested cursor would get 3840.
    const uint64_t head = align(sizeof(TorsaCore_Graph_Sub));
    if (port->mem == nullptr || port->memSize < head) return TORSACORE_E_GRAPH_SUB_ROOM;
    clearFlags(port, GRAPH_PORT_BLOCK);
    // The flag and `kind` are set before the build, so graph_releasePort still finds the ports of
    // a subgraph that failed half-way.
    setFlags(port, GRAPH_PORT_SUBGRAPH);
    auto* sub = reinterpret_cast<TorsaCore_Graph_Sub*>(port->mem);
    port->kind = sub;
    setProgram(port, nullptr);
    TorsaCore_Graph_Cursor cursor;
    graph_cursorBegin(&cursor, port->mem + head, port->memSize - head, graph->blockBytes);
    // The nested build carves from the port's own memory, not from the outer cursor. That is what
    // lets a port be re-typed later without moving its siblings.
    return graph_buildSubgraph(graph, port, sub, tmpl, ownerSub(port), &cursor);
  }
  TorsaCore_Block_Desc* desc = graph_findBlockType(graph->registry, type);
  if (desc == nullptr) return TORSACORE_E_GRAPH_NO_BLOCK_TYPE;
  TorsaCore_Graph_Resource* resource = nullptr;
  const uint32_t res = port->record[P_RESOURCE];
  // Resource numbers count from 1 and 0 means none: number 3 is entry 2 of the owning subgraph.
  if (res != 0) {
    TorsaCore_Graph_Sub* sub = ownerSub(port);
    if (sub == nullptr || res > sub->resourceCount) return TORSACORE_E_TOO_LONG;
    resource = &sub->resources[res - 1];
  }
  clearFlags(port, GRAPH_PORT_SUBGRAPH);
  setFlags(port, GRAPH_PORT_BLOCK);
  port->kind = desc;
  setProgram(port, nullptr);
  return graph_instantiateBlock(graph, port, desc, resource);
}

// Mutes `port` when it is enabled; true when it was muted.
static bool muteIfEnabled(TorsaCore_Graph_Port* port) {
  if ((flags(port) & GRAPH_PORT_ENABLED) == 0) return false;
  setFlags(port, GRAPH_PORT_MUTED);
  return true;
}

// Clears the mark on every port of the subgraph, not just on those the caller muted. The flag
// takes effect through the list, so the list is rebuilt afterwards.
static void unmuteAll(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) {
  for (uint32_t i = 0; i < sub->portCount; ++i) clearFlags(&sub->ports[i], GRAPH_PORT_MUTED);
  graph_rebuildList(graph, sub);
}

// A port remembers one alias in `port->alias`, so finding them all takes a scan of the subgraph.
static void refreshAliasesOf(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, const TorsaCore_Graph_Port* port) {
  for (uint32_t i = 0; i < sub->portCount; ++i) {
    TorsaCore_Graph_Port* p = &sub->ports[i];
    if (p != port && isAlias(p) && aliasTarget(p) == port) refreshAliasCtx(graph, p);
  }
}

// Replaces what a live port runs. The port and its aliases are muted and the lists rebuilt first,
// so nothing on a list uses the block while it is released and replaced; they are unmuted once the
// new contexts are in place. If the new type is refused, the function returns before unmuting and
// the ports stay muted.
TorsaCore_Result graph_retypePort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t type) {
  if (port == nullptr) return TORSACORE_E_BAD_ARG;
  if (isAlias(port)) {
    port = aliasTarget(port);
    if (port == nullptr) return TORSACORE_E_BAD_ARG;  // an alias not linked yet stands for nothing
  }
  TorsaCore_Graph_Sub* sub = ownerSub(port);
  if (sub == nullptr) return TORSACORE_E_BAD_ARG;  // the root port is never re-typed

  bool muted = false;
  for (uint32_t i = 0; i < sub->portCount; ++i) {
    TorsaCore_Graph_Port* p = &sub->ports[i];
    const bool aliasOfPort = aliasTarget(p) == port;
    if (p == port || aliasOfPort) muted |= muteIfEnabled(p);
  }
  if (muted) graph_rebuildList(graph, sub);
  // An alias in another subgraph would run the block while it is replaced.
  TorsaCore_Graph_Port* alias = (flags(port) & GRAPH_PORT_ALIASED) != 0 ? port->alias : nullptr;
  // The remembered link can be stale, as the alias may have been connected to another source
  // since; it counts only if it still points back here.
  if (alias != nullptr && aliasTarget(alias) != port) alias = nullptr;
  TorsaCore_Graph_Sub* aliasSub = alias != nullptr ? ownerSub(alias) : nullptr;
  bool aliasMuted = false;
  if (aliasSub != nullptr && aliasSub != sub && muteIfEnabled(alias)) {
    aliasMuted = true;
    graph_rebuildList(graph, aliasSub);
  }

  // graph_setPortType clears the bound program, so it is read first and put back after a
  // successful change. It is dropped when the new type is 0, since an empty port holds no program.
  const uint32_t f = flags(port);
  TorsaCore_Program_Instance* prog =
      (f & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) != 0 ? program(port) : nullptr;
  graph_releasePort(graph, port);
  const TorsaCore_Result rc = graph_setPortType(graph, port, type);
  if (rc != TORSACORE_OK) return rc;
  if ((flags(port) & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) != 0) setProgram(port, prog);
  // Every alias of the port runs the new block, not only the last linked.
  refreshAliasesOf(graph, sub, port);
  if (aliasSub != nullptr && aliasSub != sub) refreshAliasesOf(graph, aliasSub, port);

  if (muted) unmuteAll(graph, sub);
  if (aliasMuted) unmuteAll(graph, aliasSub);
  return TORSACORE_OK;
}

namespace graph_int {

void refreshAliasCtx(TorsaCore_Graph* g, TorsaCore_Graph_Port* alias) {
  const TorsaCore_Graph_Port* target = aliasTarget(alias);
  // Block ports have a context to share; an unlinked alias or a target of another kind has nothing
  // to copy.
  if (target == nullptr || (flags(target) & GRAPH_PORT_BLOCK) == 0) return;
  // The alias runs the target's block (its areas and state) on its own
  // channels; events it posts still name the target.
  lock(&g->runLock);
  // The whole context is copied first and then just the two channel pointers are replaced, so a
  // field added to the context is shared with the target unless it is overridden below.
  alias->ctx = target->ctx;
  uint32_t in = 0, out = 0;
  const uint32_t* rec = alias->record;
  const TorsaCore_Graph_Sub* sub = ownerSub(alias);
  const auto* desc = static_cast<const TorsaCore_Block_Desc*>(target->kind);
  float* input = nullptr;
  float* output = nullptr;
  if (firstChannel(g, rec, P_IN_COUNT, P_IN_LIST, &in) && firstChannel(g, rec, P_OUT_COUNT, P_OUT_LIST, &out)) {
    // The block may touch more channels than the port declares, so the larger count is checked: a
    // port with 1 input running a block with 2 needs room for 2.
    const uint64_t inCount = rec[P_IN_COUNT] > uint32_t(desc->inputCount) ? rec[P_IN_COUNT] : uint32_t(desc->inputCount);
    const uint64_t outCount =
        rec[P_OUT_COUNT] > uint32_t(desc->outputCount) ? rec[P_OUT_COUNT] : uint32_t(desc->outputCount);
    input = channels(g, sub, in, inCount);
    output = channels(g, sub, out, outCount);
  }
  if (input == nullptr || output == nullptr) {
    alias->ctx.self = nullptr;  // channels outside the signal area: the alias gets no entry
  } else {
    alias->ctx.input = input;
    alias->ctx.output = output;
  }
  unlock(&g->runLock);
}

}  // namespace graph_int

// True when `p` is `port`'s owner or one of its owners further up.
static bool isAncestor(const TorsaCore_Graph_Port* p, const TorsaCore_Graph_Port* port) {
  uint32_t depth = 0;
  // The walk starts at the owner, so a port is not its own ancestor. The depth limit ends it even
  // if the owner links never reach null.
  for (const TorsaCore_Graph_Port* o = port->owner; o != nullptr && depth <= GRAPH_MAX_DEPTH + 1; o = o->owner, ++depth) {
    if (o == p) return true;
  }
  return false;
}

// Indexes follow graph_childPort, where 0 is `subgraphPort` itself. As a source, 0 is refused
// because that port owns the alias; as an alias, it is refused further down because it already
// holds a subgraph.
TorsaCore_Result graph_connectPorts(TorsaCore_Graph* graph, TorsaCore_Graph_Port* subgraphPort, uint32_t sourceIndex,
                                    uint32_t aliasIndex) {
  TorsaCore_Graph_Port* source = graph_childPort(subgraphPort, sourceIndex);
  TorsaCore_Graph_Port* alias = graph_childPort(subgraphPort, aliasIndex);
  // An alias of a subgraph that holds it would run that subgraph inside
  // itself again at every level: the work grows exponentially with the
  // number of such aliases, so no port may stand for one of its owners.
  if (source == nullptr || alias == nullptr || source->record == nullptr || alias->record == nullptr ||
      source == alias || isAncestor(source, alias)) {
    return TORSACORE_E_GRAPH_NO_PORT;
  }
  // An alias runs the source's work on its own channels, so both ports must have the same shape.
  if (source->record[P_IN_COUNT] != alias->record[P_IN_COUNT] ||
      source->record[P_OUT_COUNT] != alias->record[P_OUT_COUNT]) {
    return TORSACORE_E_GRAPH_COUNTS_DIFFER;
  }
  // `kind` holds the descriptor of a block, the contents of a subgraph or the source of an alias.
  // A port that already has a type can't also be an alias without losing the first.
  if (alias->record[P_TYPE] != 0 || (flags(alias) & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) != 0) {
    return TORSACORE_E_GRAPH_ALIAS_TYPED;
  }

  lock(&graph->runLock);
  setFlags(alias, GRAPH_PORT_ALIAS);
  alias->kind = source;
  setFlags(source, GRAPH_PORT_ALIASED);
  // A second alias of the same source overwrites this link; the earlier one still points at the
  // source through its `kind`.
  source->alias = alias;
  refreshAliasCtx(graph, alias);
  unlock(&graph->runLock);
  TorsaCore_Graph_Sub* a = ownerSub(alias);
  TorsaCore_Graph_Sub* s = ownerSub(source);
  if (a != nullptr) graph_rebuildList(graph, a);
  if (s != nullptr && s != a) graph_rebuildList(graph, s);
  // The terminals inside an aliased subgraph now copy through the alias.
  if ((flags(source) & GRAPH_PORT_SUBGRAPH) != 0) graph_rebuildList(graph, subOf(source));
  return TORSACORE_OK;
}

// Releases what the port holds but leaves its flags and `kind` as they are; callers overwrite them
// next.
void graph_releasePort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port) {
  const uint32_t f = flags(port);
  // An alias owns nothing. Going on would release the target's contents through a second port.
  if (isAlias(port)) return;
  if ((f & GRAPH_PORT_SUBGRAPH) != 0) {
    releaseTree(graph, subOf(port));
  } else if ((f & GRAPH_PORT_BLOCK) != 0) {
    graph_releaseBlock(port);
  }
  if ((f & GRAPH_PORT_POSTED) != 0) {
    lock(&graph->ringLock);
    // Walks the queued events from the read position, wrapping at the end: with capacity 8, read
    // index 6 and 4 queued, it visits 6, 7, 0 and 1. Events for this port lose their live mark but
    // keep their slots, so the queue's count and order don't change.
    for (uint32_t n = 0, i = graph->readIndex; n < graph->queued; ++n, i = (i + 1) % graph->capacity) {
      if (graph->ring[i].target == port) graph->ring[i].flags &= ~uint32_t{TORSACORE_EVENT_LIVE};
    }
    unlock(&graph->ringLock);
  }
}

// --- Ports -----------------------------------------------------------------------

TorsaCore_Graph_Port* graph_childPort(TorsaCore_Graph_Port* port, uint32_t index) {
  if (port == nullptr) return nullptr;
  if (index == 0) return port;
  if ((flags(port) & GRAPH_PORT_SUBGRAPH) == 0) return nullptr;
  TorsaCore_Graph_Sub* sub = subOf(port);
  if (sub == nullptr || sub->ports == nullptr || index - 1 >= sub->portCount) return nullptr;
  return &sub->ports[index - 1];
}

// Each step goes one level down, except that a 0 stays put: the path 2, 0, 1 reaches the first
// child of the second child. An empty path returns the starting port, and the first missing child
// ends the walk with null.
TorsaCore_Graph_Port* graph_findPortByPath(TorsaCore_Graph_Port* port, const uint32_t* path, uint32_t count) {
  for (uint32_t i = 0; i < count && port != nullptr; ++i) port = graph_childPort(port, path[i]);
  return port;
}

bool graph_isRootPort(const TorsaCore_Graph* graph, const TorsaCore_Graph_Port* port) { return port == &graph->root; }

uint32_t graph_portFlags(const TorsaCore_Graph_Port* port) { return flags(port); }

// Handle 0 means no port and 1 the root, which lies in the graph object rather than the pool.
// Other handles are the byte offset into the pool plus 2, so a port 640 bytes in gets 642.
uint32_t graph_handleFromPort(const TorsaCore_Graph* graph, const TorsaCore_Graph_Port* port) {
  if (port == nullptr) return 0;
  if (port == &graph->root) return 1;
  return static_cast<uint32_t>(2 + (reinterpret_cast<const uint8_t*>(port) - graph->mem.pool));
}

// True when `p` is a port of a live subgraph, following its owners up to the
// root; a handle is outside data and must not reach arbitrary memory.
static bool isLivePort(const TorsaCore_Graph* graph, const TorsaCore_Graph_Port* p, uint32_t depth) {
  if (p == &graph->root) return true;
  if (depth > GRAPH_MAX_DEPTH + 1) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(graph->mem.pool);
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  // Nothing may be read through `p` before this test. It works by subtraction so that no end
  // address can overflow: in a pool of 1000 bytes, a 200-byte port at offset 801 has 199 left and
  // is refused.
  if (at < lo || at - lo > graph->mem.poolBytes || graph->mem.poolBytes - (at - lo) < sizeof *p ||
      at % alignof(TorsaCore_Graph_Port) != 0) {
    return false;
  }
  const TorsaCore_Graph_Port* owner = p->owner;
  // The owner read from a candidate may itself be garbage, so it has to pass the same test before
  // its flags or subgraph are looked at. The depth limit above ends a chain that loops.
  if (owner == nullptr || !isLivePort(graph, owner, depth + 1)) return false;
  if ((flags(owner) & GRAPH_PORT_SUBGRAPH) == 0) return false;
  const TorsaCore_Graph_Sub* sub = subOf(owner);
  if (sub == nullptr || sub->ports == nullptr) return false;
  if (p < sub->ports || p >= sub->ports + sub->portCount) return false;
  // Inside the array is not enough: a pointer into the middle of a record
  // reads its fields from the neighbours.
  const uintptr_t offset = at - reinterpret_cast<uintptr_t>(sub->ports);
  return offset % sizeof(TorsaCore_Graph_Port) == 0;
}

TorsaCore_Graph_Port* graph_portFromHandle(TorsaCore_Graph* graph, uint32_t handle) {
  if (handle == 0) return nullptr;
  if (handle == 1) return &graph->root;
  // Undoes the offset of 2 in 64 bits and bounds it by the pool; isLivePort then decides whether a
  // port really starts there.
  if (graph->mem.pool == nullptr || uint64_t{handle} - 2 >= graph->mem.poolBytes) return nullptr;
  auto* port = reinterpret_cast<TorsaCore_Graph_Port*>(graph->mem.pool + (handle - 2));
  return isLivePort(graph, port, 0) ? port : nullptr;
}

void graph_setBoundProgram(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, TorsaCore_Program_Instance* prog) {
  (void)graph;
  // Ports without a block or subgraph ignore the call, matching the null that
  // graph_getBoundProgram returns for them.
  if (port != nullptr && (flags(port) & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) != 0) setProgram(port, prog);
}

TorsaCore_Program_Instance* graph_getBoundProgram(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port) {
  (void)graph;
  if (port == nullptr || (flags(port) & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) == 0) return nullptr;
  return program(port);
}
