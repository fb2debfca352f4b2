// The DSP graph: a tree of subgraphs whose ports are processing blocks,
// nested subgraphs, terminals, wires or nothing, built from a graph image
// into memory the engine context hands over once. Feature bits switch ports
// on and off; what runs per engine block is a flat process list per
// subgraph. The graph also carries the engine's event ring and the
// listeners fed from it.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/graph/block.h"
#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/memory/list.h"
#include "engine/runtime/os/os_mutex.h"

enum {
  TORSACORE_E_GRAPH_NO_TEMPLATE = -30698,     // buildRoot: template number too high
  TORSACORE_E_GRAPH_BAD_SUBGRAPH = -30281,    // subgraph type names no template
  TORSACORE_E_GRAPH_SUB_ROOM = -30297,        // port memory cannot hold a subgraph record
  TORSACORE_E_GRAPH_NO_BLOCK_TYPE = -30314,   // block type not registered
  TORSACORE_E_GRAPH_POOL_LISTS = -30607,      // pool exhausted for lists, ports or resource entries
  TORSACORE_E_GRAPH_POOL_RESOURCES = -30433,  // pool exhausted for resource areas
  TORSACORE_E_GRAPH_NO_IMAGE = -30357,        // no image bound
  TORSACORE_E_GRAPH_POOL_PORT = -30199,       // pool exhausted for a port's memory
  TORSACORE_E_GRAPH_NO_PORT = -31146,         // connect: index names no port
  TORSACORE_E_GRAPH_COUNTS_DIFFER = -31156,   // connect: channel counts differ
  TORSACORE_E_GRAPH_ALIAS_TYPED = -31162,     // connect: alias port has a type
  TORSACORE_E_GRAPH_POST_NO_PORT = -30941,    // postEvent without port
  TORSACORE_E_GRAPH_VALUE_NO_PORT = -30888,   // postPortValue without port
  TORSACORE_E_GRAPH_NOT_SETTABLE = -30866,    // value sent to a port that is neither block nor subgraph
};

// Port flags.
enum : uint32_t {
  GRAPH_PORT_SUBGRAPH = 1u << 0,
  GRAPH_PORT_ALIAS = 1u << 1,
  GRAPH_PORT_ENABLED = 1u << 2,
  GRAPH_PORT_MUTED = 1u << 3,     // replaced by silence while re-typed
  GRAPH_PORT_POSTED = 1u << 4,    // has posted events
  GRAPH_PORT_BLOCK = 1u << 5,
  GRAPH_PORT_ALIASED = 1u << 6,   // is the target of an alias
  GRAPH_PORT_PASSING = 1u << 7,   // its block runs as a copy in the trimmed list (graph_trim)
  GRAPH_PORT_SILENCED = 1u << 8,  // its block runs as a clear in the trimmed list: quiet on +0.0 (graph_trim)
  GRAPH_PORT_SHUT = 1u << 9,      // its block runs as a clear in the trimmed list: shut (graph_trim)
  GRAPH_PORT_SETTLED = 1u << 10,  // its block came to rest since the lists were last trimmed (graph_settle)
};

// Terminal flags of a port record.
enum : uint32_t {
  GRAPH_TERMINAL_WIRE = 1u << 0,
  GRAPH_TERMINAL_INPUT = 1u << 2,
  GRAPH_TERMINAL_OUTPUT = 1u << 3,
};

enum : uint32_t {
  GRAPH_SUBGRAPH_TYPE = 0x600000u,  // + template index
  GRAPH_FEATURE_BITS = 128,
  // How deep subgraphs may nest; an image nesting deeper is refused, and the
  // run never descends further (an alias loop cannot recurse forever).
  GRAPH_MAX_DEPTH = 32,
  // Every carve from the element pool starts on this boundary.
  GRAPH_CARVE_ALIGN = 16,
};

// Process-list operations.
enum : uint32_t {
  GRAPH_OP_PROCESS = 0,
  GRAPH_OP_COPY = 1,
  GRAPH_OP_ZERO = 2,
  GRAPH_OP_NESTED = 3,
  // The copy's channels plus +0.0: a sum beside channels that hold +0.0
  // (which turns a -0.0 into +0.0 as the sum did).
  GRAPH_OP_ADD_ZERO = 4,
};

