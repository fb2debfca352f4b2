#include "engine/runtime/dsp/dsp_engine.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "engine/runtime/dsp/engine_values.h"

void dsp_defaultConfig(TorsaCore_Engine_Config* c) {
  std::memset(c, 0, sizeof *c);
  c->engineCount = 1;
  TorsaCore_Engine_Settings& s = c->settings;
  s.signalSets = 6;
  s.graphBytes1 = 8388608;
  s.graphBytes2 = 4194304;
  s.graphBytes3 = 134217728;
  s.signalBlocks = 16;
  s.blockLength = 16;
  s.graphRecords72 = 1024;
  s.graphRecords264 = 16384;
  s.graphRecords48 = 512;
  s.scratchBBuffers = 64;
  s.scratchABuffers = 64;
  s.programStateBytes = 16777216;
  s.programInstances = 32768;
  s.programNodes = 131072;
  s.programPointerSlots = 131072;
  s.programLinks = 131072;
  s.programIntSlots = 131072;
  s.inputChannels = 8;
  s.outputChannels = 8;
  s.sampleRate = 48000;
  s.handleSlots = 1024;
  s.graphImageBytes = 8388608;
  s.programImageBytes = 8388608;
  s.eventRingEntries = 4096;
  s.requestRecords = 128;
}

uint64_t dsp_elementPoolBytes(const TorsaCore_Engine_Settings* s) {
  return uint64_t{264} * s->graphRecords264 + uint64_t{72} * s->graphRecords72 + s->graphBytes1 + s->graphBytes2 +
         s->graphBytes3 + uint64_t{48} * s->graphRecords48;
}

// Every large buffer carries one link word (padded to keep the buffer on a
// 16-byte boundary) and joins the engine's chain. calloc hands large blocks
// out as fresh pages, so memory the graph never touches costs nothing.
static void* chainAlloc(TorsaCore_Dsp_Engine* e, uint64_t bytes) {
  constexpr uint64_t kHeader = 16;
  if (bytes > UINT64_MAX - kHeader) return nullptr;
  void** block = static_cast<void**>(std::calloc(1, kHeader + bytes));
  if (block == nullptr) return nullptr;
  block[0] = e->allocations;
  e->allocations = block;
  return reinterpret_cast<uint8_t*>(block) + kHeader;
}

static void chainFree(TorsaCore_Dsp_Engine* e) {
  void* block = e->allocations;
  while (block != nullptr) {
    void* next = *static_cast<void**>(block);
    std::free(block);
    block = next;
  }
  e->allocations = nullptr;
}

static float** channelTable(TorsaCore_Dsp_Engine* e, uint32_t count, uint32_t blockLength) {
  auto** table = static_cast<float**>(chainAlloc(e, uint64_t{count} * sizeof(float*) + 1));
  if (table == nullptr) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    table[i] = static_cast<float*>(chainAlloc(e, uint64_t{blockLength} * sizeof(float)));
    if (table[i] == nullptr) return nullptr;
  }
  return table;
}

