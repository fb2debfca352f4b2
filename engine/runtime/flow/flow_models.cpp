// Loading models into placed things: a processing block's container and
// half node, the path inputs and outputs, the split and the join.
#include <cstring>

#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_host.h"

namespace {

// Loads models for placed things and keeps the host's records in step with their DSP nodes. The
// loaders share one path: they read the parameter entries from a node into a table of default
// values, store the count, and may then send that table to the node. A block has a container node
// plus one node for each half, and it gets its mirrored switch and setting values back after a
// load. For the split and the join, the load and set functions call each other: set puts a new
// model into the node and records its id, and load then fills the table. The reset and resend
// functions at the end build on these loaders.
enum { kSwitch0 = 209, kSwitch1 = 161, kSetting0 = 171, kSetting1 = 214 };

// Must accept the same ids as splitTypeOf. An id accepted here but unknown there would get into
// the node through dspflow_setSplitModel and then be refused by dspflow_loadSplitModel.
bool isSplitModel(int32_t id) { return id == 685 || id == 665 || id == 676 || id == 695; }
bool isJoinModel(int32_t id) { return id == 629 || id == 657; }

// Gives the type stored in the split record, so 676 yields 2. The -1 for other ids is what
// dspflow_loadSplitModel tests before it touches the table.
int32_t splitTypeOf(int32_t id) {
  switch (id) {
    case 685: return 0;
    case 665: return 1;
    case 676: return 2;
    case 695: return 3;
    default: return -1;
  }
}

// Fills one table row from its entry, with the default as the current value. Text and array values
// point at the row's own storage, so a plain struct copy of a row would still point into the old
// one; dspflow_copyParams exists for that reason.
void initParam(TorsaCore_Flow_Param* param, const TorsaCore_Param_Entry& entry) {
  param->id = entry.id;
  param->entry = entry;
  param->storage = 0;
  param->value.kind = entry.kind;
  param->value.word = 0;
  if (entry.kind == TORSACORE_VALUE_KIND_TEXT) {
    // The default's four bytes, as a text of at most three characters.
    std::memcpy(&param->storage, &entry.defaultValue, sizeof param->storage);
    // The fourth byte is overwritten with the end mark, so default bytes 'a' 'b' 'c' 'd' become
    // the text "abc".
    reinterpret_cast<char*>(&param->storage)[3] = 0;
    param->value.text = reinterpret_cast<char*>(&param->storage);
  } else if (entry.kind == TORSACORE_VALUE_KIND_ARRAY) {
    // Only one word of storage stands behind an array value. It starts at zero, and the entry's
    // default is not used.
    param->value.array = &param->storage;
  } else {
    param->value.word = entry.defaultValue;
  }
}

// Reads n parameter entries of the node's model into a value table.
TorsaCore_Result readTable(TorsaCore_Flow_Host* host, TorsaCore_Program_Record* node, uint32_t n,
                           TorsaCore_Flow_Param* table) {
  // The tables have a fixed size, so a model with too many parameters is refused before the first
  // row is written.
  if (n > TORSACORE_FLOW_PARAMS) return TORSACORE_E_NO_ROOM;
  for (uint32_t i = 0; i < n; ++i) {
    TorsaCore_Param_Entry entry;
    TorsaCore_Result rc = dspctx_readParamEntry(host->dsp, node, &entry, static_cast<int32_t>(i));
    if (rc < 0) return rc;
    initParam(&table[i], entry);
  }
  return TORSACORE_OK;
}

// Sends in table order and stops at the first error, so the values before the failing one have
// already reached the node.
TorsaCore_Result sendTable(TorsaCore_Program_Record* node, const TorsaCore_Flow_Param* table, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    TorsaCore_Result rc = dspctx_setNodeValue(node, table[i].entry.inletId, &table[i].value);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

// No model is loaded into the node here: the count and the entries are read from whatever the node
// holds, while modelId only selects the catalog info. The count is stored after the table has been
// read in full.
TorsaCore_Result loadPortModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Port* port, int32_t modelId, bool send) {
  TorsaCore_Result rc = catalog_getModelInfo(modelId, &port->info);
  if (rc < 0) return rc;
  uint32_t n = dspctx_getParamCount(host->dsp, port->head.node);
  rc = readTable(host, port->head.node, n, port->params);
  if (rc < 0) return rc;
  port->paramCount = n;
  return send ? sendTable(port->head.node, port->params, n) : TORSACORE_OK;
}

TorsaCore_Result readSplitTable(TorsaCore_Flow_Host* host, TorsaCore_Flow_Split* split) {
  uint32_t n = dspctx_getParamCount(host->dsp, split->head.node);
  TorsaCore_Result rc = readTable(host, split->head.node, n, split->params);
  if (rc < 0) return rc;
  split->paramCount = n;
  for (uint32_t i = 0; i < n; ++i) {
    // Remembers the inlet of the bypass parameter, which dspflow_setSplitModel writes to when it
    // switches the split on.
    if (split->params[i].id == TORSACORE_PARAM_SPLIT_BYPASS) {
      split->bypassInlet = split->params[i].entry.inletId;
      split->hasBypass = 1;
    }
  }
  return TORSACORE_OK;
}

TorsaCore_Result readJoinTable(TorsaCore_Flow_Host* host, TorsaCore_Flow_Join* join) {
  uint32_t n = dspctx_getParamCount(host->dsp, join->head.node);
  TorsaCore_Result rc = readTable(host, join->head.node, n, join->params);
  if (rc < 0) return rc;
  join->paramCount = n;
  return TORSACORE_OK;
}

bool hasType(const TorsaCore_Value& value) { return value.kind != 0; }

}  // namespace

