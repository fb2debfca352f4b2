// Processing blocks on graph ports: the block registry, instantiation,
// parameter delivery, process lists and the run.
#include <cstddef>
#include <cstring>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define IW_HAVE_MXCSR 1
#endif

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"
#include "engine/runtime/graph/graph_records.h"

using namespace graph_rec;
using namespace graph_int;

static_assert(offsetof(TorsaCore_Graph_Listener, links) == 0, "dispatch walks listeners by their links");

// --- Registry -------------------------------------------------------------------

uint64_t graph_sharedAreaBytes(TorsaCore_Id_Map* registry) {
  uint64_t sum = 0;
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(registry, &it);
  void* v = nullptr;
  while (util_mapIterNext(registry, &it, &v)) sum += static_cast<const TorsaCore_Block_Desc*>(v)->sharedBytes;
  return sum;
}

void* graph_sharedAreaOf(TorsaCore_Graph* graph, const TorsaCore_Block_Desc* desc) {
  if (graph->mem.shared == nullptr || desc == nullptr) return nullptr;
  return graph->mem.shared + desc->sharedOffset;
}

void graph_initSharedAreas(TorsaCore_Graph* graph) {
  if (graph->registry == nullptr || graph->mem.shared == nullptr) return;
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(graph->registry, &it);
  void* v = nullptr;
  while (util_mapIterNext(graph->registry, &it, &v)) {
    auto* d = static_cast<TorsaCore_Block_Desc*>(v);
    if (d->initShared == nullptr) continue;
    TorsaCore_Block_Ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.shared = graph_sharedAreaOf(graph, d);
    d->initShared(&ctx);
  }
}

TorsaCore_Result graph_getConvolutionShared(TorsaCore_Graph* graph, void** out) {
  const TorsaCore_Block_Desc* d = graph_findBlockType(graph->registry, TORSACORE_CONVOLUTION_TYPE);
  if (d == nullptr) {
    if (out != nullptr) *out = nullptr;
    return TORSACORE_E_NOT_FOUND;
  }
  if (out != nullptr) *out = graph_sharedAreaOf(graph, d);
  return TORSACORE_OK;
}

// --- Lifecycle --------------------------------------------------------------------

TorsaCore_Result graph_init(TorsaCore_Graph* graph, const TorsaCore_Graph_Memory* mem, TorsaCore_Id_Map* registry,
                            TorsaCore_Engine_Audio* audio) {
  std::memset(static_cast<void*>(graph), 0, sizeof *graph);
  graph->mem = *mem;
  graph->blockBytes = mem->blockBytes;
  graph->registry = registry;
  graph->audio = audio;
  TorsaCore_Result rc = os_mutexInit(&graph->runLock);
  if (rc == TORSACORE_OK) rc = os_mutexInit(&graph->listenerLock);
  if (rc == TORSACORE_OK) rc = os_mutexInit(&graph->ringLock);
  graph->ring = mem->ring;
  graph->capacity = mem->ring != nullptr ? mem->ringCapacity : 0;
  util_listInit(&graph->listeners);
  storeFlags(&graph->root, GRAPH_PORT_SUBGRAPH);
  graph->root.kind = &graph->rootSub;
  graph_initSharedAreas(graph);
  return rc;
}

void graph_closeLocks(TorsaCore_Graph* graph) {
  os_mutexDestroy(&graph->runLock);
  os_mutexDestroy(&graph->listenerLock);
  os_mutexDestroy(&graph->ringLock);
}

// --- Blocks -------------------------------------------------------------------------

