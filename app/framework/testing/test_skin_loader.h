// A stand-in for the skin engine's loader, of its signature, for panels in
// tests and benchmarks: the file's root element holds the top-level
// elements; an element's name is its kind's four-character code ("panl",
// "knob", ...) or the skin vocabulary's name of the kind ("panel_widget",
// "knob_widget", ...) and its "id" attribute its four-character id. Each
// element is offered to the delegate's slot for its kind, and a plain panel
// is built where the delegate answers null; of the skin's properties only
// the bounds ("left", "top", "width", "height"), "bg_color" and "visible"
// are applied. Unknown kinds are skipped with their subtrees.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/qv_zq_widget_factory.h"

int32_t QvTestLoadSkin(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate,
                       ZqWidget* parent, bool broadcast, ZqWidget** first);

// A factory answering null everywhere, writing down each call as
// (element id, parent id) and the last path asked for.
class QvRecordingFactory : public QvZqWidgetFactory {
 public:
  explicit QvRecordingFactory(const QvString& skinFolder) : QvZqWidgetFactory(skinFolder) {
    SetSkinLoader(&QvTestLoadSkin);
  }
  std::vector<std::pair<int32_t, int32_t>> calls;
  std::vector<std::string> kinds;

  ZqWidget* CreatePanel(int32_t id, int32_t p) override { return Note("panl", id, p); }
  ZqWidget* CreateScrollablePanel(int32_t id, int32_t p) override { return Note("scpn", id, p); }
  ZqWidget* CreateImage(int32_t id, int32_t p) override { return Note("imag", id, p); }
  ZqWidget* CreateImageMenu(int32_t id, int32_t p) override { return Note("imnu", id, p); }
  ZqWidget* CreateToggle(int32_t id, int32_t p) override { return Note("togl", id, p); }
  ZqWidget* CreatePushButton(int32_t id, int32_t p) override { return Note("pbtn", id, p); }
  ZqWidget* CreateRadioButton(int32_t id, int32_t p) override { return Note("rdbt", id, p); }
  ZqWidget* CreateRadioGroup(int32_t id, int32_t p) override { return Note("rdio", id, p); }
  ZqWidget* CreateKnob(int32_t id, int32_t p) override { return Note("knob", id, p); }
  ZqWidget* CreateSlider(int32_t id, int32_t p) override { return Note("sldr", id, p); }
  ZqWidget* CreateStatusBar(int32_t id, int32_t p) override { return Note("stat", id, p); }
  ZqWidget* CreateText(int32_t id, int32_t p) override { return Note("text", id, p); }
  ZqWidget* CreateTextEdit(int32_t id, int32_t p) override { return Note("tedt", id, p); }
  ZqWidget* CreateNumberTextEdit(int32_t id, int32_t p) override { return Note("nted", id, p); }
  ZqWidget* CreateTextMenu(int32_t id, int32_t p) override { return Note("tmnu", id, p); }
  ZqWidget* CreateListBox(int32_t id, int32_t p) override { return Note("list", id, p); }
  ZqWidget* CreateTree(int32_t id, int32_t p) override { return Note("tree", id, p); }
  ZqWidget* ReservedCreate(int32_t, int32_t) override { return nullptr; }

 private:
  ZqWidget* Note(const char* kind, int32_t id, int32_t parent) {
    calls.emplace_back(id, parent);
    kinds.emplace_back(kind);
    return nullptr;
  }
};

// "abcd" as the four-character code 'abcd'; 0 for a text of another length.
int32_t QvTestFourCC(const char* text);