TorsaCore_Result dspflow_loadBlockModel(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block,
                                        const TorsaCore_Model_Key* model) {
  // Clears what the previous model left. Until a half is loaded again its parameter count is 0, so
  // resolveThing reports an empty table and dspflow_setBlockParams refuses every index.
  for (int32_t h = 0; h < 2; ++h) {
    block->info[h].modelId = -1;
    block->info[h].countA = 0;
    block->info[h].stereo = 0;
    block->info[h].paramCount = 0;
    block->paramCount[h] = 0;
  }
  // Cleared first and set again only by the branches that choose the special container, so the
  // flag follows the new model and not the previous one.
  block->flags &= ~TORSACORE_RECORD_SPECIAL;
  int32_t kind = model->blockKind;
  block->blockKind = kind;
  int32_t halves = kind == 0 ? 0 : (kind == 16 || kind == 18) ? 2 : 1;

  int32_t container = TORSACORE_MODEL_CONTAINER;
  int32_t bypassParam = TORSACORE_PARAM_BYPASS;
  if ((kind >= 1 && kind <= 14) || (kind >= 23 && kind <= 30)) {
    // Blocks of kinds 8 to 14 start from fixed settings on half 0: false, false, true, false. The
    // kinds must be set along with the words, because dspflow_storeValue goes by the kind of the
    // record it writes to.
    if (kind >= 8 && kind <= 14) {
      TorsaCore_Block_Settings& s = block->settings[0];
      s.key[0] = -53248;
      s.key[1] = 0;
      const int32_t words[4] = {0, 0, 1, 0};
      for (int32_t v = 0; v < 4; ++v) {
        s.values[v].kind = TORSACORE_VALUE_KIND_BOOL;
        s.values[v].word = static_cast<uint32_t>(words[v]);
      }
    }
    if (dspctx_isSpecialModel(model->modelId)) {
      container = TORSACORE_MODEL_SPECIAL;
      block->flags |= TORSACORE_RECORD_SPECIAL;
    }
  } else if (kind == 17) {
    // This container is asked for its bypass under another parameter id, so the container and
    // bypassParam have to be chosen together for the lookup below.
    container = TORSACORE_MODEL_CABINET_CONTAINER;
    bypassParam = TORSACORE_PARAM_SPLIT_BYPASS;
  } else if (kind == 19 || kind == 20) {
    container = TORSACORE_MODEL_CONTAINER;
  } else if (kind == 21) {
    container = TORSACORE_MODEL_SPECIAL;
    block->flags |= TORSACORE_RECORD_SPECIAL;
  } else {
    return TORSACORE_E_UNSUPPORTED;
  }

  TorsaCore_Program_Record* node = block->head.node;
  bool find = false;
  // Reloading the container is skipped when the block already has the right one and its first half
  // node is known. Otherwise the bypass inlet is looked up anew, and `find` makes dspflow_loadHalf
  // look for the half nodes again, since the stored ones belong to the earlier load.
  if (container != block->container || block->half[0] == nullptr) {
    TorsaCore_Result rc = dspctx_loadNodeModel(host->dsp, node, container);
    if (rc < 0) return rc;
    rc = dspctx_findNodeEntry(host->dsp, node, bypassParam, &block->bypassInlet);
    if (rc < 0) return rc;
    // Recorded only after both calls succeeded, so a container that failed to load is not taken
    // for the current one.
    block->container = container;
    find = true;
  }
  for (int32_t h = 0; h < halves; ++h) {
    TorsaCore_Result rc = dspflow_loadHalf(host, block, h, TORSACORE_NODE_HALF, h == 0 ? model->modelId : model->secondId,
                                           find);
    if (rc < 0) return rc;
  }

  TorsaCore_Value bypass;
  dspflow_makeIntValue(&bypass, kind == 22 ? 3 : 0);
  TorsaCore_Result rc = dspctx_setNodeValue(node, block->bypassInlet, &bypass);
  if (rc < 0) return rc;
  // Kept beside the node's value because dspflow_sendStereoMode reads it: while it is 0, a stereo
  // change is not sent.
  block->bypassValue = bypass.i;
  if (kind == 22) {
    block->head.enabled &= ~1u;
  } else {
    block->head.enabled |= 1u;
  }

  // Loading has put the model's defaults into the tables, so values mirrored at block level are
  // put back here, into the node first and then into the table. A setting is used once it has a
  // kind. A switch is used only when its flag is nonzero, so a switch mirrored as false leaves the
  // model's own default in place.
  for (int32_t h = 0; h < halves; ++h) {
    for (uint32_t i = 0; i < block->paramCount[h]; ++i) {
      TorsaCore_Flow_Param& param = block->params[h][i];
      const TorsaCore_Value* source = nullptr;
      if (param.id == kSetting0 && hasType(block->mirrored[0].settingValue)) source = &block->mirrored[0].settingValue;
      if (param.id == kSetting1 && hasType(block->mirrored[1].settingValue)) source = &block->mirrored[1].settingValue;
      if (param.id == kSwitch0 && block->switchFlag[0]) source = &block->mirrored[0].switchValue;
      if (param.id == kSwitch1 && block->switchFlag[1]) source = &block->mirrored[1].switchValue;
      if (source == nullptr) continue;
      rc = dspctx_setNodeValue(block->half[h], param.entry.inletId, source);
      if (rc < 0) return rc;
      dspflow_storeValue(&param.value, source);
    }
  }
  return catalog_getModelCost(model, &block->cost);
}

