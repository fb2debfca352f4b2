// What nodes read of their engine: the engine audio record, reached through
// the environment's graph.
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/nodes/node_types.h"

bool node_immediate(const TorsaCore_Node* node) {
  const TorsaCore_Graph* graph = node->env != nullptr ? node->env->graph : nullptr;
  if (graph == nullptr || graph->audio == nullptr) return false;
  return graph->audio->immediateParams != 0 || graph->audio->engineValue16 != 0;
}
