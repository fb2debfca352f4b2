// The component's audio thread: host values, controllers and tempo into the
// processor, then each bus pair through the core, dry while bypassed, with
// the bypass fades and the busy block. Nothing here waits or allocates.
#include <cmath>
#include <cstring>

#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/sqrt_crossfade.h"
#include "plugin/vst3/varnholt_vst.h"

namespace Steinberg::Vst {

namespace {

bool IsStandaloneHost(int32_t hostId) {
  return hostId >= 13 && hostId <= 15;
}

// The last point of a queue; false when there is none or it cannot be read.
bool LastPoint(IParamValueQueue* queue, double* value) {
  if (queue == nullptr) return false;
  const int32 count = queue->getPointCount();
  if (count <= 0) return false;
  int32 offset = 0;
  ParamValue v = 0.0;
  if (queue->getPoint(count - 1, offset, v) != kResultOk) return false;
  *value = v;
  return true;
}

}  // namespace

void QvVarnholtVST::ApplyHostValue(uint32_t id, double normalized, bool playing) {
  if (id < hostParamCount_) {
    QvHostParamRow row;
    if (!requestProcessor_->GetHostParamRow(static_cast<int32_t>(id), &row)) return;
    const float display = QvNormalizedToDisplay(QvGetHostDisplayRange(row), normalized);
    int32_t pluginId = 0;
    TorsaCore_Param_Value value{};
    if (processor_->HostToPluginParam(id, display, &pluginId, &value) >= 0)
      processor_->SetParameter(static_cast<uint32_t>(pluginId), &value, kQvChangeFromHost);
    return;
  }
  const uint32_t controller = (id - hostParamCount_) % 256;
  processor_->controllerFromHost.store(true, std::memory_order_relaxed);
  // Aftertouch, pitch bend and anything past them drive no parameter.
  if (controller > 127) return;
  const double scaled = std::trunc(normalized * 127.0 + 0.5);
  const uint8_t g = static_cast<uint8_t>(scaled < 0.0 ? 0.0 : scaled > 127.0 ? 127.0 : scaled);
  // While the transport plays, automation replays controllers: they must
  // not take the place of the one the user moved last (MIDI learn).
  if (!playing) lastController_.store(static_cast<uint8_t>(controller), std::memory_order_relaxed);
  controllerValues_[controller] = static_cast<int8_t>(g);
  calls_->HandleMidiCC(*processor_, static_cast<uint8_t>(controller), g);
}

void QvVarnholtVST::KeepPending(uint32_t id, double normalized) {
  const uint32_t slot = id < hostParamCount_ ? id : hostParamCount_ + (id - hostParamCount_) % 256;
  if (slot >= pendingValues_.size()) return;
  pendingValues_[slot] = normalized;
  anyPending_ = true;
}

void QvVarnholtVST::ApplyPending(bool playing) {
  if (!anyPending_) return;
  anyPending_ = false;
  for (uint32_t slot = 0; slot < pendingValues_.size(); ++slot) {
    const double v = pendingValues_[slot];
    if (std::isnan(v)) continue;
    pendingValues_[slot] = std::nan("");
    ApplyHostValue(slot, v, playing);
  }
}

void QvVarnholtVST::ApplyTempo(TempoChange change, double bpm) {
  if (change == TempoChange::kValid) calls_->SetHostTempo(*processor_, true, bpm);
  if (change == TempoChange::kInvalid) calls_->SetHostTempo(*processor_, false, 0.0);
}

tresult QvVarnholtVST::process(ProcessData& data) {
  if (processor_ == nullptr) return kNotInitialized;
  const bool locked = processor_->TryLock();
  const ProcessContext* context = data.processContext;
  const bool playing = context != nullptr && (context->state & ProcessContext::kPlaying) != 0;

  TempoChange tempo = TempoChange::kNone;
  double bpm = 0.0;
  if (context != nullptr && (context->state & ProcessContext::kTempoValid) != 0) {
    tempo = TempoChange::kValid;
    bpm = context->tempo;
  } else if (IsStandaloneHost(hostId_)) {
    tempo = TempoChange::kInvalid;
  }

  if (locked) {
    processThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    blockChanges_ = data.outputParameterChanges;
    // What met a busy processor first, so that this block's own values win.
    ApplyPending(playing);
    if (pendingTempo_ != TempoChange::kNone && tempo == TempoChange::kNone)
      ApplyTempo(pendingTempo_, pendingBpm_);
    pendingTempo_ = TempoChange::kNone;
  }

  if (IParameterChanges* changes = data.inputParameterChanges) {
    const int32 count = changes->getParameterCount();
    for (int32 q = 0; q < count; ++q) {
      IParamValueQueue* queue = changes->getParameterData(q);
      double v = 0.0;
      if (!LastPoint(queue, &v)) continue;
      const uint32_t id = queue->getParameterId();
      if (locked) {
        ApplyHostValue(id, v, playing);
      } else {
        KeepPending(id, v);
      }
    }
  }

  if (locked) {
    ApplyTempo(tempo, bpm);
  } else if (tempo != TempoChange::kNone) {
    pendingTempo_ = tempo;
    pendingBpm_ = bpm;
  }

  if (data.numInputs > 0 && data.numOutputs > 0 && data.numSamples > 0 && data.inputs != nullptr &&
      data.outputs != nullptr) {
    if (locked) bypassed_.store(calls_->IsBypassed(*processor_), std::memory_order_relaxed);
    const int32 pairs = data.numInputs < data.numOutputs ? data.numInputs : data.numOutputs;
    for (int32 b = 0; b < pairs; ++b)
      RenderBus(data.inputs[b], data.outputs[b], static_cast<uint32_t>(data.numSamples), locked);
  }

  if (locked) {
    blockChanges_ = nullptr;
    processThread_.store(std::thread::id(), std::memory_order_relaxed);
    processor_->Unlock();
  }
  return kResultOk;
}

void QvVarnholtVST::RenderBus(const AudioBusBuffers& in, AudioBusBuffers& out, uint32_t frames, bool locked) {
  if (in.channelBuffers32 == nullptr || out.channelBuffers32 == nullptr) return;
  // Host buffers may be narrower than the processor's set-up.
  uint32_t numIn = processor_->GetNumInputs();
  uint32_t numOut = processor_->GetNumOutputs();
  if (in.numChannels >= 0 && static_cast<uint32_t>(in.numChannels) < numIn)
    numIn = static_cast<uint32_t>(in.numChannels);
  if (out.numChannels >= 0 && static_cast<uint32_t>(out.numChannels) < numOut)
    numOut = static_cast<uint32_t>(out.numChannels);
  if (numIn == 0 || numOut == 0) return;
  const float* const* input = in.channelBuffers32;
  float* const* output = out.channelBuffers32;
  out.silenceFlags = 0;

  const bool bypassed = bypassed_.load(std::memory_order_relaxed);
  // The fade marks are taken only by a block that renders.
  if (bypassed && !(locked && processor_->TakeBypassEngagePending())) {
    for (uint32_t c = 0; c < numOut; ++c) {
      const float* from = input[c % numIn];
      if (from == nullptr || output[c] == nullptr || from == output[c]) continue;
      std::memcpy(output[c], from, frames * sizeof(float));
    }
    return;
  }
  if (!locked) {
    calls_->RenderBusy(*processor_, input, output, frames, numIn, numOut, !busyFaded_);
    busyFaded_ = true;
    return;
  }
  busyFaded_ = false;

  // The fades need the dry input after the render, which may have written
  // over it (in-place buffers): a copy, when the block fits the set-up.
  const bool engaging = bypassed;  // its mark was taken above
  const bool releasing = !bypassed && processor_->TakeBypassReleasePending();
  const float* dry[2] = {nullptr, nullptr};
  const bool fading = (engaging || releasing) && frames <= dryFrames_;
  if (fading) {
    for (uint32_t c = 0; c < numIn && c < 2; ++c) {
      if (input[c] == nullptr) continue;
      float* copy = dry_.data() + static_cast<size_t>(c) * dryFrames_;
      std::memcpy(copy, input[c], frames * sizeof(float));
      dry[c] = copy;
    }
  }
  processor_->GetAdapter().Render(input, output, frames, numIn, numOut);
  if (fading && dry[0] != nullptr) {
    const uint32_t dryCount = dry[1] != nullptr ? (numIn < 2 ? numIn : 2) : 1;
    if (engaging) {
      QvSqrtCrossfade(output, numOut, dry, dryCount, output, numOut, frames);
    } else {
      QvSqrtCrossfade(dry, dryCount, output, numOut, output, numOut, frames);
    }
  }
  processor_->firstBlockAfterChange.store(false, std::memory_order_relaxed);
}

}  // namespace Steinberg::Vst
