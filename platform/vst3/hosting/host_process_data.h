// The process data a host hands to process(), with the bus buffers it owns:
// every channel of every audio bus gets a zeroed buffer of the largest block,
// made when the data is prepared, so that a block needs no allocation.
#pragma once

#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"

namespace Steinberg::Hosting {

class HostProcessData {
 public:
  HostProcessData();
  HostProcessData(const HostProcessData&) = delete;
  HostProcessData& operator=(const HostProcessData&) = delete;

  // The component's audio buses, as its bus infos report them, with buffers
  // of maxSamples samples of the set-up's size. False, with nothing kept,
  // when a bus does not report itself or the size is neither 32 nor 64 bits.
  bool prepare(Vst::IComponent& component, int32 maxSamples, int32 symbolicSampleSize);
  // Frees the buffers and forgets the buses.
  void unprepare();

  Vst::ProcessData& data() { return data_; }
  const Vst::ProcessData& data() const { return data_; }
  int32 maxSamples() const { return maxSamples_; }
  // Channel c of bus b of a direction as 32-bit samples; null outside them.
  Vst::Sample32* channel32(Vst::BusDirection dir, int32 bus, int32 c) const;

 private:
  struct Bus {
    std::vector<std::vector<double>> storage;  // one per channel, 8-byte aligned
    std::vector<void*> pointers;
  };
  bool prepareDirection(Vst::IComponent& component, Vst::BusDirection dir, size_t bytes, std::vector<Bus>& buses,
                        std::vector<Vst::AudioBusBuffers>& buffers);

  Vst::ProcessData data_;
  int32 maxSamples_ = 0;
  std::vector<Bus> inputBuses_, outputBuses_;
  std::vector<Vst::AudioBusBuffers> inputs_, outputs_;
};

}  // namespace Steinberg::Hosting
