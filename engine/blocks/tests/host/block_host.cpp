/*
 * Runs blocks outside the real graph by supplying the memory, context and event sink they expect.
 * Starting an engine builds the registry, allocates the shared and audio buffers and initialises
 * the shared areas; placing a block then allocates its private areas and calls its init.
 * Parameters, reset and process go through the block's descriptor with the same stored context,
 * and posted events return through a graph pointer that really addresses the engine's event
 * record. Engines and blocks hold pointers into themselves, so neither may be moved or copied
 * while in use, and blocks must be removed before their engine is stopped.
 */
#include "engine/blocks/tests/host/block_host.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define BLOCKHOST_HAVE_MXCSR 1
#endif

namespace {

// MXCSR flush-to-zero (bit 15) and denormals-are-zero (bit 6).
constexpr unsigned kFtzDaz = 0x8040u;

// Zero bytes gives null rather than a zero-length allocation; the matching free calls accept null,
// so teardown needs no special case.
void* zeroed(uint64_t bytes) { return bytes == 0 ? nullptr : std::calloc(1, bytes); }

// Undoes the cast made in blockHost_start, so it is valid only for graph pointers that came from
// there.
BlockHost_Events* eventsOf(TorsaCore_Graph* graph) { return reinterpret_cast<BlockHost_Events*>(graph); }

void initSharedAreas(BlockHost_Engine* engine) {
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(&engine->registry.map, &it);
  void* value = nullptr;
  while (util_mapIterNext(&engine->registry.map, &it, &value)) {
    TorsaCore_Block_Desc* desc = static_cast<TorsaCore_Block_Desc*>(value);
    if (desc->initShared == nullptr) continue;
    // Only the shared pointer is set here: no block exists yet, so an initShared hook sees null
    // for every other pointer in the context.
    TorsaCore_Block_Ctx ctx{};
    ctx.shared = engine->shared + desc->sharedOffset;
    desc->initShared(&ctx);
  }
}

}  // namespace

TorsaCore_Result graph_pushEvent(TorsaCore_Graph* graph, const TorsaCore_Graph_Event* event) {
  BlockHost_Events* events = eventsOf(graph);
  int32_t capacity = events->capacity;
  // A test may lower the capacity to provoke a full ring, but raising it cannot push writes past
  // the array. With capacity 2, the third push leaves count at 2, raises dropped to 1 and returns
  // the full-ring error.
  if (capacity > BLOCKHOST_EVENT_CAPACITY) capacity = BLOCKHOST_EVENT_CAPACITY;
  if (events->count >= capacity) {
    ++events->dropped;
    return TORSACORE_E_RING_FULL;
  }
  TorsaCore_Graph_Event* slot = &events->events[events->count++];
  *slot = *event;
  // The flag is set on the stored copy, so the caller's event stays unchanged.
  slot->flags |= TORSACORE_EVENT_LIVE;
  return TORSACORE_OK;
}

int32_t graph_blockEventKind(const TorsaCore_Block_Ctx* ctx) { return eventsOf(ctx->audio->graph)->blockKind; }

void graph_postBlockValue(TorsaCore_Block_Ctx* ctx, const void* value) {
  TorsaCore_Graph_Event event{};
  event.target = ctx->self;
  event.code = TORSACORE_EVENT_CODE_VALUE;
  event.kind = graph_blockEventKind(ctx);
  // Copies the raw bytes whatever their type, so value must point to at least sizeof event.value
  // readable bytes.
  std::memcpy(&event.value, value, sizeof event.value);
  event.flags = 0;
  // The result is discarded; a post refused by a full ring shows up only in the dropped count.
  graph_pushEvent(ctx->audio->graph, &event);
}

void graph_blockSettled(TorsaCore_Block_Ctx* ctx) { ++eventsOf(ctx->audio->graph)->settled; }

TorsaCore_Result blockHost_start(BlockHost_Engine* engine) {
  *engine = BlockHost_Engine{};
  const TorsaCore_Result rc = spb_buildRegistry(&engine->registry);
  // Nothing has been allocated by this function yet, so a registry failure can return without
  // freeing buffers.
  if (rc != TORSACORE_OK) return rc;
  engine->shared = static_cast<unsigned char*>(zeroed(engine->registry.sharedAreaBytes));
  for (int32_t c = 0; c < BLOCKHOST_ENGINE_CHANNELS; ++c) {
    engine->inputs[c] = static_cast<float*>(zeroed(BLOCKHOST_N * sizeof(float)));
    engine->outputs[c] = static_cast<float*>(zeroed(BLOCKHOST_N * sizeof(float)));
  }
  TorsaCore_Engine_Audio& audio = engine->audio;
  audio.immediateParams = 0;
  audio.engineValue16 = 0;
  audio.sampleRate = BLOCKHOST_RATE;
  audio.inputs = engine->inputs;
  audio.outputs = engine->outputs;
  audio.scratch1 = static_cast<float*>(zeroed(BLOCKHOST_SCRATCH1_WORDS * sizeof(float)));
  audio.scratch2 = static_cast<float*>(zeroed(BLOCKHOST_SCRATCH2_WORDS * sizeof(float)));
  audio.scratch1Words = BLOCKHOST_SCRATCH1_WORDS;
  audio.scratch2Words = BLOCKHOST_SCRATCH2_WORDS;
  audio.blockLength = BLOCKHOST_N;
  audio.channelStride = BLOCKHOST_S;
  audio.graph = reinterpret_cast<TorsaCore_Graph*>(&engine->events);
  engine->events.capacity = BLOCKHOST_EVENT_CAPACITY;
  engine->events.blockKind = TORSACORE_EVENT_KIND_VALUE;
  // Must follow both the registry build and the shared allocation, since it walks the one and
  // hands out addresses in the other.
  initSharedAreas(engine);
  return TORSACORE_OK;
}

