// The program instance tree: building an instance from its description
// inside its arenas, creating its nodes, tearing it down, and finding
// instances and nodes in it.
#include <cstring>

#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/programs/program.h"
#include "engine/runtime/programs/program_internal.h"

using namespace prog_int;

// Turns a description, a run of words in the program image, into a tree of instances whose
// records, nodes, links and state all come from arenas. prog_buildInstance reserves the memory,
// wires the links and recurses into the children; prog_initNodes then walks the same description
// to create the nodes and set their initial values, so it must run after the build. Each child
// receives arenas cut from its parent's, enough for its whole subtree. The built flag is set at
// the end of a build and cleared at the end of prog_tearDown, and the lookups rely on it to tell
// live records from leftovers.
static_assert(sizeof(TorsaCore_Program_Instance) == PROG_INSTANCE_BYTES, "instance records are counted in 344 bytes");
static_assert(sizeof(TorsaCore_Node) == PROG_NODE_BYTES, "node records");
static_assert(sizeof(TorsaCore_Node_Link) == PROG_LINK_BYTES, "link records");

namespace {

// Description words.
enum : uint32_t {
  // D_NODES through D_CHILDREN are word offsets of tables in the image. The _ENTRIES words count
  // the rows of those tables, while D_NODE_COUNT, D_POINTERS and D_LINK_RECORDS say how much to
  // reserve, so the two kinds may differ: 4 node records with 3 entries leave one record without a
  // node.
  D_NODES = 0, D_INITIALS = 2, D_LINKS = 4, D_INLETS = 6, D_OUTLETS = 8, D_CHILDREN = 10,
  D_STATE = 12, D_NODE_COUNT = 13, D_POINTERS = 14, D_LINK_RECORDS = 15, D_INLET_COUNT = 16,
  D_OUTLET_COUNT = 17, D_NODE_ENTRIES = 18, D_INITIAL_ENTRIES = 19, D_LINK_ENTRIES = 20,
  D_INLET_ENTRIES = 21, D_OUTLET_ENTRIES = 22, D_CHILD_COUNT = 23,
};

// A table of `count` entries of `words` words, or null outside the image. An
// empty table is valid wherever it claims to be.
const uint32_t* table(const TorsaCore_Program_Image* img, uint32_t offset, uint32_t count, uint32_t words) {
  // An empty table needs a pointer that is not null, as null means outside the image. The callers'
  // loops then run zero times and never read it.
  static const uint32_t kNone = 0;
  if (count == 0) return &kNone;
  // The product is taken in 64 bits: 1073741824 entries of 4 words make 4294967296 words, which 32
  // bits would turn into 0 and let through.
  return at(img, offset, uint64_t{count} * words);
}

// Reserves what this instance needs for itself and gives each kind of shortage its own error. The
// inlet and outlet list heads come out of pointerArea before the nodes' outlet lists do, so
// D_POINTERS must cover all three: 2 inlets, 1 outlet and nodes with 3 outlets in total need 6.
TorsaCore_Result reserveOwn(TorsaCore_Program_Instance* I, const uint32_t* D) {
  uint8_t* p = nullptr;
  if (!reserve(&I->arenas[PROG_ARENA_INSTANCES], D[D_CHILD_COUNT], PROG_INSTANCE_BYTES, &p)) {
    return TORSACORE_E_PROG_CHILDREN;
  }
  I->children = reinterpret_cast<TorsaCore_Program_Instance*>(p);
  I->childCount = D[D_CHILD_COUNT];
  clearInstances(I->children, I->childCount);
  if (!reserve(&I->arenas[PROG_ARENA_NODES], D[D_NODE_COUNT], PROG_NODE_BYTES, &p)) return TORSACORE_E_PROG_NODES;
  I->nodes = reinterpret_cast<TorsaCore_Node*>(p);
  I->nodeCount = D[D_NODE_COUNT];
  if (!reserve(&I->arenas[PROG_ARENA_INTS], D[D_INLET_COUNT], PROG_INT_BYTES, &p)) return TORSACORE_E_PROG_INLET_IDS;
  int32_t* inletIds = reinterpret_cast<int32_t*>(p);
  if (!reserve(&I->arenas[PROG_ARENA_INTS], D[D_OUTLET_COUNT], PROG_INT_BYTES, &p)) {
    return TORSACORE_E_PROG_OUTLET_IDS;
  }
  int32_t* outletIds = reinterpret_cast<int32_t*>(p);
  // State is counted in units of PROG_STATE_ALIGN, so even a single byte costs a whole unit. That
  // keeps each node's state aligned relative to the start of the arena.
  const uint64_t stateUnitsWanted = stateUnits(D[D_STATE]);
  if (!reserve(&I->arenas[PROG_ARENA_STATE], stateUnitsWanted, PROG_STATE_ALIGN, &p)) return TORSACORE_E_PROG_STATE;
  I->stateArea = {p, p + stateUnitsWanted * PROG_STATE_ALIGN, p};
  if (!reserve(&I->arenas[PROG_ARENA_POINTERS], D[D_POINTERS], PROG_POINTER_BYTES, &p)) {
    return TORSACORE_E_PROG_POINTERS;
  }
  I->pointerArea = {p, p + uint64_t{D[D_POINTERS]} * PROG_POINTER_BYTES, p};
  if (!reserve(&I->arenas[PROG_ARENA_LINKS], D[D_LINK_RECORDS], PROG_LINK_BYTES, &p)) return TORSACORE_E_PROG_LINKS;
  I->linkArea = {p, p + uint64_t{D[D_LINK_RECORDS]} * PROG_LINK_BYTES, p};

  TorsaCore_Node_Program& t = I->tables;
  t.env = &I->env;
  t.inletIds = inletIds;
  t.outletIds = outletIds;
  t.inletCount = D[D_INLET_COUNT];
  t.outletCount = D[D_OUTLET_COUNT];
  if (!reserve(&I->pointerArea, D[D_INLET_COUNT], PROG_POINTER_BYTES, &p)) return TORSACORE_E_PROG_INLET_HEADS;
  // For zero units reserve still returns the current position, an address that belongs to whoever
  // reserves next, so an empty list is stored as null instead.
  t.inletLists = D[D_INLET_COUNT] != 0 ? reinterpret_cast<TorsaCore_Node_Link**>(p) : nullptr;
  if (!reserve(&I->pointerArea, D[D_OUTLET_COUNT], PROG_POINTER_BYTES, &p)) return TORSACORE_E_PROG_OUTLET_HEADS;
  t.outletLists = D[D_OUTLET_COUNT] != 0 ? reinterpret_cast<TorsaCore_Node_Link**>(p) : nullptr;
  return TORSACORE_OK;
}

// Links between nodes, inlet bindings and outlet bindings each take one record from the same
// linkArea. With 5, 2 and 1 of them, D_LINK_RECORDS must be at least 8.
TorsaCore_Node_Link* takeLink(TorsaCore_Program_Instance* I) {
  uint8_t* p = nullptr;
  if (!reserve(&I->linkArea, 1, PROG_LINK_BYTES, &p)) return nullptr;
  return reinterpret_cast<TorsaCore_Node_Link*>(p);
}

// Gives each listed node its outlet list heads and its state, but creates no node. In an entry,
// word 2 is the node's index in the instance, word 4 its number of outlets and word 5 its state in
// bytes.
TorsaCore_Result buildNodes(TorsaCore_Program_Instance* I, const uint32_t* D, const TorsaCore_Program_Image* img) {
  const uint32_t* nodes = table(img, D[D_NODES], D[D_NODE_ENTRIES], PROG_NODE_WORDS);
  if (nodes == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t k = 0; k < D[D_NODE_ENTRIES]; ++k) {
    const uint32_t* e = nodes + k * PROG_NODE_WORDS;
    if (e[2] >= I->nodeCount) return TORSACORE_E_PROG_OUTSIDE;
    TorsaCore_Node* node = &I->nodes[e[2]];
    uint8_t* p = nullptr;
    if (!reserve(&I->pointerArea, e[4], PROG_POINTER_BYTES, &p)) return TORSACORE_E_PROG_NODE_OUTLETS;
    node->outlets = e[4] != 0 ? reinterpret_cast<TorsaCore_Node_Link**>(p) : nullptr;
    node->outletCount = e[4];
    if (!reserve(&I->stateArea, stateUnits(e[5]), PROG_STATE_ALIGN, &p)) return TORSACORE_E_PROG_NODE_STATE;
    // A node with no state still gets the area's current position, since prog_initNodes refuses a
    // null state pointer.
    node->state = p;
  }
  return TORSACORE_OK;
}

// Runs after buildNodes, because links attach to the outlet lists reserved there. Node indices
// come from the image and are checked before they are used to address a record.
TorsaCore_Result buildLinks(TorsaCore_Program_Instance* I, const uint32_t* D, const TorsaCore_Program_Image* img) {
  const uint32_t* links = table(img, D[D_LINKS], D[D_LINK_ENTRIES], PROG_LINK_WORDS);
  if (links == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t k = 0; k < D[D_LINK_ENTRIES]; ++k) {
    const uint32_t* e = links + k * PROG_LINK_WORDS;
    if (e[0] >= I->nodeCount || e[1] >= I->nodeCount) return TORSACORE_E_PROG_OUTSIDE;
    TorsaCore_Node_Link* link = takeLink(I);
    if (link == nullptr) return TORSACORE_E_PROG_LINK_RECORD;
    node_linkOutlet(&I->nodes[e[0]], link, e[2], &I->nodes[e[1]], static_cast<int32_t>(e[3]));
  }
  const uint32_t* inlets = table(img, D[D_INLETS], D[D_INLET_ENTRIES], PROG_BINDING_WORDS);
  const uint32_t* outlets = table(img, D[D_OUTLETS], D[D_OUTLET_ENTRIES], PROG_BINDING_WORDS);
  if (inlets == nullptr || outlets == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t k = 0; k < D[D_INLET_ENTRIES]; ++k) {
    const uint32_t* e = inlets + k * PROG_BINDING_WORDS;
    if (e[0] >= I->nodeCount) return TORSACORE_E_PROG_OUTSIDE;
    TorsaCore_Node_Link* link = takeLink(I);
    if (link == nullptr) return TORSACORE_E_PROG_INLET_BINDING;
    node_linkProgramInlet(&I->tables, e[1], static_cast<int32_t>(e[2]), static_cast<int32_t>(e[3]),
                          &I->nodes[e[0]], link);
  }
  for (uint32_t k = 0; k < D[D_OUTLET_ENTRIES]; ++k) {
    const uint32_t* e = outlets + k * PROG_BINDING_WORDS;
    if (e[0] >= I->nodeCount) return TORSACORE_E_PROG_OUTSIDE;
    TorsaCore_Node_Link* link = takeLink(I);
    if (link == nullptr) return TORSACORE_E_PROG_OUTLET_BINDING;
    node_linkProgramOutlet(&I->tables, e[1], static_cast<int32_t>(e[2]), static_cast<int32_t>(e[3]),
                           &I->nodes[e[0]], link);
  }
  return TORSACORE_OK;
}

// Child entry words 4, 3, 2, 5, 6, 7 reserve from these arenas, in this order.
struct ChildReservation {
  uint32_t word;
  uint32_t arena;
  TorsaCore_Result error;
};
// The row order decides which error is reported when several arenas are short. Every arena has a
// row; a child would be left with an empty arena for one that had none.
constexpr ChildReservation kChildOrder[PROG_ARENA_COUNT] = {
    {4, PROG_ARENA_INSTANCES, TORSACORE_E_PROG_CHILD_INSTANCES},
    {3, PROG_ARENA_NODES, TORSACORE_E_PROG_CHILD_NODES},
    {2, PROG_ARENA_STATE, TORSACORE_E_PROG_CHILD_STATE},
    {5, PROG_ARENA_POINTERS, TORSACORE_E_PROG_CHILD_POINTERS},
    {6, PROG_ARENA_LINKS, TORSACORE_E_PROG_CHILD_LINKS},
    {7, PROG_ARENA_INTS, TORSACORE_E_PROG_CHILD_INTS},
};

// Null unless all PROG_DESC_WORDS words lie in the image, so that callers can index the result
// with the D_ words without further range checks.
const uint32_t* description(const TorsaCore_Program_Image* img, uint32_t offset) {
  return at(img, offset, PROG_DESC_WORDS);
}

}  // namespace

