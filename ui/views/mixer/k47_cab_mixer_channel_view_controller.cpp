/*
 * Runs one of the two channel strips of the cabinet mixer, where the sound source is either a
 * microphone model (0) or an impulse response file (1). Widget messages and app events lead to
 * UpdateSourceDisplay, which reads the current choice back from the plugin editor and sets the
 * name, its colour and the controls that belong to that source. Two pickers make the choice; the
 * microphone picker exists from construction, the file picker from the first ViewWillAppear, so
 * code using the latter checks for null. reportArmed_ links preset loads to error reports: a
 * load's start arms it and one report disarms it.
 */
#include "ui/views/mixer/k47_cab_mixer_channel_view_controller.h"

#include <cstdio>
#include <memory>

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "gui/widgets/zq_tree_widget.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/views/mixer/k47_ir_paths.h"
#include "ui/views/mixer/k47_ir_records.h"
#include "ui/views/mixer/k47_ir_select_view_controller.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"
#include "ui/views/param/k47_param_properties.h"

namespace {

// The file-error code of a path the IR folder does not hold.
constexpr int32_t kBadPath = -417;
// Added to the measured width, so text 80 wide gives a field 90 wide.
constexpr int32_t kFieldPadding = 10;

// The array of five takes exactly four characters and the terminator, so an id literal of another
// length does not compile. Null covers a null root, an unknown id and a widget of another type.
template <class T>
T* FindTyped(ZqWidget* root, const char (&id)[5]) {
  return root ? dynamic_cast<T*>(root->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)))) : nullptr;
}

// false when the value cannot be read.
bool ReadInt(QvVarnholtPluginEditor* editor, uint32_t id, int32_t* out) {
  TorsaCore_Param_Value value{};
  if (!editor || editor->GetParameter(static_cast<int32_t>(id), &value) < 0) return false;
  // Type 1 becomes 0 or 1, type 3 is cut towards zero (2.9 gives 2) and the rest is read as an
  // integer. On the failure return above, *out keeps its value.
  switch (value.type) {
    case 1:
      *out = value.value.b ? 1 : 0;
      break;
    case 3:
      *out = static_cast<int32_t>(value.value.f);
      break;
    default:
      *out = value.value.i;
  }
  return true;
}

// data must be click data, so callers test for a press first; null counts as no modifier.
uint8_t ModifiersOf(const void* data) {
  return data ? static_cast<const ZqClickData*>(data)->modifiers : 0;
}

}  // namespace

// channel_ ends up 0 or 1 whatever is passed, which records[channel_] and records[1 - channel_]
// rely on. Each widget looked up here may be null.
K47CabMixerChannelViewController::K47CabMixerChannelViewController(QvApp* app, K47CabViewController* cabView,
                                                                   K47MixerViewController* mixer,
                                                                   ZqWidget* widget, int32_t channel,
                                                                   const K47ControlRow* rows)
    : K47ParamViewController(app, widget, kNoGroup, rows, kRowCount),
      channel_(channel == 1 ? 1 : 0),
      cabView_(cabView),
      mixer_(mixer) {
  source_ = FindTyped<ZqToggleWidget>(widget, "MODT");
  name_ = FindTyped<ZqTextWidget>(widget, "IRSL");
  filter_ = FindTyped<ZqToggleWidget>(widget, "HPFB");
  previous_ = FindTyped<ZqPushButtonWidget>(widget, "PMIC");
  next_ = FindTyped<ZqPushButtonWidget>(widget, "NMIC");
  angle_ = FindTyped<ZqToggleWidget>(widget, "ANGL");
  micPicker_ = new K47MicSelectViewController(app, this, channel_);
  AddChild(micPicker_);
}

K47CabMixerChannelViewController::~K47CabMixerChannelViewController() = default;

void K47CabMixerChannelViewController::RefreshCabinet() {
  if (cabView_) cabView_->RefreshCabinet();
}

// Reads the toggle, not the parameter; RefreshSource does the reverse. Without a toggle the strip
// acts as a microphone strip.
int32_t K47CabMixerChannelViewController::CurrentSource() const {
  return source_ ? source_->GetValue() : 0;
}

void K47CabMixerChannelViewController::RefreshSource() {
  int32_t source = 0;
  if (!ReadInt(GetEditor(), SourceId(), &source)) source = 0;
  UpdateSourceDisplay(source);
}

