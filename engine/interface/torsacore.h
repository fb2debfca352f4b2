// TorsaCore: the modelling engine's public interface.
//
// The engine is a procedural library: plain records, integer handles and
// tables of function pointers. Every entry returns a TorsaCore_Result unless
// its declaration says otherwise. Hosts include this header alone and link
// the torsacore library (static, or libtorsacore.so, which exports the yq_
// entries and nothing else; yq_entries.txt beside this header lists them).
//
// An instance handle is the int32 index 0..127 that yq_create hands out.
// Flow positions (TorsaCore_Flow_Pos) are 0..39: position / 20 is the DSP;
// within a DSP 0 is path A's input, 1..8 its block slots, 9 its output, 10
// path B's input (the split while the DSP has one), 11..18 path B's slots and
// 19 its output (the join).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// 0 (or a small positive information value) on success, a negative code on
// failure. Codes pass upward unchanged.
typedef int32_t TorsaCore_Result;

enum {
  TORSACORE_OK = 0,
  TORSACORE_TRUE = 1,            // bool true; internally also "changed"
  TORSACORE_NOTHING_DONE = 2,    // the caller's buffer was null or empty

  TORSACORE_E_SYSTEM = -1,       // a system call failed (mutex, event, thread)
  TORSACORE_E_BAD_ARG = -3,      // null pointer, index or id out of range
  TORSACORE_E_NOT_READY = -4,    // object not bound / slot empty / not the owner
  TORSACORE_E_NO_HANDLER = -7,   // a required callback, stream or handler is missing
  TORSACORE_E_NO_RECORD = -9,    // no free record, or areas do not fit
  TORSACORE_E_TRUNCATED = -10,   // the cabinet package is truncated
  TORSACORE_E_BAD_MAGIC = -14,   // wrong magic number
  TORSACORE_E_NEGATIVE_SIZE = -17,
  TORSACORE_E_NO_ROOM = -19,     // a table or list is full, or the budget is spent
  TORSACORE_E_NOT_FOUND = -21,   // also: a file that cannot be opened
  TORSACORE_E_TIMEOUT = -28,
  TORSACORE_E_NO_SUBSCRIPTION = -29,
  TORSACORE_E_NO_LOOPER_RECORD = -32,
  TORSACORE_E_BAD_HANDLE = -33,
  TORSACORE_E_NOTHING_TO_MOVE = -35,
  TORSACORE_E_IO = -38,          // a file call or a thread wait failed
  TORSACORE_E_SHORT_READ = -41,  // a stream ended before the requested data
  TORSACORE_E_TOO_LONG = -42,    // path of 256 or more, buffer too small
  TORSACORE_E_NOT_CREATED = -44, // engine not ready, or no such instance
  TORSACORE_E_UNSUPPORTED = -45,
  TORSACORE_E_RANGE = -46,
  TORSACORE_E_BAD_KIND = -47,
  TORSACORE_E_BAD_POSITION = -301,
  TORSACORE_E_BAD_MODEL = -302,
  TORSACORE_E_WRONG_KIND = -303,
  TORSACORE_E_SPLIT_PLACE = -304,
  TORSACORE_E_LOOPER_PLACED = -305,
  TORSACORE_E_LIMITS = -306,
  TORSACORE_E_BUSY = -307,

  // Ranges the DSP runtime's codes come from, passed through yq_create, the
  // preset entries and the edits that rebuild DSP graphs.
  TORSACORE_E_PROGRAM_FIRST = -10002,  // .. -10014: a program image is malformed or cannot be bound
  TORSACORE_E_PROGRAM_LAST = -10014,
  TORSACORE_E_GRAPH_FIRST = -30199,    // .. -31162: a DSP graph cannot be built or connected
  TORSACORE_E_GRAPH_LAST = -31162,
  TORSACORE_E_LAYOUT_FIRST = -40088,   // .. -40911: the instance tree does not fit its arena
  TORSACORE_E_LAYOUT_LAST = -40911,
};