struct TorsaCore_Graph_Sub;
struct TorsaCore_Program_Instance;  // a control program bound to a port

// The signal channels a subgraph's rest can name; a subgraph reaching
// beyond them always runs.
enum : uint32_t { GRAPH_REST_CHANNELS = 128, GRAPH_REST_CALLS = 8 };

struct GraphChannelSet {
  uint64_t bits[GRAPH_REST_CHANNELS / 64];
};

struct TorsaCore_Graph_Entry {
  uint32_t op;
  union {
    struct {
      TorsaCore_Block_Fn fn;
      TorsaCore_Block_Ctx* ctx;
    } process;
    struct {
      uint32_t count;
      const float* src;
      float* dst;
    } copy;
    struct {
      uint32_t count;
      float* dst;
    } zero;
    struct {
      TorsaCore_Graph_Sub* sub;
    } nested;
  };
};

struct TorsaCore_Graph_Resource {
  void* area[3];
  uint64_t size[3];
};

struct TorsaCore_Graph_Port {
  uint8_t* mem;          // element memory carved for the port
  uint64_t memSize;
  uint32_t flags;        // GRAPH_PORT_*; read and written through graph_portFlags & co.
  TorsaCore_Graph_Port* owner;   // the port whose subgraph holds this one
  void* kind;            // block: descriptor, subgraph: TorsaCore_Graph_Sub, alias: target port
  TorsaCore_Program_Instance* program;  // bound control program (block and subgraph ports)
  TorsaCore_Graph_Port* alias;   // for an alias target: the alias pointing at it
  const uint32_t* record;        // port record in the bound image (null for the root)
  TorsaCore_Block_Ctx ctx;
  // Where a block's input channels lie; ctx.input may point at the source
  // of the copy that fills them instead (graph_trim). Null for an alias.
  float* input;
};

struct TorsaCore_Graph_Sub {
  TorsaCore_Graph_Port* ports;
  uint32_t portCount;
  TorsaCore_Graph_Resource* resources;
  uint32_t resourceCount;
  TorsaCore_Graph_Entry* list;   // current process list
  uint32_t listCount;
  uint32_t builtCount;           // entries in spare
  TorsaCore_Graph_Entry* spare;  // the list as built from the ports; list is made from it
  const uint32_t* tmpl;          // template record in the bound image
  uint32_t features[4];
  float* channelBase;            // channel k at channelBase + k x block length
  uint32_t firstChannel;         // channelBase as an index into the signal area
  uint32_t depth;                // 0 for the root subgraph
  // Whether the subgraph may rest (graph_tryRest): found when its list or a
  // nested list is built, under the run lock.
  uint32_t restable;
  uint32_t quietAt;              // the graph's restEpoch when its blocks were last found quiet
  uint32_t quietHolds;           // every block in it keeps a quiet yes through its runs
  GraphChannelSet restInputs;    // channels it needs from before it runs
  uint32_t heardLast;            // the input channel found carrying signal last, checked first
  GraphChannelSet restWrites;    // channels outside it and its nested subgraphs' that it writes
  // Channels its parent's list leaves holding +0.0 where it runs this one
  // (cleared, and not written since), so the trim may take them as silent.
  GraphChannelSet entryZero;
  // Where its parent's list leaves a channel holding a copy of another
  // (that one's index + 1; 0 for none), neither written since, so its own
  // copies may read the first source.
  uint8_t entryFrom[GRAPH_REST_CHANNELS];
  // Channels outside it that its list leaves holding +0.0 when it has run
  // (or rested), told its entryZero: its parent's trim counts them silent.
  GraphChannelSet exitZero;
  uint32_t restCount;            // blocks with a rest callback, when they fit restCtx
  TorsaCore_Block_Ctx* restCtx[GRAPH_REST_CALLS];
};

