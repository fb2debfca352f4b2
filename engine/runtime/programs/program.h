// Control programs: program images, the instance tree they build, and the
// program context of an engine that guards all of it with the program lock.
//
// A program image is a table of little-endian 32-bit words ("offsets" count
// words from its start) that declares a tree of program instances, each a
// network of control nodes with links, inlet and outlet tables and child
// instances. Binding an image to a graph port builds the tree inside six
// bump arenas that the engine context allocates once; nothing is allocated
// afterwards. Every offset, count and index is checked against the image and
// against the memory the instance reserved before it is used.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/nodes/node.h"

struct TorsaCore_Graph;
struct TorsaCore_Graph_Port;
struct TorsaCore_Id_Map;
struct TorsaCore_Program_Context;

enum {
  TORSACORE_E_PROG_VERSION = -10002,      // image version word is not 3
  TORSACORE_E_PROG_NO_IMAGE = -10003,
  TORSACORE_E_PROG_MISSING = -10004,      // port, child port, child instance or program missing; root in use
  TORSACORE_E_PROG_FIXUP_KIND = -10006,
  TORSACORE_E_PROG_OUTSIDE = -10007,      // offset, count or index outside the image or its table
  TORSACORE_E_PROG_REFUSED = -10008,      // image flag bit 0
  TORSACORE_E_PROG_VALUE_BINDING = -10013,
  TORSACORE_E_PROG_SETUP_COUNT = -10014,

  // A child's reservation from its parent's arenas.
  TORSACORE_E_PROG_CHILD_INSTANCES = -40088,
  TORSACORE_E_PROG_CHILD_NODES = -40092,
  TORSACORE_E_PROG_CHILD_STATE = -40096,
  TORSACORE_E_PROG_CHILD_POINTERS = -40100,
  TORSACORE_E_PROG_CHILD_LINKS = -40104,
  TORSACORE_E_PROG_CHILD_INTS = -40108,
  // An instance's own reservations.
  TORSACORE_E_PROG_INLET_HEADS = -40589,
  TORSACORE_E_PROG_OUTLET_HEADS = -40609,
  TORSACORE_E_PROG_CHILDREN = -40673,
  TORSACORE_E_PROG_NODES = -40684,
  TORSACORE_E_PROG_INLET_IDS = -40696,
  TORSACORE_E_PROG_OUTLET_IDS = -40705,
  TORSACORE_E_PROG_STATE = -40719,
  TORSACORE_E_PROG_POINTERS = -40727,
  TORSACORE_E_PROG_LINKS = -40735,
  TORSACORE_E_PROG_NODE_OUTLETS = -40153,
  TORSACORE_E_PROG_NODE_STATE = -40164,
  TORSACORE_E_PROG_LINK_RECORD = -40326,
  TORSACORE_E_PROG_INLET_BINDING = -40373,
  TORSACORE_E_PROG_OUTLET_BINDING = -40423,
  TORSACORE_E_PROG_BUILD_NO_DESC = -40868,
  TORSACORE_E_PROG_INIT_NO_DESC = -40911,
};

enum : uint32_t {
  PROG_IMAGE_VERSION = 3,
  PROG_FLAG_REFUSED = 1u << 0,
  PROG_FLAG_FIXUPS = 1u << 1,
  PROG_FIXUP_PORT = 1,
  PROG_FIXUP_INSTANCE = 2,
  PROG_VALUE_SET_PORT = 1u << 1,  // value binding flag: graph_setPortValue, else graph_sendToPort
  PROG_TICK_MS = 10,
  // Record sizes the arena counts are given in.
  PROG_INSTANCE_BYTES = 344,
  PROG_NODE_BYTES = 88,
  PROG_POINTER_BYTES = 8,
  PROG_LINK_BYTES = 24,
  PROG_INT_BYTES = 4,
  // Node state is carved in steps of this many bytes, so every node's state
  // is aligned for the pointers and 64-bit fields it holds.
  PROG_STATE_ALIGN = 8,
  // How deep instances and port set-up entries may nest; deeper trees are
  // refused with TORSACORE_E_NO_ROOM rather than exhausting the stack.
  PROG_MAX_DEPTH = 32,
  // Re-typing the root port with a value from here rebuilds the graph from
  // template value - PROG_ROOT_TEMPLATE_BASE.
  PROG_ROOT_RETYPE = 0x600000,
  PROG_ROOT_TEMPLATE_BASE = 0x5FFFFF,
};

