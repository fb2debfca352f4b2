// How the main view follows the librarian, the drawer, the preset browser,
// undo and redo, MIDI activity and bypass changes from anywhere.
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/preset_records.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/widgets/k47_midi_learn_toggle.h"

namespace {

// Handles each UI event by its code, updating widgets or writing a parameter, and then hands every
// event on to the base controller, whether a case took it or not. Widgets are mostly set from
// values read back from the engine, so a library result, an undo or a redo ends in the Refresh
// calls instead of tracking changes. A page bypass reported by selection or by the host is sent on
// through the app as kQvEventParameterFromUI, whose case updates the button and the toggle. The
// drawer and the browser keep no flag of their own here: what is visible decides which way they
// toggle.
constexpr uint32_t kPresetTempoId = 0xD00;
constexpr int32_t kCabinetPage = 2;

// The page whose bypass id is id, or -1.
int32_t BypassPage(uint32_t id) {
  // The lower bound is tested before the subtraction because the ids are unsigned and a smaller id
  // would wrap around. With the base plus 3 the result is 3; with the base plus 4 it is -1.
  return id >= K47MainViewController::kPageBypassBase && id < K47MainViewController::kPageBypassBase + 4
             ? static_cast<int32_t>(id - K47MainViewController::kPageBypassBase)
             : -1;
}

// Bypass values arrive as floats or as other types. Any nonzero float counts as on, so 0.25 is on.
bool ValueOn(const QvVariant& value) { return value.GetType() == kQvVariantFloat ? value.GetFloat() != 0 : value.ToBool(); }

}  // namespace

void K47MainViewController::HandleUIEvent(const QvUIEvent& event) {
  const QvVariant& payload = event.payload;
  switch (event.code) {
    case kQvEventLibraryFinished:
      OnLibrarianFinished(payload);
      break;
    case kQvEventToggleUtilityDrawer:
      ToggleDrawer();
      break;
    case kQvEventTogglePresetBrowser:
      TogglePresetBrowser();
      break;
    case kQvEventAskOverwritePreset: {
      // Only a question that names its file can save it on Yes.
      overwrite_ = payload.GetDictionary() ? payload : QvVariant();
      // The question gets a pointer to the member, not to the event's payload, so the dictionary
      // is still there after this call returns. Without a dictionary it gets null.
      AskQuestion(0, QvString("A preset with the same name exists in this folder. Would you like to overwrite it?"),
                  overwrite_.GetDictionary() ? &overwrite_ : nullptr, QvString());
      break;
    }
    case kQvEventLearnMode:
      if (learnToggle_) learnToggle_->SetValue(payload.ToBool() ? 1 : 0, kZqNotifyProgramValueChange, true);
      break;
    case kQvEventMidiActivity:
      SetMidiActivityLook(true);
      // Each activity restarts the full interval, so the look ends a fixed time after the last
      // message and not after the first.
      if (activityTimer_) {
        activityTimer_->Stop();
        activityTimer_->SetInterval(kActivityMs);
        activityTimer_->Start();
      }
      break;
    case kQvEventUndo:
    case kQvEventRedo:
      Undo(event.code == kQvEventRedo);
      break;
    case kQvEventParameterSetFromUI:
      RefreshUndoRedo();
      break;
    case kQvEventParameterSelected: {
      const uint32_t id = payload.ToUInt32();
      // The bypass of page 1 is left out here and in the host case, so neither event sends it on.
      if (BypassPage(id) >= 0 && id != kPageBypassBase + 1) {
        // The payload of a selection carries only the id, so the current state is read from the
        // engine before it is sent on.
        PostBypassEvent(kQvEventParameterFromUI, id, ReadBool(id), 2, true);
      } else if (id == kQvIdAbSelection) {
        RefreshABButtons();
      } else if (id == kPresetTempoId && tempo_) {
        tempo_->ViewWillAppear();
      }
      break;
    }
    case kQvEventParameterFromUI: {
      const int32_t page = BypassPage(payload.MemberConst("paramID").ToUInt32());
      if (page < 0) break;
      const bool on = ValueOn(payload.MemberConst("value"));
      RestylePageButton(page, on);
      // The one bypass toggle speaks for the selected page only. If page 3 changes while page 0 is
      // selected, button 3 is restyled and the toggle stays as it is.
      if (bypassToggle_ && selector_ && page == selector_->GetValue()) {
        bypassToggle_->SetValue(on ? 1 : 0, kZqNotifyProgramValueChange, true);
      }
      break;
    }
    case kQvEventHostParameter: {
      const uint32_t id = payload.MemberConst("paramID").ToUInt32();
      if (BypassPage(id) < 0 || id == kPageBypassBase + 1) break;
      const bool on = ValueOn(payload.MemberConst("value"));
      RestylePageButton(BypassPage(id), on);
      // The toggle is not touched in this case; that is left to the case for
      // kQvEventParameterFromUI.
      PostBypassEvent(kQvEventParameterFromUI, id, on, 2, true);
      break;
    }
    default:
      break;
  }
  QvViewController::HandleUIEvent(event);
}