// The flag is read with acquire order and set with release order, so a thread that sees it true
// also sees the records written before it was set.
bool prog_isBuilt(const TorsaCore_Program_Instance* instance) { return instance != nullptr && built(instance); }

// Needs the instance's arenas and depth to be set beforehand. On an error the instance stays
// unbuilt and what it has reserved is not given back.
TorsaCore_Result prog_buildInstance(TorsaCore_Program_Arenas* arenas, const uint32_t* D,
                                    TorsaCore_Program_Instance* I, const TorsaCore_Program_Image* img) {
  (void)arenas;
  if (D == nullptr) return TORSACORE_E_PROG_BUILD_NO_DESC;
  if (I->depth > PROG_MAX_DEPTH) return TORSACORE_E_NO_ROOM;
  // Everything but where the instance reserves from is rebuilt.
  TorsaCore_Arena keep[PROG_ARENA_COUNT];
  // The arenas are saved with their current positions, because clearInstances zeroes them. A
  // rebuild therefore goes on reserving from where those positions stand.
  std::memcpy(keep, I->arenas, sizeof keep);
  const uint32_t depth = I->depth;
  clearInstances(I, 1);
  std::memcpy(I->arenas, keep, sizeof keep);
  I->depth = depth;
  I->tables.env = &I->env;

  // Each step uses what the one before set up: reserveOwn sets nodes, nodeCount and the areas,
  // buildNodes fills the outlet lists, and buildLinks hangs links on them.
  TorsaCore_Result rc = reserveOwn(I, D);
  if (rc == TORSACORE_OK) rc = buildNodes(I, D, img);
  if (rc == TORSACORE_OK) rc = buildLinks(I, D, img);
  if (rc != TORSACORE_OK) return rc;

  const uint32_t* children = table(img, D[D_CHILDREN], D[D_CHILD_COUNT], PROG_CHILD_WORDS);
  if (children == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t i = 0; i < I->childCount; ++i) {
    const uint32_t* e = children + i * PROG_CHILD_WORDS;
    TorsaCore_Program_Instance* child = &I->children[i];
    child->depth = I->depth + 1;
    // The child's arenas are exactly what is reserved for it here, so it can
    // never reach into its siblings' or its parent's memory.
    for (const ChildReservation& r : kChildOrder) {
      TorsaCore_Arena* from = &I->arenas[r.arena];
      // The state word counts bytes and is rounded up to units, while the other words already
      // count records.
      const uint64_t n = r.arena == PROG_ARENA_STATE ? stateUnits(e[r.word]) : e[r.word];
      uint8_t* p = nullptr;
      if (!reserve(from, n, kUnit[r.arena], &p)) return r.error;
      // After the reservation, from->current is the first byte past the child's share and so
      // becomes its end. A node word of 5 leaves room for 5 nodes, shared by the child and its
      // descendants.
      child->arenas[r.arena] = {p, from->current, p};
    }
    // A child without a description stays unbuilt, but it already has its arenas and depth, which
    // is what prog_buildInstance needs to build it later.
    if (e[0] == 0) continue;
    // The depth limit bounds the recursion, so an image whose description names itself as a child
    // ends in an error.
    if (child->depth > PROG_MAX_DEPTH) return TORSACORE_E_NO_ROOM;
    const uint32_t* childDesc = description(img, e[0]);
    if (childDesc == nullptr) return TORSACORE_E_PROG_OUTSIDE;
    rc = prog_buildInstance(arenas, childDesc, child, img);
    if (rc != TORSACORE_OK) return rc;
  }
  // Set only after all described children are built, so a reader that sees the flag can follow the
  // whole tree.
  setBuilt(I, true);
  return TORSACORE_OK;
}