// The engine's stream interface, implemented by the client's resource streams
// and by the engine's own file streams. A stream record begins with a pointer
// to its operations; the rest belongs to the implementation.
struct TorsaCore_Stream;

enum {
  TORSACORE_SEEK_SET = 0,  // from the start; any value but 1 counts as this
  TORSACORE_SEEK_CUR = 1,  // from the current position
};

struct TorsaCore_Stream_Ops {
  // -> bytes read (0..length) or a negative code
  int64_t (*read)(TorsaCore_Stream* stream, void* buffer, uint64_t length);
  // -> bytes written or a negative code
  int64_t (*write)(TorsaCore_Stream* stream, const void* data, uint64_t length);
  // -> 0 or a negative code
  TorsaCore_Result (*seek)(TorsaCore_Stream* stream, int64_t offset, int32_t whence);
  // -> 0 or a negative code
  TorsaCore_Result (*flush)(TorsaCore_Stream* stream, int32_t flag);
};

struct TorsaCore_Stream {
  const TorsaCore_Stream_Ops* ops;
};

// --- Records the entries take ------------------------------------------------------

typedef int32_t TorsaCore_Flow_Pos;  // 0..39

// Engine status values (yq_getStatus).
enum {
  TORSACORE_STATUS_STOPPED = 0,
  TORSACORE_STATUS_STARTING = 1,
  TORSACORE_STATUS_READY = 2,
  TORSACORE_STATUS_STOPPING = 4,
};

enum {
  TORSACORE_MAX_INSTANCES = 128,
  TORSACORE_PATH_BYTES = 256,  // a resource path must be shorter than this
  TORSACORE_FLOW_POSITIONS = 40,
  TORSACORE_NO_POSITION = 40,  // the position of nothing
};

#pragma pack(push, 1)

// A parameter value: 8 bytes. Types: 1 bool (first value byte), 2 int32,
// 3 float32, 5 four bytes compared as an integer; 0 no value.
struct TorsaCore_Param_Value {
  int32_t type;
  union {
    uint8_t b;
    int32_t i;
    float f;
    uint8_t bytes[4];
  } value;
};

// Names a parameter: 9 bytes. model: -2 the block at the position (at a
// path B input or output, the DSP's split or join), -3 the path's own input
// or output model there and the second half of a dual model in a slot,
// otherwise the catalog index of the model that must stand there. table: 0
// the block's parameters, nonzero its settings.
struct TorsaCore_Param_Id {
  int32_t model;
  int32_t index;
  uint8_t table;
};

// A model as hosts name it: 9 bytes. primary -1 means no model; secondary
// is read only when dual is set.
struct TorsaCore_Model_Ref {
  uint8_t dual;
  int32_t primary;    // catalog index 0..72
  int32_t secondary;
};

#pragma pack(pop)

// The change report of one event: 176 bytes, byte-packed, zero where no
// field is written. The payload's layout depends on the code.
enum {
  TORSACORE_EVENT_BYTES = 176,
  TORSACORE_EVENT_PAYLOAD_BYTES = 160,
  TORSACORE_LISTENER_SLOTS = 14,
};

#pragma pack(push, 1)
struct TorsaCore_Change_Event {
  int32_t instance;
  int32_t category;  // 0..14
  int32_t code;      // 0..47
  int32_t tag;       // 10 in codes 17 and 18, else 0
  uint8_t payload[TORSACORE_EVENT_PAYLOAD_BYTES];
};
#pragma pack(pop)

static_assert(sizeof(TorsaCore_Param_Value) == 8, "parameter values are 8 bytes");
static_assert(sizeof(TorsaCore_Param_Id) == 9, "parameter ids are 9 bytes");
static_assert(sizeof(TorsaCore_Model_Ref) == 9, "model references are 9 bytes");
static_assert(sizeof(TorsaCore_Change_Event) == TORSACORE_EVENT_BYTES, "events are 176 bytes");

