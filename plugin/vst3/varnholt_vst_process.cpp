// The component's audio thread: host values, controllers and tempo into the
// processor, then each bus pair through the processor's audio entry, which
// copies dry while bypassed, makes the bypass fades and the busy block.
// Nothing here waits or allocates.
#include <cmath>
#include <cstring>

#include "plugin/vst3/host_display_range.h"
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
  // not take the place of the one the user moved last (MIDI learn). The
  // value is kept either way, for an assignment made later.
  processor_->OnMidiCC(controller, g, playing);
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
  if (change == TempoChange::kValid) processor_->SetHostTempo(true, bpm);
  if (change == TempoChange::kInvalid) processor_->SetHostTempo(false, 0.0);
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
  // Host buffers may be narrower than the processor's set-up: the
  // processor's channels beyond the host's take its inputs in turn, and its
  // outputs there are null, which it skips.
  const uint32_t hostIn = in.numChannels > 0 ? static_cast<uint32_t>(in.numChannels) : 0;
  const uint32_t hostOut = out.numChannels > 0 ? static_cast<uint32_t>(out.numChannels) : 0;
  if (hostIn == 0 || hostOut == 0) return;
  float* inputs[2] = {nullptr, nullptr};
  float* outputs[2] = {nullptr, nullptr};
  for (uint32_t c = 0; c < 2; ++c) {
    inputs[c] = in.channelBuffers32[c % hostIn];
    outputs[c] = c < hostOut ? out.channelBuffers32[c] : nullptr;
  }
  out.silenceFlags = 0;
  processor_->Render(inputs, outputs, frames, !locked);
  if (locked) processor_->firstBlockAfterChange.store(false, std::memory_order_relaxed);
}

}  // namespace Steinberg::Vst