// Word counts of the image records.
enum : uint32_t {
  PROG_HEADER_WORDS = 12,
  PROG_SETUP_WORDS = 4,
  PROG_FIXUP_WORDS = 2,
  PROG_PORT_BINDING_WORDS = 2,
  PROG_VALUE_BINDING_WORDS = 4,
  PROG_DESC_WORDS = 24,
  PROG_NODE_WORDS = 10,
  PROG_INITIAL_WORDS = 6,
  PROG_LINK_WORDS = 4,
  PROG_BINDING_WORDS = 4,
  PROG_CHILD_WORDS = 8,
};

// The six arenas, in the order instances hold their copies.
enum : uint32_t {
  PROG_ARENA_INSTANCES = 0,
  PROG_ARENA_NODES = 1,
  PROG_ARENA_STATE = 2,
  PROG_ARENA_POINTERS = 3,
  PROG_ARENA_LINKS = 4,
  PROG_ARENA_INTS = 5,
  PROG_ARENA_COUNT = 6,
};

// A bump allocator: a reservation starts at current and moves it on; it
// fails when it would pass end.
struct TorsaCore_Arena {
  uint8_t* begin;
  uint8_t* end;
  uint8_t* current;
};

struct TorsaCore_Program_Instance {
  // Where this instance and its subtree reserve from: the whole arenas for
  // the root, the reservation its parent made for it for a child. A rebuild
  // starts again at begin.
  TorsaCore_Arena arenas[PROG_ARENA_COUNT];
  int32_t built;  // read by other threads through the graph; atomic access only
  TorsaCore_Node_Program tables;  // env pointer, inlet and outlet tables
  TorsaCore_Node_Env env;
  TorsaCore_Program_Instance* children;
  uint32_t childCount;
  TorsaCore_Node* nodes;
  uint32_t nodeCount;
  TorsaCore_Arena pointerArea;  // this instance's own slots, links and state
  TorsaCore_Arena linkArea;
  TorsaCore_Arena stateArea;
  uint32_t depth;  // 0 for the root
  uint32_t reserved;
};

struct TorsaCore_Program_Sizes {
  uint64_t stateBytes;
  uint32_t instances;
  uint32_t nodes;
  uint32_t pointerSlots;
  uint32_t links;
  uint32_t intSlots;
};

struct TorsaCore_Program_Arenas {
  TorsaCore_Arena arenas[PROG_ARENA_COUNT];
  TorsaCore_Program_Instance* root;  // the first instance record
  uint64_t capacities[PROG_ARENA_COUNT];  // in records (bytes for state)
  const TorsaCore_Id_Map* registry;  // node types
};

// --- Program context ---------------------------------------------------------
// Bytes of program memory the sizes ask for.
uint64_t prog_memoryBytes(const TorsaCore_Program_Sizes* sizes);
// memory: prog_memoryBytes(sizes) bytes, 16-byte aligned. Creates the program
// lock and the timer list and lets the graph reach bound programs.
// -> 0, TORSACORE_E_SYSTEM, or TORSACORE_E_BAD_ARG for too small sizes.
TorsaCore_Result prog_setUp(TorsaCore_Program_Context* ctx, TorsaCore_Graph* graph, void* memory,
                            const TorsaCore_Program_Sizes* sizes, const TorsaCore_Id_Map* registry);
void prog_destroy(TorsaCore_Program_Context* ctx);

TorsaCore_Result prog_bindImage(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t* image,
                                uint64_t lengthBytes);
