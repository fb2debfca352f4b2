// The flow host's records and its start-up: binding the fixed nodes of both
// DSPs of the application program.
#include <cstring>

#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/resources/entry_index.h"
#include "engine/runtime/flow/flow_host.h"
#include "engine/runtime/memory/pool.h"

namespace {

// Becomes the host of the last dspflow_init that succeeded, or whatever dspflow_setCurrentHost was
// given. It is a plain pointer that owns nothing and has no lock of its own.
TorsaCore_Flow_Host* g_currentHost;

// Position matters here: the id at index p ends up bound to flow->inlets[p], so reordering the
// list moves the inlets.
const int32_t kDspParams[TORSACORE_DSP_PARAMS] = {659, 838, 833, 829, 830, 832, 831, 828, 840};

// Slot node types and the DSP node parameters that switch them, per chain.
const int32_t kSlotTypes[TORSACORE_FLOW_CHAINS][TORSACORE_FLOW_SLOTS] = {
    {700, 701, 702, 703, 704, 705, 706, 707},
    {727, 729, 728, 730, 731, 732, 733, 734},
    {709, 710, 711, 712, 713, 714, 715, 716},
    {718, 719, 720, 721, 722, 723, 724, 725},
};
// Paired with kSlotTypes by position, not by numeric order. In chain 0, slot 4 joins node type 704
// to parameter 801, while slot 6 joins 706 to 800, so sorting a row would switch the wrong slots.
const int32_t kSlotParams[TORSACORE_FLOW_CHAINS][TORSACORE_FLOW_SLOTS] = {
    {796, 797, 798, 799, 801, 803, 800, 802},
    {805, 811, 804, 808, 810, 807, 809, 806},
    {821, 827, 825, 826, 822, 820, 823, 824},
    {813, 819, 817, 818, 814, 812, 815, 816},
};
// Indexed by path, as is kOutputNodes: path 0 runs between nodes 699 and 726, path 1 between 708
// and 717.
const int32_t kInputNodes[2] = {699, 708};
const int32_t kOutputNodes[2] = {726, 717};

// While a DSP's fixed programs are bound and its fixed models loaded, their
// first values apply at once: a new instance starts at its values instead of
// gliding up to them from silence.
struct ImmediateValues {
  TorsaCore_Flow_Host* host;
  int32_t dsp;
  ImmediateValues(TorsaCore_Flow_Host* h, int32_t d) : host(h), dsp(d) { dspflow_setEditFlag(host, dsp, true); }
  // The flag drops on every way out of the enclosing scope, so the many early error returns in
  // dspflow_init and dspflow_rebindDsp need no clean-up of their own.
  ~ImmediateValues() { dspflow_setEditFlag(host, dsp, false); }
};

// Zeroing alone would leave modelId at 0, which could pass for a model id, so -1 is written
// afterwards to mean that none is loaded.
void clearInfo(TorsaCore_Model_Info* info) {
  std::memset(info, 0, sizeof *info);
  info->modelId = -1;
}

// A fixed node whose program record carries no model of its own (a node with
// several model choices) gets its start model, so that its parameters can be
// found.
TorsaCore_Result ensureModel(TorsaCore_Flow_Host* host, TorsaCore_Program_Record* node, int32_t modelId) {
  // A failed query counts as "not loaded" and falls through to the load. Only a successful query
  // that reports the same id skips it.
  int32_t loaded = -1;
  if (dspctx_getNodeModelId(host->dsp, node, &loaded) == TORSACORE_OK && loaded == modelId) return TORSACORE_OK;
  return dspctx_loadNodeModel(host->dsp, node, modelId);
}

// Fills the records in index order and stops at the first failure, leaving the later ones as
// dspflow_initDsp zeroed them. Unlike ports, split and join, these blocks are not registered here,
// so their index stays -1.
TorsaCore_Result bindBlockRecords(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  TorsaCore_Dsp_Instance* dsp = host->dsp;
  for (int32_t k = 0; k < TORSACORE_FLOW_RECORDS; ++k) {
    TorsaCore_Block_Record* block = &flow->records[k];
    bool spare = k >= TORSACORE_FLOW_ORDINARY;
    // Ordinary and spare blocks have separate runs of node types. The first spare, at k equal to
    // TORSACORE_FLOW_ORDINARY, maps to TORSACORE_NODE_SPARE0 + 0, the next to + 1.
    int32_t type = spare ? TORSACORE_NODE_SPARE0 + (k - TORSACORE_FLOW_ORDINARY) : TORSACORE_NODE_BLOCK0 + k;
    block->head.index = -1;
    block->head.dsp = flow->dsp;
    block->head.kind = TORSACORE_PLACED_BLOCK;
    clearInfo(&block->info[0]);
    clearInfo(&block->info[1]);
    TorsaCore_Result rc = dspctx_findNodeByType(dsp, flow->node, type, &block->head.node);
    if (rc < 0) return rc;
    block->flags = 0;
    block->link = nullptr;
    // Spares get no container model, so their bypassInlet and half entries stay zero and must not
    // be used as if bound.
    if (spare) {
      block->container = TORSACORE_MODEL_NONE;
      continue;
    }
    // The container has to be loaded before the two lookups below, because both search within this
    // block's node for things that come with its model.
    rc = dspctx_loadNodeModel(dsp, block->head.node, TORSACORE_MODEL_CONTAINER);
    if (rc < 0) return rc;
    block->container = TORSACORE_MODEL_CONTAINER;
    rc = dspctx_findNodeEntry(dsp, block->head.node, TORSACORE_PARAM_BYPASS, &block->bypassInlet);
    if (rc < 0) return rc;
    rc = dspctx_findNodeByType(dsp, block->head.node, TORSACORE_NODE_HALF, &block->half[0]);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

// Handles both inputs first, then both outputs, path 0 before path 1, so the ports are also
// registered in that order.
TorsaCore_Result bindPorts(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  for (int32_t output = 0; output < 2; ++output) {
    for (int32_t path = 0; path < 2; ++path) {
      TorsaCore_Flow_Port* port = output ? &flow->output[path] : &flow->input[path];
      port->path = path;
      port->route = 0;
      port->head.kind = output ? TORSACORE_PLACED_OUTPUT : TORSACORE_PLACED_INPUT;
      port->head.dsp = flow->dsp;
      TorsaCore_Result rc =
          dspctx_findNodeByType(host->dsp, flow->node, output ? kOutputNodes[path] : kInputNodes[path], &port->head.node);
      if (rc < 0) return rc;
      clearInfo(&port->info);
      rc = output ? dspflow_loadOutputModel(host, port, false) : dspflow_loadInputModel(host, port, false);
      if (rc < 0) return rc;
      // Registration is the last step, so a port whose node or model could not be bound is never
      // registered.
      rc = dspflow_registerBlock(host, &port->head);
      if (rc < 0) return rc;
    }
  }
  return TORSACORE_OK;
}

// Both halves follow the same order: find the node, make sure it has a start model, load the model
// through the flow, then register. The flow starts with splitActive and joinActive at 0 although
// both heads are enabled. Only the split has a bypass inlet to look up.
TorsaCore_Result bindSplitAndJoin(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  TorsaCore_Flow_Split* split = &flow->split;
  TorsaCore_Result rc = dspctx_findNodeByType(host->dsp, flow->node, TORSACORE_NODE_SPLIT, &split->head.node);
  if (rc < 0) return rc;
  split->head.enabled = 1;
  split->head.kind = TORSACORE_PLACED_SPLIT;
  split->head.dsp = flow->dsp;
  split->type = 0;
  split->modelId = TORSACORE_MODEL_SPLIT_Y;
  flow->splitActive = 0;
  // Must come before the bypass lookup: without a model on the node, its parameters cannot be
  // found.
  rc = ensureModel(host, split->head.node, TORSACORE_MODEL_SPLIT_Y);
  if (rc < 0) return rc;
  rc = dspctx_findNodeEntry(host->dsp, split->head.node, TORSACORE_PARAM_SPLIT_BYPASS, &split->bypassInlet);
  if (rc < 0) return rc;
  split->hasBypass = 1;
  rc = dspflow_loadSplitModel(host, split, TORSACORE_MODEL_SPLIT_Y, false);
  if (rc < 0) return rc;
  rc = dspflow_registerBlock(host, &split->head);
  if (rc < 0) return rc;

  TorsaCore_Flow_Join* join = &flow->join;
  rc = dspctx_findNodeByType(host->dsp, flow->node, TORSACORE_NODE_JOIN, &join->head.node);
  if (rc < 0) return rc;
  join->head.enabled = 1;
  join->head.kind = TORSACORE_PLACED_JOIN;
  join->head.dsp = flow->dsp;
  join->type = 0;
  join->modelId = TORSACORE_MODEL_JOIN_MIX;
  flow->joinActive = 0;
  rc = ensureModel(host, join->head.node, TORSACORE_MODEL_JOIN_MIX);
  if (rc < 0) return rc;
  rc = dspflow_loadJoinModel(host, join, TORSACORE_MODEL_JOIN_MIX, false);
  if (rc < 0) return rc;
  return dspflow_registerBlock(host, &join->head);
}

}  // namespace

// Wipes the struct without looking at it, so calling this on a live host would lose its three
// allocations. The DSP instance is only borrowed: dspflow_destroyHost does not release it.
TorsaCore_Result dspflow_createHost(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Instance* dsp) {
  std::memset(host, 0, sizeof *host);
  host->dsp = dsp;
  host->data = static_cast<TorsaCore_Flow_Data*>(util_poolAlloc(sizeof(TorsaCore_Flow_Data)));
  host->edit = static_cast<TorsaCore_Flow_Edit_State*>(util_poolAlloc(sizeof(TorsaCore_Flow_Edit_State)));
  host->batch = static_cast<TorsaCore_Flow_Batch*>(util_poolAlloc(sizeof(TorsaCore_Flow_Batch)));
  if (!host->data || !host->edit || !host->batch) {
    dspflow_destroyHost(host);
    return TORSACORE_E_NO_RECORD;
  }
  std::memset(host->data, 0, sizeof *host->data);
  // The zeroed cond is what tells dspflow_init that the lock and condition still have to be
  // created.
  std::memset(host->edit, 0, sizeof *host->edit);
  std::memset(host->batch, 0, sizeof *host->batch);
  return TORSACORE_OK;
}

// Frees what the host owns, but not the host struct itself. With data and edit set to null at the
// end, a later dspflow_init on it returns TORSACORE_E_BAD_ARG.
void dspflow_destroyHost(TorsaCore_Flow_Host* host) {
  // Destroying a host that is not the current one leaves the current one in place.
  if (g_currentHost == host) g_currentHost = nullptr;
  if (host->edit) {
    // One pointer stands for both objects: dspflow_init leaves cond set only when the mutex exists
    // too.
    if (host->edit->cond) {
      os_condDestroy(host->edit->cond);
      os_mutexDestroy(&host->edit->lock);
    }
    util_poolFree(host->edit, sizeof(TorsaCore_Flow_Edit_State));
  }
  util_poolFree(host->data, sizeof(TorsaCore_Flow_Data));
  util_poolFree(host->batch, sizeof(TorsaCore_Flow_Batch));
  host->data = nullptr;
  host->edit = nullptr;
  host->batch = nullptr;
}

// Prepares the edit state, loads the application program onto the root node, then binds and routes
// each DSP. An error returns at once and leaves the finished steps in place; the memory stays with
// the host until dspflow_destroyHost.
TorsaCore_Result dspflow_init(TorsaCore_Flow_Host* host) {
  if (host == nullptr || host->data == nullptr || host->edit == nullptr || host->dsp == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  TorsaCore_Flow_Data* data = host->data;
  data->allBypass = 0;
  // Needed early, since dspflow_rebindDsp checks its index against this count and
  // dspflow_checkModelLimits wants at least two DSPs for loopers and returns.
  data->dspCount = TORSACORE_FLOW_DSPS;
  TorsaCore_Result rc = dspctx_loadSpecialModels(host);
  if (rc < 0) return rc;

  TorsaCore_Flow_Edit_State* edit = host->edit;
  // On a repeated call the existing lock and condition are kept; creating them again would leak
  // the first pair.
  if (edit->cond == nullptr) {
    rc = os_mutexInit(&edit->lock);
    if (rc < 0) return rc;
    rc = os_condCreate(&edit->cond);
    if (rc < 0) {
      // Undoes the mutex and resets cond, so dspflow_destroyHost skips both and another
      // dspflow_init can start over.
      os_mutexDestroy(&edit->lock);
      edit->cond = nullptr;
      return rc;
    }
  }
  edit->busy = 0;
  edit->readers = 0;
  // The table has to be empty before the DSPs are bound, because their ports, splits and joins
  // register during dspflow_initDsp. The loop variable is a reference so that the slots themselves
  // are cleared.
  for (TorsaCore_Placed_Block*& entry : edit->table) entry = nullptr;
  edit->nextFree = 0;

  TorsaCore_Dsp_Instance* dsp = host->dsp;
  if (dsp->engineCount == 0 || dsp->links == nullptr) return TORSACORE_E_NOT_READY;
  // Starting at -1 means a search that succeeds without setting an entry still ends in
  // TORSACORE_E_NOT_FOUND.
  int32_t entry = -1;
  rc = res_findProgramEntry(&dsp->entryIndex, &entry);
  if (rc < 0) return rc;
  if (entry < 0) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Model_Db_Record app;
  rc = dspctx_findModelRecord(&dsp->modelDb, entry, &app);
  if (rc < 0) return rc;
  TorsaCore_Program_Record* root = dspctx_rootNode(&dsp->links[0]);
  if (root == nullptr) return TORSACORE_E_NOT_READY;
  ImmediateValues immediate(host, 0);
  // The DSP nodes are looked up beneath root in the loop below, so the program must be loaded
  // first.
  rc = res_loadModel(dsp, root, &app);
  if (rc < 0) return rc;

  for (int32_t d = 0; d < TORSACORE_FLOW_DSPS; ++d) {
    TorsaCore_Dsp_Flow* flow = &data->dsps[d];
    TorsaCore_Program_Record* node = nullptr;
    rc = dspctx_findNodeByType(dsp, root, TORSACORE_NODE_DSP0 + d, &node);
    if (rc < 0) return rc;
    rc = dspflow_initDsp(host, flow, d, node);
    if (rc < 0) return rc;
    // Starting routes: input path 0 takes source 1 on DSP 0 but 0 on DSP 1, output path 0 goes to
    // sink 1 on both, and path 1 has 0 at both ends.
    struct Route {
      bool output;
      int32_t path;
      int32_t value;
    } routes[4] = {{false, 0, d == 0 ? 1 : 0}, {false, 1, 0}, {true, 0, 1}, {true, 1, 0}};
    for (const Route& route : routes) {
      rc = dspflow_beginEdit(host);
      if (rc < 0) return rc;
      rc = route.output ? dspflow_setOutputSink(host, flow, route.path, route.value)
                        : dspflow_setInputSource(host, flow, route.path, route.value);
      // The edit is closed before rc is tested; returning first would leave it open after a failed
      // route.
      dspflow_endEdit(host);
      if (rc < 0) return rc;
    }
  }
  // Reached only when both DSPs are bound and routed, so a failed start never replaces the current
  // host.
  dspflow_setCurrentHost(host);
  return TORSACORE_OK;
}

// Rebuilds the whole record from zero, losing its blocks, counts and claims. Table entries that
// point into an already used record must be dropped beforehand, as dspflow_rebindDsp does.
TorsaCore_Result dspflow_initDsp(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t dsp,
                                 TorsaCore_Program_Record* dspNode) {
  if (dspNode == nullptr || dsp < 0 || dsp > 1) return TORSACORE_E_BAD_ARG;
  std::memset(flow, 0, sizeof *flow);
  flow->node = dspNode;
  flow->dsp = dsp;
  flow->ordinaryCount = TORSACORE_FLOW_ORDINARY;
  flow->length1 = TORSACORE_FLOW_SLOTS;
  TorsaCore_Dsp_Instance* instance = host->dsp;
  for (int32_t p = 0; p < TORSACORE_DSP_PARAMS; ++p) {
    TorsaCore_Result rc = dspctx_findNodeEntry(instance, dspNode, kDspParams[p], &flow->inlets[p]);
    if (rc < 0) return rc;
  }
  // Sets only the order of the lookups: each chain still fills its own index c, with the ids from
  // row c of both tables.
  const int32_t chainOrder[TORSACORE_FLOW_CHAINS] = {0, 3, 1, 2};
  for (int32_t c : chainOrder) {
    TorsaCore_Flow_Chain* chain = &flow->chains[c];
    chain->dsp = flow;
    for (int32_t s = 0; s < TORSACORE_FLOW_SLOTS; ++s) {
      TorsaCore_Chain_Entry* entry = &chain->entries[s];
      TorsaCore_Result rc = dspctx_findNodeByType(instance, dspNode, kSlotTypes[c][s], &entry->slotNode);
      if (rc < 0) return rc;
      rc = dspctx_findNodeEntry(instance, dspNode, kSlotParams[c][s], &entry->inlet);
      if (rc < 0) return rc;
      // With chain->dsp this lets code climb from an entry to its chain and its DSP. These
      // pointers aim into the record itself, so a flow must not be copied or moved.
      entry->chain = chain;
      entry->block = nullptr;
      entry->flags = 0;
    }
  }
  TorsaCore_Result rc = bindBlockRecords(host, flow);
  if (rc < 0) return rc;
  rc = bindPorts(host, flow);
  if (rc < 0) return rc;
  rc = bindSplitAndJoin(host, flow);
  if (rc < 0) return rc;
  flow->topology = 0;
  flow->muteCount = 1;
  return dspflow_setDspMuted(host, flow, false);
}

// The node is looked up before anything is changed, so an unknown DSP leaves record and table as
// they were. The routes that dspflow_init sets after binding are not set here.
TorsaCore_Result dspflow_rebindDsp(TorsaCore_Flow_Host* host, int32_t dsp) {
  if (dsp < 0 || dsp >= host->data->dspCount) return TORSACORE_E_BAD_ARG;
  TorsaCore_Program_Record* root = dspctx_rootNode(&host->dsp->links[0]);
  TorsaCore_Program_Record* node = nullptr;
  TorsaCore_Result rc = dspctx_findNodeByType(host->dsp, root, TORSACORE_NODE_DSP0 + dsp, &node);
  if (rc < 0) return rc;
  // The rebuilt record registers its fixed things afresh; the table must not
  // keep pointing at them (or at its forgotten blocks) under the old indices.
  TorsaCore_Dsp_Flow* flow = &host->data->dsps[dsp];
  ImmediateValues immediate(host, dsp);
  const char* first = reinterpret_cast<const char*>(flow);
  for (TorsaCore_Placed_Block*& entry : host->edit->table) {
    const char* at = reinterpret_cast<const char*>(entry);
    // Ports, split, join and blocks are all members of the flow record, so an address range test
    // finds every entry that belongs to it, whatever its kind. Entries of the other DSP lie
    // outside the range and stay.
    if (entry && at >= first && at < first + sizeof *flow) entry = nullptr;
  }
  return dspflow_initDsp(host, flow, dsp, node);
}

void dspflow_setCurrentHost(TorsaCore_Flow_Host* host) { g_currentHost = host; }

// Null until a start has succeeded or a host was set by hand, and again after the current host is
// destroyed.
TorsaCore_Flow_Host* dspflow_getCurrentHost(void) { return g_currentHost; }
