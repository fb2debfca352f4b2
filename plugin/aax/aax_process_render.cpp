// The process object's render thread: the buffer's host values, MIDI
// controllers and tempo into the processor, then the audio through the
// processor's entry, which copies dry while bypassed, makes the bypass
// fades and the busy block. What meets a busy processor is kept for the
// next call that gets the lock. Nothing here waits or allocates.
#include <cmath>

#include "plugin/aax/k47_aax_process.h"
#include "plugin/aax/param_id_text.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

namespace {

constexpr uint8_t kControlChange = 0xB0;

}  // namespace

void K47AAXProcess::ApplyHostValue(uint32_t index, float value) {
  int32_t pluginId = -1;
  TorsaCore_Param_Value typed = QvFloatValue(0.0f);
  if (processor_->HostToPluginParam(index, value, &pluginId, &typed) < 0) return;
  processor_->SetParameter(static_cast<uint32_t>(pluginId), &typed, kQvChangeFromHost);
}

void K47AAXProcess::HandleValues(const TParamValPair* values[], int32_t count, bool locked) {
  if (values == nullptr) return;
  const uint32_t rows = processor_->GetParameterCount();
  for (int32_t k = 0; k < count; ++k) {
    const TParamValPair* pair = values[k];
    if (pair == nullptr || pair->second == nullptr) continue;
    int32_t index = -1;
    if (!QvParseAaxParamId(pair->first, &index) || index < 0) continue;
    const uint32_t i = static_cast<uint32_t>(index);
    const QvParamDef* row = i < rows ? processor_->GetParamRow(i) : nullptr;
    float value = 0.0f;
    if (row != nullptr && (row->defaultValue.type == kQvValueBool || row->defaultValue.type == kQvValueInt)) {
      int32_t whole = 0;
      if (!pair->second->GetValueAsInt32(&whole)) continue;
      value = static_cast<float>(whole);
    } else if (!pair->second->GetValueAsFloat(&value)) {
      continue;
    }
    if (locked) {
      ApplyHostValue(i, value);
    } else {
      backlog_.KeepValue(i, value);
    }
  }
}

void K47AAXProcess::ApplyController(const QvAaxRenderBacklog::ControllerChange& change) {
  // While the transport plays, automation replays controllers: they must
  // not take the place of the one the user moved last (MIDI learn).
  processor_->OnMidiCCActivity(0, change.controller, change.value, change.playing);
}

void K47AAXProcess::WalkMidi(AAX_IMIDINode* node, uint32_t frames, bool locked) {
  if (node == nullptr) return;
  const AAX_CMidiStream* stream = node->GetNodeBuffer();
  if (stream == nullptr || stream->mBuffer == nullptr) return;
  AAX_ITransport* transport = Transport();
  for (uint32_t k = 0; k < stream->mBufferSize; ++k) {
    const AAX_CMidiPacket& packet = stream->mBuffer[k];
    if (packet.mTimestamp >= frames) break;
    if (packet.mLength != 3) continue;
    bool playing = false;
    if (transport == nullptr || transport->IsTransportPlaying(&playing) != AAX_SUCCESS) playing = false;
    const bool control = (packet.mData[0] & 0xF0) == kControlChange && packet.mData[1] < 128;
    // Any other message still counts as MIDI received: a controller number
    // past 127 marks it without driving anything.
    const QvAaxRenderBacklog::ControllerChange change{
        static_cast<uint8_t>(control ? packet.mData[1] : 128), static_cast<uint8_t>(packet.mData[2] & 0x7F),
        playing};
    if (!control && !locked) continue;
    if (locked) {
      ApplyController(change);
    } else {
      backlog_.KeepController(change);
    }
  }
}

void K47AAXProcess::ApplyTempo() {
  AAX_ITransport* transport = Transport();
  double bpm = 0.0;
  if (transport == nullptr || transport->GetCurrentTempo(&bpm) != AAX_SUCCESS) return;
  processor_->SetHostTempo(true, bpm);
}

void K47AAXProcess::RenderPieces(AAX_SInstrumentRenderInfo* info, uint32_t frames, bool locked) {
  if (info->mAudioInputs == nullptr || info->mAudioOutputs == nullptr) return;
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = frames - done < kMaxBlockFrames ? frames - done : kMaxBlockFrames;
    float* in[2] = {nullptr, nullptr};
    float* out[2] = {nullptr, nullptr};
    for (uint32_t c = 0; c < inputs_; ++c)
      in[c] = info->mAudioInputs[c] != nullptr ? info->mAudioInputs[c] + done : nullptr;
    for (uint32_t c = 0; c < outputs_; ++c)
      out[c] = info->mAudioOutputs[c] != nullptr ? info->mAudioOutputs[c] + done : nullptr;
    processor_->Render(in, out, n, !locked);
    done += n;
  }
}

void K47AAXProcess::RenderAudio(AAX_SInstrumentRenderInfo* info, const TParamValPair* values[], int32_t count) {
  if (processor_ == nullptr) return;
  const bool locked = processor_->TryLock();
  const int32_t n = info != nullptr && info->mNumSamples != nullptr ? *info->mNumSamples : 0;
  const uint32_t frames = n > 0 ? static_cast<uint32_t>(n) : 0;

  if (locked) {
    // What met a busy processor first, so that this call's own values win.
    backlog_.Drain([this](uint32_t index, float value) { ApplyHostValue(index, value); },
                   [this](const QvAaxRenderBacklog::ControllerChange& change) { ApplyController(change); });
  }
  HandleValues(values, count, locked);
  if (info != nullptr) WalkMidi(info->mInputNode, frames, locked);
  if (locked) ApplyTempo();

  if (info != nullptr && frames > 0) RenderPieces(info, frames, locked);

  if (locked) {
    TorsaCore_Param_Value bypass{};
    bypassed_ = processor_->GetParameter(kQvIdMasterBypass, &bypass) == 0 && bypass.value.b != 0;
    processor_->Unlock();
  }
  if (AAX_IController* controller = Controller())
    controller->SetSignalLatency(bypassed_ ? 0 : processor_->GetAdapter().GetLatency());
}