void K47CabMixerChannelViewController::UpdateSourceDisplay(int32_t source) {
  if (name_) {
    const char* text = kNoIRText;
    // Declared out here because text may point into its buffer until SetText and FitLinkedField
    // have run.
    QvString shown;
    ZqColor color = kNormalColor;
    if (source == 0) {
      name_->SetOverflowMode(0, 0);
      if (irPicker_ && irPicker_->IsShowing()) irPicker_->Dismiss();
      int32_t model = 0;
      if (ReadInt(GetEditor(), MicId(), &model)) {
        text = K47CabViewController::GetMicName(model);
        RefreshCabinet();
      }
    } else if (source == 1) {
      name_->SetOverflowMode(3, 1);
      if (micPicker_->IsShowing()) micPicker_->Dismiss();
      // Both channels are read because the report depends on whether the other one failed too.
      K47IrRecord records[2];
      if (!K47ReadIrRecords(GetEditor(), records)) {
        color = kErrorColor;
      } else {
        const K47IrRecord& mine = records[channel_];
        const K47IrRecord& other = records[1 - channel_];
        shown = K47IrDisplayName(mine.path);
        // Tested before the negative results, so an empty slot takes the no-IR colour and sends no
        // report.
        if (mine.result == kK47IrNone) {
          color = kNoIRColor;
        } else if (mine.result < 0) {
          ReportMissing(mine.result, mine.path, other.result, other.path);
          text = shown.CStr();
          color = kErrorColor;
        } else if (shown.IsEmpty()) {
          color = kNoIRColor;
        } else {
          text = shown.CStr();
          color = mine.premium == 1 ? kPremiumColor : kNormalColor;
        }
      }
    }
    if ((source == 0 || source == 1) && !name_->IsEnabledInTree(false)) name_->SetEnabled(true, true);
    name_->SetText(text, true);
    name_->SetTextColor(color, true);
    FitLinkedField(source == 1 ? text : "", source == 1);
  }
  if (filter_) filter_->SetVisible(source == 1, true);
  if (K47MidiLearnViewController* learn = GetLearnController())
    learn->SetLearnWidgetVisible(FilterId(), source == 1);
  if (angle_) angle_->SetVisible(source == 0, true);
}

// Needs name_ to be non-null. With show false it just replaces the text; otherwise the right edge
// moves to fit: left 40 and a text width of 80 put it at 130.
void K47CabMixerChannelViewController::FitLinkedField(const char* text, bool show) {
  auto* field = dynamic_cast<ZqTextWidget*>(name_->GetValueLink());
  if (!field) return;
  field->SetText(text, false);
  if (!show) return;
  std::unique_ptr<ZqMemoryDrawContextCairo> measure = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!measure) return;
  measure->SetFont(field->TextItem().GetFont(), field->TextItem().GetTextSize());
  const int32_t width = measure->MeasureText(text, -1);
  const ZqRect b = field->GetBounds();
  field->SetBounds(ZqRect(b.left, b.top, b.left + width + kFieldPadding, b.bottom), true);
}

// With channel 0 alone missing, index 0 goes out with one name. With both missing, channel 0
// returns early and channel 1 posts index 2 with name2 and result2 added.
void K47CabMixerChannelViewController::ReportMissing(int32_t thisResult, const QvString& thisPath,
                                                     int32_t otherResult, const QvString& otherPath) {
  const bool both = otherResult < 0;
  const int32_t index = both ? 2 : channel_;
  // With both missing only channel 2's strip speaks, once for the two.
  if (!reportArmed_ || (index == 2 && channel_ != 1) || thisResult != kK47IrMissing || !GetApp()) return;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("index") = QvVariant(index);
  payload.Member("name") = QvVariant::FromCString(K47IrFileName(thisPath).CStr());
  payload.Member("result") = QvVariant(thisResult);
  if (both) {
    payload.Member("name2") = QvVariant::FromCString(K47IrFileName(otherPath).CStr());
    payload.Member("result2") = QvVariant(otherResult);
  }
  GetApp()->PostUIEvent(QvUIEvent(kQvEventIRMissing, payload));
  // Later refreshes of the same preset stay silent; the next preset load arms it again.
  reportArmed_ = false;
}

void K47CabMixerChannelViewController::OnNamePressed(uint8_t modifiers) {
  if (CurrentSource() == 1) {
    if (!irPicker_) return;
    K47IrRecord record;
    const bool read = K47ReadIrRecord(GetEditor(), channel_, &record);
    irPicker_->ShowPicker();
    if (read && record.result < 0) {
      irPicker_->RebuildAndReveal();
      RefreshSource();
    }
    return;
  }
  // An exact match, so Alt with another modifier opens the picker instead. Alt alone writes the
  // default microphone, and the display is refreshed after a failure too, so it shows the value in
  // force.
  if (modifiers == kZqModAlt) {
    TorsaCore_Param_Value value{};
    QvVarnholtPluginEditor* editor = GetEditor();
    const bool ok = QvGetDefaultParamValue(MicId(), &value) >= 0 && editor &&
                    editor->SetParameter(kQvGestureSingle, static_cast<int32_t>(MicId()), &value);
    if (!ok) K47PostEditFailure(GetApp(), "Failed to perform cabinet mic change.");
    RefreshSource();
    RefreshCabinet();
    micPicker_->SyncSelection();
    return;
  }
  // The picker lines up with the left edge of the parent's "rvbs" widget, or with 0 when there is
  // none.
  int32_t left = 0;
  if (QvViewController* parent = GetParentController()) {
    ZqWidget* page = parent->GetWidget();
    if (ZqWidget* room = page ? page->FindWidgetById(static_cast<int32_t>(ZqFourCC("rvbs"))) : nullptr) {
      left = room->GetRectRelativeTo(nullptr).left;
    }
  }
  micPicker_->ShowAt(ZqPoint(left, 0));
}

