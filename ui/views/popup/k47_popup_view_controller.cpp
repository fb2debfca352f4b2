#include "ui/views/popup/k47_popup_view_controller.h"

#include "app/framework/qv_app.h"
#include "app/framework/qv_zq_widget_factory.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_grid_widget.h"
#include "ui/widgets/k47_popup_panel_widget.h"

K47PopupViewController::K47PopupViewController(QvApp* app, const char* panelFile)
    : QvViewController(app, kFramePanel) {
  frame_ = dynamic_cast<K47PopupPanelWidget*>(GetWidget());
  if (!frame_) return;
  QvZqWidgetFactory* factory = app ? app->GetWidgetFactory() : nullptr;
  if (factory) content_ = factory->LoadPanel(panelFile, nullptr, nullptr);
  MergeContent();
}

K47PopupViewController::~K47PopupViewController() {
  // Still on a layer: the base deletes only a frame that hangs in no parent.
  if (ZqWidget* widget = GetWidget(); widget && OwnsWidget()) {
    if (ZqWidget* layer = widget->GetOuterWidget()->GetDirectParent()) layer->RemoveChild(widget, false);
  }
  // Content the frame never took is ours alone.
  if (content_ && !content_->GetOuterWidget()->GetDirectParent()) delete content_;
}

void K47PopupViewController::MergeContent() {
  // The frame's own swap keeps the content's size at the placeholder's
  // place and grows or shrinks the frame by the difference.
  if (content_ && frame_->GetContent()) frame_->SetContent(content_);
}

ZqRootWidget* K47PopupViewController::GetRoot() const {
  return GetApp() ? GetApp()->GetRootWidget() : nullptr;
}

bool K47PopupViewController::IsShowing() const {
  ZqWidget* widget = GetWidget();
  ZqRootWidget* root = GetRoot();
  if (!widget || !root) return false;
  ZqUILayerRootWidget* top = root->GetTopLayer();
  return top && widget->GetOuterWidget()->GetDirectParent() == top;
}

void K47PopupViewController::Show(const ZqRect& rect) {
  ZqWidget* widget = GetWidget();
  ZqRootWidget* root = GetRoot();
  if (!widget || !root) return;
  if (root->GetTopLayer()) root->PopLayer();
  // A popped layer keeps its children until it is deleted after the event.
  if (ZqWidget* old = widget->GetOuterWidget()->GetDirectParent()) old->RemoveChild(widget, false);
  widget->SetBounds(rect, true);
  ViewWillAppear();
  auto* layer = new ZqUILayerRootWidget(root, 255, ZqColor(0, 0, 0, 0), false, 0);
  root->PushLayer(layer);
  layer->PresentWidget(widget, ZqLayerTransition());
  ViewDidAppear();
}

void K47PopupViewController::Dismiss() {
  if (!IsShowing()) return;
  ZqWidget* widget = GetWidget();
  ZqWidget* layer = widget->GetOuterWidget()->GetDirectParent();
  GetRoot()->PopLayer();
  // Ours again at once, not when the retired layer is deleted.
  if (layer) layer->RemoveChild(widget, false);
}

void K47PopupViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                 void* context) {
  if (sender) {
    if (code == kZqNotifyButtonPressed && static_cast<uint32_t>(sender->GetId()) == kCloseButtonId) {
      Dismiss();
      return;
    }
    if (code == kZqNotifyGridActivate && sender->GetType() == kZqTypeGrid) {
      Dismiss();
      return;
    }
  }
  QvViewController::HandleWidgetMessage(code, sender, data, context);
}