TorsaCore_Result graph_instantiateBlock(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, TorsaCore_Block_Desc* desc,
                                        TorsaCore_Graph_Resource* resource) {
  TorsaCore_Block_Ctx* ctx = &port->ctx;
  std::memset(ctx, 0, sizeof *ctx);
  TorsaCore_Graph_Cursor cursor;
  graph_cursorBegin(&cursor, port->mem, port->memSize, graph->blockBytes);
  // An empty area still points at the next free byte of the port's memory.
  ctx->coef = graph_cursorCarve(&cursor, desc->coefBytes);
  if (ctx->coef == nullptr) return TORSACORE_E_NO_RECORD;
  ctx->state = graph_cursorCarve(&cursor, desc->stateBytes);
  if (ctx->state == nullptr) return TORSACORE_E_NO_RECORD;
  ctx->large = graph_cursorCarve(&cursor, desc->largeBytes);
  if (ctx->large == nullptr) return TORSACORE_E_NO_RECORD;
  std::memset(ctx->coef, 0, desc->coefBytes);
  std::memset(ctx->state, 0, desc->stateBytes);
  std::memset(ctx->large, 0, desc->largeBytes);

  // The block reads as many channels as it has, whatever the record says.
  const uint32_t* rec = port->record;
  const TorsaCore_Graph_Sub* sub = ownerSub(port);
  uint32_t in = 0, out = 0;
  if (!firstChannel(graph, rec, P_IN_COUNT, P_IN_LIST, &in) || !firstChannel(graph, rec, P_OUT_COUNT, P_OUT_LIST, &out)) {
    return TORSACORE_E_TOO_LONG;
  }
  const uint64_t inCount = desc->inputCount > 0 && uint32_t(desc->inputCount) > rec[P_IN_COUNT]
                               ? uint32_t(desc->inputCount) : rec[P_IN_COUNT];
  const uint64_t outCount = desc->outputCount > 0 && uint32_t(desc->outputCount) > rec[P_OUT_COUNT]
                                ? uint32_t(desc->outputCount) : rec[P_OUT_COUNT];
  float* input = channels(graph, sub, in, inCount);
  float* output = channels(graph, sub, out, outCount);
  if (input == nullptr || output == nullptr) return TORSACORE_E_TOO_LONG;

  ctx->audio = graph->audio;
  if (resource != nullptr) {
    for (int a = 0; a < 3; ++a) {
      ctx->resource[a] = resource->area[a];
      ctx->resourceWords[a] = static_cast<uint32_t>(resource->size[a] / 4);
    }
  }
  ctx->input = input;
  port->input = input;
  ctx->output = output;
  ctx->shared = graph_sharedAreaOf(graph, desc);
  // Set last: a context without self marks a block that never got going.
  ctx->self = port;
  if (desc->init != nullptr) desc->init(ctx);
  return TORSACORE_OK;
}

TorsaCore_Result graph_setBlockParameter(TorsaCore_Graph_Port* port, uint32_t index, const void* value) {
  const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
  if (desc == nullptr || port->ctx.self == nullptr) return TORSACORE_OK;
  // A block's parameters never change in the middle of its process call.
  TorsaCore_Graph* graph = port->ctx.audio != nullptr ? port->ctx.audio->graph : nullptr;
  if (graph != nullptr) lock(&graph->runLock);
  port->ctx.paramIndex = index;
  port->ctx.value = value;
  if (desc->setParam != nullptr) desc->setParam(&port->ctx);
  if (graph != nullptr) graph_retrimPassing(graph, port);
  if (graph != nullptr) graph_wakeRest(graph);
  if (graph != nullptr) unlock(&graph->runLock);
  return TORSACORE_OK;
}

void graph_releaseBlock(TorsaCore_Graph_Port* port) {
  const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
  if (desc != nullptr && desc->release != nullptr && port->ctx.self != nullptr) desc->release(&port->ctx);
}

TorsaCore_Result graph_setPortValue(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t index,
                                    const void* value) {
  if (port == nullptr) return TORSACORE_E_GRAPH_NOT_SETTABLE;
  const uint32_t f = flags(port);
  if ((f & GRAPH_PORT_BLOCK) != 0) {
    lock(&graph->runLock);
    graph_setBlockParameter(port, index, value);
    unlock(&graph->runLock);
    return TORSACORE_OK;
  }
  if ((f & GRAPH_PORT_SUBGRAPH) != 0) return graph_setFeature(graph, subOf(port), index, value);
  return TORSACORE_E_GRAPH_NOT_SETTABLE;
}

TorsaCore_Result graph_sendToPort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t id, const void* value) {
  if (port != nullptr && (flags(port) & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) != 0) {
    TorsaCore_Program_Instance* prog = program(port);
    const TorsaCore_Graph_Program_Ops* ops = graph->programOps;
    if (prog != nullptr && ops != nullptr && ops->isBuilt != nullptr && ops->isBuilt(prog) &&
        ops->sendToInlet != nullptr) {
      return ops->sendToInlet(prog, id, value);
    }
  }
  return graph_setPortValue(graph, port, id, value);
}

