// The main view over the whole app-main on the view rig, with its file
// dialogs and guide openings written down instead of shown, the app's
// status line written down, and a librarian whose preset work goes to the
// rig's bridge.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/vst3/shell/preset_records.h"
#include "ui/testing/k47_rig_librarian_host.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/main/k47_main_view_controller.h"

struct RecordedDialog {
  int32_t id;
  int32_t mode;
  std::string title;
  std::string folder;
  std::string filter;
  std::string file;
  std::string extension;
};

// The app's status line: the messages it was given.
class RecordingStatusLine : public IQvStatusLine {
 public:
  void ShowMessage(const char* text) override { messages.emplace_back(text); }
  void ClearMessage() override {}
  bool IsLearnState() const override { return false; }
  void SetLearnState(bool) override {}
  void SetPromptText(const char*) override {}
  void RestoreLearnPrompt() override {}
  void ShowLearnText(const char*) override {}
  void ShowHint(const char*) override {}
  std::vector<std::string> messages;
};

class RecordingMainView : public K47MainViewController {
 public:
  RecordingMainView(QvVarnholtApp* app, ZqWidget* window, const K47MainViewChildren& children)
      : K47MainViewController(app, window, children) {}
  std::vector<RecordedDialog> dialogs;
  std::vector<std::string> guides;
  bool guideOpens = true;

 protected:
  void BeginFileDialog(const RwDialog::FileDlgParams& p, int32_t id) override {
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    dialogs.push_back({id, p.mode, text(p.title), text(p.initialFolder), text(p.filter), text(p.initialFile),
                       text(p.defaultExtension)});
  }
  bool OpenGuide(const QvString& path) override {
    guides.push_back(path.CStr());
    return guideOpens;
  }
};

// The app's side of the librarian: the rig's, with its preset work
// written down and the preset info through the rig's editor.
class RigLibrarianHost : public K47RigLibrarianHost {
 public:
  explicit RigLibrarianHost(K47ViewRig& rig) : K47RigLibrarianHost(rig, "/nonexistent/factory", "/nonexistent/user") {}
  int32_t LoadPreset(const QvString& path) override {
    loads.push_back(path.CStr());
    return 0;
  }
  int32_t GetPresetInfo(QvString& path, QvString& name, int32_t& category) override {
    int32_t words[3] = {};
    return Rig().Editor().GetPresetInfo(&path, &name, &category, words);
  }
  int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) override {
    saves.push_back({path.CStr(), name.CStr(), category});
    return saveResult;
  }
  struct Save {
    std::string path;
    std::string name;
    int32_t category;
  };
  std::vector<std::string> loads;
  std::vector<Save> saves;
  int32_t saveResult = 0;
};

class MainView : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.IsReady()); }

  // The window and its controller, the root controller from here on; the
  // records of its start are dropped.
  RecordingMainView* Build(int32_t hostId = 0, const K47MainViewChildren& children = K47DefaultMainViewChildren()) {
    rig.Editor().SetHostId(hostId);
    ZqWidget* window = rig.LoadPanel("app-main.xml");
    if (!window) return nullptr;
    view = new RecordingMainView(&rig.App(), window, children);
    view->SetLibrarian(&librarian, QvString("/nonexistent/user"));
    rig.App().SetStatusBar(&statusLine);
    rig.SetRootController(view);
    rig.Step();
    rig.Bridge().ClearRecords();
    rig.ClearEvents();
    return view;
  }

  QvPresetInfo Info(const char* name, const char* path, int32_t category, bool store) {
    QvPresetInfo info{};
    snprintf(info.name, sizeof(info.name), "%s", name);
    snprintf(info.path, sizeof(info.path), "%s", path);
    info.category = category;
    info.imageFields[1] = store ? 1 : 0;
    return info;
  }

  ZqRadioButtonWidget* PageButton(int32_t index);
  // The page button's bypassed look (grey) or its look while on (the
  // skin's browns, white text when chosen).
  bool LooksBypassed(int32_t page);
  bool LooksOn(int32_t page);
  // A widget of the window by a four-character id held in a pointer.
  ZqWidget* ById(const char* id) const {
    const auto c = [id](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(id[i])); };
    return rig.Find(static_cast<int32_t>(c(0) << 24 | c(1) << 16 | c(2) << 8 | c(3)));
  }
  std::vector<K47BridgeSet> SetsOf(uint32_t id) { return rig.Bridge().SetsOf(static_cast<int32_t>(id)); }
  // A left press and release on widget as its listener hears them.
  void AltClick(ZqWidget* widget);

  RecordingStatusLine statusLine;  // outlives the rig's app
  K47ViewRig rig;
  RigLibrarianHost host{rig};
  QvVarnholtLibrarianWorker librarian{&host, QvLibrarianExtensions({".vorn", ".iwv"})};
  RecordingMainView* view = nullptr;
};
