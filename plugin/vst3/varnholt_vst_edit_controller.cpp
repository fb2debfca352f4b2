/*
 * Publishes the parameters the processor component describes and keeps them in step with the host
 * and the embedded editor. connect triggers the building, and until then state and controller
 * mapping requests are refused. Changes from the host arrive through setParamNormalized, those
 * from the component through notify, and the editor's own edits leave through EditHostParameter.
 * The override of setParamNormalized tells the editor, so code here that must not cause that echo
 * calls the base version directly.
 */
#include "plugin/vst3/varnholt_vst_edit_controller.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/qv_utf8.h"
#include "platform/vst3/interface_query.h"
#include "plugin/core/params/param_table.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/state_reader.h"
#include "plugin/vst3/custom_display_range_parameter.h"
#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/state_stream.h"
#include "plugin/vst3/shell/variant_state_tag.h"
#include "plugin/vst3/varnholt_vst_editor_view.h"

namespace Steinberg::Vst {

namespace {

namespace Msg = QvBridgeMessage;
namespace Attr = QvBridgeAttr;

ParameterInfo BaseInfo(ParamID id, const char* title) {
  ParameterInfo info{};
  info.id = id;
  // Automatable is the starting point for host parameters; callers add flags to it or, for MIDI
  // controllers, replace it.
  info.flags = ParameterInfo::kCanAutomate;
  info.unitId = kRootUnitId;
  QvUtf8ToUtf16(title, info.title, 128);
  // The short title is the full title again; copying by size relies on both arrays being equally
  // long.
  std::memcpy(info.shortTitle, info.title, sizeof info.title);
  return info;
}

// A text field of the record, which a faulty sender may not have ended.
std::string Field(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// An empty range has one value, normalised 0; anything else outside 0..1
// (a NaN from a zeroed record included) is brought back into it.
double DefaultNormalized(const QvHostParamInfo& record) {
  const double span = static_cast<double>(record.hi) - record.lo;
  if (span == 0.0) return 0.0;
  // For a range of -24 to 24 and a default of 0 this gives 24 / 48 = 0.5.
  const double v = (record.defaultValue - record.lo) / span;
  // Written as a negation because a comparison with NaN is false, so NaN ends up here together
  // with the negative values.
  if (!(v >= 0.0)) return 0.0;
  return v > 1.0 ? 1.0 : v;
}

}  // namespace

// The editor as the controller embeds it: its host edits and resizes go to
// the controller.
class QvVarnholtVSTEditController::Editor final : public QvVarnholtPluginEditor {
 public:
  Editor(QvVarnholtVSTEditController* controller, std::unique_ptr<QvVarnholtPluginProcessorBridge> bridge)
      : QvVarnholtPluginEditor(std::move(bridge)), controller_(controller) {}
  bool EditHostParameter(int32_t gesture, int32_t hostIndex, double displayValue, int32_t) override {
    return controller_->EditHostParameter(gesture, hostIndex, displayValue);
  }
  void ResizeView(const ZqRect& rect) override { controller_->ResizeView(rect); }

