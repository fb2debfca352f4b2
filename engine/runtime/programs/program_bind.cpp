// Binding a program image to a graph port: checking it, setting the ports
// up, building the instance tree, fixing ids up, binding ports and values.
#include <cstring>

#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/programs/program.h"
#include "engine/runtime/programs/program_internal.h"

using namespace prog_int;

namespace {

// Header words.
enum : uint32_t {
  H_VERSION = 0, H_FLAGS = 1, H_SETUP = 2, H_SETUP_COUNT = 3, H_FIXUPS = 4, H_FIXUP_COUNT = 5, H_ROOT = 6,
  H_PORT_BINDINGS = 8, H_PORT_BINDING_COUNT = 9, H_VALUE_BINDINGS = 10, H_VALUE_BINDING_COUNT = 11,
};

struct Bind {
  TorsaCore_Program_Context* ctx;
  TorsaCore_Program_Image img;
  TorsaCore_Graph_Port* port;  // the port the image is bound to
  TorsaCore_Program_Instance* target;
  uint32_t handle;
  uint32_t setupSeen;  // set-up entries walked so far
};

// A table of `count` entries of `words` words starting at word `offset`.
bool tableFits(const TorsaCore_Program_Image* img, uint32_t offset, uint32_t count, uint32_t words) {
  if (offset >= img->count) return false;
  return at(img, offset, uint64_t{count} * words) != nullptr;
}

TorsaCore_Result walkSetup(Bind* b, uint64_t offset, TorsaCore_Graph_Port* port, uint32_t depth) {
  const uint32_t* e = at(&b->img, offset, PROG_SETUP_WORDS);
  if (e == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  // A tree that goes on past its declared size cannot match it; stopping
  // here also ends trees whose entries lead back to themselves.
  if (++b->setupSeen > b->img.words[H_SETUP_COUNT]) return TORSACORE_E_PROG_SETUP_COUNT;
  if (depth > PROG_MAX_DEPTH) return TORSACORE_E_NO_ROOM;
  if (e[0] != 0) {
    if ((graph_portFlags(port) & GRAPH_PORT_SUBGRAPH) == 0) return TORSACORE_E_PROG_MISSING;
    port = graph_childPort(port, e[0]);
    if (port == nullptr) return TORSACORE_E_PROG_MISSING;
  }
  if (e[1] != 0 && e[1] != 0xFFFFFFFFu) {
    port = prog_retype(b->ctx, port, e[1]);
    if (port == nullptr) return TORSACORE_E_PROG_MISSING;
  }
  const uint32_t childOffset = e[2];
  const uint32_t childCount = e[3];
  if (childOffset > b->img.count) return TORSACORE_E_PROG_OUTSIDE;
  for (uint32_t j = 0; j < childCount; ++j) {
    const TorsaCore_Result rc = walkSetup(b, uint64_t{childOffset} + uint64_t{j} * PROG_SETUP_WORDS, port, depth + 1);
    if (rc != TORSACORE_OK) return rc;
  }
  return TORSACORE_OK;
}

// A counted path from its offset: the offset and the path's end must both
// lie inside the image.
const uint32_t* countedPath(const Bind* b, uint32_t offset) {
  if (offset >= b->img.count) return nullptr;
  const uint64_t end = uint64_t{offset} + b->img.words[offset];
  if (end >= b->img.count) return nullptr;
  return b->img.words + offset;
}

TorsaCore_Result applyFixups(Bind* b) {
  const uint32_t* w = b->img.words;
  const uint32_t* table = b->img.words + w[H_FIXUPS];
  for (uint32_t k = 0; k < w[H_FIXUP_COUNT]; ++k) {
    const uint32_t kind = table[k * PROG_FIXUP_WORDS];
    const uint32_t slotOffset = table[k * PROG_FIXUP_WORDS + 1];
    if (kind != PROG_FIXUP_PORT && kind != PROG_FIXUP_INSTANCE) return TORSACORE_E_PROG_FIXUP_KIND;
    if (slotOffset >= b->img.count) return TORSACORE_E_PROG_OUTSIDE;
    uint32_t* slot = b->img.words + slotOffset;
    const uint32_t* path = countedPath(b, *slot);
    if (path == nullptr) return TORSACORE_E_PROG_OUTSIDE;
    if (kind == PROG_FIXUP_PORT) {
      TorsaCore_Graph_Port* port = graph_findPortByPath(b->port, path + 1, path[0]);
      if (port == nullptr) return TORSACORE_E_PROG_MISSING;
      *slot = graph_handleFromPort(b->ctx->graph, port);
    } else {
      TorsaCore_Program_Instance* root = b->ctx->arenas.root;
      TorsaCore_Program_Instance* inst = prog_resolvePath(root, path);
      if (inst == nullptr) return TORSACORE_E_PROG_MISSING;
      *slot = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(inst) - reinterpret_cast<uint8_t*>(root));
    }
  }
  return TORSACORE_OK;
}

TorsaCore_Node_Env environment(const Bind* b, uint32_t handle) {
  TorsaCore_Node_Env env;
  env.timers = &b->ctx->timers;
  env.tickMs = PROG_TICK_MS;
  env.portHandle = handle;
  env.flags = 0;
  env.graph = b->ctx->graph;
  return env;
}

TorsaCore_Result bindPorts(Bind* b) {
  const uint32_t* w = b->img.words;
  const uint32_t* table = w + w[H_PORT_BINDINGS];
  for (uint32_t k = 0; k < w[H_PORT_BINDING_COUNT]; ++k) {
    const uint32_t* portPath = countedPath(b, table[k * PROG_PORT_BINDING_WORDS]);
    const uint32_t* instancePath = countedPath(b, table[k * PROG_PORT_BINDING_WORDS + 1]);
    if (portPath == nullptr || instancePath == nullptr) return TORSACORE_E_PROG_OUTSIDE;
    TorsaCore_Graph_Port* port = graph_findPortByPath(b->port, portPath + 1, portPath[0]);
    TorsaCore_Program_Instance* inst = prog_resolvePath(b->target, instancePath);
    if (port == nullptr || inst == nullptr) return TORSACORE_E_PROG_MISSING;
    graph_setBoundProgram(b->ctx->graph, port, inst);
    const TorsaCore_Node_Env env = environment(b, graph_handleFromPort(b->ctx->graph, port));
    prog_setEnvironment(inst, &env);
  }
  return TORSACORE_OK;
}

TorsaCore_Result bindValues(Bind* b) {
  const uint32_t* w = b->img.words;
  const uint32_t* table = w + w[H_VALUE_BINDINGS];
  for (uint32_t k = 0; k < w[H_VALUE_BINDING_COUNT]; ++k) {
    const uint32_t* e = table + k * PROG_VALUE_BINDING_WORDS;
    // The value starts one word after its offset.
    const uint32_t* value = e[2] < b->img.count ? at(&b->img, uint64_t{e[2]} + 1, 1) : nullptr;
    if (value == nullptr) return TORSACORE_E_PROG_OUTSIDE;
    TorsaCore_Graph_Port* port = graph_portFromHandle(b->ctx->graph, e[0]);
    const TorsaCore_Result rc = (e[3] & PROG_VALUE_SET_PORT) != 0
                                    ? graph_setPortValue(b->ctx->graph, port, e[1], value)
                                    : graph_sendToPort(b->ctx->graph, port, e[1], value);
    if (rc < 0) return TORSACORE_E_PROG_VALUE_BINDING;
  }
  return TORSACORE_OK;
}

// The header's own tables must lie in the image before anything is done.
TorsaCore_Result checkHeader(const Bind* b) {
  const uint32_t* w = b->img.words;
  if (w[H_SETUP] >= b->img.count || w[H_FIXUPS] >= b->img.count || w[H_PORT_BINDINGS] >= b->img.count ||
      w[H_VALUE_BINDINGS] >= b->img.count) {
    return TORSACORE_E_PROG_OUTSIDE;
  }
  if ((w[H_FLAGS] & PROG_FLAG_FIXUPS) != 0 &&
      !tableFits(&b->img, w[H_FIXUPS], w[H_FIXUP_COUNT], PROG_FIXUP_WORDS)) {
    return TORSACORE_E_PROG_OUTSIDE;
  }
  if (!tableFits(&b->img, w[H_PORT_BINDINGS], w[H_PORT_BINDING_COUNT], PROG_PORT_BINDING_WORDS) ||
      !tableFits(&b->img, w[H_VALUE_BINDINGS], w[H_VALUE_BINDING_COUNT], PROG_VALUE_BINDING_WORDS)) {
    return TORSACORE_E_PROG_OUTSIDE;
  }
  return TORSACORE_OK;
}

TorsaCore_Result bindLocked(Bind* b) {
  TorsaCore_Program_Context* ctx = b->ctx;
  const uint32_t* w = b->img.words;
  b->port = graph_portFromHandle(ctx->graph, b->handle);
  if (b->port == nullptr) return TORSACORE_E_PROG_MISSING;
  TorsaCore_Program_Instance* own = graph_getBoundProgram(ctx->graph, b->port);
  if (own != nullptr) {
    b->target = own;
  } else {
    if (ctx->rootInUse != 0) return TORSACORE_E_PROG_MISSING;
    graph_setBoundProgram(ctx->graph, b->port, ctx->arenas.root);
    ctx->rootInUse = 1;
    b->target = ctx->arenas.root;
  }
  if ((w[H_FLAGS] & PROG_FLAG_REFUSED) != 0) return TORSACORE_E_PROG_REFUSED;
  TorsaCore_Result rc = checkHeader(b);
  if (rc != TORSACORE_OK) return rc;

  if (w[H_SETUP_COUNT] != 0) {
    b->setupSeen = 0;
    rc = walkSetup(b, w[H_SETUP], b->port, 0);
    if (rc != TORSACORE_OK) return rc;
    if (b->setupSeen != w[H_SETUP_COUNT]) return TORSACORE_E_PROG_SETUP_COUNT;
    // Re-typing the root port rebuilds the graph; the port pointer stays.
  }

  TorsaCore_Program_Instance* target = b->target;
  prog_tearDown(ctx, target);
  // A rebuild in place starts again at the start of the instance's own
  // reservation, so repeated loads take no more memory than the first.
  for (uint32_t k = 0; k < PROG_ARENA_COUNT; ++k) target->arenas[k].current = target->arenas[k].begin;
  const uint32_t* root = w[H_ROOT] != 0 ? at(&b->img, w[H_ROOT], PROG_DESC_WORDS) : nullptr;
  if (w[H_ROOT] != 0 && root == nullptr) return TORSACORE_E_PROG_OUTSIDE;
  rc = prog_buildInstance(&ctx->arenas, root, target, &b->img);
  if (rc != TORSACORE_OK) return rc;

  if ((w[H_FLAGS] & PROG_FLAG_FIXUPS) != 0) {
    rc = applyFixups(b);
    if (rc != TORSACORE_OK) return rc;
  }
  const TorsaCore_Node_Env env = environment(b, b->handle);
  prog_setEnvironment(target, &env);
  rc = bindPorts(b);
  if (rc != TORSACORE_OK) return rc;
  rc = prog_initNodes(&ctx->arenas, root, target, &b->img);
  if (rc != TORSACORE_OK) return rc;
  return bindValues(b);
}

}  // namespace

TorsaCore_Result prog_bindImage(TorsaCore_Program_Context* ctx, uint32_t handle, uint32_t* image,
                                uint64_t lengthBytes) {
  if (image == nullptr || lengthBytes < 4) return TORSACORE_E_PROG_NO_IMAGE;
  if (image[H_VERSION] != PROG_IMAGE_VERSION) return TORSACORE_E_PROG_VERSION;
  const uint64_t words = lengthBytes / 4;
  if (words < PROG_HEADER_WORDS || words > UINT32_MAX) return TORSACORE_E_PROG_OUTSIDE;
  Bind b;
  std::memset(&b, 0, sizeof b);
  b.ctx = ctx;
  b.img = {image, static_cast<uint32_t>(words)};
  b.handle = handle;
  (void)os_mutexLock(&ctx->lock);
  const TorsaCore_Result rc = bindLocked(&b);
  (void)os_mutexUnlock(&ctx->lock);
  return rc;
}