void blockHost_stop(BlockHost_Engine* engine) {
  for (int32_t c = 0; c < BLOCKHOST_ENGINE_CHANNELS; ++c) {
    std::free(engine->inputs[c]);
    std::free(engine->outputs[c]);
  }
  std::free(engine->audio.scratch1);
  std::free(engine->audio.scratch2);
  std::free(engine->shared);
  // Blocks keep descriptor pointers obtained from this registry, and blockHost_remove reads them,
  // hence the need to remove blocks first.
  spb_freeRegistry(&engine->registry);
  *engine = BlockHost_Engine{};
}

TorsaCore_Result blockHost_placeWithResources(BlockHost_Engine* engine, BlockHost_Block* block,
                                              int32_t typeId, void* const resources[3],
                                              const uint32_t resourceWords[3]) {
  *block = BlockHost_Block{};
  TorsaCore_Block_Desc* desc = spb_findBlock(&engine->registry, typeId);
  // Returns with the block still cleared, so a later blockHost_remove finds null pointers and does
  // nothing harmful.
  if (desc == nullptr) return BLOCKHOST_E_UNKNOWN_TYPE;
  block->engine = engine;
  block->desc = desc;
  // Channels lie one stride apart: two inputs take 2 x 16 floats, and a type without inputs gets
  // null. The widening cast keeps the size product in 64 bits.
  block->input = static_cast<float*>(zeroed(static_cast<uint64_t>(desc->inputCount) * BLOCKHOST_S * sizeof(float)));
  block->output =
      static_cast<float*>(zeroed(static_cast<uint64_t>(desc->outputCount) * BLOCKHOST_S * sizeof(float)));
  TorsaCore_Block_Ctx& ctx = block->ctx;
  ctx.self = blockHost_port(block);
  ctx.coef = zeroed(desc->coefBytes);
  ctx.state = zeroed(desc->stateBytes);
  ctx.large = zeroed(desc->largeBytes);
  for (int a = 0; a < 3; ++a) {
    // Resource areas are borrowed: blockHost_remove never frees them, so the caller must keep them
    // alive as long as the block uses them.
    ctx.resource[a] = resources != nullptr ? resources[a] : nullptr;
    ctx.resourceWords[a] = resourceWords != nullptr ? resourceWords[a] : 0;
  }
  ctx.shared = engine->shared != nullptr ? engine->shared + desc->sharedOffset : nullptr;
  ctx.input = block->input;
  ctx.output = block->output;
  ctx.audio = &engine->audio;
  // Runs last, so init can rely on every area, buffer and audio field being in place.
  if (desc->init != nullptr) desc->init(&ctx);
  return TORSACORE_OK;
}

TorsaCore_Result blockHost_place(BlockHost_Engine* engine, BlockHost_Block* block, int32_t typeId) {
  return blockHost_placeWithResources(engine, block, typeId, nullptr, nullptr);
}

void blockHost_remove(BlockHost_Block* block) {
  // Release comes before the frees because it may still read the block's areas through the
  // context.
  if (block->desc != nullptr && block->desc->release != nullptr) block->desc->release(&block->ctx);
  std::free(block->ctx.coef);
  std::free(block->ctx.state);
  std::free(block->ctx.large);
  std::free(block->input);
  std::free(block->output);
  *block = BlockHost_Block{};
}

static void setWord(BlockHost_Block* block, uint32_t index, const void* word) {
  if (block->desc->setParam == nullptr) return;
  block->ctx.paramIndex = index;
  // Points at the caller's argument, which lives only for this call; it is cleared afterwards so
  // no dangling pointer stays in the context.
  block->ctx.value = word;
  block->desc->setParam(&block->ctx);
  block->ctx.value = nullptr;
}

void blockHost_setFloat(BlockHost_Block* block, uint32_t index, float value) { setWord(block, index, &value); }

void blockHost_setInt(BlockHost_Block* block, uint32_t index, int32_t value) { setWord(block, index, &value); }

void blockHost_reset(BlockHost_Block* block) {
  if (block->desc->reset != nullptr) block->desc->reset(&block->ctx);
}

void blockHost_process(BlockHost_Block* block) {
  if (block->desc->process == nullptr) return;
#ifdef BLOCKHOST_HAVE_MXCSR
  const unsigned saved = _mm_getcsr();
  // ORing keeps the caller's rounding and exception bits. The saved word is put back after the
  // call, so the test's own arithmetic runs in its usual mode.
  _mm_setcsr(saved | kFtzDaz);
  block->desc->process(&block->ctx);
  _mm_setcsr(saved);
#else
  block->desc->process(&block->ctx);
#endif
}

// The flag sits in the engine's audio record, which all its blocks share, so it affects every
// block placed on that engine.
void blockHost_setImmediate(BlockHost_Engine* engine, bool on) { engine->audio.immediateParams = on ? 1 : 0; }

// No range check: channel must be below the type's input count. Channel 1 starts at float 16.
float* blockHost_in(BlockHost_Block* block, int32_t channel) { return block->input + channel * BLOCKHOST_S; }

float* blockHost_out(BlockHost_Block* block, int32_t channel) { return block->output + channel * BLOCKHOST_S; }

// Leaves capacity, blockKind and the settled count as they are; old event contents also remain but
// are overwritten by later pushes.
void blockHost_clearEvents(BlockHost_Engine* engine) {
  engine->events.count = 0;
  engine->events.dropped = 0;
}

TorsaCore_Graph_Port* blockHost_port(BlockHost_Block* block) {
  return reinterpret_cast<TorsaCore_Graph_Port*>(block);
}
