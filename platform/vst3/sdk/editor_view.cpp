#include "platform/vst3/sdk/editor_view.h"

#include "platform/vst3/interface_query.h"

namespace Steinberg::Vst {

EditorView::EditorView(EditController* controller, const ViewRect* size) : controller_(controller) {
  if (controller_ != nullptr) controller_->addRef();
  if (size != nullptr) rect_ = *size;
}

EditorView::~EditorView() {
  if (controller_ == nullptr) return;
  controller_->editorDestroyed(this);
  controller_->release();
}

tresult EditorView::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<IPlugView>(this, queried, obj);
}

tresult EditorView::isPlatformTypeSupported(FIDString) { return kResultFalse; }

tresult EditorView::attached(void* parent, FIDString) {
  systemWindow_ = parent;
  if (controller_ != nullptr) controller_->editorAttached(this);
  return kResultOk;
}

tresult EditorView::removed() {
  systemWindow_ = nullptr;
  if (controller_ != nullptr) controller_->editorRemoved(this);
  return kResultOk;
}

tresult EditorView::getSize(ViewRect* size) {
  if (size == nullptr) return kInvalidArgument;
  *size = rect_;
  return kResultOk;
}

tresult EditorView::onSize(ViewRect* newSize) {
  if (newSize != nullptr) rect_ = *newSize;
  return kResultOk;
}

tresult EditorView::setFrame(IPlugFrame* frame) {
  frame_ = frame;
  return kResultOk;
}

}  // namespace Steinberg::Vst
