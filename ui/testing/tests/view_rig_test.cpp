// The rig itself: the app comes up over the product's resources, a panel
// loads through the product factory, input reaches widgets by id, and the
// recording editor and bridge see what a view sends.
#include "ui/testing/k47_view_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/framework/qv_view_controller.h"
#include "app/product/qv_product_events.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_knob_widget.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/vst3/shell/le_fields.h"

namespace {

// A float parameter of the defaults: the mixer's first level.
constexpr int32_t kLevelId = 0x801;

// The least a parameter view does: the knob's gestures go to the editor as
// edits of one parameter, its knob range laid over the parameter's.
class GestureController : public QvViewController {
 public:
  GestureController(QvApp* app, ZqWidget* panel, K47RecordingEditor* editor)
      : QvViewController(app, panel, false), editor_(editor) {}
  // Turns the knob's notifications into editor gestures. gesture stays at -1 for codes that carry
  // no edit, so those send nothing, and messages from other widgets skip straight to the base
  // class.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override {
    if (sender->GetId() == static_cast<int32_t>(ZqFourCC("knb1"))) {
      int32_t gesture = -1;
      if (code == kZqNotifyValueChangeBegin) {
        gesture = kQvGestureBegin;
        // Remembered between messages because a value change looks the same during a drag and
        // outside one; only the begin and end notifications around it tell the two apart.
        dragging_ = true;
      } else if (code == kZqNotifyValueChangeEnd) {
        gesture = kQvGestureEnd;
        dragging_ = false;
      } else if (code == kZqNotifyUserValueChange) {
        // Between begin and end a change is one step of the running gesture. Outside them, as with
        // a wheel notch, nothing will follow to close it, so it goes out as a complete edit of its
        // own.
        gesture = dragging_ ? kQvGesturePerform : kQvGestureSingle;
      }
      if (gesture >= 0) {
        const QvParamDescriptor* d = QvFindParamDescriptor(kLevelId, false, -1, -1, nullptr, nullptr);
        const float lo = d->min.value.f;
        const float hi = d->max.value.f;
        // The knob's value is read as a percentage of the parameter's range: 0 gives lo, 100 gives
        // hi. With a range of -60 to 20, for instance, a knob at 25 would give -60 + 80 * 0.25 =
        // -40.
        const TorsaCore_Param_Value value =
            K47Float(lo + (hi - lo) * static_cast<float>(sender->GetValue()) / 100.0f);
        // A failed set is reported through the app's queue instead of being handled here, so a
        // test sees the status event only after a loop step has drained it.
        if (!editor_->SetParameter(gesture, kLevelId, &value)) {
          QvVariant payload;
          payload.MakeDictionary();
          payload.Member("text") = QvVariant::FromCString("Failed to set parameter.");
          GetApp()->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
        }
      }
    }
    // The base class gets every message, the knob's included, after the edit has been sent.
    QvViewController::HandleWidgetMessage(code, sender, data, context);
  }

 private:
  // Borrowed: the rig holds the editor in a unique_ptr.
  K47RecordingEditor* editor_;
  bool dragging_ = false;
};

class ViewRig : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a rig that
  // came up only in part.
  void SetUp() override { ASSERT_TRUE(rig.IsReady()); }
  // The rig's panel under a gesture controller as the root controller.
  ZqWidget* ShowGesturePanel() {
    // The panel is loaded without a parent and joins the root through the controller, which the
    // app owns from then on; hence the bare new. When loading fails no controller is made and null
    // goes back, which callers assert on before they send input.
    ZqWidget* panel = rig.LoadPanel("rig-params.xml");
    if (panel) rig.SetRootController(new GestureController(&rig.App(), panel, &rig.Editor()));
    return panel;
  }
  // googletest builds a new fixture for each test, so recorded sets, events and store values never
  // carry over from one test to the next.
  K47ViewRig rig;
};