TorsaCore_Result dspflow_loadHalf(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block, int32_t half,
                                  int32_t halfType, int32_t modelId, bool findNode) {
  if (half < 0 || half > 1) return TORSACORE_E_RANGE;
  TorsaCore_Result rc;
  // The node is looked up when the container was just loaded or when this half has none yet;
  // otherwise the stored pointer is used again.
  if (findNode || block->half[half] == nullptr) {
    rc = dspctx_findNodeByType(host->dsp, block->head.node, halfType, &block->half[half]);
    if (rc < 0) return rc;
  }
  TorsaCore_Program_Record* node = block->half[half];
  rc = dspctx_loadNodeModel(host->dsp, node, modelId);
  if (rc < 0) return rc;
  rc = catalog_getModelInfo(modelId, &block->info[half]);
  if (rc < 0) return rc;
  uint32_t n = static_cast<uint32_t>(block->info[half].paramCount);
  // The catalog's parameter count is used except for block kind 22 and models whose info kind is
  // 19, where the loaded node is asked. This must come after the model load, or the node would
  // answer for its former model.
  if (block->blockKind == 22 || block->info[half].kind == 19) n = dspctx_getParamCount(host->dsp, node);
  rc = readTable(host, node, n, block->params[half]);
  if (rc < 0) return rc;
  block->paramCount[half] = n;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_loadInputModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Port* input, bool send) {
  return loadPortModel(host, input, TORSACORE_MODEL_INPUT, send);
}

TorsaCore_Result dspflow_loadOutputModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Port* output, bool send) {
  return loadPortModel(host, output, TORSACORE_MODEL_OUTPUT, send);
}

