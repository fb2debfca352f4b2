/*
 * Turns each request for a skin element into a product widget or null. The overrides add their
 * element kind to the two ids and pass all three to Create, which first selects a widget and then
 * builds it. Knobs take another path: they go to the hook, the one piece of state this class adds,
 * so the hook must be set before a panel with such a knob is loaded.
 */
#include "ui/factory/varnholt_widget_factory.h"

#include "ui/factory/k47_build_product_widget.h"

VarnholtWidgetFactory::VarnholtWidgetFactory(const QvString& skinFolder) : QvZqWidgetFactory(skinFolder) {}

VarnholtWidgetFactory::~VarnholtWidgetFactory() = default;

// The parent id takes part in the selection only; the builder gets just the widget and its own id.
// A panel "NEDL" in "TUNR" is selected as the tuner needle, while the same panel in "vwpf" selects
// kNone and returns null, which leaves it a plain panel. The caller owns the result.
ZqWidget* VarnholtWidgetFactory::Create(K47ElementKind kind, int32_t id, int32_t parentId) {
  // The casts keep the bit pattern of a negative id: -1 is looked up as 0xFFFFFFFF.
  const K47ProductWidget widget =
      K47SelectProductWidget(kind, static_cast<uint32_t>(id), static_cast<uint32_t>(parentId));
  return widget == K47ProductWidget::kNone ? nullptr : K47BuildProductWidget(widget, id);
}

using K = K47ElementKind;

// The overrides differ in their kind constant alone. A wrong constant would still compile, but the
// lookup would then miss the element or match another one.
ZqWidget* VarnholtWidgetFactory::CreatePanel(int32_t id, int32_t p) { return Create(K::kPanel, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateScrollablePanel(int32_t id, int32_t p) {
  return Create(K::kScrollablePanel, id, p);
}
ZqWidget* VarnholtWidgetFactory::CreateImage(int32_t id, int32_t p) { return Create(K::kImage, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateImageMenu(int32_t id, int32_t p) { return Create(K::kImageMenu, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateToggle(int32_t id, int32_t p) { return Create(K::kToggle, id, p); }
ZqWidget* VarnholtWidgetFactory::CreatePushButton(int32_t id, int32_t p) { return Create(K::kPushButton, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateRadioButton(int32_t id, int32_t p) { return Create(K::kRadioButton, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateRadioGroup(int32_t id, int32_t p) { return Create(K::kRadioGroup, id, p); }
// Without a hook the answer is null, as for any element that is not the product's. With one, its
// result is returned unchanged, null included.
ZqWidget* VarnholtWidgetFactory::CreateKnob(int32_t id, int32_t p) { return knobHook_ ? knobHook_(id, p) : nullptr; }
ZqWidget* VarnholtWidgetFactory::CreateSlider(int32_t id, int32_t p) { return Create(K::kSlider, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateXYPad(int32_t id, int32_t p) { return Create(K::kXYPad, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateStatusBar(int32_t id, int32_t p) { return Create(K::kStatusBar, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateText(int32_t id, int32_t p) { return Create(K::kText, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateTextEdit(int32_t id, int32_t p) { return Create(K::kTextEdit, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateNumberTextEdit(int32_t id, int32_t p) {
  return Create(K::kNumberTextEdit, id, p);
}
ZqWidget* VarnholtWidgetFactory::CreateTextMenu(int32_t id, int32_t p) { return Create(K::kTextMenu, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateListBox(int32_t id, int32_t p) { return Create(K::kListBox, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateTree(int32_t id, int32_t p) { return Create(K::kTree, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateTable(int32_t id, int32_t p) { return Create(K::kTable, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateGrid(int32_t id, int32_t p) { return Create(K::kGrid, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateUpDown(int32_t id, int32_t p) { return Create(K::kUpDown, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateCustom(int32_t id, int32_t p) { return Create(K::kCustom, id, p); }
ZqWidget* VarnholtWidgetFactory::CreateScript(int32_t id, int32_t p) { return Create(K::kScript, id, p); }
ZqWidget* VarnholtWidgetFactory::ReservedCreate(int32_t id, int32_t p) { return Create(K::kReserved, id, p); }
