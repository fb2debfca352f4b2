// The parameter changes a host hands to process(): one queue of points per
// parameter, points kept in sample-offset order. The growing form makes a
// queue per new parameter; the preallocated form makes every queue and
// point up front, so that a host's audio thread can fill and clear it
// without allocating.
#pragma once

#include <vector>

#include "platform/vst3/parameter_changes.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

class ParamValueQueue : public KitObject<Vst::IParamValueQueue> {
 public:
  explicit ParamValueQueue(Vst::ParamID id) : id_(id) {}
  // A queue of at most pointCapacity points: a point beyond them is refused
  // with kResultFalse.
  ParamValueQueue(Vst::ParamID id, int32 pointCapacity);

  Vst::ParamID getParameterId() override { return id_; }
  int32 getPointCount() override { return static_cast<int32>(points_.size()); }
  tresult getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
  // A point at an offset already held replaces that point's value.
  tresult addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override;

  // While set, getPoint refuses every point, as a broken queue would.
  void failReads(bool fail) { failReads_ = fail; }
  // Empties the queue and hands it to another parameter, keeping its room.
  void reuse(Vst::ParamID id);

 private:
  struct Point {
    int32 offset;
    Vst::ParamValue value;
  };
  Vst::ParamID id_;
  std::vector<Point> points_;
  int32 pointCapacity_ = -1;  // negative: no limit
  bool failReads_ = false;
};

class ParameterChanges : public KitObject<Vst::IParameterChanges> {
 public:
  // The growing form.
  ParameterChanges() = default;
  // The preallocated form: room for queueCapacity parameters of
  // pointCapacity points each. A parameter beyond them gets no queue (null,
  // index -1).
  ParameterChanges(int32 queueCapacity, int32 pointCapacity);

  int32 getParameterCount() override { return used_; }
  Vst::IParamValueQueue* getParameterData(int32 index) override { return queue(index); }
  // The queue of `id`, made (or taken from the room) when there is none yet.
  Vst::IParamValueQueue* addParameterData(const Vst::ParamID& id, int32& index) override;

  // One point added through the interface, for tests that set up a block.
  void add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value);
  ParamValueQueue* queue(int32 index) const;
  // Empties the list, as a host does between blocks; the preallocated form
  // keeps its queues for the next block.
  void clear();

 protected:
  ~ParameterChanges() override;

 private:
  std::vector<ParamValueQueue*> queues_;
  int32 used_ = 0;
  bool preallocated_ = false;
};

}  // namespace Steinberg::Hosting