// Creates this instance's nodes, then applies initial values, then descends into the children.
// Nodes created before an error are not destroyed here. Only negative results from the node calls
// count as failures.
TorsaCore_Result prog_initNodes(TorsaCore_Program_Arenas* arenas, const uint32_t* D, TorsaCore_Program_Instance* I,
                                const TorsaCore_Program_Image* img) {
  if (D == nullptr) return TORSACORE_E_PROG_INIT_NO_DESC;
  const uint32_t* nodes = table(img, D[D_NODES], D[D_NODE_ENTRIES], PROG_NODE_WORDS);
  const uint32_t* initials = table(img, D[D_INITIALS], D[D_INITIAL_ENTRIES], PROG_INITIAL_WORDS);
  const uint32_t* children = table(img, D[D_CHILDREN], D[D_CHILD_COUNT], PROG_CHILD_WORDS);
  if (nodes == nullptr || initials == nullptr || children == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t k = 0; k < D[D_NODE_ENTRIES]; ++k) {
    const uint32_t* e = nodes + k * PROG_NODE_WORDS;
    if (e[2] >= I->nodeCount) return TORSACORE_E_PROG_OUTSIDE;
    const TorsaCore_Node_Desc* desc =
        arenas->registry != nullptr ? node_findType(arenas->registry, static_cast<int32_t>(e[3])) : nullptr;
    if (desc == nullptr) return TORSACORE_E_NOT_FOUND;
    // The type writes its whole state; less than that would spill into the
    // next node's. The second check holds even if the entry changed since
    // the build (a fix-up may write anywhere in the image): a node's state
    // never reaches past its own instance's state area.
    TorsaCore_Node* node = &I->nodes[e[2]];
    if (stateUnits(e[5]) * PROG_STATE_ALIGN < desc->stateBytes || node->state == nullptr ||
        desc->stateBytes > static_cast<uint64_t>(I->stateArea.end - static_cast<uint8_t*>(node->state))) {
      return TORSACORE_E_PROG_NODE_STATE;
    }
    // Arguments must lie in the image; with none, the node gets a pointer it
    // never reads through.
    const uint32_t* args = e[6] != 0 ? at(img, e[0], e[6]) : img->words;
    // The count is passed on as int32_t, so a value above 2147483647 would turn negative.
    if (args == nullptr || e[6] > INT32_MAX) return TORSACORE_E_PROG_OUTSIDE;
    const int32_t rc = node_createFromDesc(node, desc, static_cast<int32_t>(e[6]), args, &I->env,
                                           static_cast<int32_t>(e[8]));
    if (rc < 0) return rc;
  }
  // Values are applied after the whole node loop, so an entry may name a node from anywhere in the
  // table.
  for (uint32_t k = 0; k < D[D_INITIAL_ENTRIES]; ++k) {
    const uint32_t* e = initials + k * PROG_INITIAL_WORDS;
    const uint32_t* value = at(img, e[0], 1);
    if (e[2] >= I->nodeCount || value == nullptr) return TORSACORE_E_PROG_OUTSIDE;
    const int32_t rc = node_setValue(&I->nodes[e[2]], static_cast<int32_t>(e[3]), value);
    if (rc < 0) return rc;
  }
  // The loop below indexes I->children by the description's count, so that count must not exceed
  // the children reserved at build time.
  if (D[D_CHILD_COUNT] > I->childCount) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t i = 0; i < D[D_CHILD_COUNT]; ++i) {
    const uint32_t* e = children + i * PROG_CHILD_WORDS;
    if (e[0] == 0) continue;
    const uint32_t* childDesc = description(img, e[0]);
    if (childDesc == nullptr) return TORSACORE_E_PROG_OUTSIDE;
    const TorsaCore_Result rc = prog_initNodes(arenas, childDesc, &I->children[i], img);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

// A torn-down instance must not stay reachable through a port: its memory
// is handed out again by the next build.
void prog_unbind(TorsaCore_Program_Context* ctx, TorsaCore_Program_Instance* I) {
  TorsaCore_Graph* graph = ctx->graph;
  if (graph == nullptr || I->env.portHandle == 0) return;
  TorsaCore_Graph_Port* port = graph_portFromHandle(graph, I->env.portHandle);
  if (port != nullptr && graph_getBoundProgram(graph, port) == I) graph_setBoundProgram(graph, port, nullptr);
}

void prog_tearDown(TorsaCore_Program_Context* ctx, TorsaCore_Program_Instance* I) {
  if (I == nullptr || !built(I)) return;
  for (uint32_t n = 0; n < I->nodeCount; ++n) node_destroy(&I->nodes[n]);
  for (uint32_t i = 0; i < I->childCount; ++i) {
    // Done before the recursive call, which returns early for an unbuilt child, so such a child
    // loses its port as well.
    prog_unbind(ctx, &I->children[i]);
    prog_tearDown(ctx, &I->children[i]);
  }
  setBuilt(I, false);
}

// Path indices count children from 1, and 0 stays at the current instance: {3, 2, 0, 1} leads to
// the first child of the root's second child. A count of 0 returns the root. The instance returned
// may itself be unbuilt, as only those passed through are checked.
TorsaCore_Program_Instance* prog_resolvePath(TorsaCore_Program_Instance* root, const uint32_t* path) {
  if (root == nullptr || path == nullptr) return nullptr;
  TorsaCore_Program_Instance* cur = root;
  for (uint32_t i = 1; i <= path[0]; ++i) {
    const uint32_t n = path[i];
    if (n == 0) continue;
    // Only a built instance's children are what its record says they are.
    if (!built(cur) || n > cur->childCount) return nullptr;
    cur = &cur->children[n - 1];
  }
  return cur;
}

// Checks only the index, not the built flag, so the record may hold no created node.
TorsaCore_Node* prog_nodeByIndex(TorsaCore_Program_Instance* I, uint32_t index) {
  if (I == nullptr || index >= I->nodeCount) return nullptr;
  return &I->nodes[index];
}

// Gives every instance in the built part of the tree its own copy, so a later change to one env
// does not reach the others. Below an unbuilt instance it stops, because the child list there
// cannot be relied on.
void prog_setEnvironment(TorsaCore_Program_Instance* I, const TorsaCore_Node_Env* env) {
  I->env = *env;
  I->tables.env = &I->env;
  if (!built(I)) return;
  for (uint32_t i = 0; i < I->childCount; ++i) prog_setEnvironment(&I->children[i], env);
}
