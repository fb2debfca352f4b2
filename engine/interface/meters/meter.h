// Meters: per instance, a meter area of 40 byte-packed records (one per flow
// position) that value watches on DSP nodes fill from the DSP instance's
// message thread, the public copy of that area, and the listener events that
// tell the host about changed readings.
//
// Three families of watches:
// - path watches: the level meters of each path's input and output node,
//   set up when the instance opens;
// - block watches: the reading of a metered block, up to 10 at a time from
//   a pool that never grows;
// - the focus watch: one extra watch on a position the host chooses.
//
// Locks: the instance lock guards the watch records and is held while
// events are emitted; the meter lock guards the meter area and is taken
// inside the instance lock, never the other way round. A callback takes the
// meter lock alone, lets it go, and only then takes the instance lock.
#pragma once

#include <cstdint>

#include "engine/interface/flow/flow_position.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/memory/list.h"
#include "engine/runtime/os/os_mutex.h"
#include "engine/runtime/resources/resource_format.h"

struct TorsaCore_Instance;

enum {
  TORSACORE_METER_RECORD_BYTES = 56,
  TORSACORE_METER_DSP_BYTES = 1120,
  TORSACORE_METER_POOL_RECORDS = 10,
  TORSACORE_METER_PATHS = 4,

  // Record kinds (offset 0).
  TORSACORE_METER_NONE = 0,
  TORSACORE_METER_INPUT = 1,
  TORSACORE_METER_OUTPUT = 2,
  TORSACORE_METER_BLOCK = 5,

  // Watched output ids.
  TORSACORE_METER_OUT_LEFT = 624,
  TORSACORE_METER_OUT_RIGHT = 625,
  TORSACORE_METER_OUT_LEVEL = 626,
  TORSACORE_METER_OUT_READING = 380,

  // A node's model names its meter by one of these attribute ids; the
  // attribute's value is the reading sub-type.
  TORSACORE_METER_NODE_TYPE = 381,
  TORSACORE_METER_NODE_TYPE_2 = 627,
};

// Byte offsets inside a 56-byte meter record.
enum {
  METER_KIND = 0,
  METER_WATCHING = 4,
  // Path records (kinds 1 and 2).
  METER_PATH_LOW = 8,
  METER_PATH_HIGH = 12,
  METER_PATH_FLAG0 = 16,
  METER_PATH_SUM0 = 20,
  METER_PATH_COUNT0 = 24,
  METER_PATH_FLAG1 = 28,
  METER_PATH_SUM1 = 32,
  METER_PATH_COUNT1 = 36,
  // Block records (kind 5).
  METER_BLOCK_THREE = 8,
  METER_BLOCK_LOW = 12,
  METER_BLOCK_HIGH = 16,
  METER_BLOCK_FLAG_A = 20,
  METER_BLOCK_SUM_A = 24,
  METER_BLOCK_COUNT_A = 28,
  METER_BLOCK_READING_BYTES = 12,  // B and C follow A at this stride
};

// A change smaller than this is no change.
constexpr double kMeterThreshold = 9e-5;

// One watched value: its listener registration, the reading slot it
// reports as (1 first channel or reading A, 2 second channel or B, 3 C) and
// the last value it took.
struct TorsaCore_Meter_Reading {
  TorsaCore_Value_Listener listener;
  TorsaCore_Subscribed_Value value;
  TorsaCore_Output_Entry entry;
  int32_t slot;
  uint8_t listening;
  float last;
  void* watch;  // the path, block or focus watch it belongs to
};

struct TorsaCore_Path_Watch {
  TorsaCore_Instance* instance;
  int32_t position;  // path p: input 10p, output 10p + 9
  uint8_t watching;
  uint8_t twoChannels;
  float low;
  float high;
  TorsaCore_Program_Record* node;
  TorsaCore_Meter_Reading channels[2];
};

struct TorsaCore_Block_Watch {
  TorsaCore_List_Node link;  // active or free list
  uint8_t setUp;
  int32_t position;
  TorsaCore_Program_Record* node;
  TorsaCore_Meter_Reading readings[3];
  uint8_t* record;  // the position's meter record
  TorsaCore_Instance* instance;
};

struct TorsaCore_Meter_Pool {
  TorsaCore_Mutex lock;
  uint8_t initialised;
  TorsaCore_List_Node active;
  TorsaCore_List_Node free;
  TorsaCore_Block_Watch records[TORSACORE_METER_POOL_RECORDS];
};

struct TorsaCore_Focus_Watch {
  TorsaCore_Instance* instance;
  int32_t position;
  uint8_t listening;
  uint8_t valid;
  uint8_t threeReadings;
  float low;
  float high;
  TorsaCore_Program_Record* node;
  TorsaCore_Meter_Reading readings[3];
};

struct TorsaCore_Meters {
  TorsaCore_Mutex lock;  // the meter lock: guards area
  uint8_t area[TORSACORE_METER_READINGS_BYTES];
  TorsaCore_Path_Watch inputs[TORSACORE_METER_PATHS];
  TorsaCore_Path_Watch outputs[TORSACORE_METER_PATHS];
  TorsaCore_Focus_Watch focus;
  TorsaCore_Meter_Pool pool;
};

