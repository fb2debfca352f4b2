// The component handler the host offers on its own object: what the
// plug-in's processor reports as edits, from any thread, is posted for the
// UI thread. Until a plug-in has loaded it posts nothing.
#pragma once

#include <atomic>

#include "platform/vst3/edit_controller.h"
#include "standalone/hosting/ui_event_queue.h"

class ProcessComponentHandler : public Steinberg::Vst::IComponentHandler {
 public:
  ProcessComponentHandler() = default;
  ProcessComponentHandler(const ProcessComponentHandler&) = delete;
  ProcessComponentHandler& operator=(const ProcessComponentHandler&) = delete;
  virtual ~ProcessComponentHandler() = default;

  // Where edits go; null stops posting.
  void Activate(KtrVSTUIEventQueue* queue) { queue_.store(queue); }

  // Answers IComponentHandler (and FUnknown) only. The count never frees
  // the handler: it is a member of the host object.
  Steinberg::tresult queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  Steinberg::uint32 release() override { return refs_.fetch_sub(1) - 1; }
  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

 private:
  void Post(KtrVSTUIEvent event);

  std::atomic<KtrVSTUIEventQueue*> queue_{nullptr};
  std::atomic<Steinberg::uint32> refs_{1};
};