TorsaCore_Result dsp_createEngine(TorsaCore_Dsp_Engine* e, const TorsaCore_Engine_Settings* s,
                                  TorsaCore_Id_Map* blockRegistry, TorsaCore_Id_Map* nodeRegistry) {
  std::memset(static_cast<void*>(e), 0, sizeof *e);
  if (s->blockLength == 0 || s->sampleRate == 0) return TORSACORE_E_BAD_ARG;
  if (os_condCreate(&e->workerCond) != TORSACORE_OK) return TORSACORE_E_SYSTEM;
  if (os_mutexInit(&e->controlLock) != TORSACORE_OK) return TORSACORE_E_SYSTEM;
  os_threadInit(&e->worker, 8, "dspEngine tasks");
  e->valueOps = &dspval_ops;
  e->controlInterval = static_cast<uint64_t>(s->sampleRate * 0.01);
  e->blockLength = s->blockLength;
  e->sampleRate = s->sampleRate;

  e->inputCount = s->inputChannels;
  e->outputCount = s->outputChannels;
  e->inputs = channelTable(e, s->inputChannels, s->blockLength);
  e->outputs = channelTable(e, s->outputChannels, s->blockLength);
  const uint64_t aSamples = uint64_t{s->scratchABuffers} * s->blockLength;
  const uint64_t bSamples = uint64_t{s->scratchBBuffers} * s->blockLength;
  e->scratchA = static_cast<float*>(chainAlloc(e, aSamples * sizeof(float)));
  e->scratchB = static_cast<float*>(chainAlloc(e, bSamples * sizeof(float)));

  TorsaCore_Engine_Audio& a = e->audio;
  a.sampleRate = static_cast<int32_t>(s->sampleRate);
  a.inputs = e->inputs;
  a.outputs = e->outputs;
  a.scratch1 = e->scratchB;
  a.scratch2 = e->scratchA;
  a.scratch1Words = static_cast<int32_t>(bSamples);
  a.scratch2Words = static_cast<int32_t>(aSamples);
  a.blockLength = static_cast<int32_t>(s->blockLength);
  a.channelStride = static_cast<int32_t>(s->blockLength);
  a.graph = &e->graph;

  TorsaCore_Graph_Memory mem;
  std::memset(&mem, 0, sizeof mem);
  mem.blockBytes = uint64_t{4} * s->blockLength;
  const uint64_t sharedBytes = graph_sharedAreaBytes(blockRegistry);
  mem.shared = static_cast<uint8_t*>(chainAlloc(e, sharedBytes));
  mem.signalBytes = uint64_t{s->signalBlocks} * s->signalSets * mem.blockBytes;
  mem.signal = static_cast<float*>(chainAlloc(e, mem.signalBytes));
  mem.poolBytes = dsp_elementPoolBytes(s);
  mem.pool = static_cast<uint8_t*>(chainAlloc(e, mem.poolBytes));
  mem.ringCapacity = s->eventRingEntries;
  mem.ring = static_cast<TorsaCore_Graph_Event*>(chainAlloc(e, uint64_t{s->eventRingEntries} * sizeof(TorsaCore_Graph_Event)));
  if (e->inputs == nullptr || e->outputs == nullptr || e->scratchA == nullptr || e->scratchB == nullptr ||
      mem.shared == nullptr || mem.signal == nullptr || mem.pool == nullptr || mem.ring == nullptr) {
    return TORSACORE_E_SYSTEM;
  }
  // graph_init also initialises every block type's shared area.
  if (graph_init(&e->graph, &mem, blockRegistry, &e->audio) != TORSACORE_OK) {
    graph_closeLocks(&e->graph);
    e->graph.audio = nullptr;
    return TORSACORE_E_SYSTEM;
  }

  TorsaCore_Program_Sizes programSizes;
  programSizes.stateBytes = s->programStateBytes;
  programSizes.instances = s->programInstances;
  programSizes.nodes = s->programNodes;
  programSizes.pointerSlots = s->programPointerSlots;
  programSizes.links = s->programLinks;
  programSizes.intSlots = s->programIntSlots;
  void* programMemory = chainAlloc(e, prog_memoryBytes(&programSizes));
  if (programMemory == nullptr) return TORSACORE_E_SYSTEM;
  const TorsaCore_Result programRc = prog_setUp(&e->program, &e->graph, programMemory, &programSizes, nodeRegistry);
  if (programRc != TORSACORE_OK) return programRc;

  TorsaCore_Command_Sizes commandSizes;
  commandSizes.graphImageBytes = s->graphImageBytes;
  commandSizes.programImageBytes = s->programImageBytes;
  commandSizes.handleSlots = s->handleSlots;
  commandSizes.requestRecords = s->requestRecords;
  void* commandMemory = chainAlloc(e, dspcmd_memoryBytes(&commandSizes));
  if (commandMemory == nullptr) return TORSACORE_E_SYSTEM;
  if (dspcmd_setUp(&e->server, &commandSizes, commandMemory, &e->program, e) != TORSACORE_OK) {
    return TORSACORE_E_SYSTEM;
  }

  return e->valueOps->create(e, &e->valueContext);
}

static void runControlLocked(TorsaCore_Dsp_Engine* e, int32_t wait);