TorsaCore_Result dspflow_loadSplitModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Split* split, int32_t modelId,
                                        bool send) {
  TorsaCore_Result rc = catalog_getModelInfo(modelId, &split->info);
  if (rc < 0) return rc;
  // A different model goes through dspflow_setSplitModel, which records the new id and calls back
  // here. The ids then match, so the second pass takes the path below and the recursion ends after
  // one round. On that way the table is sent whatever `send` says.
  if (modelId != split->modelId) {
    TorsaCore_Flow_Model model = {splitTypeOf(modelId), modelId};
    return dspflow_setSplitModel(host, split->head.index, &model);
  }
  int32_t type = splitTypeOf(modelId);
  if (type < 0) return TORSACORE_E_NOT_READY;
  split->type = type;
  rc = readSplitTable(host, split);
  if (rc < 0) return rc;
  return send ? sendTable(split->head.node, split->params, split->paramCount) : TORSACORE_OK;
}

TorsaCore_Result dspflow_loadJoinModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Join* join, int32_t modelId,
                                       bool send) {
  TorsaCore_Result rc = catalog_getModelInfo(modelId, &join->info);
  if (rc < 0) return rc;
  // Same pattern as the split: with the id already recorded only the table is read, while another
  // id goes through dspflow_setJoinModel and comes back here with equal ids.
  if (modelId == join->modelId) {
    join->type = 0;
    rc = readJoinTable(host, join);
    if (rc < 0) return rc;
    return send ? sendTable(join->head.node, join->params, join->paramCount) : TORSACORE_OK;
  }
  if (!isJoinModel(modelId)) return TORSACORE_E_NOT_READY;
  TorsaCore_Flow_Model model = {0, modelId};
  return dspflow_setJoinModel(host, join->head.index, &model);
}

TorsaCore_Result dspflow_setSplitModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Model* model) {
  TorsaCore_Flow_Split* split = nullptr;
  TorsaCore_Result rc = dspflow_getSplit(host, index, &split);
  if (rc < 0) return rc;
  if (model->modelId != split->modelId) {
    rc = dspctx_loadNodeModel(host->dsp, split->head.node, model->modelId);
    if (rc < 0) return rc;
    if (!isSplitModel(model->modelId)) return TORSACORE_E_BAD_ARG;
    split->modelId = model->modelId;
    // Provisional: the load below sets the type again from the model id. That matters when the
    // call comes from dspflow_setBlockModel, which passes a block kind in this field.
    split->type = model->type;
    // Looked up again after the load because the inlet belongs to the new model. The last line of
    // this function writes to it.
    rc = dspctx_findNodeEntry(host->dsp, split->head.node, TORSACORE_PARAM_SPLIT_BYPASS, &split->bypassInlet);
    if (rc < 0) return rc;
    split->hasBypass = 1;
  }
  rc = dspflow_loadSplitModel(host, split, model->modelId, true);
  if (rc < 0) return rc;
  // Setting a model also switches the split on: the enabled bit is set here and the bypass is sent
  // as false, even if the model was already the current one.
  split->head.enabled |= 1u;
  TorsaCore_Value off;
  dspflow_makeBoolValue(&off, false);
  return dspctx_setNodeValue(split->head.node, split->bypassInlet, &off);
}

TorsaCore_Result dspflow_setJoinModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Model* model) {
  TorsaCore_Flow_Join* join = nullptr;
  TorsaCore_Result rc = dspflow_getJoin(host, index, &join);
  if (rc < 0) return rc;
  if (model->modelId != join->modelId) {
    rc = dspctx_loadNodeModel(host->dsp, join->head.node, model->modelId);
    if (rc < 0) return rc;
    if (!isJoinModel(model->modelId)) return TORSACORE_E_BAD_ARG;
    join->modelId = model->modelId;
    join->type = 0;
  }
  // As with the split, choosing a model enables the join, also when the id does not change. There
  // is no bypass value to send.
  join->head.enabled |= 1u;
  return dspflow_loadJoinModel(host, join, model->modelId, true);
}

TorsaCore_Result dspflow_setBlockModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Model_Key* model,
                                       bool load) {
  TorsaCore_Placed_Block* placed = nullptr;
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  // The split and the join take a plain type and id pair, so the key's second model is dropped for
  // them. `load` matters only for processing blocks.
  TorsaCore_Flow_Model fixed = {model->blockKind, model->modelId};
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: return dspflow_changeBlockModel(host, index, model, load);
    case TORSACORE_PLACED_SPLIT: return dspflow_setSplitModel(host, index, &fixed);
    case TORSACORE_PLACED_JOIN: return dspflow_setJoinModel(host, index, &fixed);
    case 0:
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: return TORSACORE_E_UNSUPPORTED;
    default: return TORSACORE_OK;
  }
}

