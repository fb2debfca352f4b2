/*
 * Plays a script against one effect instance and fills in the rendered audio and a report. The
 * calling thread does the setup, the edits and the draining of notices, while a second thread
 * calls RenderEntry, one buffer per handoff. The caller blocks until each buffer is finished, so
 * the render info, the MIDI node and the sample buffers pass between the two threads without locks
 * of their own. Once the effect exists, every return uninitialises and deletes it first.
 */
#include "platform/aax/mock_host/render_session.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <fstream>
#include <thread>

#include "platform/aax/aax_monolithic_parameters.h"
#include "platform/aax/mock_host/chunk_file.h"
#include "platform/aax/mock_host/parameter_dump.h"
#include "platform/aax/mock_host/host_objects.h"
#include "platform/aax/mock_host/recorded_description.h"

namespace aaxhost {

namespace {

constexpr AAX_CTypeID kPresetChanged = AAX_FourCC('9', 'p', 'r', 's');

// Hands one buffer at a time to the render thread and waits for it: the
// render thread waits on the host's own handoff only.
class RenderThread {
 public:
  explicit RenderThread(AAX_CMonolithicParameters* effect) : effect_(effect), thread_([this] { Run(); }) {}
  // The flag is set under the lock so that Run cannot miss it between testing its condition and
  // falling asleep. After the join no render call can still be using the effect.
  ~RenderThread() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // info_ is both the request and the answer: setting it posts a buffer, and Run sets it back to
  // null once RenderEntry has returned. The caller's buffers must stay untouched until then, which
  // the wait ensures.
  void Render(AAX_SInstrumentRenderInfo* info) {
    std::unique_lock<std::mutex> hold(lock_);
    info_ = info;
    wake_.notify_all();
    done_.wait(hold, [this] { return info_ == nullptr; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      wake_.wait(hold, [this] { return quit_ || info_ != nullptr; });
      // A buffer still pending is rendered even when quit_ is set; the thread leaves only with
      // nothing to do.
      if (info_ == nullptr) return;
      AAX_SInstrumentRenderInfo* info = info_;
      // The plug-in's code runs without the lock held. info_ stays non-null meanwhile, so a
      // spurious wake cannot end the wait in Render early.
      hold.unlock();
      effect_->RenderEntry(info);
      hold.lock();
      info_ = nullptr;
      done_.notify_all();
    }
  }

  AAX_CMonolithicParameters* effect_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable done_;
  AAX_SInstrumentRenderInfo* info_ = nullptr;
  bool quit_ = false;
  // Declared last because the thread starts in the constructor and uses the lock, the conditions
  // and the flags at once; they must be constructed before it.
  std::thread thread_;
};

bool Fail(SessionReport& report, const std::string& why) {
  report.error = why;
  return false;
}

// A control's edit: touched, set, released, as the host's automation does.
bool Edit(AAX_CMonolithicParameters& effect, const HostScript::Edit& edit) {
  AAX_IParameter* parameter = effect.Parameters().GetParameterByID(edit.id.c_str());
  if (parameter == nullptr) return false;
  double normalized = edit.normalized;
  // The parameter itself turns a text into a normalised value. A text it cannot read ends the edit
  // before Touch, so no touch is left without its release.
  if (edit.byText && !parameter->GetNormalizedValueFromString(AAX_CString(edit.text.c_str()), &normalized))
    return false;
  parameter->Touch();
  const AAX_Result r = effect.UpdateParameterNormalizedValue(edit.id.c_str(), normalized);
  parameter->Release();
  return r == AAX_SUCCESS;
}

// Empties the ring and counts what was in it. Calling this after each buffer makes room for the
// notices of the next one.
uint32_t TakeNotices(AAX_CMonolithicParameters& effect) {
  uint32_t count = 0;
  AAX_CParameterNotices::Notice notice{};
  while (effect.Parameters().Notices().Take(&notice)) ++count;
  return count;
}

}  // namespace

AAX_EStemFormat StemOf(uint32_t channels) {
  if (channels == 1) return AAX_eStemFormat_Mono;
  if (channels == 2) return AAX_eStemFormat_Stereo;
  return static_cast<AAX_EStemFormat>(channels);
}

bool RunSession(const LoadedEffectModule& module, const HostScript& script, const Audio& in, Audio& out,
                SessionReport& report) {
  RecordedCollection collection;
  RecordedDescriptor descriptor;
  report.describe = module.Describe(&collection, &descriptor);
  if (report.describe != AAX_SUCCESS) return Fail(report, "the describe call failed");
  const auto create = descriptor.procs.find(kAAX_ProcPtrID_Create_EffectParameters);
  if (create == descriptor.procs.end()) return Fail(report, "no create procedure for the process object");
  // The channel modulo and the read of samples[0] below need at least one channel.
  if (in.channels == 0 || in.samples.empty()) return Fail(report, "no input channels");

  // The create procedure's id says what it makes.
  auto* effect = static_cast<AAX_CMonolithicParameters*>(create->second());
  if (effect == nullptr) return Fail(report, "the create procedure made nothing");
  // A script rate of zero or less means the input's own rate. The samples are not resampled: a
  // 48000 Hz input under a script rate of 44100 is only announced to the effect as 44100.
  const double rate = script.rate > 0.0 ? script.rate : static_cast<double>(in.rate);
  HostController controller(static_cast<AAX_CSampleRate>(rate), StemOf(script.input), StemOf(script.output));
  HostTransport transport;
  report.init = effect->Initialize(&controller, &transport);
  if (report.init == AAX_SUCCESS && !script.restoreChunks.empty() &&
      !RestoreChunks(*effect, script.restoreChunks, report.restored, report.error)) {
    effect->Uninitialize();
    delete effect;
    return false;
  }

  const size_t frames = in.samples[0].size();
  out.channels = script.output;
  out.rate = in.rate;
  // Filled with silence up front, so a failed initialisation still leaves output of full length.
  // That case also returns true, and callers must look at report.init.
  out.samples.assign(script.output, std::vector<float>(frames, 0.0f));
  if (report.init == AAX_SUCCESS) {
    // Sized once for the longest buffer, so the channel pointers stay valid for the whole session
    // and shorter buffers use the front part. At least one channel is made on each side even when
    // the script asks for none.
    const uint32_t longest = *std::max_element(script.buffers.begin(), script.buffers.end());
    std::vector<std::vector<float>> inputs(std::max(script.input, 1u), std::vector<float>(longest));
    std::vector<std::vector<float>> outputs(std::max(script.output, 1u), std::vector<float>(longest));
    std::vector<float*> inPointers, outPointers;
    for (auto& c : inputs) inPointers.push_back(c.data());
    for (auto& c : outputs) outPointers.push_back(c.data());
    HostMidiNode midi;
    int32_t count = 0;
    // The info holds the address of count, so writing count before each Render is enough to change
    // the frame count.
    AAX_SInstrumentRenderInfo info{inPointers.data(), outPointers.data(), &count, &midi};
    RenderThread renderer(effect);
    // Between inserting an effect and playing it a host idles; the
    // processor refuses the host's echoes of its start for a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(script.idleMs));

    size_t done = 0;
    for (uint32_t b = 0; done < frames; ++b) {
      // The sizes repeat in a cycle and the last one is cut to fit: 64 and 4096 over 5000 frames
      // give 64, 4096, 64 and 776.
      const uint32_t n =
          static_cast<uint32_t>(std::min<size_t>(script.buffers[b % script.buffers.size()], frames - done));
      for (size_t c = 0; c < inputs.size(); ++c) {
        const std::vector<float>& source = in.samples[c % in.channels];
        std::copy(source.begin() + static_cast<std::ptrdiff_t>(done),
                  source.begin() + static_cast<std::ptrdiff_t>(done + n), inputs[c].begin());
      }
      // Without this the previous buffer's events would be played again. Everything due at buffer
      // b is applied here, while the render thread is waiting.
      midi.Clear();
      for (const HostScript::Midi& m : script.midi) {
        if (m.buffer == b) midi.Add(m.frame, m.bytes);
      }
      for (const HostScript::Automation& a : script.automation) {
        if (a.buffer == b) effect->SetSynchronizedValue(a.id.c_str(), a.value);
      }
      for (const HostScript::Edit& e : script.edits) {
        if (e.buffer == b && !Edit(*effect, e)) ++report.refusedEdits;
      }
      for (const HostScript::Tempo& t : script.tempo) {
        if (t.buffer == b) transport.SetTempo(t.bpm);
      }
      for (const HostScript::Playing& p : script.playing) {
        if (p.buffer == b) transport.SetPlaying(p.on);
      }
      count = static_cast<int32_t>(n);
      renderer.Render(&info);
      for (size_t c = 0; c < out.samples.size(); ++c)
        std::copy(outputs[c].begin(), outputs[c].begin() + n,
                  out.samples[c].begin() + static_cast<std::ptrdiff_t>(done));
      done += n;
      ++report.buffers;
      report.parameterNotices += TakeNotices(*effect);
    }
    // For an input without frames the loop never runs, and this is the only drain.
    report.parameterNotices += TakeNotices(*effect);
    // The render thread still exists here but is idle, since the last Render has returned.
    if (!script.saveChunks.empty() && !SaveChunks(*effect, script.saveChunks, report.error)) {
      effect->Uninitialize();
      delete effect;
      return false;
    }
    if (!script.parameters.empty()) {
      std::ofstream dump(script.parameters);
      dump << ParameterDumpJson(*effect) << "\n";
      // A failed dump sets the error but the session still returns true, so callers must check the
      // text too.
      if (!dump) report.error = "cannot write " + script.parameters;
    }
  }
  report.latency = controller.Latency();
  report.presetNotifications = controller.NotificationsOf(kPresetChanged);
  // The renderer went out of scope with the block above, so its thread has been joined by now.
  effect->Uninitialize();
  delete effect;
  return true;
}

}  // namespace aaxhost
