#include "gui/toolkit/skin/zq_skin_build.h"

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/zq_skin_elements.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

// A radio button belongs only to a radio group; a scrollable panel takes a
// panel child as its content. Types are the ones the built widgets report.
// What ends up in no tree and is the build's own is deleted here.
void Attach(ZqWidget* parent, ZqWidget* child) {
  if (!child) return;
  const bool loose = child->GetParent() == nullptr;
  if (child->GetType() == kZqTypeRadioButton) {
    auto* group = parent->GetType() == kZqTypeRadio ? dynamic_cast<ZqRadioWidget*>(parent) : nullptr;
    auto* button = dynamic_cast<ZqRadioButtonWidget*>(child);
    if (group && button && loose) {
      group->AddButton(button);
    } else if (loose) {
      delete child->GetOuterWidget();
    }
    return;
  }
  if (parent->GetType() == kZqTypeScrollablePanel) {
    auto* scroller = dynamic_cast<ZqScrollablePanelWidget*>(parent);
    auto* panel = dynamic_cast<ZqPanelWidget*>(child);
    if (scroller && panel && loose) {
      scroller->SetContent(panel);
      return;
    }
  }
  if (!parent->AddChild(child, false) && loose) delete child->GetOuterWidget();
}

}  // namespace

ZqWidget* ZqS_BuildWidget(int32_t parentId, const ZqSkinNode* node, ZqS_WidgetCreateDelegate* delegate,
                          IZqS_XMLEngine* engine) {
  if (!node || !node->attributes) return nullptr;
  const ZqSkinElement* kind = ZqS_FindElement(node->type);
  if (!kind) return nullptr;
  const ZqSkinAttributes& record = *node->attributes;
  const int32_t id = record.common.id;
  ZqWidget* widget = delegate ? (delegate->*kind->create)(id, parentId) : nullptr;
  if (widget) {
    ZqS_ApplyCommonAttributes(widget, record);
    // A custom or included widget from the delegate is taken as it is.
    if (kind->applyOwn && node->type != kZqTypeCustom && node->type != kZqTypeScript)
      kind->applyOwn(widget, record);
  } else if (node->type == kZqTypeScript) {
    widget = ZqS_IncludeScript(static_cast<const ZqSkinScriptAttributes&>(record), delegate, engine);
  } else if (kind->construct) {
    widget = kind->construct(id);
    if (widget) {
      ZqS_ApplyCommonAttributes(widget, record);
      if (kind->applyOwn) kind->applyOwn(widget, record);
    }
  }
  if (!widget) return nullptr;
  widget->SetProperty(kZqSkinNodeProperty, ZqVariant::FromPointer(const_cast<ZqSkinNode*>(node)));
  for (const ZqSkinNode* child : node->children)
    Attach(widget, ZqS_BuildWidget(widget->GetId(), child, delegate, engine));
  return widget;
}