// --- Area ---------------------------------------------------------------------
// Once per instance (the pool's initialised flag guards repeats): the meter
// lock and the pool's lock, the 10 pool records on the free list.
TorsaCore_Result meter_init(TorsaCore_Instance* instance, TorsaCore_Meter_Pool* pool);
// The same from an instance index; an index above 127 does nothing.
TorsaCore_Result meter_initForIndex(int32_t index);
// Destroys the locks meter_init made.
void meter_destroy(TorsaCore_Instance* instance);
// The position's 56-byte record: (p / 20) x 1120 + (p mod 20) x 56.
uint8_t* meter_record(int32_t index, int32_t position);
uint8_t* meter_recordOf(TorsaCore_Instance* instance, int32_t position);
// Copies the first length bytes under the meter lock, then averages and
// clears the flags of every watching record. -> 0, -3 null buffer, -42 above
// 2240.
TorsaCore_Result meter_readArea(TorsaCore_Instance* instance, void* buffer, size_t length);

// --- Path watches -------------------------------------------------------------
TorsaCore_Result meter_setupInputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_setupOutputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_subscribePath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_subscribeInputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_subscribeOutputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_unsubscribeInputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_unsubscribeOutputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location);
bool meter_inputPathWatching(TorsaCore_Instance* instance, const TorsaCore_Location* location);
bool meter_outputPathWatching(TorsaCore_Instance* instance, const TorsaCore_Location* location);
// Positions 20d, 20d + 9 and 20d + 19, stopping at the first failure.
TorsaCore_Result meter_subscribeDspPaths(TorsaCore_Instance* instance, int32_t dsp);
TorsaCore_Result meter_releasePaths(TorsaCore_Instance* instance);
TorsaCore_Result meter_releaseAll(TorsaCore_Instance* instance, bool keepPaths);
TorsaCore_Result meter_releaseAllLocked(int32_t index);

// --- Block watches ------------------------------------------------------------
TorsaCore_Result meter_subscribeBlock(int32_t index, int32_t position);
TorsaCore_Result meter_subscribeBlockOf(TorsaCore_Instance* instance, int32_t position);
TorsaCore_Result meter_unsubscribeBlock(int32_t index, int32_t position);
TorsaCore_Result meter_unsubscribeBlockOf(TorsaCore_Instance* instance, int32_t position);
TorsaCore_Result meter_moveBlock(int32_t index, int32_t from, int32_t to);
TorsaCore_Result meter_moveBlockOf(TorsaCore_Instance* instance, int32_t from, int32_t to);
TorsaCore_Result meter_setupBlock(TorsaCore_Instance* instance, int32_t position, TorsaCore_Block_Watch* watch);
TorsaCore_Result meter_listenBlock(TorsaCore_Instance* instance, int32_t position, TorsaCore_Block_Watch* watch);
bool meter_findBlock(TorsaCore_Instance* instance, int32_t position, TorsaCore_Block_Watch** out);
// The first free record, moved to the tail of the active list. -> 0 or -29.
TorsaCore_Result meter_takeFree(TorsaCore_Instance* instance, TorsaCore_Block_Watch** out);
// Stops and clears an active record and puts it back on the free list.
void meter_releaseBlock(TorsaCore_Instance* instance, TorsaCore_Block_Watch* watch);

// --- Focus watch ---------------------------------------------------------------
TorsaCore_Result meter_focusSet(int32_t index, int32_t position, bool on);
TorsaCore_Result meter_focusSetOf(TorsaCore_Instance* instance, int32_t position, bool on);
TorsaCore_Result meter_focusSelect(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result meter_focusListen(TorsaCore_Instance* instance, bool on);
TorsaCore_Result meter_focusListenOn(TorsaCore_Instance* instance);
TorsaCore_Result meter_focusRelease(TorsaCore_Instance* instance);
TorsaCore_Result meter_focusReleaseIfValid(TorsaCore_Instance* instance);
bool meter_focusListening(TorsaCore_Instance* instance);

// --- Node queries ----------------------------------------------------------------
// -> 0 with kind 0..3, -4 when the node is not loaded and bound, or a code.
TorsaCore_Result meter_nodeReadingKind(TorsaCore_Dsp_Instance* dsp, TorsaCore_Program_Record* node, int32_t* outKind);
int32_t meter_subTypeKind(int32_t subType);
// Kinds 0 and 2: the path's input node; kind 6: the placed block's node
// (null for an empty slot). -> 0, -3, -21, -47.
TorsaCore_Result meter_blockNode(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                 TorsaCore_Program_Record** out);

// --- Callbacks (message thread; data: the TorsaCore_Meter_Reading) --------------
void meter_onPathValue(TorsaCore_Subscribed_Value* value, void* reading);
void meter_onBlockReading(TorsaCore_Subscribed_Value* value, void* reading);
void meter_onFocusValue(TorsaCore_Subscribed_Value* value, void* reading);
void meter_onBlockValue(TorsaCore_Subscribed_Value* value, void* reading);
// What a callback does with a value in a reading slot, without the listener
// machinery: the same paths the message thread takes.
void meter_pathValue(TorsaCore_Meter_Reading* reading, int32_t slot, float value);
void meter_blockReading(TorsaCore_Meter_Reading* reading, int32_t slot, float value);
void meter_focusValue(TorsaCore_Meter_Reading* reading, int32_t slot, float value);

// A model whose catalogue row has kind 5 and a positive meter flag.
bool meter_catalogHasMeter(int32_t catalogIndex);