TEST_F(ViewRig, TheAppRunsOverTheProductResources) {
  EXPECT_NE(ZqImageDB::Instance()->GetImage(701), nullptr);
  EXPECT_FALSE(rig.App().GetErrorStrings().GetString("-400", "").IsEmpty());
  EXPECT_EQ(rig.App().GetPluginEditor(), &rig.Editor());
  EXPECT_EQ(rig.Root()->GetBounds(), ZqRect(0, 0, K47ViewRig::kWidth, K47ViewRig::kHeight));
  // The shared panels, the model panels and the rig's own load.
  for (const char* name : {"app-iobar.xml", "pedal-orbit-phaser.xml", "rig-params.xml"}) {
    ZqWidget* panel = rig.LoadPanel(name);
    EXPECT_NE(panel, nullptr) << name;
    // Nothing took this panel over, so the test deletes it. After a failed load the pointer is
    // null and the delete does nothing.
    delete panel;
  }
}

TEST_F(ViewRig, ADragReachesEditorHostAndBridgeAsOneGesture) {
  ASSERT_NE(ShowGesturePanel(), nullptr);
  ASSERT_NE(rig.Find<ZqKnobWidget>("knb1"), nullptr);
  rig.Drag("knb1", 60, 4);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(kLevelId);
  // Three is the least a drag can give: a begin, one perform and an end. The assertion also guards
  // front() and back(), which must not be called on an empty vector.
  ASSERT_GE(sets.size(), 3u);
  EXPECT_EQ(sets.front().gesture, kQvGestureBegin);
  EXPECT_EQ(sets.back().gesture, kQvGestureEnd);
  // Checks everything strictly between the first and last set; with six sets, k runs from 1 to 4.
  for (size_t k = 1; k + 1 < sets.size(); ++k) EXPECT_EQ(sets[k].gesture, kQvGesturePerform) << k;
  EXPECT_TRUE(rig.Bridge().Faults().empty());
  // The host heard each step too, on the parameter's host row.
  ASSERT_EQ(rig.Editor().hostEdits.size(), sets.size());
  EXPECT_GE(rig.Editor().hostEdits.front().hostIndex, 0);
  // The store holds the dragged value.
  EXPECT_EQ(rig.Bridge().Value(kLevelId).value.f, sets.back().value.value.f);
}

TEST_F(ViewRig, AWheelNotchIsOneSingleChange) {
  ASSERT_NE(ShowGesturePanel(), nullptr);
  // The wheel sends no begin or end around its change, so the controller's dragging_ is false and
  // the edit becomes a single one.
  rig.Wheel("knb1", 1);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(kLevelId);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
}

TEST_F(ViewRig, ARefusedIdFailsItsSetsAndKeepsTheValue) {
  ASSERT_NE(ShowGesturePanel(), nullptr);
  // Copied before the wheel moves, so that the store can be compared with it after the refused
  // set.
  const TorsaCore_Param_Value before = rig.Bridge().Value(kLevelId);
  rig.Bridge().Refuse(kLevelId);
  rig.Wheel("knb1", 1);
  // A refused set is still recorded, with the refusal as its result; only the store is left alone.
  ASSERT_EQ(rig.Bridge().SetsOf(kLevelId).size(), 1u);
  EXPECT_EQ(rig.Bridge().SetsOf(kLevelId)[0].result, K47RecordingBridge::kRefusal);
  EXPECT_EQ(rig.Bridge().Value(kLevelId).value.f, before.value.f);
  rig.Step();
  EXPECT_EQ(rig.EventsOf(kQvEventStatusMessage).size(), 1u);
}

TEST_F(ViewRig, SetsThatBreakTheDescriptorsAreFaults) {
  K47RecordingBridge& bridge = rig.Bridge();
  const TorsaCore_Param_Value wrongKind = K47Int(3);
  const TorsaCore_Param_Value tooHigh = K47Float(1.0e9f);
  // Three different breaches follow: an integer for a float parameter, a float out of range, and
  // an id without a descriptor. Each must return a negative result and add one fault.
  EXPECT_LT(bridge.SetParameter(kLevelId, &wrongKind, kQvGestureSingle), 0);
  EXPECT_LT(bridge.SetParameter(kLevelId, &tooHigh, kQvGestureSingle), 0);
  EXPECT_LT(bridge.SetParameter(0x7777, &tooHigh, kQvGestureSingle), 0);
  EXPECT_EQ(bridge.Faults().size(), 3u);
  // The processor's own ids and settings have no descriptor to break.
  const TorsaCore_Param_Value page = K47Int(2);
  EXPECT_EQ(bridge.SetParameter(0x1f200, &page, kQvGestureSingle), 0);
  EXPECT_EQ(bridge.Faults().size(), 3u);
}