// A negative result means failure: it is reported, the page looks are read again and nothing else
// is refreshed. Any successful operation, a save included, ends with the A/B and page refresh at
// the bottom.
void K47MainViewController::OnLibrarianFinished(const QvVariant& payload) {
  const int32_t result = payload.MemberConst("result").ToInt32();
  const int32_t operation = payload.MemberConst("operation").ToInt32();
  if (result < 0) {
    const char* message = operation == kQvLibrarianSavePreset   ? "Failed to save preset"
                          : operation == kQvLibrarianLoadPreset ? "Failed to load preset"
                                                                : "Library operation failed";
    ShowErrorStatus(message, result);
    RefreshPageBypassLooks();
    return;
  }
  if (operation == kQvLibrarianLoadPreset) {
    if (GetApp()) GetApp()->HandleUIEvent(QvUIEvent(kQvEventClearStatusMessage, QvVariant()));
    RefreshUndoRedo();
    QvIRInfo info{};
    QvVarnholtPluginEditor* editor = Editor();
    if (editor && editor->GetIRInfo(&info) >= 0) {
      // A preset can load although an IR in it did not. Each slot is a raw record with its result
      // at a fixed offset, and a negative result in either slot brings the cabinet page to the
      // front.
      const bool failed = QvLe::GetI32(info.slots[0] + QvPresetImageLayout::kIrResultAt) < 0 ||
                          QvLe::GetI32(info.slots[1] + QvPresetImageLayout::kIrResultAt) < 0;
      if (failed && selector_) {
        selector_->InvalidateValue();
        selector_->SetValue(kCabinetPage, kZqNotifyProgramValueChange, true);
      }
    }
  }
  RefreshABButtons();
  RefreshPageBypassLooks();
}

// The target parameter holds the id that the next step would change, or -1 when there is none. It
// is read before the command goes out, so the id announced afterwards belongs to the step just
// taken: a target of 0x1101 is posted as 0x1101.
void K47MainViewController::Undo(bool redo) {
  int32_t target = -1;
  if (ReadInt(redo ? kQvIdRedoTarget : kQvIdUndoTarget, &target) && target != -1) {
    TorsaCore_Param_Value v{};
    // The type says which union member is filled: 1 goes with b here, and 2 goes with i in
    // WriteDrawerState.
    v.type = 1;
    v.value.b = 1;
    QvVarnholtPluginEditor* editor = Editor();
    if (!editor || !editor->SetParameter(kQvGestureSingle, static_cast<int32_t>(redo ? kQvIdRedo : kQvIdUndo), &v)) {
      PostFailure(redo ? "Redo parameter change failed." : "Undo parameter change failed.");
    } else {
      Post(kQvEventParameterSelected, QvVariant(static_cast<uint32_t>(target)));
    }
  }
  // These run even when there was no target or the command was refused, so the widgets end up
  // matching the engine either way.
  if (tempo_) tempo_->ViewWillAppear();
  RefreshUndoRedo();
  RefreshABButtons();
  RefreshPageBypassLooks();
}

// Stores 2 for open and 1 for closed. Zero must not be used for closed, because the initial view
// takes it as no stored preference and opens the drawer.
void K47MainViewController::WriteDrawerState(bool open) {
  QvVarnholtPluginEditor* editor = Editor();
  if (!editor || !editor->GetBridge()) return;
  TorsaCore_Param_Value v{};
  v.type = 2;
  v.value.i = open ? 2 : 1;
  editor->GetBridge()->SetParameter(static_cast<int32_t>(kQvIdLayoutSecond), &v, kQvGestureSetting);
}

void K47MainViewController::ToggleDrawer() {
  ZqWidget* root = GetWidget() ? GetWidget()->GetRoot() : nullptr;
  if (!toolbarPanel_ || !root) return;
  // Read once before anything changes, since SetVisible below would turn the answer around for the
  // later steps.
  const bool wasOpen = toolbarPanel_->IsVisibleInTree(false);
  const int32_t toolId = static_cast<int32_t>(ZqFourCC("tool"));
  ZqWidget* tool = toolbarPanel_->GetId() == toolId ? toolbarPanel_ : toolbarPanel_->FindWidgetById(toolId);
  const int32_t height = tool ? tool->GetBounds().Height() : 0;
  ZqRect bounds = root->GetBounds();
  // Only the bottom edge moves, by the height of the tool widget. With a tool height of 80 a
  // bottom of 600 becomes 680 on opening and 600 again on closing. Without a tool widget the
  // height is 0 and the window keeps its size.
  bounds.bottom += wasOpen ? -height : height;
  root->SetBounds(bounds, true);
  // The Will calls come before the visibility change and the Did calls after it; keep that order
  // when adding steps.
  if (toolbar_) wasOpen ? toolbar_->ViewWillDisappear() : toolbar_->ViewWillAppear();
  toolbarPanel_->SetVisible(!wasOpen, false);
  if (drawerButton_) drawerButton_->SetVisible(wasOpen, false);
  if (toolbar_) wasOpen ? toolbar_->ViewDidDisappear() : toolbar_->ViewDidAppear();
  GetWidget()->Invalidate();
  WriteDrawerState(!wasOpen);
}

void K47MainViewController::TogglePresetBrowser() {
  ZqWidget* panel = browser_ ? browser_->GetWidget() : nullptr;
  ZqRootWidget* root = GetWidget() ? GetWidget()->GetRoot() : nullptr;
  if (!panel || !root) return;
  if (browser_->IsVisible()) {
    // Closing takes the top layer off the root, so it relies on the browser's layer being the top
    // one.
    root->PopLayer();
    return;
  }
  ZqWidget* anchor = GetWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC("psnp")));
  if (anchor) {
    const ZqRect under = anchor->GetRectInRoot();
    const int32_t height = panel->GetBounds().Height();
    // The browser takes its left and right edges from the name panel and keeps its own height. A
    // name panel from 300 to 700 with its bottom at 40 and a browser 500 high give 300, 40, 700,
    // 540.
    panel->SetBounds(ZqRect(under.left, under.bottom, under.right, under.bottom + height), false);
  }
  ZqUILayerRootWidget* layer = root->CreateLayer();
  // Leaving here, before ViewWillAppear, means the browser is never told that it appears when it
  // has no layer to appear on.
  if (!layer) return;
  layer->SetListener(this);
  browser_->ViewWillAppear();
  layer->AddChild(panel, true);
}
