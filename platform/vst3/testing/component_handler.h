// A host's component handler that records every call, in order. Calls may
// come from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vst3/edit_controller.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::HostKit {

class RecordingComponentHandler : public Hosting::KitObject<Vst::IComponentHandler> {
 public:
  enum class Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestartComponent };
  struct Call {
    Kind kind;
    Vst::ParamID id;         // edits
    Vst::ParamValue value;   // performEdit
    int32 flags;             // restartComponent
  };

  tresult beginEdit(Vst::ParamID id) override;
  tresult performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) override;
  tresult endEdit(Vst::ParamID id) override;
  tresult restartComponent(int32 flags) override;

  // What every call answers, kResultOk unless set; a host may refuse edits.
  void setAnswer(tresult answer);
  std::vector<Call> calls() const;
  void clear();

 private:
  tresult record(const Call& call);

  mutable std::mutex lock_;
  std::vector<Call> calls_;
  tresult answer_ = kResultOk;
};

}  // namespace Steinberg::HostKit
