// The controller with its editor and view: a scripted component behind the
// bridge, the host kit's frame and run loop, headless windows for the
// host's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/testing/component_handler.h"
#include "platform/vst3/testing/plug_frame.h"
#include "platform/vst3/testing/run_loop.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/editor/editor_stand_in_app.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/small_replies.h"
#include "plugin/vst3/shell/status_records.h"
#include "plugin/vst3/tests/bridge_halves.h"
#include "plugin/vst3/varnholt_vst_edit_controller.h"
#include "plugin/vst3/varnholt_vst_editor_view.h"

namespace bridge_test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Hosting::HostApplication;
using Hosting::HostConnection;
using HostKit::RecordingComponentHandler;
using Kind = RecordingComponentHandler::Kind;

constexpr int32_t kDriveId = 0x1001;

QvHostParamInfo DriveRow() {
  QvHostParamInfo row{};
  std::snprintf(row.name, sizeof row.name, "Drive");
  row.style = 0;
  row.lo = 0.0f;
  row.hi = 10.0f;
  row.paramId = kDriveId;
  return row;
}

TorsaCore_Param_Value Float(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

class ControllerEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    component_->script = [this](const Recorded& r) { return AnswerFor(r); };
    ASSERT_EQ(controller_->initialize(host_.get()), kResultOk);
    ASSERT_EQ(controller_->setComponentHandler(handler_.get()), kResultOk);
    ASSERT_EQ(connection_.connect(), kResultOk);
    handler_->clear();
    parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(1280, 800), true);
    view_ = static_cast<QvVarnholtVSTEditorView*>(controller_->createView("editor"));
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    if (view_ != nullptr) view_->release();
    connection_.disconnect();
    controller_->terminate();
    ZqHeadlessDestroyWindow(parent_);
  }

  Answer AnswerFor(const Recorded& r) {
    Answer answer;
    if (r.id == QvBridgeMessage::kHostParamCount) {
      answer.data = I32(1);
    } else if (r.id == QvBridgeMessage::kHostParamInfo) {
      Bytes record(kQvHostParamInfoBytes);
      QvWriteHostParamInfo(DriveRow(), record.data());
      answer.data = record;
    } else if (r.id == QvBridgeMessage::kRealTimeStatus) {
      QvRealTimeStatus status{};
      status.bytes[0] = rendering ? 1 : 0;
      Bytes bytes(kQvRealTimeStatusBytes);
      QvWriteRealTimeStatus(status, bytes.data());
      answer.data = bytes;
    } else if (r.id == QvBridgeMessage::kPluginToHostParam) {
      const TorsaCore_Param_Value value = QvReadParamValueBytes(r.blobs.at(QvBridgeAttr::kPluginParamValue).data());
      Bytes bytes(kQvPluginToHostReplyBytes);
      QvWritePluginToHostReply(QvPluginToHostReply{0, value.value.f}, bytes.data());
      answer.data = bytes;
    } else if (r.id == QvBridgeMessage::kHostToPluginParam) {
      Bytes bytes(kQvHostToPluginReplyBytes);
      QvWriteHostToPluginReply(QvHostToPluginReply{kDriveId, Float(2.5f)}, bytes.data());
      answer.data = bytes;
    } else if (r.id == QvBridgeMessage::kPluginVersionInfo) {
      Bytes bytes(kQvPluginVersionInfoBytes);
      QvWritePluginVersionInfo(QvPluginVersionInfo{1, 0, "b"}, bytes.data());
      answer.data = bytes;
    } else if (r.id == QvBridgeMessage::kSetParameter || r.id == QvBridgeMessage::kHostId) {
      if (r.id == QvBridgeMessage::kHostId) answer.data = I32(0);
    } else {
      answer.result = -3;
    }
    return answer;
  }

  // The gestures of every "Command_SetParameter" the component received.
  std::vector<int32_t> DirectGestures() {
    std::vector<int32_t> gestures;
    for (const Recorded& r : component_->requests()) {
      if (r.id == QvBridgeMessage::kSetParameter) gestures.push_back(QvLe::GetI32(r.blobs.at(QvBridgeAttr::kGesture).data()));
    }
    return gestures;
  }

  void AttachWithFrame() {
    ASSERT_EQ(view_->setFrame(frame_.get()), kResultOk);
    ASSERT_EQ(view_->attached(parent_, kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_NE(App(), nullptr);
  }
  QvEditorStandInApp* App() { return static_cast<QvEditorStandInApp*>(controller_->GetEditor().GetApp()); }
  ZqWindowPortBase* Port() { return dynamic_cast<ZqWindowPortBase*>(App()->GetRootWidget()->GetWindowPort()); }
  std::vector<std::string> Drain() {
    App()->ProcessUIEvents();
    return App()->GetLog();
  }

  bool rendering = true;
  InterfacePtr<HostApplication> host_ = InterfacePtr<HostApplication>::adopt(new HostApplication);
  InterfacePtr<QvVarnholtVSTEditController> controller_ =
      InterfacePtr<QvVarnholtVSTEditController>::adopt(new QvVarnholtVSTEditController);
  InterfacePtr<ScriptedComponent> component_ =
      InterfacePtr<ScriptedComponent>::adopt(new ScriptedComponent(host_.get()));
  InterfacePtr<RecordingComponentHandler> handler_ =
      InterfacePtr<RecordingComponentHandler>::adopt(new RecordingComponentHandler);
  HostConnection connection_{component_.get(), controller_.get()};
  InterfacePtr<HostKit::RunLoop> loop_ = InterfacePtr<HostKit::RunLoop>::adopt(new HostKit::RunLoop);
  InterfacePtr<HostKit::PlugFrame> frame_ = InterfacePtr<HostKit::PlugFrame>::adopt(new HostKit::PlugFrame(loop_.get()));
  ZqNativeWindow parent_ = nullptr;
  QvVarnholtVSTEditorView* view_ = nullptr;
};

TEST_F(ControllerEditorTest, OnlyX11ParentsAreTakenAndOnlyWithARunLoop) {
  for (FIDString type : {kPlatformTypeHWND, kPlatformTypeNSView, "Wayland"}) {
    EXPECT_EQ(view_->isPlatformTypeSupported(type), kInvalidArgument) << type;
    EXPECT_EQ(view_->attached(parent_, type), kInvalidArgument) << type;
  }
  EXPECT_EQ(view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  // No frame, then a frame without a run loop: nothing opens.
  EXPECT_EQ(view_->attached(parent_, kPlatformTypeX11EmbedWindowID), kResultFalse);
  auto bare = InterfacePtr<HostKit::PlugFrame>::adopt(new HostKit::PlugFrame(nullptr));
  ASSERT_EQ(view_->setFrame(bare.get()), kResultOk);
  EXPECT_EQ(view_->attached(parent_, kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(controller_->GetEditor().GetApp(), nullptr);
  EXPECT_TRUE(ZqHeadlessChildren(parent_).empty());
  view_->setFrame(nullptr);
}

TEST_F(ControllerEditorTest, AttachedSizesTheViewFromTheRootAndHandsThePortToTheRunLoop) {
  ViewRect before{};
  view_->getSize(&before);
  EXPECT_EQ(before.getWidth(), 1200);
  EXPECT_EQ(before.getHeight(), 600);
  AttachWithFrame();
  ViewRect size{};
  view_->getSize(&size);
  EXPECT_EQ(size.getWidth(), 960);
  EXPECT_EQ(size.getHeight(), 540);
  ASSERT_EQ(frame_->resizes().size(), 1u);
  EXPECT_EQ(frame_->resizes()[0].getWidth(), 960);
  EXPECT_EQ(view_->canResize(), kResultFalse);
  EXPECT_EQ(controller_->GetEditor().GetHostView(), static_cast<IPlugView*>(view_));
  // Every descriptor of the port and one 10 ms timer.
  const std::vector<int> fds = Port()->GetFds();
  ASSERT_FALSE(fds.empty());
  EXPECT_EQ(loop_->descriptors(), fds);
  EXPECT_EQ(loop_->timerCount(), 1);
  // The run loop drives the port: a posted event drains on the timer.
  controller_->GetEditor().PresetContentsChanged();
  loop_->advance(10);
  EXPECT_EQ(App()->GetLog(), std::vector<std::string>{"event 13"});
}

TEST_F(ControllerEditorTest, CanResizeOnlyWhileTheViewResizesItself) {
  frame_->setAnswersWithOnSize(false);
  AttachWithFrame();
  struct Probe : HostKit::PlugFrame {
    using PlugFrame::PlugFrame;
    tresult resizeView(IPlugView* view, ViewRect* rect) override {
      answer = view->canResize();
      return PlugFrame::resizeView(view, rect);
    }
    tresult answer = kResultFalse;
  };
  auto probe = InterfacePtr<Probe>::adopt(new Probe(loop_.get()));
  view_->setFrame(probe.get());
  controller_->GetEditor().ResizeView(ZqRect(10, 20, 810, 520));
  EXPECT_EQ(probe->answer, kResultTrue);
  EXPECT_EQ(view_->canResize(), kResultFalse);
  ViewRect size{};
  view_->getSize(&size);
  EXPECT_EQ(size.left, 10);
  EXPECT_EQ(size.getWidth(), 800);
  EXPECT_EQ(size.getHeight(), 500);
  view_->setFrame(frame_.get());
}

TEST_F(ControllerEditorTest, TheHostsNewSizeBecomesThePortsClientSize) {
  AttachWithFrame();
  ViewRect rect{0, 0, 800, 500};
  EXPECT_EQ(view_->onSize(&rect), kResultOk);
  EXPECT_EQ(Port()->GetClientSize().x, 800);
  EXPECT_EQ(Port()->GetClientSize().y, 500);
  EXPECT_EQ(view_->checkSizeConstraint(&rect), kResultOk);
}

TEST_F(ControllerEditorTest, RemovedEmptiesTheRunLoopAndClosesTheWindow) {
  AttachWithFrame();
  ASSERT_EQ(view_->removed(), kResultOk);
  EXPECT_EQ(loop_->eventHandlerCount(), 0);
  EXPECT_EQ(loop_->timerCount(), 0);
  EXPECT_EQ(controller_->GetEditor().GetApp(), nullptr);
  EXPECT_EQ(controller_->GetEditor().GetHostView(), nullptr);
  EXPECT_TRUE(ZqHeadlessChildren(parent_).empty());
  EXPECT_EQ(loop_->advance(50), 0);
}

TEST_F(ControllerEditorTest, AViewReleasedWhileAttachedLeavesNothingBehind) {
  AttachWithFrame();
  view_->release();
  view_ = nullptr;
  EXPECT_EQ(controller_->GetEditor().GetHostView(), nullptr);
  EXPECT_EQ(controller_->GetEditor().GetApp(), nullptr);
  EXPECT_EQ(loop_->eventHandlerCount() + loop_->timerCount(), 0);
  // The editor's resize finds no view to resize.
  controller_->GetEditor().ResizeView(ZqRect(0, 0, 100, 100));
  EXPECT_EQ(frame_->resizes().size(), 1u);
}

TEST_F(ControllerEditorTest, ADragInARenderingHostGoesToTheHostAndOnlyItsEndsDirectly) {
  AttachWithFrame();
  const TorsaCore_Param_Value v = Float(5.0f);
  QvVarnholtPluginEditor& editor = controller_->GetEditor();
  for (int32_t gesture : {1, 2, 3}) EXPECT_TRUE(editor.SetParameter(gesture, kDriveId, &v));
  EXPECT_EQ(DirectGestures(), (std::vector<int32_t>{1, 3}));
  const auto calls = handler_->calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::kBeginEdit);
  EXPECT_EQ(calls[1].kind, Kind::kPerformEdit);
  EXPECT_DOUBLE_EQ(calls[1].value, 0.5);
  EXPECT_EQ(calls[2].kind, Kind::kEndEdit);
  EXPECT_DOUBLE_EQ(controller_->getParamNormalized(0), 0.5);
}

TEST_F(ControllerEditorTest, ASingleChangeIsOneWholeGestureForTheHost) {
  const TorsaCore_Param_Value v = Float(2.0f);
  EXPECT_TRUE(controller_->GetEditor().SetParameter(0, kDriveId, &v));
  const auto calls = handler_->calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::kBeginEdit);
  EXPECT_EQ(calls[1].kind, Kind::kPerformEdit);
  EXPECT_EQ(calls[2].kind, Kind::kEndEdit);
  EXPECT_EQ(DirectGestures(), std::vector<int32_t>{0});
  EXPECT_FALSE(controller_->EditHostParameter(7, 0, 1.0));
}

TEST_F(ControllerEditorTest, HostAndComponentChangesReachTheOpenEditor) {
  AttachWithFrame();
  EXPECT_EQ(controller_->setParamNormalized(0, 0.25), kResultOk);
  EXPECT_DOUBLE_EQ(controller_->getParamNormalized(0), 0.25);
  auto preset = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  preset->setMessageID(QvBridgeMessage::kPresetContentsChanged);
  EXPECT_EQ(controller_->notify(preset.get()), kResultOk);
  auto change = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  change->setMessageID(QvBridgeMessage::kHostParameterChange);
  QvMessageAttr::SetInt32(change->getAttributes(), QvBridgeAttr::kHostIndex, 0);
  QvMessageAttr::SetFloat32(change->getAttributes(), QvBridgeAttr::kHostParamValue, 0.75f);
  QvMessageAttr::SetInt32(change->getAttributes(), QvBridgeAttr::kPluginParamId, 0x2002);
  QvMessageAttr::SetParamValue(change->getAttributes(), QvBridgeAttr::kPluginParamValue, Float(7.5f));
  EXPECT_EQ(controller_->notify(change.get()), kResultOk);
  EXPECT_DOUBLE_EQ(controller_->getParamNormalized(0), 0.75);
  const std::vector<std::string> log = Drain();
  ASSERT_EQ(log.size(), 3u);
  // The host's change is mapped by the bridge: Drive at 2.5.
  EXPECT_EQ(log[0].rfind("event 1 " + std::to_string(kDriveId) + " ", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("2.5"), std::string::npos) << log[0];
  EXPECT_EQ(log[1], "event 13");
  EXPECT_EQ(log[2].rfind("event 1 " + std::to_string(0x2002) + " ", 0), 0u) << log[2];
  EXPECT_NE(log[2].find("7.5"), std::string::npos) << log[2];
}

}  // namespace
}  // namespace bridge_test
