// The host's audio thread: renders 128-frame stereo blocks at 48 kHz in
// real time, as a sound card would ask for them, from an input clip played
// in a loop. The UI thread may switch the clip at any moment; the rendered
// frames reach it through a single-producer ring that it drains into the
// output file, so the audio thread never waits on a lock or a disk.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/hosting/host_process_data.h"
#include "platform/vst3/hosting/parameter_changes.h"
#include "platform/vst3/interface_ptr.h"
#include "ui/tests/e2e/host/edit_recorder.h"
#include "ui/tests/e2e/host/wav_file.h"

namespace iw_e2e {

class RenderThread {
 public:
  static constexpr Steinberg::int32 kBlock = 128;
  static constexpr double kRate = 48000.0;

  RenderThread(Steinberg::Vst::IComponent* component, EditRecorder* edits);
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;
  ~RenderThread();

  // Sets the processor up (stereo buses, real time, the block and rate
  // above), activates it and starts the thread with `input`. False, with
  // `error` naming the step, when the processor refuses one.
  bool Start(std::unique_ptr<StereoClip> input, std::string* error);
  // Before Start: whether the blocks carry a valid tempo (120 BPM), as a
  // sequencer's do; a program playing on its own has none.
  void SetHostTempo(bool valid) { hostTempo_ = valid; }
  // Stops the thread and deactivates the processor; safe to repeat.
  void Stop();

  // UI thread: the clip played from the next block on, from its start.
  void SwitchInput(std::unique_ptr<StereoClip> input);
  // UI thread: moves what was rendered into the writer; false when the
  // file refused it. Frames the UI thread was too slow for are counted as
  // lost instead of stalling the audio thread.
  bool Drain(FloatWavWriter& writer);
  uint64_t lostFrames() const { return lost_.load(); }
  // UI thread: the values the processor reported in its output parameter
  // changes since the last call, the last one of each parameter per block,
  // for the host to give to the controller.
  void TakeProcessorChanges(std::vector<PendingEdit>& out);

 private:
  void Run();
  void RenderBlock();
  void ReportProcessorChanges();
  void RetireSwitchedClip();

  Steinberg::Vst::IComponent* component_;
  Steinberg::InterfacePtr<Steinberg::Vst::IAudioProcessor> processor_;
  EditRecorder* edits_;
  Steinberg::Hosting::HostProcessData data_;
  Steinberg::InterfacePtr<Steinberg::Hosting::ParameterChanges> inputChanges_;
  Steinberg::InterfacePtr<Steinberg::Hosting::ParameterChanges> outputChanges_;
  Steinberg::Vst::ProcessContext context_{};
  std::vector<PendingEdit> taken_;
  // Filled by the audio thread only when it gets the lock at once; a block
  // whose changes find the list busy or full loses them, as a host drops
  // what it cannot take.
  std::mutex reportedLock_;
  std::vector<PendingEdit> reported_;

  // The playing clip belongs to the audio thread; a switch hands a new one
  // over through `incoming_` and gets the old one back through `retired_`.
  std::unique_ptr<StereoClip> clip_;
  size_t position_ = 0;
  std::atomic<StereoClip*> incoming_{nullptr};
  std::atomic<StereoClip*> retired_{nullptr};

  std::vector<float> ring_;           // interleaved stereo frames
  std::atomic<uint64_t> written_{0};  // frames, by the audio thread
  std::atomic<uint64_t> read_{0};     // frames, by the UI thread
  std::atomic<uint64_t> lost_{0};

  std::atomic<bool> running_{false};
  bool active_ = false;
  bool hostTempo_ = true;
  std::thread thread_;
};

}  // namespace iw_e2e