TorsaCore_Result prog_routeValue(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id, const void* value);
TorsaCore_Result prog_setPortValue(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t index,
                                   const void* value);
// out: TORSACORE_NODE_STATE_WORDS words. -> value count or negative.
TorsaCore_Result prog_readThroughInlet(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id, uint32_t* out);
TorsaCore_Result prog_readThroughOutlet(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id,
                                        uint32_t* out);
TorsaCore_Result prog_writeThroughOutlet(TorsaCore_Program_Context* ctx, uint32_t handle, int32_t id,
                                         const uint32_t* words, int32_t count);
TorsaCore_Result prog_setEnvFlag(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t bit, int32_t on);
// Byte distance of the bound program's node from the start of the node
// arena; -10004 without a program or for an index past its nodes.
TorsaCore_Result prog_nodeOffset(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t nodeIndex,
                                 uint32_t* out);
// An offset must name a created node of a built program; -10004 otherwise.
TorsaCore_Result prog_nodeSetValue(TorsaCore_Program_Context* ctx, uint32_t offset, int32_t index,
                                   const void* value);
TorsaCore_Result prog_nodeReadState(TorsaCore_Program_Context* ctx, uint32_t offset, int32_t index,
                                    uint32_t* out);
// -> the port, or null when re-typing fails. The caller holds the program lock.
TorsaCore_Graph_Port* prog_retype(TorsaCore_Program_Context* ctx, TorsaCore_Graph_Port* port, uint32_t type);
TorsaCore_Result prog_retypeHandle(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t type);
TorsaCore_Result prog_childPort(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t n, uint32_t* outHandle);
TorsaCore_Result prog_linkPorts(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t source,
                                uint32_t destination);
TorsaCore_Result prog_setTempo(TorsaCore_Program_Context* ctx, float tempo);
// Tears the root program down, empties the event ring, binds the graph image
// in place and builds template t; *outHandle = 1. -30681 when the graph
// holds no bound image afterwards.
TorsaCore_Result prog_loadGraph(TorsaCore_Program_Context* ctx, uint32_t* image, uint64_t lengthBytes,
                                uint32_t templateNumber, uint32_t* outHandle);
// Graph events to their listeners, then the due timers at `ms`.
void prog_controlStep(TorsaCore_Program_Context* ctx, uint64_t ms);

enum { TORSACORE_E_PROG_NO_GRAPH = -30681 };

// --- Instance tree (the caller holds the program lock) ------------------------
// A view of the image the tree is built from.
struct TorsaCore_Program_Image {
  uint32_t* words;
  uint32_t count;
};

TorsaCore_Result prog_buildInstance(TorsaCore_Program_Arenas* arenas, const uint32_t* desc,
                                    TorsaCore_Program_Instance* instance, const TorsaCore_Program_Image* image);
// Destroys the nodes of a built instance and its subtree and clears their
// built flags; descendants are also unbound from their ports. Memory stays
// reserved.
void prog_tearDown(TorsaCore_Program_Context* ctx, TorsaCore_Program_Instance* instance);
// Clears the binding of the instance's port when it is bound to this instance.
void prog_unbind(TorsaCore_Program_Context* ctx, TorsaCore_Program_Instance* instance);
TorsaCore_Result prog_initNodes(TorsaCore_Program_Arenas* arenas, const uint32_t* desc,
                                TorsaCore_Program_Instance* instance, const TorsaCore_Program_Image* image);
// path: {count, index...}; index n >= 1 selects child n, 0 stays.
TorsaCore_Program_Instance* prog_resolvePath(TorsaCore_Program_Instance* root, const uint32_t* path);
TorsaCore_Node* prog_nodeByIndex(TorsaCore_Program_Instance* instance, uint32_t index);
// Whether the instance is built (safe from any thread).
bool prog_isBuilt(const TorsaCore_Program_Instance* instance);
// Gives the instance and its built descendants the environment.
void prog_setEnvironment(TorsaCore_Program_Instance* instance, const TorsaCore_Node_Env* env);
