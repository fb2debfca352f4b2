/*
 * Fills the host's parameter change lists and reads them back as a processor would, by queue and
 * then by point. Adding a change finds or makes the queue of its parameter and places the point by
 * sample offset. The last test uses the form with fixed room, which refuses what does not fit and
 * keeps its queue objects across clear.
 */
#include "platform/vst3/hosting/parameter_changes.h"

#include <gtest/gtest.h>

#include "platform/vst3/interface_ptr.h"

namespace Steinberg::Hosting {
namespace {

TEST(ParameterChanges, OneQueuePerParameterWithPointsInOffsetOrder) {
  auto changes = InterfacePtr<ParameterChanges>::adopt(new ParameterChanges);
  changes->add(5, 12, 0.5);
  changes->add(9, 0, 1.0);
  changes->add(5, 3, 0.25);
  changes->add(5, 12, 0.75);  // same offset: replaces
  ASSERT_EQ(changes->getParameterCount(), 2);

  Vst::IParamValueQueue* first = changes->getParameterData(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParameterId(), 5u);
  // Three changes were added for parameter 5, but the two at offset 12 share a point, leaving 3
  // with 0.25 and 12 with 0.75.
  ASSERT_EQ(first->getPointCount(), 2);
  int32 offset = -1;
  Vst::ParamValue value = -1;
  ASSERT_EQ(first->getPoint(1, offset, value), kResultOk);
  EXPECT_EQ(offset, 12);
  EXPECT_EQ(value, 0.75);
  ASSERT_EQ(first->getPoint(0, offset, value), kResultOk);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(first->getPoint(2, offset, value), kResultFalse);
  EXPECT_EQ(first->getPoint(-1, offset, value), kResultFalse);
  EXPECT_EQ(changes->getParameterData(2), nullptr);
  EXPECT_EQ(changes->getParameterData(-1), nullptr);

  int32 index = -1;
  // Parameter 9 already has a queue, so that one is returned with its index and no third is made.
  EXPECT_EQ(changes->addParameterData(9, index), changes->getParameterData(1));
  EXPECT_EQ(index, 1);
}

TEST(ParameterChanges, ABrokenQueueRefusesItsPoints) {
  auto changes = InterfacePtr<ParameterChanges>::adopt(new ParameterChanges);
  changes->add(3, 0, 0.5);
  changes->queue(0)->failReads(true);
  int32 offset = 0;
  Vst::ParamValue value = 0;
  // The count is still answered; the failure shows only when a point is read.
  EXPECT_EQ(changes->getParameterData(0)->getPointCount(), 1);
  EXPECT_EQ(changes->getParameterData(0)->getPoint(0, offset, value), kResultFalse);
  changes->clear();
  EXPECT_EQ(changes->getParameterCount(), 0);
}

TEST(ParameterChanges, ThePreallocatedFormKeepsItsQueuesAndRefusesBeyondItsRoom) {
  // Room for two queues of two points each.
  auto changes = InterfacePtr<ParameterChanges>::adopt(new ParameterChanges(2, 2));
  changes->add(5, 12, 0.5);
  changes->add(5, 3, 0.25);
  int32 index = 0;
  Vst::IParamValueQueue* five = changes->addParameterData(5, index);
  // Offsets 3 and 12 fill the queue, so a third offset is refused.
  EXPECT_EQ(five->addPoint(20, 1.0, index), kResultFalse);
  EXPECT_EQ(five->addPoint(12, 0.75, index), kResultOk);  // same offset: replaces, needs no room
  Vst::IParamValueQueue* nine = changes->addParameterData(9, index);
  ASSERT_NE(nine, nullptr);
  // Parameters 5 and 9 hold both queues. The refusal sets the index to -1, so an old index cannot
  // be taken for a new one.
  EXPECT_EQ(changes->addParameterData(11, index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(changes->getParameterCount(), 2);

  changes->clear();
  EXPECT_EQ(changes->getParameterCount(), 0);
  // The next block reuses the same queues, emptied and renamed.
  EXPECT_EQ(changes->addParameterData(11, index), five);
  // The pointer from before clear may still be used because the queue object was kept, not
  // deleted.
  EXPECT_EQ(five->getParameterId(), 11u);
  EXPECT_EQ(five->getPointCount(), 0);
}

}  // namespace
}  // namespace Steinberg::Hosting