// Event categories and codes. A category goes to callback slot category
// (0..9), 10 and 11 both to slot 10, 12..14 to slots 11..13.
enum {
  TORSACORE_EV_RELEASED = 0,         // cat 0
  TORSACORE_EV_IO_MODE = 1,          // cat 0: int32 mode
  TORSACORE_EV_PRESET_LOADED = 2,    // cat 1: image pointer (8)
  TORSACORE_EV_FLOW_RESET = 3,       // cat 1
  TORSACORE_EV_DSP_FLOW_LOADED = 4,  // cat 2: int32 dsp; 4 zero; image pointer (8)
  TORSACORE_EV_IR_LOADED = 5,        // cat 3: uint8 IR
  TORSACORE_EV_IR_UNLOADED = 6,      // cat 3: uint8 IR
  TORSACORE_EV_SPLIT_MOVED = 7,      // cat 4: int32 position; uint8 0
  TORSACORE_EV_JOIN_MOVED = 8,       // cat 4: int32 position; uint8 0
  TORSACORE_EV_TOPOLOGY = 9,         // cat 4: int32 dsp
  TORSACORE_EV_MODEL_SET = 10,       // cat 5: int32 position; uint8 changed half
  TORSACORE_EV_SPLIT_TYPE = 11,      // cat 5: int32 dsp; int32 type
  TORSACORE_EV_JOIN_TYPE = 12,       // cat 5: int32 dsp; int32 type
  TORSACORE_EV_MODEL_MOVED = 13,     // cat 5: int32 from; int32 to
  TORSACORE_EV_SLOT_CLEARED = 14,    // cat 5: int32 position; uint8 0; 3 zero; int32 catalog index
  TORSACORE_EV_LOOPER_PLACED = 15,   // cat 5: int32 position; uint8 0
  TORSACORE_EV_LOOPER_REMOVED = 16,  // cat 5
  TORSACORE_EV_BYPASS = 17,          // cat 5: int32 position; uint8 bypass (tag 10)
  TORSACORE_EV_SPLIT_BYPASS = 18,    // cat 5: int32 dsp; 4 zero; uint8 bypass (tag 10)
  TORSACORE_EV_JOIN_BYPASS = 19,     // cat 5: int32 dsp; 4 zero; uint8 bypass
  TORSACORE_EV_SLOT_PARAMETER = 20,  // cat 6: int32 position; id (9); value (8)
  TORSACORE_EV_SPLIT_PARAMETER = 21, // cat 6: int32 dsp; 5 zero; id (9); value (8)
  TORSACORE_EV_JOIN_PARAMETER = 22,  // cat 6: int32 dsp; 5 zero; id (9); value (8)
  TORSACORE_EV_INPUT_SOURCE = 23,    // cat 7: int32 position; int32 source
  TORSACORE_EV_OUTPUT_SINK = 24,     // cat 8: int32 position; int32 sink
  TORSACORE_EV_GLOBAL_PARAMETER = 25,// cat 9: int32 id; value (8)
  TORSACORE_EV_TUNER_SWITCHED = 26,  // cat 10: uint8 on
  TORSACORE_EV_TUNER_NOTE = 27,      // cat 10: int32 note (128 none); int32 cents
  TORSACORE_EV_REFERENCE_SET = 32,   // cat 11: float32 Hz
  TORSACORE_EV_REFERENCE_RESET = 33, // cat 11: float32 Hz
  TORSACORE_EV_TUNER_OFFSET = 34,    // cat 11: uint8 offset
  TORSACORE_EV_STRING_OFFSET = 35,   // cat 11: int32 string; int32 cents
  TORSACORE_EV_STRING_OFFSET_RESET = 36,  // cat 11: int32 string; int32 offset
  TORSACORE_EV_MODELS_MOVED = 39,    // cat 5: int32[40] where each position's content went
  TORSACORE_EV_INPUT_METER = 40,     // cat 12
  TORSACORE_EV_OUTPUT_METER = 41,    // cat 12
  TORSACORE_EV_METER_VALUE = 42,     // cat 14
  TORSACORE_EV_FOCUS_METER = 45,     // cat 13 (46 with three readings)
  TORSACORE_EV_FOCUS_METER_3 = 46,
  TORSACORE_EV_MODEL_REQUESTED = 47, // cat 5: int32 position; uint8 dual; 3 zero; int32 primary; int32 secondary
};

