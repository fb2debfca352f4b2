// The records shared between the graph runtime and the processing blocks:
// a block type's static descriptor, the context every block callback
// receives, the engine's audio record that blocks read, and the event a
// block posts back to the engine.
//
// Processing blocks include this header and nothing else of the runtime.
// Field order is part of the contract; do not reorder.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Graph;
struct TorsaCore_Graph_Port;
struct TorsaCore_Block_Ctx;

// Every callback takes the block's context; the runtime reads no result.
typedef void (*TorsaCore_Block_Fn)(TorsaCore_Block_Ctx* ctx);

// One static record per block type, filled by the type's getter. The runtime
// writes only sharedOffset (when the registry is built).
struct TorsaCore_Block_Desc {
  int32_t typeId;                 // registry key, unique per type
  TorsaCore_Block_Fn init;        // once, when a port becomes this block
  TorsaCore_Block_Fn initShared;  // once per engine context; only ctx->shared is valid
  TorsaCore_Block_Fn release;     // before the port is re-typed or released
  TorsaCore_Block_Fn reset;       // whenever the port's condition evaluates false
  TorsaCore_Block_Fn setParam;    // ctx->paramIndex and ctx->value are valid
  TorsaCore_Block_Fn process;     // one engine block, on the audio thread
  uint64_t coefBytes;             // per instance, zeroed before init
  uint64_t stateBytes;            // per instance, zeroed before init
  uint64_t largeBytes;            // per instance, zeroed before init
  uint64_t sharedBytes;           // per engine context, shared by every instance
  uint64_t sharedOffset;          // place in the engine's shared block area
  int32_t parentTypeId;           // 0 none; else the type whose shared area this one uses
  int32_t inputCount;
  int32_t outputCount;
  const char* name;               // "QvSPB_" plus the block name
  const char* displayName;
  // Optional, read-only: true when process, given inputs that hold only
  // +0.0, would write only +0.0 and change nothing but what rest changes.
  // A subgraph whose blocks all say so, on such input, skips its run.
  bool (*quiet)(const TorsaCore_Block_Ctx* ctx);
  // Optional: what process does to the state on such a run (a meter counts
  // the block), in place of process.
  TorsaCore_Block_Fn rest;
  // True when a yes from quiet stays a yes through process runs on any
  // input, until a parameter, a reset or a list build reaches the block: a
  // subgraph of such blocks need not ask them again after it has played.
  bool quietHolds;
  // True when process only reads its input channels, never writes them,
  // and plays the same whichever address they lie at: the run list may then
  // have it read a copy's source in place of the copy.
  bool readsInputOnly;
  // Optional, read-only: true when process would write its input to its
  // output as it stands (a denormal may come through where process would
  // flush it) and change nothing else, and goes on doing so until a
  // parameter, a reset or a list build reaches the block. The run list may
  // then move the channels, or have the readers read them in place, instead
  // of calling it.
  bool (*passes)(const TorsaCore_Block_Ctx* ctx);
  // What process amounts to, when it is plain arithmetic the run list can
  // stand in for (TORSACORE_BLOCK_*): a sum beside inputs known to hold
  // +0.0 is the other input plus +0.0, a clear is a clear.
  uint32_t plainWork;
  // Optional, read-only: true when process writes +0.0 to its outputs
  // whatever its input (a gain shut at zero) and changes nothing else, and
  // goes on doing so until a parameter, a reset or a list build reaches the
  // block. The run list may then clear the outputs instead of calling it.
  bool (*shut)(const TorsaCore_Block_Ctx* ctx);
};

enum : uint32_t {
  TORSACORE_BLOCK_WORK_OWN = 0,    // its own: the list runs it
  TORSACORE_BLOCK_SUMS = 1,        // writes the sum of its input channels to its one output
  TORSACORE_BLOCK_CLEARS = 2,      // writes +0.0 to its outputs
};

// A getter returns its type's descriptor, the same one on every call.
typedef TorsaCore_Block_Desc* (*TorsaCore_Block_Getter)(void);

