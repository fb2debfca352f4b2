// The audio settings' menus: what each lists, the open stream's choices
// shown in them, and the latency text.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/framework/qv_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/yq_tap_tempo_button.h"

namespace {

constexpr const char* kNoneText = "(none)";

// Appends at the end. The tag becomes the item's id, which is also the value the menu reports when
// the item is chosen.
void AddItem(ZqTextMenuWidget* menu, const char* text, int32_t tag) {
  ZqPopupMenuWidget& items = menu->GetMenu();
  items.InsertItem(items.GetItemCount(), text, nullptr, -1, tag, 0);
}

// Sent as a program change: HandleWidgetMessage acts on user changes only, so showing a value does
// not reopen the stream.
void ShowTag(ZqTextMenuWidget* menu, int32_t tag) {
  if (menu) menu->SetValue(tag, kZqNotifyProgramValueChange, true);
}

// An index with no item, as in an empty menu, changes nothing.
void ShowItem(ZqTextMenuWidget* menu, int32_t index) {
  if (const ZqPopupMenuWidget::MENUITEM* item = menu->GetMenu().GetItem(index)) ShowTag(menu, item->id);
}

void ShowWidget(ZqWidget* widget, bool show) {
  if (!widget) return;
  // The focus is given up first, so that a hidden control does not keep it.
  if (!show && widget->HasFocus()) widget->SetFocus(false, false);
  widget->SetVisible(show, true);
}

}  // namespace

// Rebuilds one menu and selects its default entry. Null is accepted, since AttachDialogWidget
// passes every menu pointer it looked up.
void AudioSettingsDialogController::FillMenu(ZqTextMenuWidget* menu) {
  if (!menu) return;
  menu->GetMenu().RemoveAllItems();
  char text[32];
  if (menu == w_.devices) {
    // The pool thread may still be writing entries_ while the lists are pending.
    if (!listsPending_) {
      for (const AudioDeviceEntry& entry : entries_) AddItem(menu, entry.name.c_str(), entry.deviceIndex);
    }
    // Inserted at index 0 after the devices, so it heads the list. Its tag of -1 tells it from a
    // device.
    menu->GetMenu().InsertItem(0, kNoneText, nullptr, -1, kNoTag, 0);
    ShowTag(menu, kNoTag);
  } else if (menu == w_.midiDevices) {
    for (const MidiDeviceEntry& entry : midi_.Entries()) AddItem(menu, entry.name.c_str(), entry.deviceIndex);
    menu->GetMenu().InsertItem(0, kNoneText, nullptr, -1, MidiInputChoice::kNone, 0);
    ShowTag(menu, MidiInputChoice::kNone);
  } else if (menu == w_.sizes) {
    for (int32_t size : kBufferSizes) {
      std::snprintf(text, sizeof text, "%d", size);
      AddItem(menu, text, size);
    }
    ShowTag(menu, kDefaultBufferSize);
  } else {
    // Rates, inputs and outputs depend on the device. Until one is chosen they hold a single blank
    // item whose tag reads as no choice.
    AddItem(menu, " ", kNoTag);
    ShowTag(menu, kNoTag);
  }
}

// Fills the menus from the device and selects default items. It only shows them: the caller opens
// the stream or puts the running stream's values over the defaults. A null entry hides the menus
// and resets them.
void AudioSettingsDialogController::SelectDevice(const AudioDeviceEntry* entry) {
  if (!entry) {
    ShowDeviceMenus(false);
    for (ZqTextMenuWidget* menu : {w_.rates, w_.sizes, w_.inputs, w_.outputs}) FillMenu(menu);
    return;
  }
  ShowDeviceMenus(true);
  char text[32];
  if (w_.rates) {
    w_.rates->GetMenu().RemoveAllItems();
    for (double rate : entry->sampleRates) {
      const double khz = rate / 1000.0;
      // 44100 is shown as 44.1 and 48000 as 48, while the tag keeps the full rate.
      if (khz != std::floor(khz)) {
        std::snprintf(text, sizeof text, "%.1f", khz);
      } else {
        std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(khz));
      }
      AddItem(w_.rates, text, static_cast<int32_t>(rate));
    }
    // The second listed rate is the default when there is more than one: 48000 for a list of 44100
    // and 48000.
    ShowItem(w_.rates, w_.rates->GetMenu().GetItemCount() > 1 ? 1 : 0);
  }
  if (w_.inputs) {
    w_.inputs->GetMenu().RemoveAllItems();
    for (int32_t i = 0; i < entry->maxInputs; ++i) {
      std::snprintf(text, sizeof text, "%d", i + 1);
      AddItem(w_.inputs, text, i);
    }
    ShowItem(w_.inputs, 0);
  }
  if (w_.outputs) {
    w_.outputs->GetMenu().RemoveAllItems();
    for (int32_t i = 0; i < entry->maxOutputs; i += 2) {
      // Outputs are offered in pairs, with a single last one when the number is odd. Three outputs
      // give "1-2" with tag 0 and "3" with tag 2.
      if (i + 1 < entry->maxOutputs) {
        std::snprintf(text, sizeof text, "%d-%d", i + 1, i + 2);
      } else {
        std::snprintf(text, sizeof text, "%d", i + 1);
      }
      AddItem(w_.outputs, text, i);
    }
    ShowItem(w_.outputs, 0);
  }
}

