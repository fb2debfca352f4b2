/*
 * Puts a logging wrapper in front of each engine function the table holds. A wrapper first appends
 * one line of text to the shared list behind Calls(), then passes its arguments on unchanged and
 * returns the engine's answer. Init, GetStatus and Create also look at the shared knobs and may
 * answer by themselves. Because the line is written first, a call the engine refuses, or one a
 * knob answers, is in the log as well.
 */
#include "engine_log.h"

#include <cstdarg>
#include <cstdio>

namespace enginelog {

namespace {

// The letter tells which member of the value was read, so an integer 1 ("i1") and a bool 1 ("b1")
// stay distinct in the log. A type other than 1 to 3 is logged by its number alone, as in "k7",
// without touching the value.
std::string ValueText(const TorsaCore_Param_Value* v) {
  if (v == nullptr) return "null";
  char text[48];
  switch (v->type) {
    case 1:
      std::snprintf(text, sizeof text, "b%d", v->value.b);
      break;
    case 2:
      std::snprintf(text, sizeof text, "i%d", v->value.i);
      break;
    case 3:
      // %g keeps six significant digits and drops trailing zeros: 0.5f gives "f0.5", and 0.1f
      // gives "f0.1" although the stored float is not exactly that. Expected texts have to be
      // written in this form.
      std::snprintf(text, sizeof text, "f%g", static_cast<double>(v->value.f));
      break;
    default:
      std::snprintf(text, sizeof text, "k%d", v->type);
  }
  return text;
}

std::string IdText(const TorsaCore_Param_Id* id) {
  if (id == nullptr) return "null";
  char text[48];
  std::snprintf(text, sizeof text, "%d:%d:%d", id->model, id->index, id->table);
  return text;
}

// The separate declaration carries the attribute that lets the compiler check the arguments of
// each Log call against its format.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer text at 255 characters and still terminates it.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Calls().push_back(text);
}

TorsaCore_Result Init(const char* a, const char* b) {
  Log("init(%s,%s)", a, b);
  return TheKnobs().forwardInit ? yq_init(a, b) : 0;
}
TorsaCore_Result Exit(uint8_t force) {
  Log("exit(%d)", force);
  return yq_exit(force);
}
int32_t GetStatus() {
  Log("getStatus()");
  // The knob is read afresh at each call, so a test can change the status midway; a negative value
  // hands the question back to the engine.
  return TheKnobs().status >= 0 ? TheKnobs().status : yq_getStatus();
}
int32_t GetVersion(char* buffer, size_t capacity) {
  Log("getVersion(%zu)", capacity);
  return yq_getVersion(buffer, capacity);
}
TorsaCore_Result Create(const TorsaCore_Resource_Source* source, int32_t* out) {
  Log("create()");
  // No instance exists on this path, so the handle is set to -1 before the chosen code is
  // returned.
  if (TheKnobs().createCode < 0) {
    *out = -1;
    return TheKnobs().createCode;
  }
  return yq_create(source, out);
}
TorsaCore_Result Release(int32_t h) {
  Log("release()");
  return yq_release(h);
}
TorsaCore_Result Render(int32_t h, const float* const* in, float* const* out, int32_t frames, uint8_t control) {
  // Handle and sample buffers are left out of the text, so equal block sizes and control values
  // give equal lines.
  Log("render(%d,%d)", frames, control);
  return yq_render(h, in, out, frames, control);
}
TorsaCore_Result GetLatency(int32_t h, int32_t* out) {
  Log("getLatency()");
  return yq_getLatency(h, out);
}
TorsaCore_Result Mute(int32_t h, uint8_t on) {
  Log("mute(%d)", on);
  return yq_mute(h, on);
}
TorsaCore_Result DisableDspLimits(int32_t h, uint8_t on) {
  Log("disableDspLimits(%d)", on);
  return yq_disableDspLimits(h, on);
}
TorsaCore_Result SetGlobalParameter(int32_t h, int32_t id, const TorsaCore_Param_Value* v) {
  Log("setGlobalParameter(%d,%s)", id, ValueText(v).c_str());
  return yq_setGlobalParameter(h, id, v);
}
TorsaCore_Result SetParameter(int32_t h, TorsaCore_Flow_Pos p, const TorsaCore_Param_Id* id,
                              const TorsaCore_Param_Value* v) {
  Log("setParameter(%d,%s,%s)", p, IdText(id).c_str(), ValueText(v).c_str());
  return yq_setParameter(h, p, id, v);
}
TorsaCore_Result SetBranchInput(int32_t h, int32_t dsp, const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* v) {
  Log("setBranchInputParameter(%d,%s,%s)", dsp, IdText(id).c_str(), ValueText(v).c_str());
  return yq_setBranchInputParameter(h, dsp, id, v);
}
TorsaCore_Result SetBranchOutput(int32_t h, int32_t dsp, const TorsaCore_Param_Id* id,
                                 const TorsaCore_Param_Value* v) {
  Log("setBranchOutputParameter(%d,%s,%s)", dsp, IdText(id).c_str(), ValueText(v).c_str());
  return yq_setBranchOutputParameter(h, dsp, id, v);
}
TorsaCore_Result SetJoin(int32_t h, int32_t dsp, const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* v) {
  Log("setJoinParam(%d,%s,%s)", dsp, IdText(id).c_str(), ValueText(v).c_str());
  return yq_setJoinParam(h, dsp, id, v);
}
TorsaCore_Result SetBypass(int32_t h, TorsaCore_Flow_Pos p, uint8_t bypass) {
  Log("setBypass(%d,%d)", p, bypass);
  return yq_setBypass(h, p, bypass);
}
TorsaCore_Result LoadPreset(int32_t h, const TorsaCore_Preset_Image* image, size_t size, uint8_t flag) {
  Log("loadPreset(%zu,%d)", size, flag);
  return yq_loadPreset(h, image, size, flag);
}
TorsaCore_Result LoadIR(int32_t h, uint8_t slot, uint8_t type, int32_t samples, const void* data, size_t bytes) {
  // The data shows only as present or null, since its address would differ from run to run.
  Log("loadIR(%d,%d,%d,%s,%zu)", slot, type, samples, data != nullptr ? "data" : "null", bytes);
  return yq_loadIR(h, slot, type, samples, data, bytes);
}
TorsaCore_Result SetTuner(int32_t h, uint8_t on, TorsaCore_Change_Callback callback) {
  Log("setTuner(%d,%s)", on, callback != nullptr ? "callback" : "null");
  return yq_setTuner(h, on, callback);
}
TorsaCore_Result SampleTuner(int32_t h, int32_t* note, int32_t* cents) {
  Log("sampleTuner()");
  return yq_sampleTuner(h, note, cents);
}
TorsaCore_Result SetReference(int32_t h, float hz) {
  Log("setTunerReferenceFrequency(%g)", static_cast<double>(hz));
  return yq_setTunerReferenceFrequency(h, hz);
}

// The entries are matched to the table's fields by position. Several wrappers share a signature,
// such as Mute and DisableDspLimits or SetBranchInput and SetBranchOutput, so the compiler would
// accept them swapped.
const QvEngineTable kLogging = {
    Init,         Exit,       GetStatus,          GetVersion,       Create,         Release,
    Render,       GetLatency, Mute,               DisableDspLimits, SetGlobalParameter,
    SetParameter, SetBranchInput, SetBranchOutput, SetJoin,        SetBypass,      LoadPreset,
    LoadIR,       SetTuner,   SampleTuner,        SetReference,
};

}  // namespace

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Returns copies in call order, which outlast a clearing of the log. End the prefix with the
// bracket to pick one function: "setTuner" also finds "setTunerReferenceFrequency(440)", while
// "setTuner(" does not.
std::vector<std::string> CallsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : Calls()) {
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  }
  return out;
}

Knobs& TheKnobs() {
  static Knobs knobs;
  return knobs;
}

const QvEngineTable& LoggingTable() { return kLogging; }

}  // namespace enginelog