// One per engine context, shared by all its blocks, read-only for them.
struct TorsaCore_Engine_Audio {
  // Engine value 15: 1 while the DSP is muted for an edit. Set-parameter then
  // applies a value at once instead of gliding towards it.
  int32_t immediateParams;
  int32_t engineValue16;     // engine value 16, stored for the blocks
  int32_t sampleRate;        // 48000
  float** inputs;            // engine input channel buffers, one block each
  float** outputs;           // engine output channel buffers, one block each
  // Scratch areas shared by every block of the engine; nothing survives from
  // one process call to the next.
  float* scratch1;
  float* scratch2;
  int32_t scratch1Words;     // size of scratch1 in 32-bit words
  int32_t scratch2Words;     // size of scratch2 in 32-bit words
  int32_t blockLength;       // samples per block N (16)
  int32_t channelStride;     // samples between channels S (16)
  TorsaCore_Graph* graph;    // receives posted events
};

// The record every block callback receives; it lives inside the block's port.
struct TorsaCore_Block_Ctx {
  TorsaCore_Graph_Port* self;   // the port holding the block; named when posting
  void* coef;                   // coefficient area
  void* state;                  // state area
  void* large;                  // large buffer
  // Areas that the graph binds to this instance through a resource record
  // (delay memory shared by a writer and its readers); null without one.
  void* resource[3];
  void* shared;                 // this type's region of the engine's shared area
  uint32_t resourceWords[3];    // sizes of resource[0..2] in 32-bit words
  // Channel k of the input starts k x channelStride samples after input;
  // the output is laid out the same way.
  float* input;
  float* output;
  const void* value;            // the 32-bit word being set (set-parameter only)
  uint32_t paramIndex;          // the parameter being set (set-parameter only)
  TorsaCore_Engine_Audio* audio;
};

// The shared area of the convolution type (10012): the engine's impulse-
// response store. Slot s holds its response time-reversed: tap i sits at
// store[s * 2048 + 2047 - i], positions before the first tap are zero.
struct TorsaCore_Conv_Shared {
  int32_t* loadedFlags;   // slotCount flags, 1 when the slot holds a response
  float* store;           // slotCount x 2048 samples
  int32_t slotCount;      // 128
};

enum {
  TORSACORE_CONVOLUTION_TYPE = 10012,
  TORSACORE_IR_SLOTS = 128,
  TORSACORE_IR_TAPS = 2048,
};

// A graph event, 24 bytes. The value is a float or an int as its code implies.
struct TorsaCore_Graph_Event {
  TorsaCore_Graph_Port* target;   // may be null (engine-wide broadcasts)
  int32_t code;
  int32_t kind;
  union {
    float f;
    int32_t i;
  } value;
  uint32_t flags;                 // bit 0 live; set by the ring, not the poster
};

enum {
  TORSACORE_EVENT_LIVE = 1,
  TORSACORE_EVENT_KIND_VALUE = 1,          // value from a port
  TORSACORE_EVENT_KIND_PROGRAM_VALUE = 2,  // value from a port whose program is built
  TORSACORE_EVENT_KIND_TEMPO = 4,          // engine-wide tempo (code 123, no target)
  TORSACORE_EVENT_CODE_VALUE = 1,          // what blocks post
  TORSACORE_EVENT_CODE_TEMPO = 123,

  TORSACORE_E_RING_FULL = -30974,
};

// Appends a copy of the event with its live flag set; -30974 when the ring
// is full (the event is dropped). Safe from any thread.
TorsaCore_Result graph_pushEvent(TorsaCore_Graph* graph, const TorsaCore_Graph_Event* event);

// What a block calls from process to report a 32-bit value: an event for the
// block's own port, code 1, kind 1 or 2, flags 0. A full ring drops it.
void graph_postBlockValue(TorsaCore_Block_Ctx* ctx, const void* value);

// What a block calls from process when it has come to rest where its
// quiet, passes or shut callback may now say yes (a glide that settled): the
// lists holding it are trimmed again on the engine's worker, never on the
// audio thread, which only marks the port.
void graph_blockSettled(TorsaCore_Block_Ctx* ctx);
// The kind a block's own value event carries (1, or 2 when the port's
// control program is built), for blocks that build the event themselves.
int32_t graph_blockEventKind(const TorsaCore_Block_Ctx* ctx);
