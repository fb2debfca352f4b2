// A small stand-in for the SDK's GUI base: what an effect's GUI object
// derives from. The host initialises it with the instance's process object
// (GUI and processing share one process) and its controller, hands it a
// view container to draw in and takes it away again, and tells it of
// parameter changes and notifications.
//
// Threads: the host's GUI thread.
#pragma once

#include <cstdint>

#include "platform/aax/aax_host_objects.h"
#include "platform/aax/aax_monolithic_parameters.h"
#include "platform/aax/aax_view_container.h"

class AAX_CEffectGUI : public AAX_IACFUnknown {
 public:
  AAX_CEffectGUI() = default;
  ~AAX_CEffectGUI() override = default;
  AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
  AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

  // Keeps both (not owned). -> AAX_ERROR_NULL_OBJECT without effect
  virtual AAX_Result Initialize(AAX_CMonolithicParameters* effect, AAX_IController* controller);
  virtual AAX_Result Uninitialize();
  virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size);
  // The view's size the GUI wants.
  virtual AAX_Result GetViewSize(AAX_Point* size) const;
  // The host's value of the parameter changed (from either side).
  virtual AAX_Result ParameterUpdated(AAX_CParamID id);

  // The host's: a container makes the view (CreateViewContents, then
  // CreateViewContainer); null takes it away (DeleteViewContainer first).
  AAX_Result SetViewContainer(AAX_IViewContainer* container);

 protected:
  virtual void CreateViewContents() {}
  virtual AAX_Result CreateViewContainer() { return AAX_SUCCESS; }
  virtual void DeleteViewContainer() {}

  AAX_CMonolithicParameters* GetEffectParameters() const { return effect_; }
  AAX_IController* GetController() const { return controller_; }
  AAX_IViewContainer* GetViewContainer() const { return container_; }
  // AAX_eViewContainer_Type_NULL without a container.
  int32_t GetViewContainerType() const;
  void* GetViewContainerPtr() const;

 private:
  AAX_CMonolithicParameters* effect_ = nullptr;
  AAX_IController* controller_ = nullptr;
  AAX_IViewContainer* container_ = nullptr;
};