// --- Process lists ----------------------------------------------------------------

void graph_int::noProcess(TorsaCore_Block_Ctx*) {}

static bool zeroEntry(TorsaCore_Graph* g, TorsaCore_Graph_Entry* e, const TorsaCore_Graph_Port* p) {
  uint32_t out = 0;
  if (!firstChannel(g, p->record, P_OUT_COUNT, P_OUT_LIST, &out)) return false;
  float* dst = channels(g, ownerSub(p), out, p->record[P_OUT_COUNT]);
  if (dst == nullptr) return false;
  e->op = GRAPH_OP_ZERO;
  e->zero.count = p->record[P_OUT_COUNT];
  e->zero.dst = dst;
  return true;
}

static bool copyEntry(TorsaCore_Graph_Entry* e, uint32_t count, const float* src, float* dst) {
  if (src == nullptr || dst == nullptr) return false;
  e->op = GRAPH_OP_COPY;
  e->copy.count = count;
  e->copy.src = src;
  e->copy.dst = dst;
  return true;
}

bool graph_buildEntry(TorsaCore_Graph* graph, TorsaCore_Graph_Entry* entry, TorsaCore_Graph_Port* port) {
  const TorsaCore_Graph_Port* target = port;
  if (isAlias(port)) {
    target = aliasTarget(port);
    if (target == nullptr) return false;  // not linked yet
  }
  const uint32_t tf = flags(target);
  if ((tf & GRAPH_PORT_MUTED) != 0) return zeroEntry(graph, entry, port);
  if ((tf & GRAPH_PORT_BLOCK) != 0) {
    if (port->ctx.self == nullptr) return false;
    entry->op = GRAPH_OP_PROCESS;
    const TorsaCore_Block_Fn process = static_cast<const TorsaCore_Block_Desc*>(target->kind)->process;
    entry->process.fn = process != nullptr ? process : noProcess;
    entry->process.ctx = &port->ctx;
    return true;
  }
  if ((tf & GRAPH_PORT_SUBGRAPH) != 0) {
    entry->op = GRAPH_OP_NESTED;
    entry->nested.sub = subOf(target);
    return entry->nested.sub != nullptr;
  }

  const uint32_t* rec = port->record;
  const TorsaCore_Graph_Sub* sub = ownerSub(port);
  uint32_t in = 0, out = 0;
  if (!firstChannel(graph, rec, P_IN_COUNT, P_IN_LIST, &in) || !firstChannel(graph, rec, P_OUT_COUNT, P_OUT_LIST, &out)) {
    return false;
  }
  const uint32_t inCount = rec[P_IN_COUNT];
  const uint32_t outCount = rec[P_OUT_COUNT];
  const uint32_t terminal = rec[P_TERMINAL];
  if ((terminal & (GRAPH_TERMINAL_OUTPUT | GRAPH_TERMINAL_INPUT)) != 0) {
    // Terminals copy across to the owner port, or to the alias that stands
    // for the owner elsewhere.
    const TorsaCore_Graph_Port* outer = port->owner;
    if (outer != nullptr && (flags(outer) & GRAPH_PORT_ALIASED) != 0 && outer->alias != nullptr) outer = outer->alias;
    if (outer == nullptr || outer->record == nullptr) return zeroEntry(graph, entry, port);
    uint32_t outerIn = 0, outerOut = 0;
    if (!firstChannel(graph, outer->record, P_IN_COUNT, P_IN_LIST, &outerIn) ||
        !firstChannel(graph, outer->record, P_OUT_COUNT, P_OUT_LIST, &outerOut)) {
      return false;
    }
    const TorsaCore_Graph_Sub* outerSub = ownerSub(outer);
    if ((terminal & GRAPH_TERMINAL_OUTPUT) != 0) {
      return copyEntry(entry, inCount, channels(graph, sub, in, inCount),
                       channels(graph, outerSub, outerOut, inCount));
    }
    return copyEntry(entry, outCount, channels(graph, outerSub, outerIn, outCount),
                     channels(graph, sub, out, outCount));
  }
  if ((terminal & GRAPH_TERMINAL_WIRE) != 0) {
    return copyEntry(entry, outCount, channels(graph, sub, in, outCount), channels(graph, sub, out, outCount));
  }
  return zeroEntry(graph, entry, port);
}

