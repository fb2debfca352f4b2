/*
 * Holds the effect, controller and view container for a GUI object and calls the create and delete
 * hooks as the container changes. Initialize has to come before a container if those hooks use the
 * effect.
 */
#include "platform/aax/aax_effect_gui.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_CMonolithicParameters* effect, AAX_IController* controller) {
  if (effect == nullptr) return AAX_ERROR_NULL_OBJECT;
  effect_ = effect;
  controller_ = controller;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize() {
  // The view goes first, while DeleteViewContainer can still reach the effect and controller.
  if (container_ != nullptr) SetViewContainer(nullptr);
  effect_ = nullptr;
  controller_ = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::NotificationReceived(AAX_CTypeID, const void*, uint32_t) {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* size) const {
  if (size != nullptr) *size = AAX_Point{};
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::ParameterUpdated(AAX_CParamID) {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container) {
  if (container == nullptr) {
    if (container_ != nullptr) DeleteViewContainer();
    container_ = nullptr;
    return AAX_SUCCESS;
  }
  // The old view is torn down while container_ still points to its container. Passing the same
  // container again rebuilds the view.
  if (container_ != nullptr) DeleteViewContainer();
  container_ = container;
  CreateViewContents();
  return CreateViewContainer();
}

int32_t AAX_CEffectGUI::GetViewContainerType() const {
  return container_ != nullptr ? container_->GetType() : AAX_eViewContainer_Type_NULL;
}

void* AAX_CEffectGUI::GetViewContainerPtr() const {
  return container_ != nullptr ? container_->GetPtr() : nullptr;
}