// The render may not wait for a lock a control thread holds; work it cannot
// have at once is left to the worker.
static void runBlock(TorsaCore_Dsp_Engine* e) {
  os_mutexLock(&e->graph.runLock);
  graph_runFtz(&e->graph);
  os_mutexUnlock(&e->graph.runLock);

  const bool saved = dsp_enterNoWait();
  os_mutexLock(&e->controlLock);
  e->samples += e->blockLength;
  if (e->samples - e->lastMark >= e->controlInterval) {
    e->lastMark = e->samples;
    // No wake here: the control run below takes the work itself and wakes
    // the worker only for what it has to leave.
    e->controlDue = 1;
  }
  // Still under the control lock: letting it go only to take it again at
  // once would cost the render a lock and an unlock every block.
  runControlLocked(e, 0);
  dsp_leaveNoWait(saved);
}

// A whole 16-sample block as a few moves, not a library call each; the
// render copies every channel in and out every block.
static void copySamples(float* dst, const float* src, uint32_t n) {
  if (n == 16) {
    std::memcpy(dst, src, 16 * sizeof(float));
  } else {
    std::memcpy(dst, src, n * sizeof(float));
  }
}

static void clearSamples(float* dst, uint32_t n) {
  if (n == 16) {
    std::memset(dst, 0, 16 * sizeof(float));
  } else {
    std::memset(dst, 0, n * sizeof(float));
  }
}

TorsaCore_Result dsp_render(TorsaCore_Dsp_Engine* e, const float* const* inputs, uint32_t inputCount,
                            float* const* outputs, uint32_t outputCount, uint32_t frames) {
  if (frames == 0) return TORSACORE_OK;
  const uint32_t length = e->blockLength;
  uint32_t pos = e->blockPos;
  uint32_t done = 0;
  while (done < frames) {
    const uint32_t n = length - pos < frames - done ? length - pos : frames - done;
    for (uint32_t i = 0; i < e->inputCount; ++i) {
      float* dst = e->inputs[i] + pos;
      if (i < inputCount && inputs != nullptr && inputs[i] != nullptr) {
        copySamples(dst, inputs[i] + done, n);
      } else {
        clearSamples(dst, n);
      }
    }
    // What goes out now came out of the previous run: one block of latency.
    for (uint32_t i = 0; i < outputCount && outputs != nullptr; ++i) {
      if (outputs[i] == nullptr) continue;
      if (i < e->outputCount) {
        copySamples(outputs[i] + done, e->outputs[i] + pos, n);
      } else {
        clearSamples(outputs[i] + done, n);
      }
    }
    pos += n;
    done += n;
    if (pos == length) {
      runBlock(e);
      pos = 0;
    }
  }
  e->blockPos = pos;
  return TORSACORE_OK;
}

static TorsaCore_Time engineTime(uint64_t samples, uint32_t rate) {
  const uint64_t ms = samples * 1000 / rate;
  return TorsaCore_Time{static_cast<uint32_t>(ms >> 32), static_cast<uint32_t>(ms)};
}

namespace {

// Set while this thread runs control work that must not wait (the render's
// share of it), so what the dispatch writes knows not to wait either. Static
// TLS: the first access on a host's audio thread must not allocate.
[[gnu::tls_model("initial-exec")]] thread_local bool t_mustNotWait = false;

struct MustNotWaitScope {
  explicit MustNotWaitScope(bool on) : saved(on ? dsp_enterNoWait() : t_mustNotWait) {}
  ~MustNotWaitScope() { dsp_leaveNoWait(saved); }
  bool saved;
};

}  // namespace

bool dsp_threadMustNotWait() { return t_mustNotWait; }

bool dsp_enterNoWait() {
  const bool saved = t_mustNotWait;
  t_mustNotWait = true;
  return saved;
}

void dsp_leaveNoWait(bool saved) { t_mustNotWait = saved; }

void dsp_runControl(TorsaCore_Dsp_Engine* e, int32_t wait) {
  const MustNotWaitScope scope(wait == 0);
  os_mutexLock(&e->controlLock);
  runControlLocked(e, wait);
}