// A listener callback receives one event and returns a result that becomes
// the result of the entry that reported the change.
typedef int32_t (*TorsaCore_Change_Callback)(const TorsaCore_Change_Event* event);

// The host's listener: 14 callbacks (null: that slot's events are dropped)
// and a context the engine keeps and passes to no callback.
struct TorsaCore_Change_Listener {
  TorsaCore_Change_Callback callbacks[TORSACORE_LISTENER_SLOTS];
  void* context;
};

// What yq_create asks of the host. Resource kinds: 0 the program image pack,
// 1 the model database, 2 the named-entry index. The cabinet package stays
// valid while the instance exists.
struct TorsaCore_Resource_Source {
  void* context;
  TorsaCore_Stream* (*getStream)(void* context, int32_t kind);
  void (*getCabinetPackage)(void* context, void** outData, int32_t* outSize);
};

// Byte images of a position's model and parameters, of one DSP and of a
// whole preset. All fields little-endian and byte-packed; the engine reads
// and writes them by offset.
enum {
  TORSACORE_MODEL_PARAMS_BYTES = 458,
  TORSACORE_DSP_IMAGE_BYTES = 9164,    // int32 topology, then 20 model-params records
  TORSACORE_PRESET_IMAGE_BYTES = 18332,
  TORSACORE_PRESET_TEMPO_OFFSET = 18328,  // float32 beats per minute
  TORSACORE_METER_READINGS_BYTES = 2240,  // 40 records of 56 bytes
};

struct TorsaCore_Model_Params {
  uint8_t bytes[TORSACORE_MODEL_PARAMS_BYTES];
};
struct TorsaCore_Dsp_Image {
  uint8_t bytes[TORSACORE_DSP_IMAGE_BYTES];
};
struct TorsaCore_Preset_Image {
  uint8_t bytes[TORSACORE_PRESET_IMAGE_BYTES];
};

// --- Engine ------------------------------------------------------------------------
// firstPath: the model database (also read as the named-entry index);
// secondPath: the program image pack. Each shorter than 256 bytes.
TorsaCore_Result yq_init(const char* firstPath, const char* secondPath);
TorsaCore_Result yq_exit(uint8_t force);
int32_t yq_getStatus(void);
void yq_setStatus(int32_t status);
bool yq_isReady(void);
// -> the packed version of a separately loaded engine module, 0 when the
// engine is linked into its host (buffer then holds "").
int32_t yq_getVersion(char* buffer, size_t capacity);
// source null: the engine opens the two yq_init paths itself.
TorsaCore_Result yq_create(const TorsaCore_Resource_Source* source, int32_t* outIndex);
TorsaCore_Result yq_captureInstance(void);
TorsaCore_Result yq_releaseInstanceCapture(void);

// --- Instance frame and audio --------------------------------------------------------
TorsaCore_Result yq_release(int32_t index);
// Renders frames at 48000 Hz; runControl nonzero also runs pending control work.
TorsaCore_Result yq_render(int32_t index, const float* const* inputs, float* const* outputs, int32_t frames,
                           uint8_t runControl);
TorsaCore_Result yq_getLatency(int32_t index, int32_t* out);
TorsaCore_Result yq_reset(int32_t index);
TorsaCore_Result yq_mute(int32_t index, uint8_t mute);
TorsaCore_Result yq_disableDspLimits(int32_t index, uint8_t disable);
TorsaCore_Result yq_setChangeListener(int32_t index, const TorsaCore_Change_Listener* listener);
void yq_resetStats(int32_t index);
TorsaCore_Result yq_cacheModelIdx(int32_t index);
void yq_cacheModels(int32_t index);