// A copy that goes on where the one before it ended, source after source
// and destination after destination, joins it: one move of the channels of
// both. Only while the joined source and destination lie apart, so that the
// one move does what the two in turn did.
bool graph_int::joinCopy(const TorsaCore_Graph* graph, TorsaCore_Graph_Entry* before, const TorsaCore_Graph_Entry* e) {
  if (before->op != e->op || (e->op != GRAPH_OP_COPY && e->op != GRAPH_OP_ADD_ZERO)) return false;
  const uint64_t stride = graph->blockBytes / sizeof(float);
  const uint64_t first = before->copy.count * stride;
  if (e->copy.src != before->copy.src + first || e->copy.dst != before->copy.dst + first) return false;
  const uint64_t total = first + e->copy.count * stride;
  const float* src = before->copy.src;
  const float* dst = before->copy.dst;
  if (src < dst + total && dst < src + total) return false;
  before->copy.count += e->copy.count;
  return true;
}

void graph_rebuildList(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) {
  if (sub == nullptr || sub->list == nullptr) return;
  // Built under the run lock as well: two command threads may rebuild the
  // same subgraph, and the run reads the list made from it.
  lock(&graph->runLock);
  uint32_t n = 0;
  for (uint32_t i = 0; i < sub->portCount; ++i) {
    TorsaCore_Graph_Port* port = &sub->ports[i];
    if ((flags(port) & GRAPH_PORT_ENABLED) == 0) continue;
    if (!graph_buildEntry(graph, &sub->spare[n], port)) continue;
    if (n > 0 && joinCopy(graph, &sub->spare[n - 1], &sub->spare[n])) continue;
    ++n;
  }
  sub->builtCount = n;
  // What the subgraphs around this one may leave out depends on what this
  // one now reads; the rest are as they were.
  for (TorsaCore_Graph_Sub* s = sub; s != nullptr; s = graph_parentSub(s)) graph_trimList(graph, s);
  // The new list changes what this subgraph and those around it read and
  // write.
  graph_wakeRest(graph);
  for (TorsaCore_Graph_Sub* s = sub; s != nullptr; s = graph_parentSub(s)) graph_findRest(graph, s);
  unlock(&graph->runLock);
}

// One or two channels of a 16-sample block: copied inline, every load
// before the first store, which is safe for overlapping channels as memmove
// is, without the library call that would cost more than the copy. The
// quarters are held in registers, not in a temporary on the stack.
template <uint32_t Bytes>
static void moveSmall(void* dst, const void* src) {
  typedef float Quarter __attribute__((vector_size(16)));
  constexpr uint32_t kParts = Bytes / sizeof(Quarter);
  Quarter parts[kParts];
  for (uint32_t k = 0; k < kParts; ++k) std::memcpy(&parts[k], static_cast<const char*>(src) + k * sizeof(Quarter), sizeof(Quarter));
  for (uint32_t k = 0; k < kParts; ++k) std::memcpy(static_cast<char*>(dst) + k * sizeof(Quarter), &parts[k], sizeof(Quarter));
}

static bool apart(const void* dst, const void* src, uint64_t total) {
  const auto d = reinterpret_cast<uintptr_t>(dst);
  const auto s = reinterpret_cast<uintptr_t>(src);
  return d + total <= s || s + total <= d;
}

// Three or four usual channels that lie apart go one 64-byte channel at a
// time: holding them all before storing, as an overlapping move must, takes
// more registers than the run loop can spare.
static void moveChannels(void* dst, const void* src, uint64_t total) {
  if (total == 64) {
    moveSmall<64>(dst, src);
  } else if (total == 128) {
    moveSmall<128>(dst, src);
  } else if ((total == 192 || total == 256) && apart(dst, src, total)) {
    for (uint64_t at = 0; at < total; at += 64) {
      moveSmall<64>(static_cast<char*>(dst) + at, static_cast<const char*>(src) + at);
    }
  } else {
    std::memmove(dst, src, total);
  }
}

