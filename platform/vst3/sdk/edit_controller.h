// The controller every edit controller builds on: the component base (host
// context, peer), its parameters in the order they were added, the host's
// component handler and the edits it forwards to it, and the editor hooks a
// view calls. The state calls are left to the controllers that keep one.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/vst3/edit_controller.h"
#include "platform/vst3/sdk/component_base.h"
#include "platform/vst3/sdk/parameter.h"

namespace Steinberg::Vst {

// The parameters in the order they were added, found by id. Adding does not
// look for an id already there: finding by id then gives the later one.
class ParameterContainer {
 public:
  // Takes ownership. -> the parameter
  Parameter* addParameter(std::unique_ptr<Parameter> parameter);
  Parameter* getParameter(ParamID id) const;
  Parameter* getParameterByIndex(int32 index) const;
  int32 getParameterCount() const { return static_cast<int32>(parameters_.size()); }
  void removeAll();

 private:
  std::vector<std::unique_ptr<Parameter>> parameters_;
  std::map<ParamID, size_t> byId_;
};

class EditController : public ComponentBase, public IEditController {
 public:
  EditController() = default;

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override { return ComponentBase::addRef(); }
  uint32 release() override { return ComponentBase::release(); }
  tresult initialize(FUnknown* context) override { return ComponentBase::initialize(context); }
  // Drops the parameters and the component handler, then the context and
  // the peer.
  tresult terminate() override;

  // IEditController
  tresult setComponentState(IBStream* state) override;
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;
  int32 getParameterCount() override { return parameters_.getParameterCount(); }
  tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
  ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  // 0 for an id without a parameter.
  ParamValue getParamNormalized(ParamID id) override;
  // Clamps to 0..1; an unknown id is kResultFalse.
  tresult setParamNormalized(ParamID id, ParamValue value) override;
  tresult setComponentHandler(IComponentHandler* handler) override;
  // No editor by default.
  IPlugView* createView(FIDString name) override;

  // The edits the controller's editor makes, passed to the host; kResultFalse
  // while the host has given no handler.
  tresult beginEdit(ParamID id);
  tresult performEdit(ParamID id, ParamValue valueNormalized);
  tresult endEdit(ParamID id);
  // kResultFalse without a handler.
  tresult restartComponent(int32 flags);
  IComponentHandler* getComponentHandler() const { return componentHandler_; }

  // What a view tells its controller.
  virtual void editorAttached(IPlugView* view);
  virtual void editorRemoved(IPlugView* view);
  virtual void editorDestroyed(IPlugView* view);

 protected:
  ~EditController() override;

  ParameterContainer parameters_;

 private:
  void releaseHandler();

  IComponentHandler* componentHandler_ = nullptr;
};

}  // namespace Steinberg::Vst