 private:
  // Not owned. The controller owns this editor and destroys it first, so the pointer stays good
  // for the editor's whole life.
  QvVarnholtVSTEditController* controller_;
};

QvVarnholtVSTEditController::QvVarnholtVSTEditController()
    : stateTag_(QvVariantStateTag(QvVariantRecord().productName)) {
  auto bridge = std::make_unique<QvVarnholtPluginProcessorBridgeVST>(this);
  // The plain pointer must be taken before the next line moves ownership of the bridge into the
  // editor.
  bridge_ = bridge.get();
  editor_ = std::make_unique<Editor>(this, std::move(bridge));
  for (const QvParamDef& row : QvVariantRecord().rows) {
    // Keyed by core id, because the component's descriptions carry that id and no formatter.
    formatters_[row.id] = row.formatter;
    rows_.push_back(row);
    QvCompleteParamRow(rows_.back());
  }
}

QvVarnholtVSTEditController::~QvVarnholtVSTEditController() {
  // The editor still talks to the processor through the bridge on its way
  // out, while this controller can still make messages.
  editor_.reset();
  bridge_ = nullptr;
}

QvVarnholtPluginEditor& QvVarnholtVSTEditController::GetEditor() { return *editor_; }

tresult QvVarnholtVSTEditController::queryInterface(const TUID queried, void** obj) {
  // An interface the class implements must also be listed here, or a host asking for it will not
  // find it; this is how hosts reach IMidiMapping.
  return queryInterfaces<IEditController, IConnectionPoint, IMidiMapping>(this, queried, obj);
}

tresult QvVarnholtVSTEditController::terminate() {
  // Clearing the flag lets the next connect build afresh, perhaps with a different host id or
  // count, and makes state and mapping calls refuse in the meantime.
  built_ = false;
  hostParamCount_ = 0;
  coreIds_.clear();
  return EditController::terminate();
}

tresult QvVarnholtVSTEditController::connect(IConnectionPoint* other) {
  const tresult taken = EditController::connect(other);
  if (taken != kResultOk) return taken;
  // The base has to accept the peer first, since building sends its questions to that peer through
  // the bridge.
  BuildParameters();
  // A host may have asked for the mapping before the parameters existed and been refused, so it is
  // told to ask again.
  restartComponent(kMidiCCAssignmentChanged);
  return taken;
}

void QvVarnholtVSTEditController::BuildParameters() {
  if (built_) return;
  built_ = true;
  int32_t hostId = 0;
  // A failed request is treated as host id 0.
  if (bridge_->GetHostId(&hostId) < 0) hostId = 0;
  hostId_ = hostId;
  hostParamCount_ = bridge_->GetHostParamCount();
  // Sized before the loop, as AddHostParameter writes its core id by index.
  coreIds_.assign(static_cast<size_t>(hostParamCount_), 0);
  for (int32_t i = 0; i < hostParamCount_; ++i) AddHostParameter(i);
  for (int32_t c = 0; c < kCountCtrlNumber; ++c) AddControllerParameter(c);
}

void QvVarnholtVSTEditController::AddHostParameter(int32_t index) {
  QvHostParamInfo record{};
  // Wiped again on failure, so that a partly filled answer cannot leak into the parameter; it then
  // has an empty name and an empty range.
  if (bridge_->GetHostParamInfo(index, &record) < 0) std::memset(&record, 0, sizeof record);
  coreIds_[static_cast<size_t>(index)] = record.paramId;
  const std::string name = Field(record.name, sizeof record.name);
  ParameterInfo info = BaseInfo(static_cast<ParamID>(index), name.c_str());
  info.defaultNormalizedValue = DefaultNormalized(record);
  // For the one excepted host id the parameter is still published, just without the bypass flag.
  if (record.paramId == kMasterBypassId && hostId_ != kHostWithoutBypassFlag) {
    info.flags |= ParameterInfo::kIsBypass;
  }
  switch (record.style) {
    case QvHostDisplayStyle::kContinuous: {
      info.stepCount = 0;
      const auto found = formatters_.find(record.paramId);
      // A parameter without a formatter in the variant's table gets null.
      const QvParamFormatter formatter = found != formatters_.end() ? found->second : nullptr;
      const std::string unit = Field(record.unit, sizeof record.unit);
      parameters_.addParameter(std::make_unique<CustomDisplayRangeParameter>(info, record.lo, record.hi,
                                                                             unit.c_str(), formatter));
      break;
    }
    case QvHostDisplayStyle::kToggle:
      info.stepCount = 1;
      parameters_.addParameter(std::make_unique<RangeParameter>(info, record.lo, record.hi));
      break;
    case QvHostDisplayStyle::kList: {
      info.flags |= ParameterInfo::kIsList;
      // Adding 0.5 before truncating rounds to the nearest whole step, so a range of 0 to 2.9999
      // becomes 3 and gives four entries, the same as 0 to 3.
      const double span = std::trunc(static_cast<double>(record.hi) - record.lo + 0.5);
      // A range the record cannot mean (negative, NaN or huge) gives one entry.
      const int32_t entries = span >= 0.0 && span < 65536.0 ? static_cast<int32_t>(span) + 1 : 1;
      auto list = std::make_unique<StringListParameter>(info);
      const std::string options = Field(record.options, sizeof record.options);
      size_t at = 0;
      for (int32_t j = 0; j < entries; ++j) {
        std::string label;
        // Labels are cut at line breaks, and entries beyond the last label are numbered from 1.
        // With options "Off\nOn" and three entries, the position goes 0, 4, 7; 7 is past the
        // text's length of 6, so the labels are Off, On and 3.
        if (at <= options.size() && !options.empty()) {
          const size_t end = options.find('\n', at);
          label = options.substr(at, end == std::string::npos ? std::string::npos : end - at);
          at = end == std::string::npos ? options.size() + 1 : end + 1;
        } else {
          label = std::to_string(j + 1);
        }
        char16_t wide[128];
        QvUtf8ToUtf16(label.c_str(), wide, 128);
        list->appendString(wide);
      }
      // The label count sets the steps; the value starts at the default.
      list->setNormalized(info.defaultNormalizedValue);
      parameters_.addParameter(std::move(list));
      break;
    }
    // An unknown style publishes no parameter at this id, though its slot in coreIds_ remains;
    // setComponentState therefore checks for a missing parameter.
    default:
      break;
  }
}

void QvVarnholtVSTEditController::AddControllerParameter(int32_t controller) {
  char title[16];
  std::snprintf(title, sizeof title, "CC %d", controller);
  ParameterInfo info = BaseInfo(static_cast<ParamID>(hostParamCount_ + controller), title);
  // Drops the automation flag set by BaseInfo: these parameters exist to receive MIDI controllers.
  // The 127 steps match the 128 values of a 7-bit controller.
  info.flags = ParameterInfo::kNoFlags;
  info.stepCount = 127;
  info.defaultNormalizedValue = 0.0;
  parameters_.addParameter(std::make_unique<RangeParameter>(info, 0.0, 1.0));
}

tresult QvVarnholtVSTEditController::notify(IMessage* message) {
  if (message == nullptr) return EditController::notify(message);
  const char* id = message->getMessageID();
  if (id == nullptr) return EditController::notify(message);
  if (std::strcmp(id, Msg::kMessageResponse) == 0) {
    bridge_->HandleMessageResponse(message);
    return kResultOk;
  }
  if (std::strcmp(id, Msg::kHostParameterChange) == 0) {
    IAttributeList* attributes = message->getAttributes();
    int32_t index = 0;
    float value = 0.0f;
    // Both the index and the value are required; without them the message counts as handled but
    // changes nothing.
    if (QvMessageAttr::GetInt32(attributes, Attr::kHostIndex, &index) &&
        QvMessageAttr::GetFloat32(attributes, Attr::kHostParamValue, &value)) {
      const auto param = static_cast<ParamID>(index);
      EditController::setParamNormalized(param, value);
      int32_t coreId = -1;
      if (!QvMessageAttr::GetInt32(attributes, Attr::kPluginParamId, &coreId)) coreId = -1;
      TorsaCore_Param_Value core{};
      // Reset on failure, so the editor gets an empty value and not a half-read one.
      if (!QvMessageAttr::GetParamValue(attributes, Attr::kPluginParamValue, &core)) core = TorsaCore_Param_Value{};
      // The message carries a normalized value while the editor works in plain units, hence the
      // conversion.
      editor_->HostParameterChanged(index, static_cast<float>(normalizedParamToPlain(param, value)), coreId, core);
    }
    return kResultOk;
  }
  if (std::strcmp(id, Msg::kPresetContentsChanged) == 0) {
    editor_->PresetContentsChanged();
    return kResultOk;
  }
  return EditController::notify(message);
}

tresult QvVarnholtVSTEditController::setComponentState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  if (!built_) return kResultFalse;
  std::vector<uint8_t> bytes;
  const uint8_t* blob = nullptr;
  uint32_t length = 0;
  const tresult read = QvReadStateStream(state, stateTag_, bytes, &blob, &length);
  // Ok with no blob means there is nothing to apply, and that Ok is passed on to the host.
  if (read != kResultOk || blob == nullptr) return read;
  const auto count = static_cast<uint32_t>(rows_.size());
  std::vector<float> values(count, 0.0f);
  // Marks which rows the state contained, as a 0.0 in values could be either a stored value or the
  // initial fill. At least one element is allocated even for an empty table.
  std::unique_ptr<bool[]> found(new bool[count > 0 ? count : 1]());
  // The whole state is parsed before any parameter is set, so a broken one cannot leave half of
  // its values behind.
  if (QvReadStateHostValues(blob, length, rows_.data(), count, values.data(), found.get()) < 0) return kResultFalse;
  // Bounded by both counts: the first comes from the component, the second from this module's own
  // table.
  for (int32_t i = 0; i < hostParamCount_ && static_cast<uint32_t>(i) < count; ++i) {
    const auto k = static_cast<size_t>(i);
    Parameter* parameter = parameters_.getParameter(static_cast<ParamID>(i));
    // A value is used only if its row has the same core id the component reported for that index;
    // otherwise it could land on an unrelated parameter.
    if (parameter == nullptr || !found[k] || rows_[k].id != coreIds_[k]) continue;
    // Past the base's override: the value comes from the component's own
    // state, so nothing is sent back.
    EditController::setParamNormalized(static_cast<ParamID>(i), parameter->toNormalized(values[k]));
  }
  return kResultOk;
}

IPlugView* QvVarnholtVSTEditController::createView(FIDString name) {
  if (name == nullptr || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
  // Each call makes a new view for the caller to release, but all views work with the controller's
  // single editor.
  return new QvVarnholtVSTEditorView(this);
}

tresult QvVarnholtVSTEditController::setParamNormalized(ParamID id, ParamValue value) {
  // The host knows only the index, so the core id is -1 and the core value empty. Ids are not
  // limited to the host table, which means controller parameters reach the editor too, as indexes
  // from hostParamCount_ up.
  editor_->HostParameterChanged(static_cast<int32_t>(id), static_cast<float>(normalizedParamToPlain(id, value)), -1,
                                TorsaCore_Param_Value{});
  return EditController::setParamNormalized(id, value);
}

void QvVarnholtVSTEditController::editorAttached(IPlugView* view) { editor_->SetHostView(view); }

void QvVarnholtVSTEditController::editorRemoved(IPlugView*) {
  // The view is forgotten before the window closes, so a resize requested during closing finds
  // none and is ignored.
  editor_->SetHostView(nullptr);
  editor_->CloseWindow();
}

bool QvVarnholtVSTEditController::EditHostParameter(int32_t gesture, int32_t hostIndex, double displayValue) {
  const auto id = static_cast<ParamID>(hostIndex);
  const ParamValue v = plainParamToNormalized(id, displayValue);
  switch (gesture) {
    case 0:
      beginEdit(id);
      // The controller's own value is updated before the host hears of the edit, so a host that
      // reads it back during performEdit sees the new one.
      EditController::setParamNormalized(id, v);
      {
        // The result is kept until after endEdit, so the gesture is closed even when the host
        // refuses the value.
        const bool taken = performEdit(id, v) == kResultOk;
        endEdit(id);
        return taken;
      }
    case 1:
      beginEdit(id);
      return true;
    // Begins and ends nothing itself: the caller brackets a run of these with gestures 1 and 3,
    // for example during a drag.
    case 2:
      EditController::setParamNormalized(id, v);
      return performEdit(id, v) == kResultOk;
    case 3:
      endEdit(id);
      return true;
    default:
      return false;
  }
}

void QvVarnholtVSTEditController::ResizeView(const ZqRect& rect) {
  // The view was handed to the editor as an IPlugView, so the pointer returns to that type first
  // and only then goes down to the concrete view, the one kind createView makes.
  auto* view = static_cast<QvVarnholtVSTEditorView*>(static_cast<IPlugView*>(editor_->GetHostView()));
  if (view == nullptr) return;
  view->ResizeFromEditor(ViewRect{rect.left, rect.top, rect.right, rect.bottom});
}

tresult QvVarnholtVSTEditController::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber controller,
                                                                 ParamID& id) {
  // The channel is ignored, so all channels share one parameter per controller. With 100 host
  // parameters, controller 7 maps to id 107 and pitch bend, 129, to id 229.
  if (busIndex != 0 || !built_ || controller < 0 || controller >= kCountCtrlNumber) return kResultFalse;
  id = static_cast<ParamID>(hostParamCount_ + controller);
  return kResultOk;
}

}  // namespace Steinberg::Vst
