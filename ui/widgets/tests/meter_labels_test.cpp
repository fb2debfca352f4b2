// The meter's dB labels: which the mask lets through, where their boxes lie
// along a 95-pixel scale (the lamp's 5 pixels left out), the input's zone
// band, and that the strip draws them.
#include <string>
#include <vector>

#include "ui/widgets/tests/meter_fixture.h"

namespace {

TEST_F(MeterTest, TheMaskPicksEightOfTheElevenPositions) {
  Build();
  std::vector<std::string> texts;
  for (const K47MeterLabels::Label& label : meter_->GetLabels()->LayOutLabels(11))
    texts.push_back(label.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "-6", "-12", "-18", "-24", "-36", "-48", "-60"}));
}

TEST_F(MeterTest, TheEndLabelsStayInsideTheStripAndTheOthersAreCentred) {
  Build();
  K47MeterLabels* labels = meter_->GetLabels();
  const std::vector<K47MeterLabels::Label> all = labels->LayOutLabels(11);
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all.front().box, ZqRect(82, 0, 100, 11));
  EXPECT_EQ(all.front().alignment, kZqTextRight);
  EXPECT_EQ(all.back().box, ZqRect(0, 0, 18, 11));
  EXPECT_EQ(all.back().alignment, kZqTextLeft);
  for (size_t i = 1; i + 1 < all.size(); ++i) {
    const float dB = std::stof(all[i].text);
    EXPECT_EQ(all[i].alignment, kZqTextCenter) << all[i].text;
    EXPECT_EQ(all[i].box.left, labels->Pixels(dB) - 9) << all[i].text;
    EXPECT_EQ(all[i].box.Width(), 18) << all[i].text;
  }
  // The labels line up with the bars, which end before the lamps.
  EXPECT_EQ(labels->Pixels(-30.0f), Element()->Pixels(-30.0f));
}

TEST_F(MeterTest, OnlyTheInputMeterHasTheZoneBand) {
  Build();
  EXPECT_EQ(meter_->GetLabels()->ZoneRect(), ZqRect(38, 0, 76, 13));
  Root().RemoveChild(meter_, false);
  delete meter_;
  Build(K47MakeMeterConfig(false));
  EXPECT_TRUE(meter_->GetLabels()->ZoneRect().IsEmpty());
}

TEST_F(MeterTest, AVerticalStripCentresItsLabelsOnTheirHeightAndKeepsTheEndsInside) {
  K47MeterConfig config = K47MakeMeterConfig(false);
  config.flags |= kK47MeterVertical;
  Build(config);
  const std::vector<K47MeterLabels::Label> all = meter_->GetLabels()->LayOutLabels(10);
  ASSERT_EQ(all.size(), 8u);
  // 0 dB at the top edge, -60 on the bottom one, -30 would be centred.
  EXPECT_EQ(all.front().box, ZqRect(0, 0, 9, 10));
  EXPECT_EQ(all.back().box, ZqRect(0, 90, 9, 100));
  EXPECT_EQ(all[3].box.top, 100 - meter_->GetLabels()->Pixels(-18.0f) - 5);
  EXPECT_EQ(all[3].alignment, kZqTextRight);
}

TEST_F(MeterTest, TheStripDrawsItsLabelsAtBothEnds) {
  Build();
  K47MeterLabels* labels = meter_->GetLabels();
  labels->Invalidate();
  Step();
  EXPECT_GT(labels->GetLineHeight(), 0);
  auto inked = [&](int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        const uint32_t p = PixelIn(labels, ZqPoint(x, y));
        if (((p >> 16) & 0xFF) > 0x30) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked(0, 8)) << "-60";
  EXPECT_TRUE(inked(92, 100)) << "0";
}

}  // namespace
