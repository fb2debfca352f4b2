// Control nodes: the small message-passing units of a control program.
//
// A node type publishes one static descriptor; a node record copies the
// descriptor's callbacks and points at its own state. Outlets are singly
// linked lists of links; a send walks one list and calls every target's
// receive on the calling thread, depth first, before it returns. Messages are
// pointers to 32-bit words (float or int, as the receiving inlet expects),
// valid only for the duration of the call.
//
// Nothing here allocates or locks: callers serialise access to a program,
// and every record lives in memory the program reserved.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Node;
struct TorsaCore_Timer_List;
struct TorsaCore_Graph;
struct TorsaCore_Id_Map;

// A message arrived on an inlet; -1 for an inlet the type does not have.
typedef int32_t (*TorsaCore_Node_Receive)(TorsaCore_Node* node, int32_t inlet, const void* value);
// Stores a setting without producing output.
typedef int32_t (*TorsaCore_Node_SetValue)(TorsaCore_Node* node, int32_t index, const void* value);
// Copies the state words to out; -> their count, -1 for an index other than 0
// or too small a capacity.
typedef int32_t (*TorsaCore_Node_ReadState)(TorsaCore_Node* node, int32_t index, uint32_t* out,
                                            int32_t capacity);
// Restores state words (most types then re-send their output on outlet 0);
// -1 for an index other than 0 or too few words.
typedef int32_t (*TorsaCore_Node_WriteState)(TorsaCore_Node* node, int32_t index,
                                             const uint32_t* words, int32_t count);
// Initialises the state from creation arguments; -> a non-negative count or
// -1 for bad arguments. Never sends.
typedef int32_t (*TorsaCore_Node_Create)(TorsaCore_Node* node, int32_t argCount,
                                         const uint32_t* args);
// Removes whatever the node registered (timer entry, graph listener).
typedef int32_t (*TorsaCore_Node_Destroy)(TorsaCore_Node* node);

// One static record per node type. Any callback but receive and create may
// be null.
struct TorsaCore_Node_Desc {
  int32_t typeId;
  TorsaCore_Node_Receive receive;
  TorsaCore_Node_SetValue setValue;
  TorsaCore_Node_ReadState readState;
  TorsaCore_Node_WriteState writeState;
  TorsaCore_Node_Create create;
  TorsaCore_Node_Destroy destroy;
  uint64_t stateBytes;  // what the program reserves for each node of the type
};

// Shared by all nodes of one program instance.
struct TorsaCore_Node_Env {
  TorsaCore_Timer_List* timers;
  int32_t tickMs;        // control rate of periodic nodes; the engine sets 10
  uint32_t portHandle;   // the graph port the program belongs to (0 none, 1 root)
  uint32_t flags;        // bit 0: sends skip targets whose node flags bit 0 is set
  TorsaCore_Graph* graph;
};

struct TorsaCore_Node_Link {
  TorsaCore_Node* target;
  int32_t inlet;
  TorsaCore_Node_Link* next;
};

struct TorsaCore_Node {
  void* state;
  TorsaCore_Node_Env* env;
  int32_t flags;  // bit 0: skipped while the environment's flags bit 0 is set
  TorsaCore_Node_Receive receive;
  TorsaCore_Node_SetValue setValue;
  TorsaCore_Node_ReadState readState;
  TorsaCore_Node_WriteState writeState;
  TorsaCore_Node_Create create;
  TorsaCore_Node_Destroy destroy;
  TorsaCore_Node_Link** outlets;  // one list head per outlet; null: no outlets
  // Number of heads in outlets. Sends to an outlet at or past it reach
  // nobody, so a type that addresses outlets by a value it was sent cannot
  // walk off the table the program reserved.
  uint32_t outletCount;
};

// The inlet and outlet tables of a program instance (the part of the
// instance record the framework works on). Outside callers address entries
// by id.
struct TorsaCore_Node_Program {
  TorsaCore_Node_Env* env;
  TorsaCore_Node_Link** inletLists;   // null: the program has no inlet lists
  TorsaCore_Node_Link** outletLists;  // null: the program has no outlet lists
  int32_t* inletIds;
  int32_t* outletIds;
  uint32_t inletCount;
  uint32_t outletCount;
};