// The control run, entered with the control lock held; it leaves the lock
// released.
static void runControlLocked(TorsaCore_Dsp_Engine* e, int32_t wait) {
  while (e->running) {
    if (e->controlDue || graph_queuedEvents(&e->graph) > 0) {
      if (!wait && os_mutexTryLock(&e->program.lock) != TORSACORE_OK) {
        // A control thread has the program: the worker does it.
        os_condBroadcast(e->workerCond);
        break;
      }
      e->controlDue = 0;
      const uint64_t counter = e->samples;
      os_mutexUnlock(&e->controlLock);
      if (wait) os_mutexLock(&e->program.lock);
      graph_dispatchEvents(&e->graph);
      bool advanced = true;
      if (wait) {
        os_mutexLock(&e->program.timers.lock);
      } else {
        advanced = os_mutexTryLock(&e->program.timers.lock) == TORSACORE_OK;
      }
      if (advanced) {
        e->program.timers.now = engineTime(counter, e->sampleRate);
        etimer_advance(&e->program.timers);
        os_mutexUnlock(&e->program.timers.lock);
      }
      os_mutexUnlock(&e->program.lock);
      os_mutexLock(&e->controlLock);
      if (!advanced) {
        // The timers are still due; hand them to the worker.
        e->controlDue = 1;
        os_condBroadcast(e->workerCond);
        break;
      }
    } else if (wait && graph_settledDue(&e->graph)) {
      // Lists trimmed again for blocks that came to rest: work the render
      // leaves to this thread, as it holds the run lock a while.
      os_mutexUnlock(&e->controlLock);
      os_mutexLock(&e->program.lock);
      graph_retrimSettled(&e->graph);
      os_mutexUnlock(&e->program.lock);
      os_mutexLock(&e->controlLock);
    } else if (wait && dspcmd_notifyDue(&e->server)) {
      // Messages the dispatch wrote are announced from here, a thread that
      // may wait for the host's locks.
      os_mutexUnlock(&e->controlLock);
      dspcmd_flushNotify(&e->server);
      os_mutexLock(&e->controlLock);
    } else if (wait) {
      os_condWait(e->workerCond, &e->controlLock);
    } else {
      break;
    }
  }
  if (!wait && (dspcmd_notifyDue(&e->server) || graph_settledDue(&e->graph))) os_condBroadcast(e->workerCond);
  os_mutexUnlock(&e->controlLock);
}

int dsp_workerMain(void* engine) {
  dsp_runControl(static_cast<TorsaCore_Dsp_Engine*>(engine), 1);
  return 0;
}

TorsaCore_Result dsp_pollControl(TorsaCore_Dsp_Engine* engine) {
  dsp_runControl(engine, 0);
  return TORSACORE_OK;
}

TorsaCore_Result dsp_startEngine(TorsaCore_Dsp_Engine* e) {
  os_mutexLock(&e->controlLock);
  e->running = 1;
  os_mutexUnlock(&e->controlLock);
  os_threadStart(&e->worker, dsp_workerMain, e);
  return TORSACORE_OK;
}

TorsaCore_Result dsp_stopEngine(TorsaCore_Dsp_Engine* e) {
  os_mutexLock(&e->controlLock);
  e->running = 0;
  os_condBroadcast(e->workerCond);
  os_mutexUnlock(&e->controlLock);
  os_threadJoin(&e->worker);
  return TORSACORE_OK;
}

void dsp_freeEngine(TorsaCore_Dsp_Engine* e) {
  // The worker goes first: it uses every lock below. A worker waiting on
  // the condition sees only the running flag.
  if (e->workerCond != nullptr) {
    os_mutexLock(&e->controlLock);
    e->running = 0;
    os_condBroadcast(e->workerCond);
    os_mutexUnlock(&e->controlLock);
  }
  os_threadStopJoinClose(&e->worker);
  if (e->valueOps != nullptr && e->valueContext != nullptr) e->valueOps->free(e->valueContext);
  e->valueContext = nullptr;
  // A creation that failed part-way leaves the later pieces unmade.
  dspcmd_destroy(&e->server);
  prog_destroy(&e->program);
  if (e->graph.audio != nullptr) graph_closeLocks(&e->graph);
  e->graph.audio = nullptr;
  os_mutexDestroy(&e->controlLock);
  if (e->workerCond != nullptr) os_condDestroy(e->workerCond);
  e->workerCond = nullptr;
  chainFree(e);
}

TorsaCore_Result dsp_getBlockLength(TorsaCore_Dsp_Engine* e, uint32_t* out) {
  *out = e->blockLength;
  return TORSACORE_OK;
}

bool dsp_controlDue(TorsaCore_Dsp_Engine* e) {
  os_mutexLock(&e->controlLock);
  const bool due = e->controlDue != 0;
  os_mutexUnlock(&e->controlLock);
  return due;
}