// x + 0.0, one usual 16-sample channel at a time, each loaded whole before
// it is stored: a channel's source and destination are the same channel or
// apart, so this gives what the sample-by-sample loop gives, in place too.
static void addZeroChannel(float* dst, const float* src) {
  typedef float Quarter __attribute__((vector_size(16)));
  Quarter parts[4];
  for (uint32_t k = 0; k < 4; ++k) std::memcpy(&parts[k], src + k * 4, sizeof(Quarter));
  for (uint32_t k = 0; k < 4; ++k) parts[k] += 0.0f;
  for (uint32_t k = 0; k < 4; ++k) std::memcpy(dst + k * 4, &parts[k], sizeof(Quarter));
}

static void addZero(float* dst, const float* src, uint32_t count, uint64_t bytes) {
  if (bytes == 64 && count <= 2) {
    for (uint32_t c = 0; c < count; ++c) addZeroChannel(dst + c * 16, src + c * 16);
    return;
  }
  const uint64_t n = count * bytes / sizeof(float);
  for (uint64_t i = 0; i < n; ++i) dst[i] = src[i] + 0.0f;
}

static void runList(TorsaCore_Graph* graph, const TorsaCore_Graph_Sub* sub, uint32_t depth) {
  const uint64_t bytes = graph->blockBytes;
  const TorsaCore_Graph_Entry* e = sub->list;
  // Read once: the blocks' calls could otherwise have changed it, as far as
  // the compiler knows. Lists change only under the run lock this run holds.
  const uint32_t count = sub->listCount;
  for (uint32_t i = 0; i < count; ++i, ++e) {
    // Most entries are blocks: a test and a call, before any table jump.
    if (__builtin_expect(e->op == GRAPH_OP_PROCESS, 1)) {
      e->process.fn(e->process.ctx);
      continue;
    }
    switch (e->op) {
      case GRAPH_OP_COPY:
        moveChannels(e->copy.dst, e->copy.src, e->copy.count * bytes);
        break;
      case GRAPH_OP_ZERO:
        if (e->zero.count * bytes == 64) {
          std::memset(e->zero.dst, 0, 64);
        } else {
          std::memset(e->zero.dst, 0, e->zero.count * bytes);
        }
        break;
      case GRAPH_OP_ADD_ZERO:
        addZero(e->copy.dst, e->copy.src, e->copy.count, bytes);
        break;
      case GRAPH_OP_NESTED: {
        TorsaCore_Graph_Sub* nested = e->nested.sub;
        // One that may not rest, or is heard playing on, runs without the
        // call that asks whether it rests.
        if (depth < GRAPH_MAX_DEPTH &&
            (nested->restable == 0 || heardAgain(graph, nested) || !graph_tryRest(graph, nested))) {
          runList(graph, nested, depth + 1);
        }
        break;
      }
      default:
        break;
    }
  }
}

void graph_runList(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) { runList(graph, sub, 0); }

void graph_runLocked(TorsaCore_Graph* graph) {
  lock(&graph->runLock);
  if (graph->running != nullptr) runList(graph, graph->running, 0);
  unlock(&graph->runLock);
}

// Writing the mode word stalls the pipeline, so it is written only when it
// changes: most hosts run with both bits on already, and the word often
// comes back from a run as it went in.
uint32_t graph_enterFtz(void) {
#ifdef IW_HAVE_MXCSR
  const uint32_t saved = _mm_getcsr();
  // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
  if ((saved & 0x8040u) != 0x8040u) _mm_setcsr(saved | 0x8040u);
  return saved;
#else
  return 0;
#endif
}

void graph_leaveFtz(uint32_t saved) {
#ifdef IW_HAVE_MXCSR
  if (_mm_getcsr() != saved) _mm_setcsr(saved);
#else
  (void)saved;
#endif
}

void graph_runFtz(TorsaCore_Graph* graph) {
  if (graph->running == nullptr) return;
  const uint32_t saved = graph_enterFtz();
  runList(graph, graph->running, 0);
  graph_leaveFtz(saved);
}
