// The processor's host parameter table as AAX parameters, and the way
// back: processor-side changes set them. Integer parameters count from 0
// (the row value less its minimum); floats live in display units.
#include "plugin/aax/k47_aax_process.h"
#include "plugin/aax/k47_bool_display_delegate.h"
#include "plugin/aax/k47_discrete_display_delegate.h"
#include "plugin/aax/k47_float_display_delegate.h"
#include "plugin/aax/param_id_text.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

namespace {

// Decides both the type a parameter is created with and the setter used on it later. MakeParameter
// and HostParameterChanged both ask ShapeOf, so an integer parameter is not set as a float or the
// reverse.
enum class RowShape { kSwitch, kList, kFloat };

bool HasLabels(const QvParamDef& row) {
  return row.options != nullptr && row.options[0] != '\0';
}

RowShape ShapeOf(const QvParamDef* row) {
  if (row == nullptr) return RowShape::kFloat;
  // A bool row with option labels becomes a two-entry list so that the labels can be shown;
  // without labels it is a plain switch.
  if (row->defaultValue.type == kQvValueBool) return HasLabels(*row) ? RowShape::kList : RowShape::kSwitch;
  if (row->defaultValue.type == kQvValueInt) return RowShape::kList;
  return RowShape::kFloat;
}

int32_t SwitchValue(float value) {
  return value >= 0.5f ? 1 : 0;
}

int32_t ListValue(float value) {
  return static_cast<int32_t>(value + 0.5f);
}

AAX_IParameter* MakeParameter(const QvParamDef& row, const char* id, float start) {
  const AAX_CString name(row.name);
  switch (ShapeOf(&row)) {
    case RowShape::kSwitch: {
      auto* parameter = new AAX_CParameter<int32_t>(id, name, SwitchValue(start),
                                                    AAX_CStateTaperDelegate<int32_t>(0, 1), K47BoolDisplayDelegate());
      parameter->SetNumberOfSteps(2);
      parameter->SetType(AAX_eParameterType_Discrete);
      return parameter;
    }
    case RowShape::kList: {
      // The list runs from 0 to the distance between the row's bounds, so a row from 3 to 7 gets a
      // top of 4 and, below, 5 steps. A bool row has no integer bounds to read, hence the fixed 1.
      const int32_t top = row.defaultValue.type == kQvValueBool ? 1 : row.max.value.i - row.min.value.i;
      auto* parameter = new AAX_CParameter<int32_t>(id, name, ListValue(start),
                                                    AAX_CStateTaperDelegate<int32_t>(0, top),
                                                    K47DiscreteDisplayDelegate(row.options));
      parameter->SetNumberOfSteps(static_cast<uint32_t>(top) + 1);
      parameter->SetType(AAX_eParameterType_Discrete);
      return parameter;
    }
    case RowShape::kFloat:
      break;
  }
  // The bounds for a row whose default is not a float, whose min and max must not be read as
  // floats.
  float min = 0.0f;
  float max = 1.0f;
  if (row.defaultValue.type == kQvValueFloat) {
    // The taper works in display units, so the row's bounds are converted first: a scale of 100
    // and an offset of -50 turn 0 and 1 into -50 and 50. The start value has to be in the same
    // units.
    min = row.displayScale * row.min.value.f + row.displayOffset;
    max = row.displayScale * row.max.value.f + row.displayOffset;
  }
  auto* parameter = new AAX_CParameter<float>(id, name, start, AAX_CLinearTaperDelegate<float, 0>(min, max),
                                              K47FloatDisplayDelegate(row.unit, row.formatter));
  parameter->SetNumberOfSteps(128);
  parameter->SetType(AAX_eParameterType_Continuous);
  return parameter;
}

}  // namespace

void K47AAXProcess::PublishParameters() {
  const uint32_t rows = processor_->GetParameterCount();
  // One entry per row, null until its parameter is in the manager. A skipped row keeps its null
  // entry, so an index into published_ is always the host index, and HostParameterChanged ignores
  // the empty ones.
  published_.assign(rows, nullptr);
  for (uint32_t i = 0; i < rows; ++i) {
    const QvParamDef* row = processor_->GetParamRow(i);
    if (row == nullptr) continue;
    char id[kQvAaxParamIdBytes];
    QvFormatAaxParamId(i, id);
    // The row's default is the fallback. The processor's current value replaces it only if it can
    // be both read and converted to the host's form.
    float start = QvParamValueToHostValue(*row, row->defaultValue);
    TorsaCore_Param_Value current{};
    if (processor_->GetParameter(row->id, &current) == 0) {
      int32_t index = -1;
      float host = 0.0f;
      if (processor_->PluginToHostParam(row->id, &current, &index, &host) == 0) start = host;
    }
    // An existing parameter is reused with the value it has; start matters only when a new one is
    // made.
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    // A second EffectInit finds them published already.
    if (parameter == nullptr) {
      parameter = MakeParameter(*row, id, start);
      if (!mParameterManager.AddParameter(parameter)) continue;
    }
    // Reached by found and new parameters alike, while a parameter the manager refused is skipped
    // above and stays null in published_.
    AddSynchronizedParameter(*parameter);
    published_[i] = parameter;
  }
}

void K47AAXProcess::HostParameterChanged(uint32_t hostIndex, float value, bool) {
  if (hostIndex >= published_.size() || published_[hostIndex] == nullptr) return;
  AAX_IParameter* parameter = published_[hostIndex];
  // Without a processor there is no row to look up, and ShapeOf then answers kFloat for the null
  // row.
  switch (ShapeOf(processor_ != nullptr ? processor_->GetParamRow(hostIndex) : nullptr)) {
    case RowShape::kSwitch:
      parameter->SetValueWithInt32(SwitchValue(value));
      break;
    case RowShape::kList:
      parameter->SetValueWithInt32(ListValue(value));
      break;
    case RowShape::kFloat:
      parameter->SetValueWithFloat(value);
      break;
  }
}

AAX_Result K47AAXProcess::GetMasterBypassParameter(AAX_CString* id) const {
  if (id == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Cleared before the lookup, so success with an empty id is the answer when there is no
  // processor or the bypass has no host index.
  id->Clear();
  if (processor_ == nullptr) return AAX_SUCCESS;
  const TorsaCore_Param_Value on = QvBoolValue(true);
  int32_t index = -1;
  float host = 0.0f;
  // The conversion is made only for its index; the converted value is dropped. The index is then
  // formatted just as in PublishParameters, so the text matches the published parameter's id.
  if (processor_->PluginToHostParam(kQvIdMasterBypass, &on, &index, &host) != 0 || index < 0) return AAX_SUCCESS;
  char text[kQvAaxParamIdBytes];
  QvFormatAaxParamId(static_cast<uint32_t>(index), text);
  id->Set(text);
  return AAX_SUCCESS;
}
