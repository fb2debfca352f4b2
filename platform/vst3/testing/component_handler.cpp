/*
 * Turns each callback into one Call, with the fields that do not apply set to zero, and passes it
 * to record. One mutex covers both the list and the configured answer.
 */
#include "platform/vst3/testing/component_handler.h"

namespace Steinberg::HostKit {

tresult RecordingComponentHandler::beginEdit(Vst::ParamID id) {
  return record({Kind::kBeginEdit, id, 0.0, 0});
}

tresult RecordingComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) {
  return record({Kind::kPerformEdit, id, valueNormalized, 0});
}

tresult RecordingComponentHandler::endEdit(Vst::ParamID id) {
  return record({Kind::kEndEdit, id, 0.0, 0});
}

tresult RecordingComponentHandler::restartComponent(int32 flags) {
  return record({Kind::kRestartComponent, 0, 0.0, flags});
}

void RecordingComponentHandler::setAnswer(tresult answer) {
  std::lock_guard<std::mutex> hold(lock_);
  answer_ = answer;
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<RecordingComponentHandler::Call> RecordingComponentHandler::calls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

void RecordingComponentHandler::clear() {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.clear();
}

// The call is stored even when the answer is a refusal.
tresult RecordingComponentHandler::record(const Call& call) {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.push_back(call);
  return answer_;
}

}  // namespace Steinberg::HostKit
