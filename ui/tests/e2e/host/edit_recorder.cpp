#include "ui/tests/e2e/host/edit_recorder.h"

#include <cstdio>
#include <string>

namespace iw_e2e {

using namespace Steinberg;

namespace {

std::string EditLine(const char* kind, Vst::ParamID id) {
  return std::string("{\"event\": \"") + kind + "\", \"id\": " + std::to_string(id);
}

}  // namespace

EditRecorder::EditRecorder(JsonLog* log) : log_(log) {
  // Room for a long drag's worth of edits between two blocks.
  pending_.reserve(1024);
}

tresult EditRecorder::beginEdit(Vst::ParamID id) {
  log_->Line(EditLine("beginEdit", id) + "}");
  return kResultOk;
}

tresult EditRecorder::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) {
  char value[40];
  std::snprintf(value, sizeof value, "%.9g", valueNormalized);
  log_->Line(EditLine("performEdit", id) + ", \"value\": " + value + "}");
  std::lock_guard<std::mutex> hold(lock_);
  pending_.push_back({id, valueNormalized});
  return kResultOk;
}

tresult EditRecorder::endEdit(Vst::ParamID id) {
  log_->Line(EditLine("endEdit", id) + "}");
  return kResultOk;
}

tresult EditRecorder::restartComponent(int32 flags) {
  log_->Line("{\"event\": \"restartComponent\", \"flags\": " + std::to_string(flags) + "}");
  return kResultOk;
}

void EditRecorder::TakePending(std::vector<PendingEdit>& out) {
  out.clear();
  std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
  if (!hold.owns_lock()) return;
  // Swapping keeps both vectors' room, so neither side allocates after the
  // first blocks.
  out.swap(pending_);
}

}  // namespace iw_e2e
