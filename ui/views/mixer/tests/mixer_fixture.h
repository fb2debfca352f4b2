// The cabinet/mixer page on the view rig with a real librarian over a
// temporary user IR folder: WAV names (their content is the processor's
// business, not the picker's), impulse-response assets written by the
// asset container, hidden and capitalised names, nested and empty folders.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/product/qv_product_events.h"
#include "foundation/qv_buffer.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_tree_widget.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/librarian/librarian_host.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/vst3/shell/le_fields.h"
#include "ui/testing/k47_rig_librarian_host.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/mixer/k47_cab_mixer_channel_view_controller.h"
#include "ui/views/mixer/k47_ir_select_view_controller.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"

namespace fs = std::filesystem;

// The librarian's side of the app, counting its own folder scans: the
// app's librarian scans too (on every "UserIRPath" change), and its reports
// look the same.
class MixerLibrarianHost : public K47RigLibrarianHost {
 public:
  explicit MixerLibrarianHost(K47ViewRig& rig) : K47RigLibrarianHost(rig) {}
  bool PostUIEvent(int32_t code, const QvVariant& payload) override {
    if (code == kQvEventLibraryFinished && payload.MemberConst("operation").ToInt32() == kQvLibrarianScanFolder) {
      ++scans;
    }
    return K47RigLibrarianHost::PostUIEvent(code, payload);
  }
  std::atomic<size_t> scans{0};
};

// An impulse-response asset with the given store facts; payloadBytes of
// filler stand for the WAV file inside.
inline bool WriteAsset(const std::string& path, int64_t pbn, int64_t premium, size_t payloadBytes = 64) {
  QvVariant meta;
  meta.MakeDictionary();
  if (pbn >= 0) meta.Member("pbn") = QvVariant(static_cast<uint32_t>(pbn));
  if (premium >= 0) meta.Member("premium") = QvVariant(static_cast<uint32_t>(premium));
  meta.Member("original") = QvVariant(uint32_t{1});
  std::vector<uint8_t> payload(payloadBytes);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  QvBuffer out;
  if (QvAssetContainer::WriteImpulseResponse(payload.data(), payload.size(), meta, 1, out) != 0) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.GetBlock()), static_cast<std::streamsize>(out.GetLength()));
  return static_cast<bool>(file);
}

class MixerPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    irs = rig.Folders().Documents() + "/irs";
    MakeFolder();
    SetIRFolder(irs);
    // The app's own librarian scans the new folder; its report is out of the
    // way before the page and its librarian come.
    if (rig.App().GetLibrarian()) {
      ASSERT_TRUE(WaitForAppScan());
    }
    librarian = std::make_unique<QvVarnholtLibrarianWorker>(&host, QvLibrarianExtensions{".vorn"});
    page = rig.LoadPanel("app-view-cabir-mixer.xml");
    ASSERT_NE(page, nullptr);
    BeforeMixer();
    mixer = new K47MixerViewController(&rig.App(), page, librarian.get());
    rig.SetRootController(mixer);
    rig.Root()->SetBounds(ZqRect(0, 0, K47ViewRig::kWidth, K47ViewRig::kHeight), false);
    ASSERT_TRUE(WaitForScan(1));
    mixer->ViewWillAppear();
    rig.Step();
    Forget();
  }
  void TearDown() override {
    // The page goes before the librarian whose tree it holds.
    rig.App().SetRootController(nullptr);
    delete page;  // taken off the root, not deleted
    librarian.reset();
  }
  virtual void MakeFolder() {
    for (const char* dir : {"sub/deeper", "empty", ".dot"}) fs::create_directories(irs + "/" + dir);
    for (const char* name : {"a.wav", "b.wav", "x.WAV", ".hidden.wav", "notes.txt", "sub/c.wav",
                             "sub/deeper/d.wav", ".dot/e.wav", "r.aiff"}) {
      std::ofstream(irs + "/" + name) << "x";
    }
    ASSERT_TRUE(WriteAsset(irs + "/p64.yir", 64000, 1));
    ASSERT_TRUE(WriteAsset(irs + "/p73.yir", 73999, 1, 100000));  // header at both ends
    ASSERT_TRUE(WriteAsset(irs + "/p74.yir", 74000, 1));
    ASSERT_TRUE(WriteAsset(irs + "/plain.yir", 0, 0));
    ASSERT_TRUE(WriteAsset(irs + "/x.YIR", 64000, 1));
  }
  virtual void BeforeMixer() {}

  void SetIRFolder(const std::string& folder) {
    rig.App().SetPreference(QvString("UserIRPath"), QvVariant::FromCString(folder.c_str()));
  }
  bool WaitForAppScan() {
    for (int i = 0; i < 2000; ++i) {
      rig.Step();
      for (const QvUIEvent& e : rig.Events()) {
        if (e.code == kQvEventLibraryFinished &&
            e.payload.MemberConst("operation").ToInt32() == kQvLibrarianScanFolder) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Steps until the page's librarian (or `of`'s) has reported its nth folder scan and
  // the report has been handled.
  bool WaitForScan(size_t n, const MixerLibrarianHost* of = nullptr) {
    const MixerLibrarianHost& reporter = of ? *of : host;
    for (int i = 0; i < 2000; ++i) {
      rig.Step();
      if (reporter.scans >= n) {
        rig.Step();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void Forget() {
    rig.Bridge().ClearRecords();
    rig.ClearEvents();
    host.scans = 0;
  }
  K47CabMixerChannelViewController* Strip(int32_t channel) { return mixer->GetStrip(channel); }
  K47IRSelectViewController* Picker(int32_t channel) { return Strip(channel)->GetIRPicker(); }
  ZqTreeWidget* Tree(int32_t channel = 0) { return Picker(channel)->GetTree(); }
  ZqWidget* InStrip(int32_t channel, const char (&id)[5]) {
    return Strip(channel)->GetWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)));
  }
  ZqTextWidget* Name(int32_t channel) { return dynamic_cast<ZqTextWidget*>(InStrip(channel, "IRSL")); }
  ZqTreeWidget::TREEITEM* ItemNamed(const char* text, int32_t channel = 0) {
    ZqTreeWidget* tree = Tree(channel);
    for (int32_t id = 0; id < tree->GetItemCount(); ++id) {
      ZqTreeWidget::TREEITEM* item = tree->FindItemById(id);
      if (item && std::string(item->text) == text) return item;
    }
    return nullptr;
  }
  // The centre of an item's row in window coordinates; its branch is
  // opened first so that it has a row.
  ZqPoint RowPoint(ZqTreeWidget::TREEITEM* item, int32_t channel = 0) {
    ZqTreeWidget* tree = Tree(channel);
    tree->RevealItem(item, 0, true);
    rig.Step();
    const ZqRect row = tree->GetItemRect(item);
    const ZqPoint origin = tree->GetRectRelativeTo(nullptr).TopLeft();
    return ZqPoint(origin.x + row.left + 60, origin.y + (row.top + row.bottom) / 2);
  }
  void ClickItem(ZqTreeWidget::TREEITEM* item, int32_t channel = 0) {
    const ZqPoint p = RowPoint(item, channel);
    rig.Tick(1000);  // no double click with an earlier press
    rig.PressAt(p);
    rig.ReleaseAt(p);
  }
  void DoubleClickItem(ZqTreeWidget::TREEITEM* item, int32_t channel = 0) {
    const ZqPoint p = RowPoint(item, channel);
    rig.Tick(1000);
    rig.PressAt(p);
    rig.ReleaseAt(p);
    rig.PressAt(p);
    rig.ReleaseAt(p);
  }
  // A channel's IR record: its path and load result, as the processor
  // keeps them.
  void SetRecord(int32_t channel, const std::string& relPath, int32_t result, uint32_t premium = 0) {
    uint8_t* slot = rig.Bridge().IRInfo().slots[channel];
    std::memset(slot + QvPresetImageLayout::kIrPathAt, 0, QvPresetImageLayout::kIrPathBytes);
    std::memcpy(slot + QvPresetImageLayout::kIrPathAt, relPath.data(), relPath.size());
    QvLe::PutU32(slot + QvPresetImageLayout::kIrPremiumAt, premium);
    rig.Bridge().SetIRLoadStatus(channel, result);
  }
  void SetSource(int32_t channel, int32_t source) {
    const uint32_t id = channel == 0 ? 0x400 : 0x500;
    TorsaCore_Param_Value v{};
    EXPECT_EQ(QvGetDefaultParamValue(id, &v), 0);
    if (v.type == 1) {
      v.value.b = source != 0;
    } else if (v.type == 3) {
      v.value.f = static_cast<float>(source);
    } else {
      v.value.i = source;
    }
    rig.Bridge().SetValue(static_cast<int32_t>(id), v);
    Strip(channel)->RefreshAll(true);
    rig.Step();
  }
  std::vector<QvUIEvent> StatusEvents() { return rig.EventsOf(kQvEventStatusMessage); }

  K47ViewRig rig;
  MixerLibrarianHost host{rig};
  std::unique_ptr<QvVarnholtLibrarianWorker> librarian;
  std::string irs;
  ZqWidget* page = nullptr;
  K47MixerViewController* mixer = nullptr;
};
