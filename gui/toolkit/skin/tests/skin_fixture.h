// Skin loads in tests: the graphics runtime running (image fills and frame
// sizes need decoded pictures), documents served by the test XML engine
// under made-up paths, a parent panel that receives the top-level widgets,
// and a delegate that writes down what it is asked and answers what the
// test tells it to.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"

class RecordingDelegate : public ZqS_WidgetCreateDelegate {
 public:
  // "kind id parent" for each call, ids in hexadecimal.
  std::vector<std::string> calls;
  // What the delegate answers; null unless set.
  std::function<ZqWidget*(const std::string& kind, int32_t id, int32_t parentId)> make;

  ZqWidget* CreatePanel(int32_t id, int32_t p) override { return Ask("panl", id, p); }
  ZqWidget* CreateScrollablePanel(int32_t id, int32_t p) override { return Ask("scpn", id, p); }
  ZqWidget* CreateImage(int32_t id, int32_t p) override { return Ask("imag", id, p); }
  ZqWidget* CreateImageMenu(int32_t id, int32_t p) override { return Ask("imnu", id, p); }
  ZqWidget* CreateToggle(int32_t id, int32_t p) override { return Ask("togl", id, p); }
  ZqWidget* CreatePushButton(int32_t id, int32_t p) override { return Ask("pbtn", id, p); }
  ZqWidget* CreateRadioButton(int32_t id, int32_t p) override { return Ask("rdbt", id, p); }
  ZqWidget* CreateRadioGroup(int32_t id, int32_t p) override { return Ask("rdio", id, p); }
  ZqWidget* CreateKnob(int32_t id, int32_t p) override { return Ask("knob", id, p); }
  ZqWidget* CreateSlider(int32_t id, int32_t p) override { return Ask("sldr", id, p); }
  ZqWidget* CreateXYPad(int32_t id, int32_t p) override { return Ask("xy__", id, p); }
  ZqWidget* CreateStatusBar(int32_t id, int32_t p) override { return Ask("stat", id, p); }
  ZqWidget* CreateText(int32_t id, int32_t p) override { return Ask("text", id, p); }
  ZqWidget* CreateTextEdit(int32_t id, int32_t p) override { return Ask("tedt", id, p); }
  ZqWidget* CreateNumberTextEdit(int32_t id, int32_t p) override { return Ask("nted", id, p); }
  ZqWidget* CreateTextMenu(int32_t id, int32_t p) override { return Ask("tmnu", id, p); }
  ZqWidget* CreateListBox(int32_t id, int32_t p) override { return Ask("list", id, p); }
  ZqWidget* CreateTree(int32_t id, int32_t p) override { return Ask("tree", id, p); }
  ZqWidget* CreateTable(int32_t id, int32_t p) override { return Ask("tabl", id, p); }
  ZqWidget* CreateGrid(int32_t id, int32_t p) override { return Ask("grid", id, p); }
  ZqWidget* CreateUpDown(int32_t id, int32_t p) override { return Ask("updn", id, p); }
  ZqWidget* CreateCustom(int32_t id, int32_t p) override { return Ask("cust", id, p); }
  ZqWidget* CreateScript(int32_t id, int32_t p) override { return Ask("scrp", id, p); }

 private:
  ZqWidget* Ask(const std::string& kind, int32_t id, int32_t parentId) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %x %x", kind.c_str(), static_cast<unsigned>(id),
                  static_cast<unsigned>(parentId));
    calls.emplace_back(line);
    return make ? make(kind, id, parentId) : nullptr;
  }
};

class SkinTest : public ::testing::Test {
 protected:
  static constexpr const char* kFolder = "/skins/panels/";

  void SetUp() override {
    ZqUseTestFonts();
    ASSERT_TRUE(ZqGraphicsStartup());
    ZqS_SetBaseFolder("");
  }
  void TearDown() override {
    parent.reset();
    ZqImageDB::Shutdown();
    ZqGraphicsShutdown();
  }

  // Serves text as kFolder + name.
  void Add(const std::string& name, const std::string& text) { engine.AddDocument(kFolder + name, text); }

  // Loads kFolder + name under the parent (none with withParent false).
  int32_t Load(const std::string& name, ZqS_WidgetCreateDelegate* delegate = nullptr,
               bool withParent = true) {
    first = nullptr;
    return ZqS_LoadSkin(&engine, (kFolder + name).c_str(), delegate, withParent ? parent.get() : nullptr,
                        true, &first);
  }

  // Serves text as "panel.xml" and loads it.
  int32_t LoadText(const std::string& text, ZqS_WidgetCreateDelegate* delegate = nullptr) {
    Add("panel.xml", text);
    return Load("panel.xml", delegate);
  }

  // The parent's only child after a load of one element.
  ZqWidget* Only() const { return parent->GetChildCount() == 1 ? parent->GetChild(0) : nullptr; }

  ZqTestXmlEngine engine;
  std::unique_ptr<ZqPanelWidget> parent = std::make_unique<ZqPanelWidget>(0x50415254);
  ZqWidget* first = nullptr;
};