TorsaCore_Result dspflow_resetPlacedDefaults(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  TorsaCore_Result first = TORSACORE_OK;
  // Keeps the first error while the remaining steps still run: results 0, -3, -5 leave -3. An
  // input that fails therefore doesn't stop the outputs and the split from being reset.
  auto keep = [&first](TorsaCore_Result rc) {
    if (first >= 0 && rc < 0) first = rc;
  };
  for (int32_t path = 0; path < 2; ++path) {
    keep(dspflow_loadInputModel(host, &flow->input[path], true));
    keep(dspflow_loadOutputModel(host, &flow->output[path], true));
  }
  // With `send` false, a split that already has this model only gets its table read again. A split
  // with another model is changed and sent in full by dspflow_setSplitModel.
  keep(dspflow_loadSplitModel(host, &flow->split, TORSACORE_MODEL_SPLIT_Y, false));
  TorsaCore_Flow_Join* join = &flow->join;
  TorsaCore_Result rc = catalog_getModelInfo(TORSACORE_MODEL_JOIN_MIX, &join->info);
  // The one step that ends the reset early. An error kept from before still wins over this one.
  if (rc < 0) return first < 0 ? first : rc;
  if (join->modelId != TORSACORE_MODEL_JOIN_MIX) {
    TorsaCore_Flow_Model model = {0, TORSACORE_MODEL_JOIN_MIX};
    keep(dspflow_setJoinModel(host, join->head.index, &model));
  } else {
    join->type = 0;
    keep(readJoinTable(host, join));
  }
  return first;
}

TorsaCore_Result dspflow_resendBlockParams(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block) {
  int32_t index = block->head.index;
  TorsaCore_Block_Record* placed = nullptr;
  // `placed` is not used further; the call makes sure that the index leads to a block before
  // anything is changed.
  TorsaCore_Result rc = dspflow_getBlock(host, index, &placed);
  if (rc < 0) return rc;
  TorsaCore_Model_Key model;
  dspflow_getBlockModelRecord(block, &model);
  // Read before the load, because dspflow_loadBlockModel sets the enabled bit. The last line puts
  // the old state back.
  bool enabled = (block->head.enabled & 1u) != 0;
  // Each call keeps its own copies: calls for different instances may run
  // at once.
  TorsaCore_Flow_Param saved[2][TORSACORE_FLOW_PARAMS];
  TorsaCore_Block_Settings settings[2];
  for (int32_t h = 0; h < 2; ++h) {
    // The load overwrites the block's tables and settings, so both are saved first.
    // dspflow_copyParams makes the saved texts point into the copies; otherwise they would show
    // the new defaults after the load.
    dspflow_copyParams(saved[h], block->params[h], TORSACORE_FLOW_PARAMS);
    settings[h] = block->settings[h];
  }
  rc = dspflow_loadBlockModel(host, block, &model);
  if (rc < 0) return rc;
  for (int32_t h = 0; h < 2; ++h) {
    // Only parameters the model has can be sent; array values are not kept
    // whole in the table, so they are not sent from it.
    for (uint32_t i = 0; i < block->paramCount[h]; ++i) {
      if (saved[h][i].value.kind == TORSACORE_VALUE_KIND_ARRAY) continue;
      TorsaCore_Flow_Item item = {h, static_cast<int32_t>(i), saved[h][i].value};
      rc = dspflow_setBlockParams(host, index, &item, 1);
      if (rc < 0) return rc;
    }
    // The load has left bypassValue at 0, so for kinds 8 to 14 this stores the setting without
    // sending it. Unsupported is let through because applySetting returns it for a value that it
    // did store but that waits for the next model load.
    for (int32_t c = 0; c < block->info[h].stereo; ++c) {
      TorsaCore_Flow_Item item = {h, c, settings[h].values[c]};
      rc = dspflow_setBlockSettings(host, index, &item, 1);
      if (rc < 0 && rc != TORSACORE_E_UNSUPPORTED) return rc;
    }
  }
  return dspflow_setBlockBypass(host, index, enabled);
}
