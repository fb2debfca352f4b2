// The looper as DSP images name it. No catalog model loads as a looper with
// the starter bundle (the model loads refuse block kind 22), so these show
// where a row places its model, the removal by an empty row, and the row
// matching against the looper slot's record.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/images/preset_image.h"
#include "engine/interface/api/instance.h"
#include "engine_rig.h"

namespace {

struct LooperImage : enginerig::EngineFixture {
  int32_t index = -1;
  TorsaCore_Image_Record rows[IMAGE_DSP_RECORDS];
  void SetUp() override {
    EngineFixture::SetUp();
    index = create();
    std::memset(rows, 0, sizeof rows);
    for (TorsaCore_Image_Record& r : rows) {
      r.kind = IMAGE_KIND_EMPTY;
      r.primaryIndex = -1;
    }
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
};

TEST_F(LooperImage, ARowPlacesItsModelAtItsDspPosition) {
  // Row 13 of DSP 1 is position 33: slot 26.
  rows[13].kind = IMAGE_KIND_LOOPER;
  rows[13].primaryIndex = 28;  // model 413
  ASSERT_GE(flow_placeLooperFromImage(instance(), 1, rows, 13), 0);
  EXPECT_EQ(instance()->slots[26].model.primaryId, 413);
  EXPECT_GE(instance()->slots[26].blockIndex, 0);

  // Rows naming no catalog model place nothing, whatever index they carry.
  for (int32_t bad : {-1, -7, 73, 1000}) {
    rows[4].primaryIndex = bad;
    EXPECT_EQ(flow_placeLooperFromImage(instance(), 0, rows, 4), TORSACORE_OK) << bad;
    EXPECT_EQ(instance()->slots[3].blockIndex, -1) << bad;
  }
  EXPECT_EQ(flow_clearLooperByPlace(instance()), TORSACORE_OK);
  EXPECT_EQ(instance()->looperSlot, -1);

  struct Refusal {
    int32_t dsp, row;
    bool withRows;
  } refusals[] = {{2, 13, true}, {-1, 13, true}, {0, 20, true}, {0, -1, true}, {0, 13, false}};
  for (const Refusal& r : refusals) {
    EXPECT_EQ(flow_placeLooperFromImage(instance(), r.dsp, r.withRows ? rows : nullptr, r.row), TORSACORE_E_BAD_ARG)
        << r.dsp << "/" << r.row;
  }
}

TEST_F(LooperImage, RowsMatchTheLooperSlotsModel) {
  rows[7].primaryIndex = 28;
  rows[8].primaryIndex = 27;
  EXPECT_FALSE(flow_looperRowMatches(instance(), rows, 7));  // no looper
  instance()->looperSlot = 5;
  instance()->slots[5].model.primaryIndex = 28;
  EXPECT_TRUE(flow_looperRowMatches(instance(), rows, 7));
  EXPECT_FALSE(flow_looperRowMatches(instance(), rows, 8));
  EXPECT_FALSE(flow_looperRowMatches(instance(), rows, 20));
  EXPECT_FALSE(flow_looperRowMatches(instance(), rows, -1));
  EXPECT_FALSE(flow_looperRowMatches(instance(), nullptr, 7));
  instance()->looperSlot = -1;
  instance()->slots[5].model.primaryIndex = -1;
}

}  // namespace
