// VarnholtWidgetFactory: the product's widget-create delegate. Elements of
// ordinary kinds whose ids are the product's (see k47_product_widget_row)
// become the product's widgets; everything else gets the skin engine's
// standard widget. One per application object, for every panel it loads.
#pragma once

#include "app/framework/qv_zq_widget_factory.h"
#include "ui/factory/k47_product_widget_row.h"

class VarnholtWidgetFactory : public QvZqWidgetFactory {
 public:
  // A variant's own knob (the Kesh treadle); null: none.
  typedef ZqWidget* (*KnobHook)(int32_t id, int32_t parentId);

  explicit VarnholtWidgetFactory(const QvString& skinFolder);
  ~VarnholtWidgetFactory() override;

  ZqWidget* CreatePanel(int32_t id, int32_t parentId) override;
  ZqWidget* CreateScrollablePanel(int32_t id, int32_t parentId) override;
  ZqWidget* CreateImage(int32_t id, int32_t parentId) override;
  ZqWidget* CreateImageMenu(int32_t id, int32_t parentId) override;
  ZqWidget* CreateToggle(int32_t id, int32_t parentId) override;
  ZqWidget* CreatePushButton(int32_t id, int32_t parentId) override;
  ZqWidget* CreateRadioButton(int32_t id, int32_t parentId) override;
  ZqWidget* CreateRadioGroup(int32_t id, int32_t parentId) override;
  ZqWidget* CreateKnob(int32_t id, int32_t parentId) override;
  ZqWidget* CreateSlider(int32_t id, int32_t parentId) override;
  ZqWidget* CreateXYPad(int32_t id, int32_t parentId) override;
  ZqWidget* CreateStatusBar(int32_t id, int32_t parentId) override;
  ZqWidget* CreateText(int32_t id, int32_t parentId) override;
  ZqWidget* CreateTextEdit(int32_t id, int32_t parentId) override;
  ZqWidget* CreateNumberTextEdit(int32_t id, int32_t parentId) override;
  ZqWidget* CreateTextMenu(int32_t id, int32_t parentId) override;
  ZqWidget* CreateListBox(int32_t id, int32_t parentId) override;
  ZqWidget* CreateTree(int32_t id, int32_t parentId) override;
  ZqWidget* CreateTable(int32_t id, int32_t parentId) override;
  ZqWidget* CreateGrid(int32_t id, int32_t parentId) override;
  ZqWidget* CreateUpDown(int32_t id, int32_t parentId) override;
  ZqWidget* CreateCustom(int32_t id, int32_t parentId) override;
  ZqWidget* CreateScript(int32_t id, int32_t parentId) override;
  ZqWidget* ReservedCreate(int32_t id, int32_t parentId) override;

  void SetKnobHook(KnobHook hook) { knobHook_ = hook; }

 private:
  ZqWidget* Create(K47ElementKind kind, int32_t id, int32_t parentId);

  KnobHook knobHook_ = nullptr;
};
