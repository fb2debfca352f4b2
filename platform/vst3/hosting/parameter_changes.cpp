/*
 * Keeps points sorted by offset within a queue, and queues in order of first use within a list.
 * used_ counts the live queues at the front of the list, and lookups and indexes stay below it.
 * The preallocated form moves that mark over a fixed set of queues, while the growing form creates
 * and releases them, so there a queue pointer needs its own reference to outlast clear().
 */
#include "platform/vst3/hosting/parameter_changes.h"

#include <algorithm>

namespace Steinberg::Hosting {

ParamValueQueue::ParamValueQueue(Vst::ParamID id, int32 pointCapacity) : id_(id), pointCapacity_(pointCapacity) {
  points_.reserve(static_cast<size_t>(pointCapacity > 0 ? pointCapacity : 0));
}

void ParamValueQueue::reuse(Vst::ParamID id) {
  id_ = id;
  points_.clear();
  // A read failure set for the former parameter must not carry over to the next.
  failReads_ = false;
}

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) {
  if (failReads_ || index < 0 || index >= getPointCount()) return kResultFalse;
  sampleOffset = points_[static_cast<size_t>(index)].offset;
  value = points_[static_cast<size_t>(index)].value;
  return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) {
  if (sampleOffset < 0) return kInvalidArgument;
  // Finds the first point not before sampleOffset: with points at 0, 32 and 64, adding 40 goes in
  // before 64 and reports index 2, and the point at 64 moves to index 3.
  auto at = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.offset < offset; });
  // Tested before the capacity, so a full queue still accepts a new value at an offset it holds.
  if (at != points_.end() && at->offset == sampleOffset) {
    at->value = value;
  } else if (pointCapacity_ >= 0 && points_.size() >= static_cast<size_t>(pointCapacity_)) {
    return kResultFalse;
  } else {
    at = points_.insert(at, Point{sampleOffset, value});
  }
  index = static_cast<int32>(at - points_.begin());
  return kResultOk;
}

ParameterChanges::ParameterChanges(int32 queueCapacity, int32 pointCapacity) : preallocated_(true) {
  queues_.reserve(static_cast<size_t>(queueCapacity > 0 ? queueCapacity : 0));
  for (int32 i = 0; i < queueCapacity; ++i) queues_.push_back(new ParamValueQueue(Vst::kNoParamId, pointCapacity));
}

ParameterChanges::~ParameterChanges() {
  for (ParamValueQueue* q : queues_) q->release();
}

Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index) {
  for (int32 i = 0; i < used_; ++i) {
    if (queues_[static_cast<size_t>(i)]->getParameterId() == id) {
      index = i;
      return queues_[static_cast<size_t>(i)];
    }
  }
  if (preallocated_) {
    if (static_cast<size_t>(used_) >= queues_.size()) {
      index = -1;
      return nullptr;
    }
    // clear() only resets used_ in this form, so a queue keeps its old points until it is taken
    // again here.
    queues_[static_cast<size_t>(used_)]->reuse(id);
  } else {
    queues_.push_back(new ParamValueQueue(id));
  }
  // The growing form keeps used_ equal to the number of queues, so the one just pushed sits at
  // this index.
  index = used_++;
  return queues_[static_cast<size_t>(index)];
}

void ParameterChanges::add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) {
  int32 index = 0;
  Vst::IParamValueQueue* q = addParameterData(id, index);
  // The answer is not passed on: a point that finds no queue or no room is simply left out.
  if (q != nullptr) q->addPoint(sampleOffset, value, index);
}

ParamValueQueue* ParameterChanges::queue(int32 index) const {
  if (index < 0 || index >= used_) return nullptr;
  return queues_[static_cast<size_t>(index)];
}

void ParameterChanges::clear() {
  used_ = 0;
  if (preallocated_) return;
  for (ParamValueQueue* q : queues_) q->release();
  queues_.clear();
}

}  // namespace Steinberg::Hosting
