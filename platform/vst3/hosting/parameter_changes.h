// The parameter changes a host hands to process(): one queue of points per
// parameter, points kept in sample-offset order.
#pragma once

#include <vector>

#include "platform/vst3/parameter_changes.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

class ParamValueQueue : public KitObject<Vst::IParamValueQueue> {
 public:
  explicit ParamValueQueue(Vst::ParamID id) : id_(id) {}

  Vst::ParamID getParameterId() override { return id_; }
  int32 getPointCount() override { return static_cast<int32>(points_.size()); }
  tresult getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
  // A point at an offset already held replaces that point's value.
  tresult addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override;

  // While set, getPoint refuses every point, as a broken queue would.
  void failReads(bool fail) { failReads_ = fail; }

 private:
  struct Point {
    int32 offset;
    Vst::ParamValue value;
  };
  Vst::ParamID id_;
  std::vector<Point> points_;
  bool failReads_ = false;
};

class ParameterChanges : public KitObject<Vst::IParameterChanges> {
 public:
  int32 getParameterCount() override { return static_cast<int32>(queues_.size()); }
  Vst::IParamValueQueue* getParameterData(int32 index) override { return queue(index); }
  // The queue of `id`, made when there is none yet.
  Vst::IParamValueQueue* addParameterData(const Vst::ParamID& id, int32& index) override;

  // One point added through the interface, for tests that set up a block.
  void add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value);
  ParamValueQueue* queue(int32 index) const;
  // Empties the list, as a host does between blocks.
  void clear();

 protected:
  ~ParameterChanges() override { clear(); }

 private:
  std::vector<ParamValueQueue*> queues_;
};

}  // namespace Steinberg::Hosting