TEST_F(ViewRig, GroupRepliesCoverTheGroupUpToWhatWasOffered) {
  K47RecordingBridge& bridge = rig.Bridge();
  // Zeroed so that a place the bridge did not write can be told from one it did; the check on
  // entries[2] below depends on it.
  QvParamGroupEntry entries[kQvParamGroupCapacity] = {};
  // count works both ways: it goes in as the number of places offered and comes back as the size
  // of the group.
  uint32_t count = 2;
  ASSERT_EQ(bridge.GetParametersForGroup(0, 0x800, entries, &count), 0);
  // The whole group's size comes back; only the offered places are written.
  EXPECT_EQ(count, 15u);
  EXPECT_EQ(entries[0].paramId, 0x800);
  EXPECT_EQ(entries[1].paramId, 0x801);
  EXPECT_EQ(entries[2].paramId, 0);
  ASSERT_EQ(bridge.GroupRequests().size(), 1u);
  EXPECT_EQ(bridge.GroupRequests()[0].capacity, 2u);
  // A group of more than one reply's worth is cut to the reply.
  count = kQvParamGroupCapacity;
  uint32_t big = 0;
  for (int32_t group : {0x1000, 0x1100, 0x3000, 0x3100}) {
    // Set again for each group because the previous call overwrote it with its own reply.
    count = kQvParamGroupCapacity;
    if (bridge.GetParametersForGroup(0, group, entries, &count) == 0 && count > big) big = count;
  }
  EXPECT_LE(big, kQvParamGroupCapacity);
}

TEST_F(ViewRig, TheStatusReportsAControllerOnce) {
  rig.Bridge().ArriveMidiController(74);
  // Refreshed twice on purpose: the controller arrived once, so the second refresh must not
  // announce it again.
  rig.App().RefreshRealTimeStatus();
  rig.App().RefreshRealTimeStatus();
  rig.Step();
  const std::vector<QvUIEvent> controllers = rig.EventsOf(kQvEventMidiController);
  ASSERT_EQ(controllers.size(), 1u);
  EXPECT_EQ(controllers[0].payload.ToUInt32(), 74u);
  EXPECT_EQ(rig.EventsOf(kQvEventMidiActivity).size(), 1u);
  EXPECT_EQ(rig.App().GetOutputChannelCount(), 2);
}

TEST_F(ViewRig, TheStatusCarriesTheMeterLevelsSet) {
  rig.Bridge().SetMeterLevels(false, -12.0f, -13.5f);
  rig.Bridge().SetMeterLevels(true, -6.0f, -7.0f);
  rig.App().RefreshRealTimeStatus();
  const uint8_t* status = rig.App().GetRealTimeStatus().bytes;
  // As read here, a meter block starts with a 32-bit count of 2, followed by two floats at offsets
  // 4 and 8 and a clip byte for each channel at 12 and 13.
  EXPECT_EQ(QvLe::GetU32(status + QvVarnholtApp::kStatusInputMeter), 2u);
  EXPECT_EQ(QvLe::GetF32(status + QvVarnholtApp::kStatusInputMeter + 4), -12.0f);
  EXPECT_EQ(QvLe::GetF32(status + QvVarnholtApp::kStatusInputMeter + 8), -13.5f);
  EXPECT_EQ(QvLe::GetF32(status + QvVarnholtApp::kStatusOutputMeter + 4), -6.0f);
  EXPECT_EQ(QvLe::GetF32(status + QvVarnholtApp::kStatusOutputMeter + 8), -7.0f);
  // Neither clips.
  EXPECT_EQ(status[QvVarnholtApp::kStatusInputMeter + 12], 0);
  EXPECT_EQ(status[QvVarnholtApp::kStatusOutputMeter + 13], 0);
}

