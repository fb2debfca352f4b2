#include "standalone/hosting/process_component_handler.h"

#include "platform/vst3/interface_query.h"

using namespace Steinberg;

tresult ProcessComponentHandler::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<Vst::IComponentHandler>(this, queried, obj);
}

void ProcessComponentHandler::Post(KtrVSTUIEvent event) {
  if (KtrVSTUIEventQueue* queue = queue_.load()) queue->Post(event);
}

tresult ProcessComponentHandler::beginEdit(Vst::ParamID id) {
  if (queue_.load() != nullptr) Post({KtrVSTUIEvent::kBeginEdit, QvVariant(static_cast<uint32_t>(id))});
  return kResultOk;
}

tresult ProcessComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value) {
  if (queue_.load() == nullptr) return kResultOk;
  QvVariant data;
  data.MakeDictionary();
  data.Member("id") = QvVariant(static_cast<uint32_t>(id));
  data.Member("value") = QvVariant(static_cast<float>(value));
  Post({KtrVSTUIEvent::kPerformEdit, data});
  return kResultOk;
}

tresult ProcessComponentHandler::endEdit(Vst::ParamID id) {
  if (queue_.load() != nullptr) Post({KtrVSTUIEvent::kEndEdit, QvVariant(static_cast<uint32_t>(id))});
  return kResultOk;
}
