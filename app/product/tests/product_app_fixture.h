// Product apps on headless windows: a parent window of the headless window
// system, folders of the test's own behind the environment, a resource
// folder the test fills, and an editor whose bridge answers the status
// and takes broadcasts as the test says.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/product/qv_varnholt_app.h"
#include "app/product/tests/fake_product_ui.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

class FakeBridge : public QvVarnholtPluginProcessorBridge {
 public:
  struct State {
    QvRealTimeStatus status{};
    bool busy = false;
    std::vector<EXTERNAL_PLUGIN_NOTIFY> broadcasts;
    QvIRInfo ir{};
    int32_t page = 0;
    std::vector<std::string> presetLoads;
  };
  explicit FakeBridge(State* state) : s_(state) {}

  int32_t GetRealTimeStatus(QvRealTimeStatus* out) override {
    *out = QvRealTimeStatus{};
    if (s_->busy) return -100;
    *out = s_->status;
    return 0;
  }
  int32_t BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* n) override {
    s_->broadcasts.push_back(*n);
    return 0;
  }
  // Nothing else is asked of it.
  int32_t GetHostParamCount() override { return 0; }
  int32_t GetHostParamInfo(int32_t, QvHostParamInfo*) override { return -3; }
  int32_t PluginToHostParam(int32_t, TorsaCore_Param_Value, int32_t*, float*) override { return -3; }
  int32_t HostToPluginParam(int32_t, float, int32_t*, TorsaCore_Param_Value*) override { return -3; }
  int32_t LoadPreset(const QvString&) override { return -3; }
  int32_t SavePreset(const QvString&, const QvString&, int32_t) override { return -3; }
  int32_t GetPresetInfo(QvPresetInfo*) override { return -3; }
  int32_t LoadIRFile(int32_t, const QvString&, const QvString&) override { return -3; }
  int32_t GetIRInfo(QvIRInfo* out) override {
    *out = s_->ir;
    return 0;
  }
  int32_t GetPluginVersionInfo(QvPluginVersionInfo*) override { return -3; }
  int32_t GetHostId(int32_t*) override { return -3; }
  int32_t SetParameter(int32_t, const TorsaCore_Param_Value*, int32_t) override { return 0; }
  int32_t GetParameter(int32_t id, TorsaCore_Param_Value* out) override {
    if (id != QvVarnholtApp::kPageParameter) return -3;
    out->type = 2;
    out->value.i = s_->page;
    return 0;
  }
  int32_t GetParametersForGroup(int32_t, int32_t, QvParamGroupEntry*, uint32_t*) override { return -3; }
  int32_t GetMIDIAssignsForGroup(int32_t, int32_t, QvParamGroupEntry*, uint32_t*) override { return -3; }
  int32_t GetMIDIAssign(int32_t, uint8_t*) override { return -3; }
  int32_t SetMIDIAssign(int32_t, uint8_t) override { return -3; }
  int32_t GetExternalNotifications(QvExternalNotifications*) override { return -3; }

 private:
  State* s_;
};

class FakeEditor : public QvVarnholtPluginEditor {
 public:
  explicit FakeEditor(FakeBridge::State* state)
      : QvVarnholtPluginEditor(std::make_unique<FakeBridge>(state)) {}
  bool EditHostParameter(int32_t, int32_t, double, int32_t) override { return true; }
};

// An app that writes down the events it drains.
class LoggingApp : public QvVarnholtApp {
 public:
  bool HandleUIEvent(const QvUIEvent& event) override {
    events.push_back(event);
    return QvVarnholtApp::HandleUIEvent(event);
  }
  std::vector<QvUIEvent> events;
};

class ProductAppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Params of a variant's editor window ("Vorn", "Kesh") over the test's
  // resource folder.
  QvAppInitParams Params(const char* variant);
  // Runs the posted wake-ups of app's window: its queue drains.
  static void Deliver(const QvApp& app);
  // Advances the headless clock in 10 ms steps, delivering after each.
  static void Tick(const QvApp& app, uint32_t ms);
  // Delivers until pred holds or about two seconds passed.
  static bool DeliverUntil(const QvApp& app, const std::function<bool()>& pred);
  std::string WriteFile(const std::string& relative, const std::string& text) const;
  // The shared preferences file as text.
  std::string PreferencesText() const;
  // Gives app the test's product user interface, which writes into ui_.
  void WithUi(LoggingApp& app);
  // "res/UI/app-main.xml".
  void WriteMainPanel(const std::string& xml);
  static std::string MainPanel(int32_t width, int32_t height);

  std::string folder_;
  std::string resources_;
  ZqNativeWindow parent_ = nullptr;
  FakeBridge::State bridge_;
  FakeEditor editor_{&bridge_};
  std::vector<std::unique_ptr<QvModuleRecord>> modules_;
  std::vector<std::unique_ptr<std::string>> names_;
  FakeUiLog ui_;
};