// The callbacks through which the graph reaches control programs bound to
// its ports; the program layer installs them. Without them a bound program
// counts as not built.
struct TorsaCore_Graph_Program_Ops {
  bool (*isBuilt)(const TorsaCore_Program_Instance* program);
  // Sends a value to the program's inlet with that id: its result, -21
  // without such an inlet, -45 without an inlet link table.
  TorsaCore_Result (*sendToInlet)(TorsaCore_Program_Instance* program, uint32_t id, const void* value);
};

// Memory the engine context hands to its graph.
struct TorsaCore_Graph_Memory {
  uint64_t blockBytes;            // bytes of one channel buffer (4 x block length)
  float* signal;
  uint64_t signalBytes;
  uint8_t* shared;                // shared block area
  uint8_t* pool;                  // element pool
  uint64_t poolBytes;
  TorsaCore_Graph_Event* ring;
  uint32_t ringCapacity;
};

struct TorsaCore_Graph_Listener;
typedef void (*TorsaCore_Graph_Listener_Fn)(TorsaCore_Graph_Listener* listener, const TorsaCore_Graph_Event* event);

// Embedded in the listening control node's state.
struct TorsaCore_Graph_Listener {
  TorsaCore_List_Node links;
  TorsaCore_Graph_Port* target;   // null matches events without target
  int32_t code;
  int32_t kind;
  TorsaCore_Graph_Listener_Fn callback;
  void* context;
};

struct TorsaCore_Graph {
  TorsaCore_Graph_Memory mem;
  TorsaCore_Graph_Port root;
  TorsaCore_Graph_Sub rootSub;
  uint32_t* image;                // bound image, null until bound
  uint32_t imageWords;
  TorsaCore_Id_Map* registry;     // block descriptors by type id
  TorsaCore_Mutex runLock;        // held while a list runs or is swapped
  uint64_t blockBytes;
  TorsaCore_Engine_Audio* audio;
  TorsaCore_List_Node listeners;
  TorsaCore_Mutex listenerLock;
  TorsaCore_Mutex ringLock;
  uint32_t writeIndex;
  uint32_t readIndex;
  uint32_t queued;
  TorsaCore_Graph_Event* ring;
  uint32_t capacity;
  const TorsaCore_Graph_Program_Ops* programOps;
  // The root subgraph once it is built; null while a tree is bound or built,
  // so the audio thread runs nothing of it meanwhile. Changed under the run lock.
  TorsaCore_Graph_Sub* running;
  // Counts what may wake a resting subgraph's blocks: parameters, resets and
  // list builds. A subgraph found quiet at one count stays quiet until the
  // next, while its input stays silent.
  uint32_t restEpoch;
  // Nonzero: lists run as built from the ports, untrimmed (for tests that
  // compare the two).
  uint32_t untrimmed;
  // Nonzero once a block marked its port settled, until the lists are
  // trimmed again for it (graph_retrimSettled).
  uint32_t settledDue;
};

// Where building carves from: the element pool or a port's element memory.
struct TorsaCore_Graph_Cursor {
  uint8_t* at;
  uint64_t remaining;
  int32_t ok;
  uint64_t stride;
};

// --- Lifecycle ---------------------------------------------------------------
TorsaCore_Result graph_init(TorsaCore_Graph* graph, const TorsaCore_Graph_Memory* mem,
                            TorsaCore_Id_Map* registry, TorsaCore_Engine_Audio* audio);
void graph_closeLocks(TorsaCore_Graph* graph);

// --- Image and building ----------------------------------------------------
// Binds an image in place (offsets become byte offsets); -42 when a count or
// offset points past the image.
TorsaCore_Result graph_fixImage(uint32_t* image, uint32_t words, uint32_t** out);
TorsaCore_Result graph_bindImage(TorsaCore_Graph* graph, uint32_t* image, uint32_t words);
// Stops and releases the tree and forgets the image, before the buffer the
// image lives in is written again.
void graph_dropImage(TorsaCore_Graph* graph);
// Template 0 is the root template, n >= 1 table template n-1.
TorsaCore_Result graph_buildRoot(TorsaCore_Graph* graph, uint32_t templateNumber, TorsaCore_Graph_Port** outRoot);
TorsaCore_Result graph_buildSubgraph(TorsaCore_Graph* graph, TorsaCore_Graph_Port* owner, TorsaCore_Graph_Sub* sub,
                                     const uint32_t* tmpl, TorsaCore_Graph_Sub* parent, TorsaCore_Graph_Cursor* cursor);
