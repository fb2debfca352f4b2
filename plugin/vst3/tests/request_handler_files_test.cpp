/*
 * Tests how the request handler answers requests for presets, impulse responses and external
 * notifications. Calls on bridge_ travel as messages to the handler, which calls a recording fake
 * processor and sends an answer back. Deliver sends a hand-built message instead, so that a test
 * can leave out or damage an attribute. A refusal shows in two places: in the answer's result and
 * in processor_.calls, which must not grow. That list collects calls through a whole test, so the
 * size checks depend on the order of the requests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/vst3/tests/request_fixture.h"

namespace bridge_test {
namespace {

namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
namespace Result = QvBridgeResult;

// Sends text as a blob of exactly 4096 bytes, filled up with NULs. A text of 4096 characters or
// more leaves no room for a NUL, which the unterminated folder case below relies on.
void SetPadded(IAttributeList* list, const char* id, const std::string& text) {
  std::string bytes = text;
  bytes.resize(4096, '\0');
  QvMessageAttr::SetBytes(list, id, bytes.data(), 4096);
}

TEST_F(RequestTest, LoadPresetNeedsAWholePath) {
  processor_.fileResult = -1000007;  // the core's own code passes through
  EXPECT_EQ(bridge_.LoadPreset("/p/Lead.vorn"), -1000007);
  ASSERT_EQ(processor_.calls.size(), 1u);
  EXPECT_EQ(processor_.calls[0], "LoadPresetFile /p/Lead.vorn");

  // A request without a path is still delivered, so notify returns kResultOk; the refusal is found
  // only in the answer's result.
  EXPECT_EQ(Deliver(Msg::kLoadPreset), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  // No NUL in the blob, or a blob beyond 4096 bytes: never read.
  EXPECT_EQ(Deliver(Msg::kLoadPreset,
                    [](IAttributeList* a) { QvMessageAttr::SetBytes(a, Attr::kPath, "/p/x", 4); }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  // These bytes are all NUL, so a terminator is present and only the length, one byte over 4096,
  // can cause the refusal.
  const std::string huge(4097, '\0');
  EXPECT_EQ(Deliver(Msg::kLoadPreset,
                    [&](IAttributeList* a) { QvMessageAttr::SetBytes(a, Attr::kPath, huge.data(), 4097); }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  // Still the one call from the start of the test: the three refused requests never reached the
  // processor.
  EXPECT_EQ(processor_.calls.size(), 1u);
}

TEST_F(RequestTest, SavePresetNeedsPathNameAndCategory) {
  EXPECT_EQ(bridge_.SavePreset("/p/New.vorn", "New", 4), 0);
  ASSERT_EQ(processor_.calls.size(), 1u);
  EXPECT_EQ(processor_.calls[0], "SavePresetFile /p/New.vorn|New|4");

  // Leaves the category out. The next request adds it as -1, so a missing and a negative category
  // are both shown to be refused while path and name are present.
  const auto withPathAndName = [](IAttributeList* a) {
    QvMessageAttr::SetText(a, Attr::kPath, "/p/x");
    QvMessageAttr::SetText(a, Attr::kName, "x");
  };
  EXPECT_EQ(Deliver(Msg::kSavePreset, withPathAndName), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  EXPECT_EQ(Deliver(Msg::kSavePreset,
                    [&](IAttributeList* a) {
                      withPathAndName(a);
                      a->setInt(Attr::kCategory, -1);
                    }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  EXPECT_EQ(Deliver(Msg::kSavePreset,
                    [&](IAttributeList* a) {
                      QvMessageAttr::SetText(a, Attr::kPath, "/p/x");
                      a->setInt(Attr::kCategory, 2);
                    }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  EXPECT_EQ(processor_.calls.size(), 1u);
}

TEST_F(RequestTest, LoadIRFileNeedsAChannelAFolderAndAWholeRelativePath) {
  // Builds the accepted form of the request, with both texts padded, so that each case below
  // differs from a good request in one value.
  const auto request = [&](int32_t channel, const std::string& folder, const std::string& rel) {
    return Deliver(Msg::kLoadIRFile, [&](IAttributeList* a) {
      QvMessageAttr::SetInt32(a, Attr::kIRChannel, channel);
      SetPadded(a, Attr::kUserIRFolder, folder);
      SetPadded(a, Attr::kRelIRPath, rel);
    });
  };
  // Channels 0 and 1 are accepted further down, so 2 is the first number past the range.
  EXPECT_EQ(request(2, "/ir", "cab.wav"), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  EXPECT_EQ(request(0, "", "cab.wav"), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  EXPECT_TRUE(processor_.calls.empty());

  EXPECT_EQ(request(1, "/ir", "cab.wav"), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), 0);
  // An empty relative path is a valid request, whereas an empty folder was refused above.
  EXPECT_EQ(request(0, "/ir", ""), Steinberg::kResultOk);  // clears the slot
  ASSERT_EQ(processor_.calls.size(), 2u);
  EXPECT_EQ(processor_.calls[0], "LoadUserIR 1|/ir|cab.wav|0");
  EXPECT_EQ(processor_.calls[1], "LoadUserIR 0|/ir||0");

  // A relative path that did not arrive whole must not clear the slot.
  EXPECT_EQ(Deliver(Msg::kLoadIRFile,
                    [](IAttributeList* a) {
                      QvMessageAttr::SetInt32(a, Attr::kIRChannel, 0);
                      SetPadded(a, Attr::kUserIRFolder, "/ir");
                      // SetText in place of SetPadded is what sets this request apart from the
                      // accepted form; channel 0 and folder "/ir" have already passed.
                      QvMessageAttr::SetText(a, Attr::kRelIRPath, "cab.wav");
                    }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  // A folder filling all 4096 bytes has no terminator.
  EXPECT_EQ(request(0, std::string(4096, 'f'), "cab.wav"), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
  EXPECT_EQ(processor_.calls.size(), 2u);
}

TEST_F(RequestTest, PresetAndIRInfoComeFromTheCurrentPreset) {
  processor_.presetInfo.imageFields[0] = 64001;
  processor_.presetInfo.category = 5;
  std::snprintf(processor_.presetInfo.name, sizeof processor_.presetInfo.name, "Glass");
  std::snprintf(processor_.presetInfo.path, sizeof processor_.presetInfo.path, "/p/Glass.vorn");
  processor_.irSlots.slots[1][52] = 'c';  // channel 2's path begins
  QvPresetInfo info;
  EXPECT_EQ(bridge_.GetPresetInfo(&info), 0);
  EXPECT_EQ(info.imageFields[0], 64001);
  EXPECT_EQ(info.category, 5);
  EXPECT_STREQ(info.name, "Glass");
  EXPECT_STREQ(info.path, "/p/Glass.vorn");
  QvIRInfo ir;
  EXPECT_EQ(bridge_.GetIRInfo(&ir), 0);
  // Compares the whole record, so a shifted or dropped byte anywhere in the slots fails, not just
  // the one set above.
  EXPECT_EQ(std::memcmp(&ir, &processor_.irSlots, sizeof ir), 0);
}

TEST_F(RequestTest, TwentyQueuedNotificationsComeEightAtATime) {
  for (int32_t i = 0; i < 20; ++i) processor_.Receive({i, 0, 0, 0});
  // Runs on across the batches: 0 to 7, 8 to 15, then 16 to 19. This proves that no notification
  // is lost, repeated or reordered between calls. The fourth call finds the queue empty and still
  // succeeds with count 0.
  int32_t next = 0;
  for (uint32_t expected : {8u, 8u, 4u, 0u}) {
    QvExternalNotifications notes;
    EXPECT_EQ(bridge_.GetExternalNotifications(&notes), 0);
    // Must stop the test on a mismatch, since the count bounds the loop over notes.items.
    ASSERT_EQ(notes.count, expected);
    for (uint32_t i = 0; i < notes.count; ++i) EXPECT_EQ(notes.items[i].what, next++);
  }
}

// Three instances of one process: the broadcast of one reaches the two
// others' queues and not its own.
TEST(RequestBroadcast, FromOneInstanceReachesEveryOtherButItself) {
  // Declared before the instances so that it is destroyed after them; each instance's processor is
  // given its address.
  FakeNotificationCenter center;
  auto host =
      InterfacePtr<Steinberg::Hosting::HostApplication>::adopt(new Steinberg::Hosting::HostApplication);
  // One plug-in instance with both halves connected. Members are initialized in the order of their
  // declaration, and bridge and connection use the pointers held by controller and component, so
  // these must stay above them. Destruction runs the other way, ending the connection first and
  // the processor last. The halves hold addresses of members, so an Instance must not be copied or
  // moved.
  struct Instance {
    explicit Instance(Steinberg::Hosting::HostApplication* host, FakeNotificationCenter* center)
        : processor(center),
          controller(InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host))),
          component(InterfacePtr<ComponentHalf>::adopt(new ComponentHalf(host, 1))),
          bridge(controller.get(), 50),
          connection(component.get(), controller.get()) {
      controller->bridge = &bridge;
      component->handler.SetProcessor(&processor);
      // EXPECT, because googletest's ASSERT macros return from the function and cannot be used in
      // a constructor.
      EXPECT_EQ(connection.connect(), Steinberg::kResultOk);
    }
    FakeRequestProcessor processor;
    InterfacePtr<ControllerHalf> controller;
    InterfacePtr<ComponentHalf> component;
    QvVarnholtPluginProcessorBridgeVST bridge;
    Steinberg::Hosting::HostConnection connection;
  };
  Instance a(host.get(), &center);
  Instance b(host.get(), &center);
  Instance c(host.get(), &center);

  const EXTERNAL_PLUGIN_NOTIFY note{3, 440, -1, 7};
  EXPECT_EQ(a.bridge.BroadcastExternalNotification(&note), 0);
  for (Instance* other : {&b, &c}) {
    QvExternalNotifications got;
    EXPECT_EQ(other->bridge.GetExternalNotifications(&got), 0);
    // Exactly one, so a broadcast that arrived twice would fail too; it also guards the reads of
    // items[0].
    ASSERT_EQ(got.count, 1u);
    EXPECT_EQ(got.items[0].intParam1, 440);
    EXPECT_EQ(got.items[0].intParam3, 7);
  }
  QvExternalNotifications own;
  EXPECT_EQ(a.bridge.GetExternalNotifications(&own), 0);
  EXPECT_EQ(own.count, 0u);
}

TEST_F(RequestTest, ABroadcastNeedsItsSixteenBytes) {
  EXPECT_EQ(Deliver(Msg::kBroadcastExternalNotification,
                    [](IAttributeList* a) {
                      // Eight bytes are half of the record's four 32-bit fields. The handler must
                      // refuse it rather than pass on a partly filled notification.
                      QvMessageAttr::SetBytes(a, Attr::kExternalNotification, "12345678", 8);
                    }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
}

}  // namespace
}  // namespace bridge_test
