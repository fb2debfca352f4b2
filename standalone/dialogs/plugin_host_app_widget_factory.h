// PluginHostAppWidgetFactory: the widget factory of the standalone's
// dialogs. Its panels come from the program's skin-script folder; only the
// push button 'tapt' is its own (the tap-tempo button), every other
// element is the skin engine's.
#pragma once

#include "app/framework/qv_zq_widget_factory.h"

class PluginHostAppWidgetFactory : public QvZqWidgetFactory {
 public:
  explicit PluginHostAppWidgetFactory(const QvString& skinFolder) : QvZqWidgetFactory(skinFolder) {}

  ZqWidget* CreatePanel(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateScrollablePanel(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateImage(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateImageMenu(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateToggle(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreatePushButton(int32_t id, int32_t parentId) override;
  ZqWidget* CreateRadioButton(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateRadioGroup(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateKnob(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateSlider(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateStatusBar(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateText(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateTextEdit(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateNumberTextEdit(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateTextMenu(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateListBox(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateTree(int32_t, int32_t) override { return nullptr; }
  ZqWidget* ReservedCreate(int32_t, int32_t) override { return nullptr; }
};
