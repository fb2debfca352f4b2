// The processor operations the component calls that the processor does not
// offer itself yet: its state blob, the host tempo, its controller input,
// the block it renders while busy and its bypass. The default calls what the
// processor has (its adapter's tempo and busy output, the bypass parameter)
// and refuses the state; tests stand their own in its place.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/core/plugin_processor.h"

class QvComponentCoreCalls {
 public:
  virtual ~QvComponentCoreCalls() = default;
  // The processor's state chunk stream into out. -> 0 or negative
  virtual int32_t GetState(QvPluginProcessor2& processor, std::vector<uint8_t>* out);
  // -> 0, or negative when the chunks are refused
  virtual int32_t SetState(QvPluginProcessor2& processor, const uint8_t* data, uint32_t size);
  // The rest run on the audio thread with the processor lock held (but for
  // RenderBusy, which runs without it): nothing here allocates.
  virtual int32_t SetHostTempo(QvPluginProcessor2& processor, bool valid, double bpm);
  virtual void HandleMidiCC(QvPluginProcessor2& processor, uint8_t controller, uint8_t value);
  virtual void RenderBusy(QvPluginProcessor2& processor, const float* const* in, float* const* out,
                          uint32_t frames, uint32_t numIn, uint32_t numOut, bool fadeDry);
  virtual bool IsBypassed(QvPluginProcessor2& processor);

  // The one every component uses unless given another.
  static QvComponentCoreCalls& Default();
};