TorsaCore_Result graph_initPort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, const uint32_t* record,
                                TorsaCore_Graph_Port* owner, TorsaCore_Graph_Cursor* cursor);
TorsaCore_Result graph_setPortType(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t type);
TorsaCore_Result graph_retypePort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t type);
TorsaCore_Result graph_connectPorts(TorsaCore_Graph* graph, TorsaCore_Graph_Port* subgraphPort, uint32_t sourceIndex,
                                    uint32_t aliasIndex);
void graph_releasePort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port);

void graph_cursorBegin(TorsaCore_Graph_Cursor* cursor, void* pool, uint64_t bytes, uint64_t stride);
// Null (and ok dropped to 0) when fewer than n bytes remain.
void* graph_cursorCarve(TorsaCore_Graph_Cursor* cursor, uint64_t n);
TorsaCore_Result graph_carvePortMemory(TorsaCore_Graph_Cursor* cursor, TorsaCore_Graph_Port* port);
TorsaCore_Result graph_carveResource(TorsaCore_Graph_Cursor* cursor, TorsaCore_Graph_Resource* entry,
                                     const uint32_t sizes[3]);
// Element memory a port record asks for (p13..p18).
uint64_t graph_portMemorySize(const uint32_t* record);

// --- Ports and features ----------------------------------------------------
TorsaCore_Graph_Port* graph_portFromHandle(TorsaCore_Graph* graph, uint32_t handle);
uint32_t graph_handleFromPort(const TorsaCore_Graph* graph, const TorsaCore_Graph_Port* port);
TorsaCore_Graph_Port* graph_childPort(TorsaCore_Graph_Port* port, uint32_t index);
TorsaCore_Graph_Port* graph_findPortByPath(TorsaCore_Graph_Port* port, const uint32_t* path, uint32_t count);
bool graph_isRootPort(const TorsaCore_Graph* graph, const TorsaCore_Graph_Port* port);
uint32_t graph_portFlags(const TorsaCore_Graph_Port* port);

TorsaCore_Result graph_setFeature(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, uint32_t bit, const void* value);
void graph_setAllFeatures(uint32_t mask[4]);
void graph_setFeatureBit(uint32_t mask[4], uint32_t bit);
void graph_clearFeatureBit(uint32_t mask[4], uint32_t bit);
int32_t graph_testFeature(uint32_t bit, const uint32_t mask[4]);
bool graph_evalCondition(const uint32_t* header, const uint32_t mask[4]);
bool graph_evalAllClauses(const uint32_t* header, const uint32_t mask[4]);
bool graph_evalAnyClause(const uint32_t* header, const uint32_t mask[4]);
void graph_updateEnables(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub);

void graph_setBoundProgram(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, TorsaCore_Program_Instance* program);
TorsaCore_Program_Instance* graph_getBoundProgram(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port);

// --- Events ----------------------------------------------------------------
// graph_pushEvent and graph_postBlockValue are declared in block.h.
TorsaCore_Result graph_postEvent(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, int32_t code, const void* value,
                                 uint32_t flags);
TorsaCore_Result graph_postPortValue(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, int32_t ignored,
                                     const void* value);
void graph_addListener(TorsaCore_Graph* graph, TorsaCore_Graph_Listener* listener);
void graph_removeListener(TorsaCore_Graph* graph, TorsaCore_Graph_Listener* listener);
TorsaCore_Result graph_dispatchEvents(TorsaCore_Graph* graph);
void graph_clearEvents(TorsaCore_Graph* graph);
bool graph_sameEventKey(const TorsaCore_Graph_Event* a, const TorsaCore_Graph_Event* b);
uint32_t graph_queuedEvents(const TorsaCore_Graph* graph);

// --- Blocks, parameters and the run ---------------------------------------
// Inserts the getters' descriptors into the registry in table order, giving
// each its shared-area offset (a type with a registered parent takes the
// parent's). The total shared-area bytes go to outSharedBytes.
TorsaCore_Result graph_registerBlockTypes(TorsaCore_Id_Map* registry, const TorsaCore_Block_Getter* getters,
                                          uint32_t count, uint64_t* outSharedBytes);
