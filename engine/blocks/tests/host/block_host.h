// A stand-in for the graph runtime, for testing and measuring blocks on
// their own: it builds the block registry and an engine's shared block
// area, places a block the way the runtime does (zeroed areas of the
// descriptor's sizes, a filled context, init), feeds it parameters, runs
// process with flush-to-zero and denormals-are-zero on, and records the
// events blocks post.
//
// Every area and buffer is allocated to its exact size, so a block that
// strays outside one is caught by AddressSanitizer.
//
// The host defines graph_pushEvent, graph_postBlockValue,
// graph_blockEventKind and graph_blockSettled itself; link it only into
// block tests and benchmarks.
#pragma once

#include <cstdint>

#include "engine/blocks/registry.h"
#include "engine/runtime/graph/block.h"

enum {
  BLOCKHOST_N = 16,               // samples per block
  BLOCKHOST_S = 16,               // channel stride
  BLOCKHOST_RATE = 48000,
  BLOCKHOST_ENGINE_CHANNELS = 8,  // engine input and output channels each
  BLOCKHOST_SCRATCH1_WORDS = 384,
  BLOCKHOST_SCRATCH2_WORDS = 80,
  BLOCKHOST_EVENT_CAPACITY = 256,
  BLOCKHOST_E_UNKNOWN_TYPE = -30314,  // what the runtime answers for an unregistered type
};

// What the blocks' posts reach: stands where the graph would.
struct BlockHost_Events {
  TorsaCore_Graph_Event events[BLOCKHOST_EVENT_CAPACITY];
  int32_t count;
  int32_t capacity;   // pushes beyond it fail as a full ring does; at most the array size
  int32_t dropped;    // pushes refused because the ring was full
  int32_t blockKind;  // what graph_blockEventKind answers (1, or 2 for a built program)
  int32_t settled;    // graph_blockSettled calls
};

struct BlockHost_Engine {
  TorsaCore_Block_Registry registry;
  unsigned char* shared;  // the engine's shared block area
  TorsaCore_Engine_Audio audio;
  float* inputs[BLOCKHOST_ENGINE_CHANNELS];
  float* outputs[BLOCKHOST_ENGINE_CHANNELS];
  BlockHost_Events events;
};

struct BlockHost_Block {
  BlockHost_Engine* engine;
  TorsaCore_Block_Desc* desc;
  TorsaCore_Block_Ctx ctx;
  float* input;   // inputCount x S floats (null without inputs)
  float* output;  // outputCount x S floats (null without outputs)
};

// Builds the registry, allocates the zeroed shared area of its total size and
// runs every shared-area init once, as engine creation does. 0 or the
// registry's failure.
TorsaCore_Result blockHost_start(BlockHost_Engine* engine);
void blockHost_stop(BlockHost_Engine* engine);

// Places a block of the type: zeroed areas, context (resource areas from the
// arguments, which may be null), init. 0 or BLOCKHOST_E_UNKNOWN_TYPE.
TorsaCore_Result blockHost_place(BlockHost_Engine* engine, BlockHost_Block* block, int32_t typeId);
TorsaCore_Result blockHost_placeWithResources(BlockHost_Engine* engine, BlockHost_Block* block,
                                              int32_t typeId, void* const resources[3],
                                              const uint32_t resourceWords[3]);
// Calls release when the type has one and frees the block's areas.
void blockHost_remove(BlockHost_Block* block);

void blockHost_setFloat(BlockHost_Block* block, uint32_t index, float value);
void blockHost_setInt(BlockHost_Block* block, uint32_t index, int32_t value);
void blockHost_reset(BlockHost_Block* block);
// One engine block, with flush-to-zero and denormals-are-zero switched on
// for the call and the previous modes restored afterwards.
void blockHost_process(BlockHost_Block* block);

void blockHost_setImmediate(BlockHost_Engine* engine, bool on);

// Channel k of the block's own input and output buffers.
float* blockHost_in(BlockHost_Block* block, int32_t channel);
float* blockHost_out(BlockHost_Block* block, int32_t channel);

void blockHost_clearEvents(BlockHost_Engine* engine);
// The port identity the host gives a block (what its events name as target).
TorsaCore_Graph_Port* blockHost_port(BlockHost_Block* block);
