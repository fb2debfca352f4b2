/*
 * Calls RecordingComponentHandler the way an edit controller would and reads its log back. calls()
 * returns what came in, in call order, until clear() empties it, and setAnswer chooses the result
 * that performEdit then gives.
 */
#include "platform/vst3/testing/component_handler.h"

#include <gtest/gtest.h>

#include "platform/vst3/interface_ptr.h"

namespace Steinberg::HostKit {
namespace {

using Kind = RecordingComponentHandler::Kind;

TEST(RecordingComponentHandler, RecordsEveryCallInOrderWithItsArguments) {
  auto handler = InterfacePtr<RecordingComponentHandler>::adopt(new RecordingComponentHandler);
  EXPECT_EQ(handler->beginEdit(4), kResultOk);
  EXPECT_EQ(handler->performEdit(4, 0.375), kResultOk);
  EXPECT_EQ(handler->endEdit(4), kResultOk);
  EXPECT_EQ(handler->restartComponent(Vst::kMidiCCAssignmentChanged), kResultOk);
  const auto calls = handler->calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, Kind::kBeginEdit);
  EXPECT_EQ(calls[1].kind, Kind::kPerformEdit);
  EXPECT_EQ(calls[1].id, 4u);
  EXPECT_EQ(calls[1].value, 0.375);
  EXPECT_EQ(calls[2].kind, Kind::kEndEdit);
  EXPECT_EQ(calls[3].kind, Kind::kRestartComponent);
  // 32 is the raw value of kMidiCCAssignmentChanged, so the flags have to be recorded exactly as
  // passed.
  EXPECT_EQ(calls[3].flags, 32);
  handler->clear();
  EXPECT_TRUE(handler->calls().empty());
}

TEST(RecordingComponentHandler, AnswersWhatTheTestSets) {
  auto handler = InterfacePtr<RecordingComponentHandler>::adopt(new RecordingComponentHandler);
  handler->setAnswer(kResultFalse);
  EXPECT_EQ(handler->performEdit(1, 0.5), kResultFalse);
  // An edit that is answered with kResultFalse is still recorded.
  EXPECT_EQ(handler->calls().size(), 1u);
}

}  // namespace
}  // namespace Steinberg::HostKit