void K47CabMixerChannelViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                           void* context) {
  // The base class goes first, so the refreshes below come after its own handling of the message.
  K47ParamViewController::HandleWidgetMessage(code, sender, data, context);
  if (!sender) return;
  if (code == kZqNotifyLeftPress && ModifiersOf(data) == kZqModAlt) {
    const int32_t pid = K47GetParamId(sender);
    if (pid == static_cast<int32_t>(SourceId()) || pid == static_cast<int32_t>(AngleId())) RefreshCabinet();
  }
  // Program changes count as well as the user's, so the name follows when code moves the toggle.
  if ((code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange) && sender == source_) {
    UpdateSourceDisplay(source_->GetValue());
    RefreshCabinet();
  } else if (code == kZqNotifyLeftPress && name_ && sender == name_) {
    OnNamePressed(ModifiersOf(data));
  } else if (code == kZqNotifyButtonPressed && (sender == previous_ || sender == next_) && sender) {
    const bool backwards = sender == previous_;
    if (CurrentSource() == 0) {
      micPicker_->StepSelection(backwards);
      RefreshCabinet();
    } else if (irPicker_) {
      irPicker_->StepSelection(backwards);
    }
  } else if (code == kZqNotifyUserValueChange && angle_ && sender == angle_ && CurrentSource() == 0) {
    RefreshCabinet();
  }
}

void K47CabMixerChannelViewController::ViewWillAppear() {
  // The view can appear many times; the picker is made once and kept.
  if (!irPicker_) {
    irPicker_ = new K47IRSelectViewController(GetApp(), mixer_, channel_);
    AddChild(irPicker_);
  }
  ShowValueField(nullptr, false);
  RefreshAll(false);
}

void K47CabMixerChannelViewController::LoadChosenIR(const QvString& fullPath) {
  auto* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  if (!app) return;
  const QvString folder = app->GetUserIRPath();
  QvString relPath;
  // Starts as the failure, so a path outside the user's IR folder, or a strip without an editor,
  // takes the error branch below.
  int32_t result = kBadPath;
  QvVarnholtPluginEditor* editor = GetEditor();
  if (K47IrRelativePath(folder, fullPath, &relPath)) {
    result = editor ? editor->LoadIRFile(channel_, relPath, K47IrFolderPrefix(folder)) : kBadPath;
  }
  if (result >= 0) {
    app->PostUIEvent(QvUIEvent(kQvEventClearStatusMessage, QvVariant(int32_t{0})));
    UpdateSourceDisplay(CurrentSource());
    return;
  }
  // snprintf cuts a long name to fit the 512 bytes.
  char text[512];
  std::snprintf(text, sizeof text, "Failed to load IR: %s", K47IrDisplayName(fullPath).CStr());
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString(text);
  payload.Member("error") = QvVariant(result);
  app->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
  if (irPicker_) irPicker_->RefreshSelection();
}

void K47CabMixerChannelViewController::HandleUIEvent(const QvUIEvent& event) {
  switch (event.code) {
    case kQvEventLibraryStarted:
      // The finish event below refreshes the source, and that refresh is what may send the report,
      // so arming has to come with the start. A finished folder scan refreshes without arming.
      if (event.payload.MemberConst("operation").ToInt32() == kQvLibrarianLoadPreset) reportArmed_ = true;
      break;
    case kQvEventLibraryFinished: {
      const int32_t operation = event.payload.MemberConst("operation").ToInt32();
      if (operation == kQvLibrarianLoadPreset || operation == kQvLibrarianScanFolder) RefreshSource();
      break;
    }
    case kQvEventCloseIRPicker:
      if (irPicker_ && irPicker_->IsShowing()) irPicker_->Dismiss();
      break;
    case kQvEventLoadIRFile:
      if (event.payload.MemberConst("channel").ToInt32() == channel_) {
        LoadChosenIR(event.payload.MemberConst("path").GetString());
      }
      break;
    case kQvEventParameterSelected: {
      const uint32_t id = event.payload.ToUInt32();
      if (id == SourceId() || id == MicId() || id == AngleId() || id == IRId()) {
        RefreshSource();
        RefreshCabinet();
      }
      break;
    }
    default:
      break;
  }
  // Reached after each case, since none returns, so the base class sees handled events too.
  K47ParamViewController::HandleUIEvent(event);
}
