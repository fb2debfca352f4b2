// Placements and moves from one thread while another queries the models and
// the audio thread renders: every read sees a whole record, and the flow
// ends where the moves left it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model_rig.h"

namespace {

using namespace modelrig;

using ModelEntriesThreads = ModelFixture;

TEST_F(ModelEntriesThreads, MovesQueriesAndRenderTogether) {
  place(3, MODEL_A);
  std::atomic<bool> stop{false};
  // All three threads add to this count instead of asserting on the spot, and the total is checked
  // once after the joins.
  std::atomic<int> odd{0};
  std::thread audio([&] {
    std::vector<float> in(2 * 64, 0.1f), out(2 * 64);
    const float* ins[2] = {in.data(), in.data() + 64};
    float* outs[2] = {out.data(), out.data() + 64};
    while (!stop.load()) {
      if (yq_render(index, ins, outs, 64, 1) != TORSACORE_OK) ++odd;
    }
  });
  std::thread reader([&] {
    while (!stop.load()) {
      // A primary of 0 is neither -1 nor MODEL_A, so if the first query answers OK without writing
      // the record, that counts as odd too.
      TorsaCore_Model_Ref model{};
      int32_t favourite = 0, code = 0;
      TorsaCore_Flow_Pos position = 0;
      for (int32_t p : {3, 4, 13, 23}) {
        if (yq_getModel(index, p, &model) != TORSACORE_OK) ++odd;
        if (model.primary != -1 && model.primary != MODEL_A) ++odd;
        if (yq_getModelFavoriteIdx(index, p, &favourite) != TORSACORE_OK) ++odd;
      }
      if (yq_hasLooper(index, &position)) ++odd;
      yq_getDspFlowUsage(index, 0, &code);
      if (code != TORSACORE_OK) ++odd;
    }
  });
  // One pass carries the model 3 to 4 to 23 to 13 and back to 3, so the next pass finds it where
  // it expects it. The favourite is set last, at 3, which leaves 19 after the twentieth pass.
  for (int32_t i = 0; i < 20; ++i) {
    if (yq_moveModelRight(index, 3) != TORSACORE_OK) ++odd;
    if (yq_moveModel(index, 4, 23) != TORSACORE_OK) ++odd;
    if (yq_moveModel(index, 23, 13) != TORSACORE_OK) ++odd;
    if (yq_moveModel(index, 13, 3) != TORSACORE_OK) ++odd;
    if (yq_setModelFavoriteIdx(index, 3, i) != TORSACORE_OK) ++odd;
  }
  // Both loops run until this flag is set, so it has to come before the joins or they would wait
  // forever.
  stop.store(true);
  audio.join();
  reader.join();
  EXPECT_EQ(odd.load(), 0);
  EXPECT_EQ(modelAt(3), MODEL_A);
  int32_t favourite = -1;
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 3, &favourite), TORSACORE_OK);
  EXPECT_EQ(favourite, 19);
}

}  // namespace
