#include "platform/vst3/hosting/parameter_changes.h"

#include <algorithm>

namespace Steinberg::Hosting {

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) {
  if (failReads_ || index < 0 || index >= getPointCount()) return kResultFalse;
  sampleOffset = points_[static_cast<size_t>(index)].offset;
  value = points_[static_cast<size_t>(index)].value;
  return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) {
  if (sampleOffset < 0) return kInvalidArgument;
  auto at = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.offset < offset; });
  if (at != points_.end() && at->offset == sampleOffset) {
    at->value = value;
  } else {
    at = points_.insert(at, Point{sampleOffset, value});
  }
  index = static_cast<int32>(at - points_.begin());
  return kResultOk;
}

Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index) {
  for (size_t i = 0; i < queues_.size(); ++i) {
    if (queues_[i]->getParameterId() == id) {
      index = static_cast<int32>(i);
      return queues_[i];
    }
  }
  queues_.push_back(new ParamValueQueue(id));
  index = static_cast<int32>(queues_.size() - 1);
  return queues_.back();
}

void ParameterChanges::add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) {
  int32 index = 0;
  Vst::IParamValueQueue* q = addParameterData(id, index);
  q->addPoint(sampleOffset, value, index);
}

ParamValueQueue* ParameterChanges::queue(int32 index) const {
  if (index < 0 || static_cast<size_t>(index) >= queues_.size()) return nullptr;
  return queues_[static_cast<size_t>(index)];
}

void ParameterChanges::clear() {
  for (ParamValueQueue* q : queues_) q->release();
  queues_.clear();
}

}  // namespace Steinberg::Hosting
