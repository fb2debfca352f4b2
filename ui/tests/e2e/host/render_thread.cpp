/*
 * Drives an audio processor in real time: Start configures and activates it, then the thread
 * renders one block per period, feeding it clip frames and pending edits and copying its output
 * into a ring. The UI thread empties the ring with Drain, collects reported values with
 * TakeProcessorChanges and swaps clips through two atomic slots. Switched clips are freed on the
 * UI thread, which is why both Drain and SwitchInput first empty the slot of retired ones. Stop
 * joins the thread before it deactivates the processor.
 */
#include "ui/tests/e2e/host/render_thread.h"

#include <time.h>

#include <algorithm>

#include "platform/vst3/speaker_arrangement.h"

namespace iw_e2e {

using namespace Steinberg;

namespace {

// Four seconds: far more than the UI thread's longest stall.
constexpr size_t kRingFrames = 4 * 48000;

// The same clock as the sleep in Run, so the two can be compared; changes to the wall clock do not
// move it.
int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

RenderThread::RenderThread(Vst::IComponent* component, EditRecorder* edits)
    : component_(component),
      processor_(InterfacePtr<Vst::IAudioProcessor>::queryFrom(component)),
      edits_(edits),
      inputChanges_(InterfacePtr<Hosting::ParameterChanges>::adopt(new Hosting::ParameterChanges(64, 64))),
      outputChanges_(InterfacePtr<Hosting::ParameterChanges>::adopt(new Hosting::ParameterChanges(64, 16))),
      ring_(kRingFrames * 2) {
  taken_.reserve(1024);
  // ReportProcessorChanges stops at this capacity and clear() keeps it, so the audio thread's
  // push_back does not allocate.
  reported_.reserve(4096);
}

RenderThread::~RenderThread() {
  Stop();
  // Stop has joined the audio thread, so a clip still waiting in either slot has no other owner
  // left.
  delete incoming_.exchange(nullptr);
  delete retired_.exchange(nullptr);
}

bool RenderThread::Start(std::unique_ptr<StereoClip> input, std::string* error) {
  if (!processor_) {
    *error = "the component has no audio processor";
    return false;
  }
  Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo, out = Vst::SpeakerArr::kStereo;
  // VST3 expects bus arrangements and setup while the component is inactive, so both come before
  // setActive.
  if (processor_->setBusArrangements(&in, 1, &out, 1) != kResultOk) {
    *error = "setBusArrangements refused stereo";
    return false;
  }
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlock, kRate};
  if (processor_->setupProcessing(setup) != kResultOk) {
    *error = "setupProcessing refused";
    return false;
  }
  if (!data_.prepare(*component_, kBlock, Vst::kSample32)) {
    *error = "the buses could not be prepared";
    return false;
  }
  if (component_->setActive(true) != kResultOk) {
    *error = "setActive refused";
    return false;
  }
  active_ = true;
  processor_->setProcessing(true);
  Vst::ProcessData& d = data_.data();
  d.processMode = Vst::kRealtime;
  d.numSamples = kBlock;
  d.inputParameterChanges = inputChanges_.get();
  d.outputParameterChanges = outputChanges_.get();
  context_.sampleRate = kRate;
  context_.tempo = 120.0;
  context_.timeSigNumerator = 4;
  context_.timeSigDenominator = 4;
  context_.state = Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kContTimeValid;
  // Without the flag the 120 above is still in the struct, but is not marked as valid.
  if (hostTempo_) context_.state |= Vst::ProcessContext::kTempoValid;
  d.processContext = &context_;
  // The clip and the process data are filled in before the thread exists; from then on they are
  // the audio thread's until Stop has joined it.
  clip_ = std::move(input);
  running_ = true;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void RenderThread::Stop() {
  running_ = false;
  // Joined first, so that no process() call is under way when processing is switched off.
  if (thread_.joinable()) thread_.join();
  if (active_) {
    processor_->setProcessing(false);
    component_->setActive(false);
    active_ = false;
  }
}

void RenderThread::SwitchInput(std::unique_ptr<StereoClip> input) {
  RetireSwitchedClip();
  // A clip the audio thread has not picked up yet is replaced.
  delete incoming_.exchange(input.release());
}

void RenderThread::RetireSwitchedClip() {
  delete retired_.exchange(nullptr);
}

bool RenderThread::Drain(FloatWavWriter& writer) {
  RetireSwitchedClip();
  // Acquire pairs with the release store at the end of RenderBlock: the samples of the frames
  // counted here are visible.
  const uint64_t end = written_.load(std::memory_order_acquire);
  uint64_t at = read_.load(std::memory_order_relaxed);
  bool ok = true;
  while (at < end && ok) {
    const size_t offset = static_cast<size_t>(at % kRingFrames);
    // A run ends at the ring's end at the latest. With 191872 frames read and 192128 written, the
    // first run is 128 frames at offset 191872, the second 128 frames at offset 0.
    const size_t run = static_cast<size_t>(std::min<uint64_t>(end - at, kRingFrames - offset));
    ok = writer.Append(&ring_[offset * 2], run);
    at += run;
  }
  // Released only after Append has used the samples, since this lets the audio thread overwrite
  // their slots.
  read_.store(at, std::memory_order_release);
  return ok;
}

void RenderThread::ReportProcessorChanges() {
  const int32 count = outputChanges_->getParameterCount();
  if (count == 0) return;
  std::unique_lock<std::mutex> hold(reportedLock_, std::try_to_lock);
  if (!hold.owns_lock()) return;
  for (int32 k = 0; k < count && reported_.size() < reported_.capacity(); ++k) {
    Vst::IParamValueQueue* queue = outputChanges_->getParameterData(k);
    const int32 points = queue != nullptr ? queue->getPointCount() : 0;
    int32 offset = 0;
    Vst::ParamValue value = 0;
    // Only the queue's last point is kept, so a parameter that moved within the block reports its
    // final value.
    if (points > 0 && queue->getPoint(points - 1, offset, value) == kResultOk)
      reported_.push_back({queue->getParameterId(), value});
  }
}

void RenderThread::TakeProcessorChanges(std::vector<PendingEdit>& out) {
  out.clear();
  std::lock_guard<std::mutex> hold(reportedLock_);
  out.insert(out.end(), reported_.begin(), reported_.end());
  reported_.clear();
}

void RenderThread::Run() {
  // 128 frames at 48 kHz make 2666666 ns, the fraction cut off.
  const int64_t period = static_cast<int64_t>(kBlock * 1e9 / kRate);
  int64_t due = NowNs();
  while (running_.load(std::memory_order_relaxed)) {
    RenderBlock();
    // Counted from the previous deadline and not from now, so that late wake-ups do not add up. A
    // delay of up to 100 periods, about 267 ms, is made good, as sleeping until a time already
    // past returns at once.
    due += period;
    const int64_t now = NowNs();
    // After a stall the device would have dropped what it missed; so do we,
    // instead of racing to catch up.
    if (now - due > 100 * period) due = now;
    timespec until{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
  }
}

void RenderThread::RenderBlock() {
  // A new clip is taken once the UI thread has freed the one before, so
  // that the audio thread never frees memory itself.
  if (retired_.load(std::memory_order_acquire) == nullptr) {
    if (StereoClip* next = incoming_.exchange(nullptr)) {
      // Only this thread fills the slot and the UI thread only empties it, so it is still null
      // here and no clip is overwritten.
      retired_.store(clip_.release(), std::memory_order_release);
      clip_.reset(next);
      position_ = 0;
    }
  }
  float* inL = data_.channel32(Vst::kInput, 0, 0);
  float* inR = data_.channel32(Vst::kInput, 0, 1);
  const size_t frames = clip_ ? clip_->frames() : 0;
  for (int32 i = 0; i < kBlock; ++i) {
    // No clip or an empty one plays as silence; this also keeps the modulo below from dividing by
    // zero.
    if (frames == 0) {
      inL[i] = inR[i] = 0.0f;
      continue;
    }
    inL[i] = clip_->samples[2 * position_];
    inR[i] = clip_->samples[2 * position_ + 1];
    position_ = (position_ + 1) % frames;
  }

  // The processor holds pointers to these same two objects through the process data, so they are
  // emptied and refilled for each block, not replaced.
  inputChanges_->clear();
  outputChanges_->clear();
  edits_->TakePending(taken_);
  for (const PendingEdit& edit : taken_) {
    int32 index = 0;
    Vst::IParamValueQueue* queue = inputChanges_->addParameterData(edit.id, index);
    // The last value of a parameter within one block is the one that counts.
    if (queue != nullptr) queue->addPoint(0, edit.value, index);
  }
  data_.data().numSamples = kBlock;
  processor_->process(data_.data());
  ReportProcessorChanges();
  // Moved on after process(), so that the processor sees the position of the block's first frame.
  context_.projectTimeSamples += kBlock;
  context_.continuousTimeSamples += kBlock;

  const uint64_t at = written_.load(std::memory_order_relaxed);
  // Both counters only grow, so their difference is the fill level. At 191872 unread frames a
  // block just fits; at 192000 the whole block is counted as lost and written_ stays, so the
  // output closes up over the gap.
  if (at - read_.load(std::memory_order_acquire) + kBlock > kRingFrames) {
    lost_.fetch_add(kBlock, std::memory_order_relaxed);
    return;
  }
  const float* outL = data_.channel32(Vst::kOutput, 0, 0);
  const float* outR = data_.channel32(Vst::kOutput, 0, 1);
  for (int32 i = 0; i < kBlock; ++i) {
    const size_t slot = static_cast<size_t>((at + static_cast<uint64_t>(i)) % kRingFrames) * 2;
    ring_[slot] = outL[i];
    ring_[slot + 1] = outR[i];
  }
  // Published last: Drain must not see the new count before the samples are in their slots.
  written_.store(at + kBlock, std::memory_order_release);
}

}  // namespace iw_e2e
