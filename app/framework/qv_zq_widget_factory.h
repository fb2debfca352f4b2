// QvZqWidgetFactory: the application's skin panel loader. It is the widget-
// create delegate the skin engine asks for every element (derived factories
// supply the kinds; null gets the toolkit's own widget), owns the XML bridge
// the engine reads through, and loads panel files from its skin folder.
#pragma once

#include "app/framework/qv_xml_bridge.h"
#include "foundation/qv_string.h"
#include "gui/toolkit/skin/zq_skin_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"

class QvZqWidgetFactory : public ZqS_WidgetCreateDelegate {
 public:
  explicit QvZqWidgetFactory(const QvString& skinFolder);

  ZqWidget* CreatePanel(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateScrollablePanel(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateImage(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateImageMenu(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateToggle(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreatePushButton(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateRadioButton(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateRadioGroup(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateKnob(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateSlider(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateXYPad(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateStatusBar(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateText(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateTextEdit(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateNumberTextEdit(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateTextMenu(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateListBox(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateTree(int32_t id, int32_t parentId) override = 0;
  ZqWidget* CreateTable(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateGrid(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateUpDown(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateCustom(int32_t, int32_t) override { return nullptr; }
  ZqWidget* CreateScript(int32_t, int32_t) override { return nullptr; }
  // Takes no part in skin loading; null in every factory so far.
  virtual ZqWidget* ReservedCreate(int32_t id, int32_t parentId) = 0;

  // The panel file name in the skin folder, built under parent (which gets
  // the top-level widgets) with the new widgets told they came from a
  // skin. The first widget built, or null; *error gets 0, -2 for a name
  // that is not a plain file name ("x.xml": no separator, not "." or "..",
  // in which case nothing is read) or when no loader is set, or the
  // bridge's load code.
  ZqWidget* LoadPanel(const char* panelXml, ZqWidget* parent, int32_t* error);

  // The loader LoadPanel goes through: the skin engine's ZqS_LoadSkin
  // unless another is set (tests set stand-ins; null loads nothing).
  void SetSkinLoader(ZqS_LoadSkinFunction loader) { loader_ = loader; }
  const QvString& GetSkinFolder() const { return skinFolder_; }
  QvXmlBridge& GetBridge() { return bridge_; }

 private:
  QvXmlBridge bridge_;
  QvString skinFolder_;
  ZqS_LoadSkinFunction loader_ = &ZqS_LoadSkin;
};
