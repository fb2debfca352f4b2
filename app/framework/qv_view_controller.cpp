/*
 * Binds a controller to the widget it listens to and to the child controllers below it. Widget
 * notifications enter through HandleWidgetMessage, while UI events and command queries walk down
 * children_ in index order. A picker's answer takes a detour: FileDlgCompleted packs it into an
 * event that carries this controller's address, and the HandleUIEvent that recognises the address
 * unpacks it. So a controller gets its picker results only while events reach it through its
 * parents. Teardown runs from the outside in: dialogs, listener, children, then the widget.
 */
#include "app/framework/qv_view_controller.h"

#include "app/framework/qv_app.h"
#include "app/framework/qv_zq_widget_factory.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"

QvViewController::QvViewController(QvApp* app, ZqWidget* widget, bool ownsWidget)
    : app_(app), widget_(widget), ownsWidget_(ownsWidget ? 1 : 0) {
  if (widget_) widget_->SetListener(this);
}

QvViewController::QvViewController(QvApp* app, const char* panelFile) : app_(app) {
  QvZqWidgetFactory* factory = app ? app->GetWidgetFactory() : nullptr;
  if (!factory) return;
  // Loaded without a parent, so the destructor deletes the panel unless someone has hung it into a
  // tree by then.
  widget_ = factory->LoadPanel(panelFile, nullptr, nullptr);
  if (widget_) {
    ownsWidget_ = 1;
    widget_->SetListener(this);
  }
}

QvViewController::~QvViewController() {
  // A box or picker still open would answer a freed delegate.
  RwDialog::CancelForDelegate(static_cast<RwDialog::IMsgBoxCompletionDelegate*>(this));
  // The two delegate bases sit at different addresses in this object, so each cast must name the
  // base that the dialog was opened with.
  RwDialog::CancelForDelegate(static_cast<RwDialog::IFileDlgCompletionDelegate*>(this));
  // Cleared before anything is deleted, so that the teardown below cannot notify a half-destroyed
  // controller.
  if (widget_) widget_->SetListener(nullptr);
  parent_ = nullptr;
  for (uint32_t i = 0; i < children_.GetCount(); ++i) delete children_[i];
  children_.RemoveAll();
  if (ownsWidget_ && widget_) {
    ZqWidget* outer = widget_->GetOuterWidget();
    // A layer shows its content without owning it, and a closed one still
    // holds it until it is deleted after the event: the widget is ours.
    if (auto* layer = dynamic_cast<ZqUILayerRootWidget*>(outer->GetDirectParent())) {
      layer->RemoveChild(outer, false);
    }
    // The parent is asked for again after the layer step. A widget that still hangs in some other
    // parent is left to that tree.
    if (outer->GetDirectParent() == nullptr) delete widget_;
  }
}

void QvViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void*, void*) {
  // Messages from other senders are dropped, so a derived class that wants to hear its buttons
  // must override this.
  if (!widget_ || sender != widget_) return;
  if (code == kZqNotifyRootWidgetDetached) {
    // The hook runs while widget_ is still set, so an override can use the widget one last time.
    // Once widget_ is null, the destructor deletes nothing, whatever ownsWidget_ says.
    WidgetWillBeDestroyed();
    if (widget_) widget_->SetListener(nullptr);
    widget_ = nullptr;
  } else if (code == kZqNotifyLayerEnded) {
    ViewDidDisappear();
  }
}

void QvViewController::HandleUIEvent(const QvUIEvent& event) {
  // The address is only compared here. A picker event for another controller falls through to the
  // children.
  if (event.code == kQvUIEventFileDialogFinished &&
      event.payload.MemberConst("vc").GetPointer() == static_cast<void*>(this)) {
    // A local copy: an override of FileDialogCompleted that needs the list later must copy it.
    QvFileListCopy files(event.payload);
    FileDialogCompleted(files.GetDialogId(), files.Get());
    return;
  }
  // By index, re-reading the count: a handler may add children.
  for (uint32_t i = 0; i < children_.GetCount(); ++i) children_[i]->HandleUIEvent(event);
}

bool QvViewController::QueryCommandState(uint32_t command, QvCommandState* state) {
  for (uint32_t i = 0; i < children_.GetCount(); ++i) {
    if (children_[i]->QueryCommandState(command, state)) return true;
  }
  return false;
}

// A cancelled picker is posted as well: ok is packed into the payload, not tested here.
void QvViewController::FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) {
  if (!app_) return;
  QvUIEvent event;
  event.code = kQvUIEventFileDialogFinished;
  event.payload = QvFileListCopy::MakePayload("vc", this, dlgID, ok, result);
  app_->PostUIEvent(event);  // refused while the queue is closed
}

void QvViewController::AddChild(QvViewController* child) {
  if (!child) return;
  // The child is owned from here on and must be added only once, since the destructor deletes each
  // entry.
  child->parent_ = this;
  children_.Append(child);
}

void QvViewController::DeleteChild(QvViewController* child) {
  for (uint32_t i = 0; i < children_.GetCount(); ++i) {
    if (children_[i] != child) continue;
    // Taken out of the list first, so nothing that the child's destructor sets off can find it
    // here. A controller that is not in the list is not deleted.
    children_.RemoveAt(i);
    delete child;
    return;
  }
}

bool QvViewController::IsVisible() const {
  if (!widget_) return false;
  const ZqWidget* outer = widget_->GetOuterWidget();
  // A subtree that hangs in no root may have its visible flags set and still not be on screen,
  // hence the second test.
  return outer->IsVisibleInTree(true) && widget_->GetRoot() != nullptr;
}

void QvViewController::ShowMessage(int32_t icon, const QvString& text) {
  if (!app_) return;
  RwDialog::MsgBoxParams params;
  params.owner = app_->GetDialogParentWindow();
  params.caption = app_->GetProductName().CStr();
  params.text = text.CStr();
  params.icon = icon;
  params.buttons = RwDialog::kOk;
  app_->DismissPopupsAndEditing();
  RwDialog::ShowMessageBoxAsync(&params, -1, this, nullptr);
}

// Returns without an answer: that comes to MsgBoxCompleted, which does nothing unless overridden.
// Whatever context points to must live until then.
void QvViewController::AskQuestion(int32_t dlgID, const QvString& text, void* context, const QvString& checkText) {
  if (!app_) return;
  RwDialog::MsgBoxParams params;
  params.owner = app_->GetDialogParentWindow();
  params.caption = app_->GetProductName().CStr();
  params.text = text.CStr();
  params.icon = RwDialog::kQuestion;
  params.buttons = RwDialog::kYesNo;
  params.checkBox = !checkText.IsEmpty();
  params.checkBoxText = checkText.CStr();
  params.checked = false;
  app_->DismissPopupsAndEditing();
  RwDialog::ShowMessageBoxAsync(&params, dlgID, this, context);
}

void QvViewController::RunFileDialog(const RwDialog::FileDlgParams& params, int32_t dlgID) {
  if (app_) app_->DismissPopupsAndEditing();
  RwDialog::RunFileDialog(&params, dlgID, this);
}
