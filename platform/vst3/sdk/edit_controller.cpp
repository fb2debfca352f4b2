/*
 * Serves the host's parameter calls from a ParameterContainer and sends the editor's edits the
 * other way, to the host's component handler. The container owns the parameters and finds them by
 * position or by id. The two directions are separate: performEdit tells the host about a value but
 * does not store it, and setParamNormalized stores a value without calling the handler. terminate
 * empties the container and drops the handler before the base lets go of the context and peer.
 */
#include "platform/vst3/sdk/edit_controller.h"

#include "platform/vst3/interface_query.h"

namespace Steinberg::Vst {

Parameter* ParameterContainer::addParameter(std::unique_ptr<Parameter> parameter) {
  if (parameter == nullptr) return nullptr;
  // The raw pointer is taken before the move, which leaves parameter null. It stays valid as the
  // vector grows, because only the owning pointers move.
  Parameter* added = parameter.get();
  parameters_.push_back(std::move(parameter));
  // The map holds positions, so the third parameter is stored as 2. If id 7 is added twice,
  // getParameter(7) finds the second, while the first is still counted and reachable by index.
  byId_[added->getInfo().id] = parameters_.size() - 1;
  return added;
}

Parameter* ParameterContainer::getParameter(ParamID id) const {
  const auto found = byId_.find(id);
  return found != byId_.end() ? parameters_[found->second].get() : nullptr;
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return parameters_[static_cast<size_t>(index)].get();
}

// Destroys the parameters, so pointers obtained from addParameter or the getters must not be used
// afterwards.
void ParameterContainer::removeAll() {
  byId_.clear();
  parameters_.clear();
}

EditController::~EditController() {
  releaseHandler();
}

// Clearing the pointer makes a repeated call harmless, as when the destructor follows terminate.
void EditController::releaseHandler() {
  if (componentHandler_ != nullptr) componentHandler_->release();
  componentHandler_ = nullptr;
}

tresult EditController::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<IEditController, IConnectionPoint>(this, queried, obj);
}

tresult EditController::terminate() {
  parameters_.removeAll();
  releaseHandler();
  return ComponentBase::terminate();
}

tresult EditController::setComponentState(IBStream*) {
  return kNotImplemented;
}

tresult EditController::setState(IBStream*) {
  return kNotImplemented;
}

tresult EditController::getState(IBStream*) {
  return kNotImplemented;
}

tresult EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
  // This call takes a position from 0 to the count less one; the other parameter calls here take
  // an id.
  const Parameter* parameter = parameters_.getParameterByIndex(paramIndex);
  if (parameter == nullptr) return kResultFalse;
  info = parameter->getInfo();
  return kResultOk;
}

tresult EditController::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
  const Parameter* parameter = parameters_.getParameter(id);
  if (parameter == nullptr || string == nullptr) return kResultFalse;
  parameter->toString(valueNormalized, string);
  return kResultOk;
}

tresult EditController::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) {
  const Parameter* parameter = parameters_.getParameter(id);
  if (parameter == nullptr) return kResultFalse;
  return parameter->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue EditController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  const Parameter* parameter = parameters_.getParameter(id);
  // For an unknown id the value comes back unchanged, so the caller cannot tell this from a
  // parameter whose plain and normalized values are equal.
  return parameter != nullptr ? parameter->toPlain(valueNormalized) : valueNormalized;
}

ParamValue EditController::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  const Parameter* parameter = parameters_.getParameter(id);
  return parameter != nullptr ? parameter->toNormalized(plainValue) : plainValue;
}

ParamValue EditController::getParamNormalized(ParamID id) {
  const Parameter* parameter = parameters_.getParameter(id);
  return parameter != nullptr ? parameter->getNormalized() : 0.0;
}

tresult EditController::setParamNormalized(ParamID id, ParamValue value) {
  Parameter* parameter = parameters_.getParameter(id);
  if (parameter == nullptr) return kResultFalse;
  parameter->setNormalized(value);
  return kResultOk;
}

tresult EditController::setComponentHandler(IComponentHandler* handler) {
  // Setting the same handler again must not add a second reference, since releaseHandler gives
  // back only one. A null handler simply drops the current one.
  if (handler == componentHandler_) return kResultTrue;
  if (handler != nullptr) handler->addRef();
  releaseHandler();
  componentHandler_ = handler;
  return kResultTrue;
}

IPlugView* EditController::createView(FIDString) {
  return nullptr;
}

// The handler expects one gesture as beginEdit, any number of performEdit calls, then endEdit, all
// with the same id. Nothing here enforces that order.
tresult EditController::beginEdit(ParamID id) {
  return componentHandler_ != nullptr ? componentHandler_->beginEdit(id) : kResultFalse;
}

tresult EditController::performEdit(ParamID id, ParamValue valueNormalized) {
  return componentHandler_ != nullptr ? componentHandler_->performEdit(id, valueNormalized) : kResultFalse;
}

tresult EditController::endEdit(ParamID id) {
  return componentHandler_ != nullptr ? componentHandler_->endEdit(id) : kResultFalse;
}

tresult EditController::restartComponent(int32 flags) {
  return componentHandler_ != nullptr ? componentHandler_->restartComponent(flags) : kResultFalse;
}

// Empty hooks, so a controller overrides only those it needs. The view is passed without a
// reference being taken.
void EditController::editorAttached(IPlugView*) {}
void EditController::editorRemoved(IPlugView*) {}
void EditController::editorDestroyed(IPlugView*) {}

}  // namespace Steinberg::Vst
