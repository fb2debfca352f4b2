// The engine's process-wide state and the record of one engine instance.
//
// The instance table holds up to 128 instances; a host names one by its
// table index. Status and instance state are atomics: entries read them
// before any lock (the status while yq_exit waits for the engine lock, the
// state while a preset entry holds the instance lock), so they must be
// readable from any thread at any time.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/blocks/registry.h"
#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/flow/flow_position.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/torsacore.h"
#include "engine/interface/meters/tuner.h"
#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/os/file_stream.h"
#include "engine/runtime/flow/flow_host.h"
#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/os/os_mutex.h"

enum {
  TORSACORE_STATE_BUILDING = 0,
  TORSACORE_STATE_CREATED = 2,
  TORSACORE_STATE_BUSY = 3,

  TORSACORE_NODE_ARENA_BYTES = 47104,
  TORSACORE_IR_RECORDS = 4,
  TORSACORE_IR_RECORD_BYTES = 256,
  TORSACORE_IR_MAP_ENTRIES = 129,
  TORSACORE_IR_TRANSFER_TAPS = 2048,
  TORSACORE_STATS_BYTES = 100,
  TORSACORE_APPLY_ORDER = 20,
  TORSACORE_RESOURCE_KINDS = 3,
};

// One impulse-response record: the slot of an IR block placed in the flow.
struct TorsaCore_Ir_Record {
  int32_t slot;  // -1 free
  int32_t selected;
  int32_t selectedAtLeast1;
  char name[TORSACORE_IR_RECORD_BYTES - 12];
};

struct TorsaCore_Ir_Transfer {
  int32_t wordCount;
  int32_t slot;
  int32_t samples;
  int32_t channels;
  float taps[TORSACORE_IR_TRANSFER_TAPS];
};

// What yq_render hands the engine: the host's channel counts. The audio
// thread reads them without the instance lock while the I/O mode may change.
struct TorsaCore_Render_Binding {
  std::atomic<int32_t> inputChannels;
  std::atomic<int32_t> outputChannels;
  int32_t maxFrames;
  int32_t sampleRate;
  TorsaCore_Result (*render)(TorsaCore_Instance* instance, const float* const* inputs, float* const* outputs,
                             int32_t frames, uint8_t runControl);
  TorsaCore_Instance* context;
};

struct TorsaCore_Global_Values {
  uint8_t useGlobalTempo;
  TorsaCore_Param_Value globalTempo;
  TorsaCore_Param_Value presetTempo;
  TorsaCore_Param_Value value73;
  TorsaCore_Param_Value value27;
  TorsaCore_Param_Value value82;
  TorsaCore_Param_Value value83;
};

struct TorsaCore_Engine_Globals;

struct TorsaCore_Instance {
  int32_t index;
  TorsaCore_Engine_Globals* globals;
  TorsaCore_Mutex lock;
  std::atomic<int32_t> state;

  TorsaCore_Position_Record slots[TORSACORE_FLOW_SLOT_COUNT];
  int32_t looperSlot;
  TorsaCore_Ir_Record irRecords[TORSACORE_IR_RECORDS];
  int32_t irMap[TORSACORE_IR_MAP_ENTRIES];
  TorsaCore_Position_Record inputs[TORSACORE_FLOW_PATH_COUNT];
  TorsaCore_Position_Record outputs[TORSACORE_FLOW_PATH_COUNT];
  TorsaCore_Position_Record splits[TORSACORE_FLOW_DSP_COUNT];
  TorsaCore_Position_Record joins[TORSACORE_FLOW_DSP_COUNT];
  int32_t splitSlot[TORSACORE_FLOW_DSP_COUNT];
  int32_t joinSlot[TORSACORE_FLOW_DSP_COUNT];
  // Path B entries double as the DSP's split and join locations.
  TorsaCore_Location inputLocation[TORSACORE_FLOW_PATH_COUNT];
  TorsaCore_Location outputLocation[TORSACORE_FLOW_PATH_COUNT];

  TorsaCore_Render_Binding binding;
  // How far the output has faded towards the mute's silence (0 full level,
  // 1 silent); the audio thread's own.
  float outputMuteDepth;
  TorsaCore_Global_Values globalValues;
  TorsaCore_Ir_Transfer irTransfer;
  TorsaCore_Cab_Response cabResponse;
  uint8_t suppressCabRefresh;
  TorsaCore_Change_Listener listener;
  TorsaCore_Tuner tuner;
  TorsaCore_Change_Callback tunerNoteCallback;  // yq_setTuner's, or null
  TorsaCore_Meters meters;

  TorsaCore_Flow_Host flow;
  TorsaCore_Dsp_Instance* dsp;
  TorsaCore_Engine_Config config;
  TorsaCore_Resource_Source source;
  uint8_t hasSource;
  TorsaCore_Stream* streams[TORSACORE_RESOURCE_KINDS];
  TorsaCore_File_Stream files[TORSACORE_RESOURCE_KINDS];
  TorsaCore_Model_Params clipboard;
  uint8_t stats[TORSACORE_STATS_BYTES];
  uint8_t lockMade;
};

struct TorsaCore_Engine_Globals {
  std::atomic<int32_t> startCount;
  TorsaCore_Mutex lock;
  uint8_t lockMade;
  std::atomic<int32_t> status;
  TorsaCore_Block_Registry blocks;
  TorsaCore_Id_Map nodes;
  void* nodeArena;
  char firstPath[TORSACORE_PATH_BYTES];
  char secondPath[TORSACORE_PATH_BYTES];
  std::atomic<TorsaCore_Instance*> instances[TORSACORE_MAX_INSTANCES];
  // Entries inside an instance right now; its record is freed only at 0.
  std::atomic<int32_t> holders[TORSACORE_MAX_INSTANCES];
  int32_t applyOrder[TORSACORE_APPLY_ORDER];
};

extern TorsaCore_Engine_Globals g_engine;

// The instance at a table index, or null (no range check beyond 0..127).
TorsaCore_Instance* inst_at(int32_t index);
