/*
 * Tests the request handler's general rules and its requests for host parameters, parameter
 * values, identity and status. Three parameterized suites run the whole table from Operations()
 * under one condition each: no attribute list, no processor, and the expected use of the lock. The
 * other tests send one kind of request, through bridge_ to see what a caller gets or through
 * Deliver to see how missing or malformed attributes are answered. Two levels of result must be
 * kept apart: notify's return value says whether the message was taken, and the result inside the
 * answer says how the request went.
 */
#include "plugin/vst3/request_handler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/tests/bridge_operations.h"
#include "plugin/vst3/tests/request_fixture.h"

namespace bridge_test {
namespace {

namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
namespace Result = QvBridgeResult;

// Every request, with a host that loses its attribute list on the way: the
// handler refuses it without an answer and the requester learns it was not
// delivered.
class RequestWithoutAttributes : public RequestTest, public ::testing::WithParamInterface<OperationCase> {};

// Checks the two ends separately. First the handler gets a message without attributes directly;
// then the bridge makes the same request through a proxy that strips them, so the caller's result
// is seen as well.
TEST_P(RequestWithoutAttributes, IsRefusedUnansweredAndTheRequesterSeesNotDelivered) {
  const OperationCase& c = GetParam();
  auto bare = InterfacePtr<BareMessage>::adopt(new BareMessage);
  bare->setMessageID(c.messageId);
  Steinberg::tresult answer = Steinberg::kResultOk;
  // True means that the handler has dealt with the message, even though it refuses it; the refusal
  // is handed out through answer.
  EXPECT_TRUE(component_->handler.Notify(bare.get(), &answer));
  EXPECT_EQ(answer, Steinberg::kInvalidArgument);

  auto stripping = InterfacePtr<StrippingProxy>::adopt(new StrippingProxy(component_.get()));
  controller_->routeTo(stripping.get());
  // GetHostParamCount returns a count and not a result code, so its failure can only show as 0.
  // The ids are compared as std::string so that the text counts and not the pointer.
  const int32_t expected = std::string(c.messageId) == Msg::kHostParamCount ? 0 : Result::kNotDelivered;
  EXPECT_EQ(c.call(bridge_), expected);
  EXPECT_EQ(controller_->responses(), 0);
  // Takes the proxy out of the route before the local reference to it ends with the test.
  controller_->routeTo(nullptr);
}

// The case names become part of the test names, where googletest needs them to be unique and
// valid, so two operations cannot share one.
INSTANTIATE_TEST_SUITE_P(All, RequestWithoutAttributes, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// Before initialize and after terminate there is no processor: all but
// three requests answer not delivered, without data.
class RequestWithoutProcessor : public RequestTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(RequestWithoutProcessor, AnswersNotDeliveredUnlessItNeedsNone) {
  const OperationCase& c = GetParam();
  // The fixture's processor still exists but is no longer known to the handler, so its call lists
  // can prove below that nothing reached it.
  component_->handler.SetProcessor(nullptr);
  // No arguments are sent. With a processor, a preset request without a path is answered with
  // kBadArgument; here it must be kNotDelivered, so the missing processor has to be noticed before
  // the arguments are checked.
  EXPECT_EQ(Deliver(c.messageId), Steinberg::kResultOk);
  ASSERT_EQ(controller_->responses(), 1);
  const Recorded answer = LastAnswer();
  EXPECT_EQ(answer.id, Msg::kMessageResponse);
  // Even a refused request is answered with its own id, 77 here, so that the requester can match
  // the two.
  EXPECT_EQ(answer.blobs.at(Attr::kMessageID), I32(77));
  const std::string id = c.messageId;
  if (id == Msg::kHostParamCount || id == Msg::kHostId || id == Msg::kHostVersion) {
    EXPECT_EQ(ResultOf(answer), 0);
    EXPECT_EQ(answer.blobs.count(Attr::kResponseData), 1u);
  } else {
    EXPECT_EQ(ResultOf(answer), Result::kNotDelivered);
    EXPECT_EQ(answer.blobs.count(Attr::kResponseData), 0u);
  }
  EXPECT_TRUE(processor_.calls.empty());
  EXPECT_TRUE(processor_.setCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(All, RequestWithoutProcessor, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// The requests on parameter values, presets, impulse responses and the MIDI
// assignment list run under the processor's lock; the host table, the
// identity, the versions, the status and the notifications go without it,
// so that the editor's polls never make an audio block busy.
class RequestLocking : public RequestTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(RequestLocking, HoldsTheProcessorLockOnlyWhereTheProcessorNeedsIt) {
  const OperationCase& c = GetParam();
  // The list of requests that take the lock. A new operation that reads or changes the processor's
  // parameters has to be added here, or its case expects no lock at all.
  static const std::set<std::string> kLocked = {
      Msg::kSetParameter, Msg::kGetParameter, Msg::kGetParametersForGroup, Msg::kMIDIAssignsForGroup,
      Msg::kGetMIDIAssign, Msg::kSetMIDIAssign, Msg::kLoadPreset,          Msg::kSavePreset,
      Msg::kPresetInfo,    Msg::kIRInfo,      Msg::kLoadIRFile};
  // Gives the group requests a group to find, so that they go beyond the refusal of an unknown
  // one.
  processor_.AddGroup(0, 0x500, 0x503);
  EXPECT_EQ(Deliver(c.messageId,
                    [&](IAttributeList* a) {
                      // Sends the operation's own arguments, so that the handler can get past its
                      // argument checks to the point where it would lock.
                      for (const auto& [id, bytes] : c.blobs)
                        QvMessageAttr::SetBytes(a, id.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
                      for (const auto& [id, value] : c.ints) a->setInt(id.c_str(), value);
                    }),
            Steinberg::kResultOk);
  ASSERT_EQ(controller_->responses(), 1);
  // Exactly one lock for a listed request: taking it twice for one request fails as well as not
  // taking it.
  EXPECT_EQ(processor_.locks, kLocked.count(c.messageId) != 0 ? 1 : 0);
  EXPECT_EQ(processor_.lockDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(All, RequestLocking, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

TEST_F(RequestTest, OtherMessagesGoToTheComponentsBase) {
  // A value the handler does not produce here; finding it unchanged after the loop shows that a
  // message left to the base does not touch the answer.
  Steinberg::tresult answer = 99;
  // Near misses of a request id: another kind of message, a small first letter, a trailing space,
  // the id used for answers, and an empty id. Matching is therefore exact and depends on case.
  for (const char* id : {"TextMessage", "request_HostId", "Request_HostId ", "Notify_MessageResponse", ""}) {
    auto message = InterfacePtr<Steinberg::Hosting::HostMessage>::adopt(new Steinberg::Hosting::HostMessage);
    message->setMessageID(id);
    EXPECT_FALSE(component_->handler.Notify(message.get(), &answer)) << id;
  }
  auto unnamed = InterfacePtr<Steinberg::Hosting::HostMessage>::adopt(new Steinberg::Hosting::HostMessage);
  EXPECT_FALSE(component_->handler.Notify(unnamed.get(), &answer));
  EXPECT_EQ(answer, 99);
  // A null message is not left to the base: it counts as handled and gets kInvalidArgument.
  EXPECT_TRUE(component_->handler.Notify(nullptr, &answer));
  EXPECT_EQ(answer, Steinberg::kInvalidArgument);
  EXPECT_EQ(controller_->responses(), 0);
}

TEST_F(RequestTest, AnAnswerCarriesTheRequestsIdOrMinusOne) {
  auto message = InterfacePtr<Steinberg::Hosting::HostMessage>::adopt(new Steinberg::Hosting::HostMessage);
  message->setMessageID(Msg::kHostId);
  // Sent straight to the component with no id attached, which is why this test does not use
  // Deliver.
  EXPECT_EQ(component_->notify(message.get()), Steinberg::kResultOk);
  EXPECT_EQ(LastAnswer().blobs.at(Attr::kMessageID), I32(-1));
  // An id of the wrong size is no id.
  message->attributes().setBinary(Attr::kMessageID, "\x05\x00", 2);
  EXPECT_EQ(component_->notify(message.get()), Steinberg::kResultOk);
  EXPECT_EQ(LastAnswer().blobs.at(Attr::kMessageID), I32(-1));
}

TEST_F(RequestTest, HostParamCountIsTheVariantsCount) {
  // The same kRows serves below as the first index past the table.
  EXPECT_EQ(bridge_.GetHostParamCount(), kRows);
}

// A row of the host table and the display range expected for it. Style 0 is a scaled value, 1 a
// toggle and 2 a list, as the case names below show.
struct RangeCase {
  const char* name;
  int32_t row;
  int32_t style;
  float lo;
  float hi;
  float defaultValue;
};

class HostParamInfoRequest : public RequestTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(HostParamInfoRequest, DescribesTheRowWithItsDisplayRange) {
  const RangeCase& c = GetParam();
  QvHostParamInfo info;
  ASSERT_EQ(bridge_.GetHostParamInfo(c.row, &info), 0);
  QvHostParamRow row;
  // Reads the row directly from the processor. The texts, the id and the formatter must come
  // through unchanged, so they are compared with it; the style and the range are worked out from
  // the row, so they are compared with fixed numbers.
  ASSERT_TRUE(processor_.GetHostParamRow(c.row, &row));
  EXPECT_STREQ(info.name, row.name);
  EXPECT_STREQ(info.unit, row.unit);
  EXPECT_STREQ(info.options, row.options);
  EXPECT_EQ(info.paramId, row.id);
  EXPECT_EQ(info.formatter, row.formatter);
  EXPECT_EQ(info.style, c.style);
  EXPECT_EQ(info.lo, c.lo);
  EXPECT_EQ(info.hi, c.hi);
  EXPECT_EQ(info.defaultValue, c.defaultValue);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostParamInfoRequest,
                         ::testing::Values(RangeCase{"BoolWithoutLabelsIsAToggle", 0, 1, 0.0f, 1.0f, 0.0f},
                                           RangeCase{"FloatIsScaled", 1, 0, 0.0f, 10.0f, 5.0f},
                                           RangeCase{"BoolWithLabelsIsAList", 2, 2, 0.0f, 1.0f, 1.0f},
                                           RangeCase{"IntIsAListFromZero", 3, 2, 0.0f, 2.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// Calls the rule directly on hand-made rows, with no message involved, to cover a kind and an
// offset that the suite above does not.
TEST(HostDisplayRange, OtherKindsAndOffsetsFollowTheRule) {
  QvHostParamRow row;
  row.defaultValue = QvParamInt(QvParamKind::kNone, 0);
  const QvHostDisplayRange none = QvGetHostDisplayRange(row);
  EXPECT_EQ(none.style, 0);
  EXPECT_EQ(none.lo, 0.0f);
  EXPECT_EQ(none.hi, 1.0f);
  // A pan: stored 0..1, shown as 200 x value - 100.
  row.defaultValue = QvParamFloat(0.5f);
  row.minimum = QvParamFloat(0.0f);
  row.maximum = QvParamFloat(1.0f);
  row.displayScale = 200.0f;
  row.displayOffset = -100.0f;
  const QvHostDisplayRange pan = QvGetHostDisplayRange(row);
  // The stored minimum gives 200 x 0 - 100 = -100 and the maximum 200 x 1 - 100 = 100.
  EXPECT_EQ(pan.lo, -100.0f);
  EXPECT_EQ(pan.hi, 100.0f);
}

TEST_F(RequestTest, HostParamInfoOutsideTheTableOrWithoutAnIndexIsABadArgument) {
  QvHostParamInfo info;
  EXPECT_EQ(bridge_.GetHostParamInfo(kRows, &info), Result::kBadArgument);
  const QvHostParamInfo zero{};
  // A refused call leaves the whole record zero, so a caller that ignores the result does not see
  // old or random fields.
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
  EXPECT_EQ(bridge_.GetHostParamInfo(-1, &info), Result::kBadArgument);
  EXPECT_EQ(LastAnswer().blobs.count(Attr::kResponseData), 0u);

  // Answered at once, not left for the requester to time out on.
  EXPECT_EQ(Deliver(Msg::kHostParamInfo), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  // Two bytes are not a 32-bit index. They are refused like a missing one and not widened to 1,
  // which would be a valid row.
  EXPECT_EQ(Deliver(Msg::kHostParamInfo,
                    [](IAttributeList* a) { QvMessageAttr::SetBytes(a, Attr::kHostIndex, "\x01\x00", 2); }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  // Two bridge calls and two hand-built requests make four answers, so the index -1 was sent and
  // refused by the handler, not held back by the bridge.
  EXPECT_EQ(controller_->responses(), 4);
}

TEST_F(RequestTest, HostParamInfoCutsLongTextsAtACharacterBoundary) {
  QvHostParamInfo info;
  ASSERT_EQ(bridge_.GetHostParamInfo(4, &info), 0);
  // strlen can give these lengths only if a NUL ends each cut text, so the check covers
  // termination too.
  EXPECT_EQ(std::strlen(info.name), 254u);
  EXPECT_EQ(std::strlen(info.options), 511u);
}

TEST_F(RequestTest, ConversionsPassTheProcessorsAnswer) {
  // -9 marks an output that was not written. After the refusal below it must still be there, so a
  // failed conversion leaves the caller's variable alone.
  int32_t id = -9;
  TorsaCore_Param_Value value{};
  EXPECT_EQ(bridge_.HostToPluginParam(1, 2.5f, &id, &value), 0);
  EXPECT_EQ(id, 0x1003);
  EXPECT_EQ(value.value.f, 2.5f);

  id = -9;
  EXPECT_EQ(bridge_.HostToPluginParam(kRows, 2.5f, &id, &value), -4);
  EXPECT_EQ(id, -9);

  int32_t index = -9;
  float display = -9.0f;
  // The way back: the id leads to row 3, and the stored int 2 is shown as 2.0.
  EXPECT_EQ(bridge_.PluginToHostParam(0x2304, QvParamInt(QvParamKind::kInt, 2), &index, &display), 0);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(display, 2.0f);
  EXPECT_EQ(bridge_.PluginToHostParam(0x9999, QvParamFloat(0), &index, &display), -4);
  EXPECT_EQ(index, 3);

  // A missing index reads as -1, a missing value as float 0.
  EXPECT_EQ(Deliver(Msg::kHostToPluginParam), Steinberg::kResultOk);
  // -4 is the processor's own answer to the index -1, not the handler's kBadArgument, so the
  // request did get through.
  EXPECT_EQ(ResultOf(LastAnswer()), -4);
  EXPECT_EQ(Deliver(Msg::kPluginToHostParam,
                    [](IAttributeList* a) { QvMessageAttr::SetInt32(a, Attr::kPluginParamId, 0x1003); }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), 0);
  Bytes reply = LastAnswer().blobs.at(Attr::kResponseData);
  // The answer holds the index in its first four bytes and the display value in the next four. The
  // id 0x1003 belongs to row 1, as in the first conversion above.
  EXPECT_EQ(QvLe::GetI32(reply.data()), 1);
  EXPECT_EQ(QvLe::GetF32(reply.data() + 4), 0.0f);
}

TEST_F(RequestTest, SetParameterNeedsAnIdAndPassesTheGesture) {
  const TorsaCore_Param_Value three = QvParamFloat(3.0f);
  EXPECT_EQ(bridge_.SetParameter(-1, &three, 0), Result::kBadArgument);
  // The refusal comes before the processor is called, so no change is recorded.
  EXPECT_TRUE(processor_.setCalls.empty());
  EXPECT_EQ(bridge_.SetParameter(0x1003, &three, 2), 0);
  ASSERT_EQ(processor_.setCalls.size(), 1u);
  EXPECT_EQ(processor_.setCalls[0].id, 0x1003);
  EXPECT_EQ(processor_.setCalls[0].value.value.f, 3.0f);
  EXPECT_EQ(processor_.setCalls[0].kind, 2);

  // Without a gesture a single change; without a value float 0.
  EXPECT_EQ(Deliver(Msg::kSetParameter,
                    [](IAttributeList* a) { QvMessageAttr::SetInt32(a, Attr::kPluginParamId, 0x1003); }),
            Steinberg::kResultOk);
  // Stops the test if the second change is missing, because setCalls[1] is read next.
  ASSERT_EQ(processor_.setCalls.size(), 2u);
  EXPECT_EQ(processor_.setCalls[1].kind, 0);
  EXPECT_EQ(processor_.setCalls[1].value.type, QvParamKind::kFloat);
  EXPECT_EQ(processor_.setCalls[1].value.value.f, 0.0f);
  // A value of the wrong size is no value.
  EXPECT_EQ(Deliver(Msg::kSetParameter,
                    [](IAttributeList* a) {
                      QvMessageAttr::SetInt32(a, Attr::kPluginParamId, 0x1003);
                      // Four bytes for the kind and only three for the value. The blob is dropped
                      // as a whole: its kind is not used either, and the change goes through with
                      // the float default.
                      QvMessageAttr::SetBytes(a, Attr::kPluginParamValue, "\x02\0\0\0\x07\0\0", 7);
                    }),
            Steinberg::kResultOk);
  EXPECT_EQ(processor_.setCalls[2].value.type, QvParamKind::kFloat);
}

TEST_F(RequestTest, GetParameterWithoutAnIdIsNotDelivered) {
  EXPECT_EQ(Deliver(Msg::kGetParameter), Steinberg::kResultOk);
  // Reading without an id gives kNotDelivered, while SetParameter without one gives kBadArgument;
  // callers of the two have to check for different results.
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kNotDelivered);
  TorsaCore_Param_Value value;
  EXPECT_EQ(bridge_.GetParameter(-1, &value), Result::kNotDelivered);
  // The processor's own refusal passes through, without data.
  EXPECT_EQ(bridge_.GetParameter(0x4444, &value), -4);
  // A refused read carries no value, so there is nothing that could be mistaken for a parameter
  // that is 0.
  EXPECT_EQ(LastAnswer().blobs.count(Attr::kResponseData), 0u);
  processor_.values[0x1003] = QvParamFloat(0.75f);
  EXPECT_EQ(bridge_.GetParameter(0x1003, &value), 0);
  EXPECT_EQ(value.value.f, 0.75f);
}

TEST_F(RequestTest, HostIdentityAndVersionsNeedNoProcessor) {
  component_->handler.SetHostIdentity(15, "1.02.3a");
  component_->handler.SetModuleVersion(0x01020361);
  int32_t id = 0;
  EXPECT_EQ(bridge_.GetHostId(&id), 0);
  EXPECT_EQ(id, 15);
  QvString version;
  EXPECT_EQ(bridge_.GetHostVersion(version), 0);
  EXPECT_STREQ(version.CStr(), "1.02.3a");
  QvPluginVersionInfo info;
  EXPECT_EQ(bridge_.GetPluginVersionInfo(&info), 0);
  EXPECT_EQ(info.moduleVersion, 0x01020361u);
  // The plug-in ships no separate engine module to ask.
  EXPECT_EQ(info.engineResult, 0);
  EXPECT_STREQ(info.engineBuild, "");

  component_->handler.SetHostIdentity(0, "");
  EXPECT_EQ(bridge_.GetHostVersion(version), 0);
  EXPECT_STREQ(version.CStr(), "");
}

TEST_F(RequestTest, StatusPassesTheProcessorsResultAndRecord) {
  processor_.status.bytes[0] = 1;
  processor_.status.bytes[2] = 20;
  QvRealTimeStatus status;
  EXPECT_EQ(bridge_.GetRealTimeStatus(&status), 0);
  EXPECT_TRUE(status.IsRendering());
  EXPECT_EQ(status.bytes[2], 20);
  processor_.statusResult = -5;
  EXPECT_EQ(bridge_.GetRealTimeStatus(&status), -5);
  // The processor's record still has its first byte set, so the cleared status shows that a record
  // is not handed on together with an error.
  EXPECT_FALSE(status.IsRendering());
}

}  // namespace
}  // namespace bridge_test