// --- I/O mode, tempo, global parameters ------------------------------------------------
// Modes: 0 one input, two outputs; 1 one and one; 2 two and two.
TorsaCore_Result yq_setIOmode(int32_t index, int32_t mode);
TorsaCore_Result yq_getIOmode(int32_t index, int32_t* out);
TorsaCore_Result yq_getTempo(int32_t index, TorsaCore_Param_Value* out);
TorsaCore_Result yq_getPresetTempo(int32_t index, TorsaCore_Param_Value* out);
// Ids: 14 follow the global tempo (bool), 15 global tempo and 16 preset tempo
// (float), 27, 82, 83 (bool), 73 (int).
TorsaCore_Result yq_setGlobalParameter(int32_t index, int32_t id, const TorsaCore_Param_Value* value);
TorsaCore_Result yq_getGlobalParameter(int32_t index, int32_t id, TorsaCore_Param_Value* out);

// --- Block parameters and bypass ---------------------------------------------------------
TorsaCore_Result yq_setParameter(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Param_Id* id,
                                 const TorsaCore_Param_Value* value);
TorsaCore_Result yq_getParameter(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Param_Id* id,
                                 TorsaCore_Param_Value* out);
TorsaCore_Result yq_setBranchInputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                            const TorsaCore_Param_Value* value);
TorsaCore_Result yq_setBranchOutputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                             const TorsaCore_Param_Value* value);
TorsaCore_Result yq_getBranchInputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                            TorsaCore_Param_Value* out);
TorsaCore_Result yq_getBranchOutputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                             TorsaCore_Param_Value* out);
TorsaCore_Result yq_setSplitParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                  const TorsaCore_Param_Value* value);
TorsaCore_Result yq_setJoinParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                 const TorsaCore_Param_Value* value);
TorsaCore_Result yq_getSplitParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                  TorsaCore_Param_Value* out);
TorsaCore_Result yq_getJoinParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                 TorsaCore_Param_Value* out);
TorsaCore_Result yq_setBypass(int32_t index, TorsaCore_Flow_Pos position, uint8_t bypass);
TorsaCore_Result yq_getBypass(int32_t index, TorsaCore_Flow_Pos position, uint8_t* out);
TorsaCore_Result yq_setSplitBypass(int32_t index, int32_t dsp, uint8_t bypass);
TorsaCore_Result yq_setJoinBypass(int32_t index, int32_t dsp, uint8_t bypass);
TorsaCore_Result yq_getSplitBypass(int32_t index, int32_t dsp, uint8_t* out);
TorsaCore_Result yq_getJoinBypass(int32_t index, int32_t dsp, uint8_t* out);
TorsaCore_Result yq_setAllBypass(int32_t index, uint8_t bypass);

// --- Model placement, moves and flow resets ------------------------------------------------
TorsaCore_Result yq_setModel(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model);
TorsaCore_Result yq_setModelAllowReload(int32_t index, TorsaCore_Flow_Pos position,
                                        const TorsaCore_Model_Ref* model);
