/*
 * Delivers messages between nodes by walking lists of links, and builds those lists. Sends on an
 * outlet, on a bare list or into a program inlet all end in one walk; a receive callback may send
 * again, which re-enters that walk on the same stack, and two per-thread counters bound the
 * nesting and the total work. Reads and writes of state use just the first link of a list. Linking
 * pushes at the head, so the target linked last receives first and is the one that reads and
 * writes reach.
 */
#include "engine/runtime/nodes/node.h"

// Programs reserve node and link records by these sizes.
static_assert(sizeof(TorsaCore_Node) == 88, "node record");
static_assert(sizeof(TorsaCore_Node_Link) == 24, "link record");

namespace {

// Nesting of sends on this thread. Programs run under the program lock, so
// one counter per thread sees every chain, including chains that cross into
// another program through a port. Sends run on the audio thread too, and in
// a plug-in loaded with dlopen the default TLS model may allocate on a
// thread's first access; initial-exec keeps these in static TLS.
[[gnu::tls_model("initial-exec")]] thread_local int32_t t_sendDepth = 0;
// Receives left to the outermost send running on this thread.
[[gnu::tls_model("initial-exec")]] thread_local int32_t t_receivesLeft = 0;

bool skipped(const TorsaCore_Node* target) {
  return (target->flags & TORSACORE_NODE_SKIP) != 0;
}

// The result is that of the last link visited, and an empty list gives 0. An error from one target
// does not stop the walk, so an earlier -1 is lost when a later target succeeds.
int32_t walk(TorsaCore_Node_Link* link, const void* value, bool filter) {
  if (link == nullptr) return 0;
  // Refusing before the increment leaves the depth balanced: the 257th nested walk returns here
  // and the 256 around it still count down to 0.
  if (t_sendDepth >= TORSACORE_NODE_MAX_DEPTH) return TORSACORE_E_NO_ROOM;
  // Only the outermost walk refills the budget. Nested walks draw on the same count, so a cycle
  // cannot renew its own allowance.
  if (t_sendDepth == 0) t_receivesLeft = TORSACORE_NODE_RECEIVE_BUDGET;
  ++t_sendDepth;
  int32_t result = 0;
  for (; link != nullptr; link = link->next) {
    TorsaCore_Node* target = link->target;
    if (filter && skipped(target)) {
      // A skipped target counts as a success and costs no budget; as the last link it turns the
      // whole result into 0.
      result = 0;
      continue;
    }
    if (t_receivesLeft <= 0) {
      result = TORSACORE_E_NO_ROOM;
      // Leaves by break, not return, so that the depth is still counted down below.
      break;
    }
    // Charged before the call, so sends made inside the receive already see the smaller budget.
    --t_receivesLeft;
    // link->next is read after receive returns, so a receive must leave the link it was reached
    // through intact.
    result = target->receive != nullptr ? target->receive(target, link->inlet, value) : -1;
  }
  --t_sendDepth;
  return result;
}

// The link's inlet number doubles as the state index passed to the target.
int32_t readFirst(TorsaCore_Node_Link* link, uint32_t* out) {
  if (link == nullptr) return TORSACORE_E_NOT_FOUND;
  return node_readState(link->target, link->inlet, out);
}

int32_t writeFirst(TorsaCore_Node_Link* link, const uint32_t* words, int32_t count) {
  if (link == nullptr) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Node* target = link->target;
  if (target->writeState == nullptr) return TORSACORE_E_NOT_READY;
  return target->writeState(target, link->inlet, words, count);
}

// The caller owns the link record, and it can sit in one list at a time because it has a single
// next field. Pushed again while at the head, it would point to itself.
void push(TorsaCore_Node_Link** head, TorsaCore_Node_Link* link, TorsaCore_Node* target,
          int32_t inlet) {
  link->target = target;
  link->inlet = inlet;
  link->next = *head;
  *head = link;
}

}  // namespace

int32_t node_createFromDesc(TorsaCore_Node* node, const TorsaCore_Node_Desc* desc, int32_t argCount,
                            const uint32_t* args, TorsaCore_Node_Env* env, int32_t flags) {
  // The callbacks, environment and flags are in place before create runs, so create can rely on
  // them. The state pointer is not set here: a type whose create writes its state needs
  // node->state filled in beforehand.
  node->receive = desc->receive;
  node->setValue = desc->setValue;
  node->readState = desc->readState;
  node->writeState = desc->writeState;
  node->create = desc->create;
  node->destroy = desc->destroy;
  node->env = env;
  node->flags = flags;
  if (argCount < 0) argCount = 0;
  return desc->create != nullptr ? desc->create(node, argCount, args) : 0;
}

int32_t node_send(TorsaCore_Node* node, uint32_t outlet, const void* value) {
  if (node->outlets == nullptr) return TORSACORE_E_UNSUPPORTED;
  // An outlet past the table behaves like one without links and gives 0; only a missing table is
  // an error.
  if (outlet >= node->outletCount) return 0;
  // The sender's environment decides whether skipping applies; the targets' own environments are
  // not consulted.
  bool filter = node->env != nullptr && (node->env->flags & TORSACORE_NODE_SKIP) != 0;
  return walk(node->outlets[outlet], value, filter);
}

// Reaches targets marked with the skip flag too, since no environment is at hand to ask.
int32_t node_sendList(TorsaCore_Node_Link* first, const void* value) {
  return walk(first, value, false);
}

int32_t node_sendFiltered(TorsaCore_Node_Link* first, const void* value) {
  return walk(first, value, true);
}