TorsaCore_Block_Desc* graph_findBlockType(TorsaCore_Id_Map* registry, uint32_t type);
uint64_t graph_sharedAreaBytes(TorsaCore_Id_Map* registry);

TorsaCore_Result graph_instantiateBlock(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, TorsaCore_Block_Desc* desc,
                                        TorsaCore_Graph_Resource* resource);
TorsaCore_Result graph_setPortValue(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t index,
                                    const void* value);
TorsaCore_Result graph_sendToPort(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port, uint32_t id, const void* value);
TorsaCore_Result graph_setBlockParameter(TorsaCore_Graph_Port* port, uint32_t index, const void* value);
void graph_releaseBlock(TorsaCore_Graph_Port* port);
void graph_rebuildList(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub);
// The subgraph holding the port that holds sub, or null (the root, or a
// subgraph without ports).
TorsaCore_Graph_Sub* graph_parentSub(const TorsaCore_Graph_Sub* sub);
// What a subgraph reads and writes outside itself and whether it may rest,
// from its list and the lists nested in it; called under the run lock.
void graph_findRest(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub);
// Instead of running a nested subgraph: when every channel it needs holds
// only +0.0 and each of its blocks is quiet, runs the blocks' rest
// callbacks, clears what it writes outside itself and answers true; else
// changes nothing and answers false.
bool graph_tryRest(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub);
// A parameter, a reset or a list may have woken a block.
void graph_wakeRest(TorsaCore_Graph* graph);
// Tests compare a rested run with a full one: off, every subgraph runs.
void graph_selectRest(bool on);
// The list a nested subgraph runs, from the one built from its ports (in
// spare): copies read from where a chain of copies began, and copies and
// clears of channels nothing reads before they are written again are cut or
// left out. Under the run lock, after the subgraph's nested lists are made.
void graph_trimList(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub);
// A block the trimmed list runs as a copy (it passes its input) has been
// reached by a parameter: when it now passes or not as it did before, the
// lists around it are trimmed again. Under the run lock.
void graph_retrimPassing(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port);
// The lists around a subgraph trimmed again after a block in it changed:
// its own, then its parents' while the channels it leaves silent change,
// or all of them when widens (it may read more than before). Under the run
// lock.
void graph_retrimAround(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, bool widens);
// Marks the port as graph_blockSettled does: its lists are trimmed again by
// the next graph_retrimSettled.
void graph_markSettled(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port);
// Whether a block marked its port settled since the last graph_retrimSettled.
bool graph_settledDue(const TorsaCore_Graph* graph);
// Trims again the lists holding blocks that settled where the list may
// stand in for them. Takes the run lock; for a thread that may wait, never
// the audio thread.
void graph_retrimSettled(TorsaCore_Graph* graph);
// Tests compare trimmed lists with lists as built: off, every list of the
// graph runs as built, now and when made again.
void graph_selectTrim(TorsaCore_Graph* graph, bool on);
// false when the port gets no entry.
bool graph_buildEntry(TorsaCore_Graph* graph, TorsaCore_Graph_Entry* entry, TorsaCore_Graph_Port* port);
void graph_runList(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub);
// Both run the root list, when a built tree is there: graph_runLocked under
// the run lock, graph_runFtz (the caller holding the lock) with flush-to-zero
// and denormals-are-zero on.
void graph_runLocked(TorsaCore_Graph* graph);
void graph_runFtz(TorsaCore_Graph* graph);
void graph_initSharedAreas(TorsaCore_Graph* graph);
void* graph_sharedAreaOf(TorsaCore_Graph* graph, const TorsaCore_Block_Desc* desc);
TorsaCore_Result graph_getConvolutionShared(TorsaCore_Graph* graph, void** out);

// Flush-to-zero and denormals-are-zero on for a scope; the caller's mode
// word comes back exactly when the scope ends.
uint32_t graph_enterFtz(void);
void graph_leaveFtz(uint32_t saved);