TorsaCore_Result yq_clearModel(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_moveModelLeft(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_moveModelRight(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_moveModel(int32_t index, TorsaCore_Flow_Pos from, TorsaCore_Flow_Pos to);
// The three tests answer true with a negative *outCode for a bad argument;
// test the code first.
bool yq_isLoadable(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model, int32_t* outCode);
bool yq_isCompatible(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model,
                     int32_t* outCode);
bool yq_isMoveable(int32_t index, TorsaCore_Flow_Pos from, TorsaCore_Flow_Pos to, int32_t* outCode);
// -> the DSP's used cost units.
int32_t yq_getDspFlowUsage(int32_t index, int32_t dsp, int32_t* outCode);
TorsaCore_Result yq_getFlowTopology(int32_t index, int32_t dsp, int32_t* out);
TorsaCore_Result yq_resetSignalFlow(int32_t index, int32_t dsp);
TorsaCore_Result yq_resetSignalFlowDontNotify(int32_t index, int32_t dsp);
TorsaCore_Result yq_resetSignalFlows(int32_t index);

// --- Model queries and favourites ------------------------------------------------------------
TorsaCore_Result yq_getModel(int32_t index, TorsaCore_Flow_Pos position, TorsaCore_Model_Ref* out);
TorsaCore_Result yq_getBranchInput(int32_t index, int32_t dsp, TorsaCore_Model_Ref* out);
TorsaCore_Result yq_getBranchOutput(int32_t index, int32_t dsp, TorsaCore_Model_Ref* out);
TorsaCore_Result yq_getModelID(int32_t index, TorsaCore_Flow_Pos position, uint8_t primary, int32_t* out);
TorsaCore_Result yq_getPrimaryModelID(int32_t index, TorsaCore_Flow_Pos position, int32_t* out);
TorsaCore_Result yq_getSecondaryModelID(int32_t index, TorsaCore_Flow_Pos position, int32_t* out);
TorsaCore_Result yq_getModelAndParameters(int32_t index, TorsaCore_Flow_Pos position, TorsaCore_Model_Params* out,
                                          size_t size);
TorsaCore_Result yq_getModelFavoriteIdx(int32_t index, TorsaCore_Flow_Pos position, int32_t* out);
TorsaCore_Result yq_setModelFavoriteIdx(int32_t index, TorsaCore_Flow_Pos position, int32_t value);

// --- Splits, joins and routing ------------------------------------------------------------------
TorsaCore_Result yq_setSplit(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_setJoin(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_getSplit(int32_t index, int32_t dsp, TorsaCore_Flow_Pos* outPosition,
                             TorsaCore_Model_Ref* outModel);
TorsaCore_Result yq_getJoin(int32_t index, int32_t dsp, TorsaCore_Flow_Pos* outPosition,
                            TorsaCore_Model_Ref* outModel);
TorsaCore_Result yq_setSplitType(int32_t index, int32_t dsp, int32_t type);
TorsaCore_Result yq_setJoinType(int32_t index, int32_t dsp, int32_t type);
TorsaCore_Result yq_getSplitType(int32_t index, int32_t dsp, int32_t* out);
TorsaCore_Result yq_getJoinType(int32_t index, int32_t dsp, int32_t* out);
TorsaCore_Result yq_setInputSource(int32_t index, TorsaCore_Flow_Pos position, int32_t source);
TorsaCore_Result yq_getInputSource(int32_t index, TorsaCore_Flow_Pos position, int32_t* out);
TorsaCore_Result yq_setOutputSink(int32_t index, TorsaCore_Flow_Pos position, int32_t sink);
TorsaCore_Result yq_getOutputSink(int32_t index, TorsaCore_Flow_Pos position, int32_t* out);

// --- Looper ----------------------------------------------------------------------------------------
TorsaCore_Result yq_clearLooper(int32_t index);
TorsaCore_Result yq_clearLooperDontNotify(int32_t index);
TorsaCore_Result yq_getLooper(int32_t index, TorsaCore_Flow_Pos* outPosition, TorsaCore_Model_Ref* outModel);
bool yq_hasLooper(int32_t index, TorsaCore_Flow_Pos* outPosition);
TorsaCore_Result yq_setLooper(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model);

// --- Model clipboard ---------------------------------------------------------------------------------
// part: 0 the whole place; 1 the split or join part at a path B input or
// output, the primary half of a dual slot; 2 the path's own model there, the
// secondary half.
bool yq_isClipboardEmpty(int32_t index);
TorsaCore_Result yq_putModelAndParametersOnClipboard(int32_t index, const TorsaCore_Model_Params* record,
                                                     size_t size);
TorsaCore_Result yq_getClipboardModelAndParameters(int32_t index, TorsaCore_Model_Params* out, size_t size);
TorsaCore_Result yq_clearModelClipboard(int32_t index);
TorsaCore_Result yq_copyModelToClipboard(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_copyModelSlotToClipboard(int32_t index, TorsaCore_Flow_Pos position, uint8_t part);
TorsaCore_Result yq_canPasteModelFromClipboard(int32_t index, TorsaCore_Flow_Pos position);
TorsaCore_Result yq_canPasteModelSlotFromClipboard(int32_t index, TorsaCore_Flow_Pos position, uint8_t part);
TorsaCore_Result yq_pasteModelFromClipboard(int32_t index, TorsaCore_Flow_Pos position);

// --- Impulse responses and kind tests ------------------------------------------------------------------
// type 1: mono, 1024 or 2048 float32 samples; 2: stereo, 1024; 0 with no
// data: unload. bytes must equal samples x channels x 4.
TorsaCore_Result yq_loadIR(int32_t index, uint8_t irIndex, uint8_t type, int32_t samples, const void* data,
                           size_t bytes);
TorsaCore_Result yq_unloadIR(int32_t index, uint8_t irIndex);
// dsp 0 or 1, or 2 for either.
bool yq_hasIR(int32_t index, int32_t dsp);
bool yq_yqgpIsIR(int32_t index, TorsaCore_Flow_Pos position);
// -> 129, the map's entry count.
int32_t yq_resetIRMap(int32_t index);
int32_t yq_resolveMatchingIR(int32_t index, int32_t n);
int32_t yq_DIRTtoPIRT(int32_t index, int32_t n);
bool yq_isCab(uint32_t catalogIndex);
bool yq_isAmp(uint32_t catalogIndex);
TorsaCore_Result yq_updateIRBlockInfoUID(int32_t index, TorsaCore_Flow_Pos position, int32_t uid);
TorsaCore_Result yq_syncAllIRBlocks(int32_t index);

// --- Preset images ----------------------------------------------------------------------------------------
// A null image or size 0 answers TORSACORE_NOTHING_DONE.
TorsaCore_Result yq_writePresetFlow(int32_t index, int32_t dsp, TorsaCore_Dsp_Image* out, size_t size);
TorsaCore_Result yq_loadPresetFlow(int32_t index, int32_t dsp, const TorsaCore_Dsp_Image* image, size_t size);
TorsaCore_Result yq_writePreset(int32_t index, TorsaCore_Preset_Image* out, size_t size);
TorsaCore_Result yq_loadPreset(int32_t index, const TorsaCore_Preset_Image* image, size_t size,
                               uint8_t resetFirst);

// --- Tuner ----------------------------------------------------------------------------------------------------
// noteCallback (or null) also receives every tuner note event (10/27).
TorsaCore_Result yq_setTuner(int32_t index, uint8_t on, TorsaCore_Change_Callback noteCallback);
// note 128: none; deviation in thousandths of a semitone.
TorsaCore_Result yq_sampleTuner(int32_t index, int32_t* note, int32_t* deviation);
TorsaCore_Result yq_setTunerReferenceFrequency(int32_t index, float hz);
TorsaCore_Result yq_getTunerReferenceFrequency(int32_t index, float* out);
TorsaCore_Result yq_resetTunerReferenceFrequency(int32_t index);
TorsaCore_Result yq_setTunerOffset(int32_t index, uint8_t flag);
TorsaCore_Result yq_getTunerOffset(int32_t index, uint8_t* out);
TorsaCore_Result yq_setTunerStringOffset(int32_t index, uint32_t string, int32_t cents);
TorsaCore_Result yq_getTunerStringOffset(int32_t index, int32_t string, int32_t* out);
TorsaCore_Result yq_resetTunerStringOffset(int32_t index, uint32_t string);

// --- Meters --------------------------------------------------------------------------------------------------------
// Copies the first length bytes (at most 2240) of the meter area.
TorsaCore_Result yq_getYQGPMeterReadings(int32_t index, void* buffer, size_t length);

}  // extern "C"