int32_t node_sendFloat(TorsaCore_Node* node, uint32_t outlet, float value) {
  // The address of the parameter is good enough here: the receivers have run by the time node_send
  // returns.
  return node_send(node, outlet, &value);
}

int32_t node_sendInt(TorsaCore_Node* node, uint32_t outlet, int32_t value) {
  return node_send(node, outlet, &value);
}

int32_t node_setValue(TorsaCore_Node* node, int32_t index, const void* value) {
  if (node->setValue == nullptr) return TORSACORE_E_UNSUPPORTED;
  return node->setValue(node, index, value);
}

int32_t node_readState(TorsaCore_Node* node, int32_t index, uint32_t* out) {
  // Only state that can be put back is worth reading.
  if (node->writeState == nullptr || node->readState == nullptr) return TORSACORE_E_NOT_READY;
  // The callback is told it has TORSACORE_NODE_STATE_WORDS words, so out must hold 128 whatever
  // the node type needs.
  return node->readState(node, index, out, TORSACORE_NODE_STATE_WORDS);
}

int32_t node_destroy(TorsaCore_Node* node) {
  return node->destroy != nullptr ? node->destroy(node) : 0;
}

// With duplicate ids the lowest index wins. A null table is treated as an empty one, so callers
// report a missing id table as TORSACORE_E_NOT_FOUND.
int32_t node_indexOfId(const int32_t* ids, uint32_t count, int32_t id) {
  if (ids == nullptr) return -1;
  for (uint32_t i = 0; i < count; ++i) {
    if (ids[i] == id) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t node_sendToProgramIndex(TorsaCore_Node_Program* program, uint32_t index, const void* value) {
  if (program->inletLists == nullptr) return TORSACORE_E_UNSUPPORTED;
  if (index >= program->inletCount) return TORSACORE_E_NOT_FOUND;
  bool filter = program->env != nullptr && (program->env->flags & TORSACORE_NODE_SKIP) != 0;
  return walk(program->inletLists[index], value, filter);
}

int32_t node_sendToProgramInlet(TorsaCore_Node_Program* program, int32_t id, const void* value) {
  int32_t index = node_indexOfId(program->inletIds, program->inletCount, id);
  // Has to come before the cast, which would turn -1 into 4294967295.
  if (index < 0) return TORSACORE_E_NOT_FOUND;
  return node_sendToProgramIndex(program, static_cast<uint32_t>(index), value);
}

int32_t node_readThroughInlet(TorsaCore_Node_Program* program, int32_t id, uint32_t* out) {
  int32_t index = node_indexOfId(program->inletIds, program->inletCount, id);
  if (index < 0) return TORSACORE_E_NOT_FOUND;
  if (program->inletLists == nullptr) return TORSACORE_E_UNSUPPORTED;
  return readFirst(program->inletLists[index], out);
}

int32_t node_readThroughOutlet(TorsaCore_Node_Program* program, int32_t id, uint32_t* out) {
  int32_t index = node_indexOfId(program->outletIds, program->outletCount, id);
  if (index < 0) return TORSACORE_E_NOT_FOUND;
  if (program->outletLists == nullptr) return TORSACORE_E_UNSUPPORTED;
  return readFirst(program->outletLists[index], out);
}

// Writes to one target even when the outlet has several links: the one linked last.
int32_t node_writeThroughOutlet(TorsaCore_Node_Program* program, int32_t id, const uint32_t* words,
                                int32_t count) {
  int32_t index = node_indexOfId(program->outletIds, program->outletCount, id);
  if (index < 0) return TORSACORE_E_NOT_FOUND;
  if (program->outletLists == nullptr) return TORSACORE_E_UNSUPPORTED;
  return writeFirst(program->outletLists[index], words, count);
}

int32_t node_readThroughList(TorsaCore_Node_Link** lists, uint32_t count, uint32_t index,
                             uint32_t* out) {
  if (lists == nullptr) return TORSACORE_E_UNSUPPORTED;
  if (index >= count) return TORSACORE_E_NOT_FOUND;
  return readFirst(lists[index], out);
}

int32_t node_writeThroughList(TorsaCore_Node_Link** lists, uint32_t count, uint32_t index,
                              const uint32_t* words, int32_t wordCount) {
  if (lists == nullptr) return TORSACORE_E_UNSUPPORTED;
  if (index >= count) return TORSACORE_E_NOT_FOUND;
  return writeFirst(lists[index], words, wordCount);
}

// A bad index returns silently and leaves the link untouched. Several links may share an index,
// but the index has one id, the one given last.
void node_linkProgramInlet(TorsaCore_Node_Program* program, uint32_t index, int32_t id,
                           int32_t targetInlet, TorsaCore_Node* target, TorsaCore_Node_Link* link) {
  if (program->inletLists == nullptr || index >= program->inletCount) return;
  push(&program->inletLists[index], link, target, targetInlet);
  if (program->inletIds != nullptr) program->inletIds[index] = id;
}

void node_linkProgramOutlet(TorsaCore_Node_Program* program, uint32_t index, int32_t id,
                            int32_t targetInlet, TorsaCore_Node* target, TorsaCore_Node_Link* link) {
  if (program->outletLists == nullptr || index >= program->outletCount) return;
  push(&program->outletLists[index], link, target, targetInlet);
  if (program->outletIds != nullptr) program->outletIds[index] = id;
}

// Linking A and then B to the same outlet makes a send reach B before A.
void node_linkOutlet(TorsaCore_Node* source, TorsaCore_Node_Link* link, uint32_t outlet,
                     TorsaCore_Node* target, int32_t targetInlet) {
  if (source->outlets == nullptr || outlet >= source->outletCount) return;
  push(&source->outlets[outlet], link, target, targetInlet);
}