enum {
  TORSACORE_NODE_SKIP = 1,       // node flags bit 0 / environment flags bit 0
  TORSACORE_NODE_STATE_WORDS = 128,  // capacity offered to read-state
  // Sends nest at most this deep on one thread; a program whose links form a
  // cycle through hot inlets gets TORSACORE_E_NO_ROOM instead of exhausting
  // the stack.
  TORSACORE_NODE_MAX_DEPTH = 256,
  // Receives one outermost send may cause on its thread, however they nest.
  // The depth alone does not bound a cycle with fan-out (a node linked twice
  // to itself doubles the work per level). Real programs make a few hundred
  // receives per message; a million costs tens of milliseconds at most and
  // then the send gives up with TORSACORE_E_NO_ROOM.
  TORSACORE_NODE_RECEIVE_BUDGET = 1 << 20,
  TORSACORE_NODE_REGISTRY_BYTES = 47104,
  TORSACORE_NODE_TYPE_COUNT = 92,
};

// Copies the descriptor's callbacks into the node, sets environment and
// flags, and calls create when the type has one; -> its result (0 without).
// The outlet table is the caller's: set outlets and outletCount before or
// after.
int32_t node_createFromDesc(TorsaCore_Node* node, const TorsaCore_Node_Desc* desc, int32_t argCount,
                            const uint32_t* args, TorsaCore_Node_Env* env, int32_t flags);

int32_t node_send(TorsaCore_Node* node, uint32_t outlet, const void* value);
int32_t node_sendList(TorsaCore_Node_Link* first, const void* value);
int32_t node_sendFiltered(TorsaCore_Node_Link* first, const void* value);
int32_t node_setValue(TorsaCore_Node* node, int32_t index, const void* value);
int32_t node_readState(TorsaCore_Node* node, int32_t index, uint32_t* out);
int32_t node_destroy(TorsaCore_Node* node);

// Sends a float or an int on an outlet.
int32_t node_sendFloat(TorsaCore_Node* node, uint32_t outlet, float value);
int32_t node_sendInt(TorsaCore_Node* node, uint32_t outlet, int32_t value);

int32_t node_indexOfId(const int32_t* ids, uint32_t count, int32_t id);

int32_t node_sendToProgramInlet(TorsaCore_Node_Program* program, int32_t id, const void* value);
int32_t node_sendToProgramIndex(TorsaCore_Node_Program* program, uint32_t index, const void* value);
int32_t node_readThroughInlet(TorsaCore_Node_Program* program, int32_t id, uint32_t* out);
int32_t node_readThroughOutlet(TorsaCore_Node_Program* program, int32_t id, uint32_t* out);
int32_t node_writeThroughOutlet(TorsaCore_Node_Program* program, int32_t id, const uint32_t* words,
                                int32_t count);
// The same on a list array by index; -45 without lists, -21 for an index at
// or past count.
int32_t node_readThroughList(TorsaCore_Node_Link** lists, uint32_t count, uint32_t index,
                             uint32_t* out);
int32_t node_writeThroughList(TorsaCore_Node_Link** lists, uint32_t count, uint32_t index,
                              const uint32_t* words, int32_t wordCount);

void node_linkProgramInlet(TorsaCore_Node_Program* program, uint32_t index, int32_t id,
                           int32_t targetInlet, TorsaCore_Node* target, TorsaCore_Node_Link* link);
void node_linkProgramOutlet(TorsaCore_Node_Program* program, uint32_t index, int32_t id,
                            int32_t targetInlet, TorsaCore_Node* target, TorsaCore_Node_Link* link);
void node_linkOutlet(TorsaCore_Node* source, TorsaCore_Node_Link* link, uint32_t outlet,
                     TorsaCore_Node* target, int32_t targetInlet);

// The node registry: a trie map keyed by node type id over a 47104-byte
// arena, holding every node type's descriptor. Built once at engine start.
// -> 0; TORSACORE_E_SYSTEM when the arena cannot be allocated, or the map's
// own refusal.
TorsaCore_Result node_buildRegistry(TorsaCore_Id_Map* registry);
void node_freeRegistry(TorsaCore_Id_Map* registry);
// -> the descriptor of a type id, or null.
const TorsaCore_Node_Desc* node_findType(const TorsaCore_Id_Map* registry, int32_t typeId);
// Looks the type up (-21 when absent) and creates the node from it.
int32_t node_create(const TorsaCore_Id_Map* registry, TorsaCore_Node* node, int32_t typeId,
                    int32_t argCount, const uint32_t* args, TorsaCore_Node_Env* env, int32_t flags);