TEST_F(ViewRig, TextIsTypedIntoTheOpenEntry) {
  ASSERT_NE(rig.ShowPanel("rig-params.xml"), nullptr);
  // No entry is open yet, so typing has to report failure.
  EXPECT_FALSE(rig.TypeText("12"));
  // The field edits on a double click, as the number field does by itself.
  rig.DoubleClick("val1");
  ASSERT_TRUE(rig.IsTextEditing());
  // The whole old text was selected: the typing replaces it.
  EXPECT_TRUE(rig.TypeText("42", false));
  // Typing without commit leaves the entry open, which is why its text can still be read here; the
  // key press that follows closes it.
  EXPECT_EQ(rig.Port()->GetTextEntry()->Text(), "42");
  rig.Key(0xff0d);
  EXPECT_FALSE(rig.IsTextEditing());
  // The field took the text (its own mapping makes the value).
  EXPECT_NE(rig.Find("val1")->GetValue(), 0);
}

TEST_F(ViewRig, TheFoldersLieInTheRigsTree) {
  rig.App().SetPreference("LastFileDir", QvVariant::FromCString("/x"));
  EXPECT_TRUE(std::filesystem::exists(rig.Folders().PreferencesFile()));
  const char* home = getenv("HOME");
  // Must be fatal, since building a std::string from a null pointer below would be undefined.
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(std::string(home), rig.Folders().Home());
}

TEST_F(ViewRig, WhatTheEditorPostsReachesTheApp) {
  rig.HostChange(kLevelId, K47Float(-3.0f));
  const std::vector<QvUIEvent> host = rig.EventsOf(kQvEventHostParameter);
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0].payload.MemberConst("paramID").ToUInt32(), static_cast<uint32_t>(kLevelId));
  EXPECT_FLOAT_EQ(host[0].payload.MemberConst("value").GetFloat(), -3.0f);
  EXPECT_EQ(rig.Bridge().Value(kLevelId).value.f, -3.0f);
  rig.PresetChanged();
  EXPECT_EQ(rig.EventsOf(kQvEventPresetChanged).size(), 1u);
  // The first number of the notification comes back as the payload's "what".
  rig.Bridge().QueueNotification({1, 0, 0, 0});
  rig.PollNotifications();
  ASSERT_EQ(rig.EventsOf(kQvEventExternalNotification).size(), 1u);
  EXPECT_EQ(rig.EventsOf(kQvEventExternalNotification)[0].payload.MemberConst("what").ToInt32(), 1);
  // A direct set tells the main view.
  const TorsaCore_Param_Value v = K47Float(-6.0f);
  EXPECT_TRUE(rig.Editor().SetParameter(kQvGestureSingle, kLevelId, &v));
  rig.Step();
  EXPECT_EQ(rig.EventsOf(kQvEventParameterSetFromUI).size(), 1u);
}

TEST_F(ViewRig, MidiAssignmentsAnswerInTheGroupForm) {
  K47RecordingBridge& bridge = rig.Bridge();
  ASSERT_EQ(rig.Editor().SetMIDIAssign(0x801, 7), 0);
  QvParamGroupEntry entries[kQvParamGroupCapacity] = {};
  uint32_t count = kQvParamGroupCapacity;
  ASSERT_EQ(bridge.GetMIDIAssignsForGroup(0, 0x800, entries, &count), 0);
  // Entry 0 is parameter 0x800, which was given no controller: it answers with type 0 and 255.
  // Entry 1 is 0x801, which answers with type 2 and the assigned 7.
  EXPECT_EQ(entries[0].value.type, 0);
  EXPECT_EQ(entries[0].value.value.i, 255);
  EXPECT_EQ(entries[1].value.type, 2);
  EXPECT_EQ(entries[1].value.value.i, 7);
  uint8_t cc = 0;
  ASSERT_EQ(rig.Editor().GetMIDIAssign(0x801, &cc), 0);
  EXPECT_EQ(cc, 7);
  EXPECT_TRUE(bridge.GroupRequests().back().midiAssigns);
}

TEST_F(ViewRig, AFailedImpulseResponseIsWhatTheAppReads) {
  rig.Bridge().SetIRLoadStatus(1, -103);
  QvIRInfo info{};
  ASSERT_EQ(rig.Editor().GetIRInfo(&info), 0);
  // Only slot 1 was given a status, so slot 0 must still read 1. Since info started zeroed, that 1
  // can only have come from the call.
  EXPECT_EQ(QvLe::GetI32(info.slots[0] + QvPresetImageLayout::kIrResultAt), 1);
  EXPECT_EQ(QvLe::GetI32(info.slots[1] + QvPresetImageLayout::kIrResultAt), -103);
}

}  // namespace