void AudioSettingsDialogController::ShowDeviceMenus(bool show) {
  for (ZqWidget* menu : {static_cast<ZqWidget*>(w_.rates), static_cast<ZqWidget*>(w_.sizes),
                         static_cast<ZqWidget*>(w_.inputs), static_cast<ZqWidget*>(w_.outputs)}) {
    ShowWidget(menu, show);
  }
}

void AudioSettingsDialogController::RefreshControls() {
  // One missing widget skips the whole refresh, so the lines below use these pointers without
  // testing them.
  if (!w_.devices || !w_.rates || !w_.sizes || !w_.inputs || !w_.outputs || !w_.latency || !w_.tap ||
      !w_.tempoToggle) {
    return;
  }
  if (!listsPending_ && audioInitialised_ && portAudio_.HasStream()) {
    ZqPopupMenuWidget& devices = w_.devices->GetMenu();
    for (int32_t i = 0; i < devices.GetItemCount(); ++i) {
      if (portAudio_.DeviceName() == devices.GetItem(i)->text) ShowItem(w_.devices, i);
    }
    // This refills the four menus with defaults, so the stream's real values must be shown after
    // it.
    SelectDevice(FindEntry(portAudio_.DeviceName()));
    ShowTag(w_.rates, portAudio_.ActualSampleRate());
    ShowTag(w_.sizes, portAudio_.FramesPerBuffer());
    ShowTag(w_.inputs, portAudio_.Layout().inputIndex);
    ShowTag(w_.outputs, portAudio_.Layout().outputIndex);
  }
  UpdateLatencyText();
  // The four menus are visible only while the chosen tag belongs to a listed device.
  ShowDeviceMenus(!listsPending_ && w_.devices->GetValue() != kNoTag && FindEntry(w_.devices->GetValue()) != nullptr);
  w_.tap->SetTempo(false, host_ ? host_->GetHostTempo() : kDefaultTempo, true);
  // The toggle's value is the reverse of the flag: 0 means the tempo is valid.
  w_.tempoToggle->SetValue(tempoValid_ ? 0 : 1, kZqNotifyProgramValueChange, true);
  w_.tap->SetEnabled(tempoValid_, true);
}

void AudioSettingsDialogController::UpdateLatencyText() {
  if (!w_.latency) return;
  char text[32] = "";
  if (portAudio_.StreamActive()) {
    // The latencies are in seconds and the sum is cut, not rounded: 0.0060 and 0.0105 give 16.5,
    // shown as "16 ms".
    const double ms = (portAudio_.InputLatency() + portAudio_.OutputLatency()) * 1000.0;
    std::snprintf(text, sizeof text, "%d ms", static_cast<int32_t>(ms));
  }
  w_.latency->SetText(text, true);
}

void AudioSettingsDialogController::MarkOpenMidiDevice() {
  if (!w_.midiDevices) return;
  midi_.SelectMidiMenuItems([this](int32_t deviceIndex) { ShowTag(w_.midiDevices, deviceIndex); });
}

void AudioSettingsDialogController::DismissPopups() {
  ZqRootWidget* root = w_.devices ? w_.devices->GetRoot() : nullptr;
  if (root) root->Dismiss(kZqDismissAutoCloseLayer | kZqDismissCapture | kZqDismissTextEntry);
}
