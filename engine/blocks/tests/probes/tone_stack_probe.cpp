// Drives one block through the test host from commands on standard input,
// for checks written in python:
//   place TYPE          place a block of that type id
//   immediate 0|1       the engine's immediate-parameter flag
//   int INDEX VALUE     set-parameter with an integer word
//   float INDEX VALUE   set-parameter with a float word
//   impulse COUNT       run a unit impulse through the first input and
//                       print COUNT output samples, one per line
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/blocks/tests/host/block_host.h"

int main() {
  BlockHost_Engine engine;
  if (blockHost_start(&engine) != 0) return 2;
  BlockHost_Block block;
  bool placed = false;
  char command[32];
  while (std::scanf("%31s", command) == 1) {
    if (std::strcmp(command, "place") == 0) {
      int type = 0;
      if (std::scanf("%d", &type) != 1 || placed) return 2;
      if (blockHost_place(&engine, &block, type) != 0) return 3;
      placed = true;
    } else if (std::strcmp(command, "immediate") == 0) {
      int on = 0;
      if (std::scanf("%d", &on) != 1) return 2;
      blockHost_setImmediate(&engine, on != 0);
    } else if (std::strcmp(command, "int") == 0) {
      unsigned index = 0;
      long value = 0;
      if (std::scanf("%u %ld", &index, &value) != 2 || !placed) return 2;
      blockHost_setInt(&block, index, static_cast<int32_t>(value));
    } else if (std::strcmp(command, "float") == 0) {
      unsigned index = 0;
      float value = 0.0f;
      if (std::scanf("%u %f", &index, &value) != 2 || !placed) return 2;
      blockHost_setFloat(&block, index, value);
    } else if (std::strcmp(command, "impulse") == 0) {
      long count = 0;
      if (std::scanf("%ld", &count) != 1 || !placed || count < 0) return 2;
      for (long at = 0; at < count; at += BLOCKHOST_N) {
        for (int i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&block, 0)[i] = (at == 0 && i == 0) ? 1.0f : 0.0f;
        blockHost_process(&block);
        for (int i = 0; i < BLOCKHOST_N && at + i < count; ++i) std::printf("%.9g\n", blockHost_out(&block, 0)[i]);
      }
    } else {
      return 2;
    }
  }
  if (placed) blockHost_remove(&block);
  blockHost_stop(&engine);
  return 0;
}
