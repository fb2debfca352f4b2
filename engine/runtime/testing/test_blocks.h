// Small processing blocks for testing the runtime itself, and a registry
// holding them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/runtime/graph/block.h"
#include "engine/runtime/memory/id_map.h"
#include "tools/graph_image_writer/graph_image_writer.h"

enum : uint32_t {
  TEST_BLOCK_GAIN = 50001,     // 1 in, 1 out; parameter 0: gain (float)
  TEST_BLOCK_SUM = 50002,      // 2 in, 1 out
  TEST_BLOCK_ZERO = 50003,     // 0 in, 1 out
  TEST_BLOCK_INPUT = 50004,    // 0 in, 1 out; parameter 0: engine input channel (int)
  TEST_BLOCK_OUTPUT = 50005,   // 1 in, 0 out; parameter 0: engine output channel (int)
  TEST_BLOCK_POSTER = 50006,   // 1 in, 0 out; posts its first input sample every block
  TEST_BLOCK_SILENT = 50007,   // 1 in, 1 out; no callbacks at all
  TEST_BLOCK_BUS_GET = 50008,  // 0 in, 1 out; owns a 64-byte shared area
  TEST_BLOCK_BUS_PUT = 50009,  // 1 in, 0 out; shares the get type's area
  // The gain and the sum, saying that they only read their input.
  TEST_BLOCK_READER_GAIN = 50010,
  TEST_BLOCK_READER_SUM = 50011,
  // The reader gain, saying that it passes its input while its gain is 1.
  TEST_BLOCK_PASSING_GAIN = 50012,
  // The sum, saying that it sums its inputs.
  TEST_BLOCK_PLAIN_SUM = 50013,
  // A gain without state, saying that it is quiet while its gain is not
  // negative (it then turns +0.0 into +0.0).
  TEST_BLOCK_QUIET_GAIN = 50014,
  // A gain that glides to a new target (parameter 0) in two blocks, says
  // when it has settled, and once settled that it is quiet (not negative),
  // passes (at 1) or is shut (at 0, where it writes +0.0). It starts shut.
  TEST_BLOCK_GLIDE_GAIN = 50015,
  // A one-sample delay, quiet while the sample it holds is +0.0; a run with
  // signal ends that, so its quiet yes does not hold through runs.
  TEST_BLOCK_DELAY = 50016,
  TEST_BLOCK_CONVOLUTION = TORSACORE_CONVOLUTION_TYPE,  // 1 in, 1 out; slot 0's tap 0 as gain
};

// What the test blocks were asked to do, reset by testBlocksResetLog().
struct TestBlockLog {
  int inits;
  int resets;
  int releases;
  int setParams;
  int processes;
  int sharedInits;
  uint32_t lastMxcsr;          // the mode word seen inside the last process
  int tornReads;               // convolution runs that saw slot 0 neither wholly old nor new
  uint32_t lastParamIndex;
  uint32_t lastParamWord;
  // Set to make a gain block's release run this (the graph is then muted).
  void (*onRelease)(TorsaCore_Block_Ctx* ctx);
};

extern TestBlockLog g_testBlockLog;
void testBlocksResetLog();

// Coefficient, state and large bytes of each test block.
bool testBlockSizes(uint32_t type, std::array<uint64_t, 3>& out);

// The registry of all test blocks; withConvolution false leaves out 10012.
struct TestRegistry {
  TorsaCore_Id_Map map;
  alignas(16) uint8_t arena[51200];
  uint64_t sharedBytes;
};
void testRegistryInit(TestRegistry* r, bool withConvolution = true);

// A gain block's processed-block counter (kept in its state, cleared by reset).
uint32_t testGainBlocks(const TorsaCore_Block_Ctx* ctx);
