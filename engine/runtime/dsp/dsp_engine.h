// A DSP engine context: the memory and threads behind one DSP graph. The
// render cuts host buffers of any length into 16-sample engine blocks at
// 48000 Hz, runs the graph once per full block (one block of latency) and
// marks control work due every 10 ms of audio; the control work runs on the
// worker thread "dspEngine tasks" or right after the render.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/graph/block.h"
#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/os/os_cond.h"
#include "engine/runtime/os/os_mutex.h"
#include "engine/runtime/os/os_thread.h"
#include "engine/runtime/programs/program.h"
#include "engine/runtime/nodes/timer_list.h"

// What each engine context is built with; the instance lifecycle always
// fills the values dsp_defaultConfig gives.
struct TorsaCore_Engine_Settings {
  uint32_t signalSets;         // the signal area holds signalSets x signalBlocks buffers
  uint64_t graphBytes1;        // the three byte areas of the graph element pool
  uint64_t graphBytes2;
  uint64_t graphBytes3;
  uint32_t signalBlocks;
  uint32_t blockLength;        // samples per engine block
  uint32_t graphRecords72;     // record counts of the graph element pool
  uint32_t graphRecords264;
  uint32_t graphRecords48;
  uint32_t scratchBBuffers;    // block-length buffers in scratch area B
  uint32_t scratchABuffers;
  uint64_t programStateBytes;  // the control-program arena's sizes
  uint32_t programInstances;
  uint32_t programNodes;
  uint32_t programPointerSlots;
  uint32_t programLinks;
  uint32_t programIntSlots;
  uint32_t inputChannels;
  uint32_t outputChannels;
  uint32_t sampleRate;
  uint32_t handleSlots;        // command-server sizes
  uint64_t graphImageBytes;
  uint64_t programImageBytes;
  uint32_t eventRingEntries;
  uint32_t requestRecords;
};

struct TorsaCore_Engine_Config {
  uint32_t engineCount;
  TorsaCore_Engine_Settings settings;
};

void dsp_defaultConfig(TorsaCore_Engine_Config* config);
// Bytes of the graph element pool the settings ask for.
uint64_t dsp_elementPoolBytes(const TorsaCore_Engine_Settings* settings);

struct TorsaCore_Dsp_Engine;

// The engine value table, reached through operations so that an engine
// without one can answer that it has none.
struct TorsaCore_Engine_Value_Ops {
  TorsaCore_Result (*create)(TorsaCore_Dsp_Engine* engine, void** outContext);
  void (*free)(void* context);
  TorsaCore_Result (*setByCode)(void* context, int32_t code, const void* data);
  TorsaCore_Result (*getByCode)(void* context, int32_t code, void* out);
};

// The control-program side of an engine context.
struct TorsaCore_Program_Context {
  TorsaCore_Mutex lock;        // taken before the timer list's lock
  int32_t rootInUse;
  float tempo;
  TorsaCore_Timer_List timers;
  TorsaCore_Graph* graph;
  TorsaCore_Program_Arenas arenas;  // the instance tree's memory and the node registry
};

struct TorsaCore_Dsp_Engine {
  void* allocations;           // chain of every large buffer, freed together
  TorsaCore_Program_Context program;
  TorsaCore_Graph graph;
  TorsaCore_Engine_Audio audio;
  TorsaCore_Command_Server server;
  float** inputs;              // one block-length buffer per engine input
  float** outputs;             // likewise per output; holds the last run's output
  uint32_t blockPos;           // samples of the current block filled so far
  float* scratchA;
  float* scratchB;
  uint32_t inputCount;
  uint32_t outputCount;
  TorsaCore_Cond workerCond;
  TorsaCore_Mutex controlLock;  // guards running, controlDue and the counters
  TorsaCore_Thread worker;
  uint8_t running;
  uint8_t controlDue;
  uint64_t samples;            // rendered since creation
  uint64_t lastMark;
  uint64_t controlInterval;    // 480 at 48000 Hz
  const TorsaCore_Engine_Value_Ops* valueOps;
  void* valueContext;
  uint32_t blockLength;
  uint32_t sampleRate;
};

// Builds one engine context (no worker thread yet). -> the engine value
// table's result: 0, or -21 without a convolution block type; -1 when its
// memory cannot be had. dsp_freeEngine releases it, also after a failure.
TorsaCore_Result dsp_createEngine(TorsaCore_Dsp_Engine* engine, const TorsaCore_Engine_Settings* settings,
                                  TorsaCore_Id_Map* blockRegistry, TorsaCore_Id_Map* nodeRegistry);
// The audio-thread entry. Null channel pointers stand for missing channels:
// missing inputs read as silence, outputs beyond the engine's get silence.
// True while the calling thread runs control work that must not wait for a
// lock a control thread may hold (the render's share of the control step).
bool dsp_threadMustNotWait();
// Marks the calling thread as running such work until the matching leave;
// enter hands back the previous mark for leave to restore (they nest).
bool dsp_enterNoWait();
void dsp_leaveNoWait(bool saved);

TorsaCore_Result dsp_render(TorsaCore_Dsp_Engine* engine, const float* const* inputs, uint32_t inputCount,
                            float* const* outputs, uint32_t outputCount, uint32_t frames);
// Runs pending control work; with wait set it is the worker's body and
// returns once the running flag is cleared.
void dsp_runControl(TorsaCore_Dsp_Engine* engine, int32_t wait);
int dsp_workerMain(void* engine);
TorsaCore_Result dsp_pollControl(TorsaCore_Dsp_Engine* engine);
TorsaCore_Result dsp_startEngine(TorsaCore_Dsp_Engine* engine);
TorsaCore_Result dsp_stopEngine(TorsaCore_Dsp_Engine* engine);
void dsp_freeEngine(TorsaCore_Dsp_Engine* engine);
TorsaCore_Result dsp_getBlockLength(TorsaCore_Dsp_Engine* engine, uint32_t* out);
// Whether control work is marked due (under the control lock).
bool dsp_controlDue(TorsaCore_Dsp_Engine* engine);
