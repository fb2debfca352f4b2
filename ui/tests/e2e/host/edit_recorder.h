// The host's component handler: logs every edit the editor reports and
// keeps each performEdit for the audio thread, which hands them to the next
// process call as parameter changes, as a host's automation does.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vst3/edit_controller.h"
#include "platform/vst3/hosting/kit_object.h"
#include "ui/tests/e2e/host/json_log.h"

namespace iw_e2e {

struct PendingEdit {
  Steinberg::Vst::ParamID id;
  Steinberg::Vst::ParamValue value;
};

class EditRecorder : public Steinberg::Hosting::KitObject<Steinberg::Vst::IComponentHandler> {
 public:
  explicit EditRecorder(JsonLog* log);

  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id,
                                 Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult restartComponent(Steinberg::int32 flags) override;

  // For the audio thread: moves the waiting edits into `out` (cleared
  // first) unless the UI thread holds the list right now, in which case
  // they wait for the next block. Never blocks.
  void TakePending(std::vector<PendingEdit>& out);

 private:
  JsonLog* log_;
  std::mutex lock_;
  std::vector<PendingEdit> pending_;
};

}  // namespace iw_e2e
