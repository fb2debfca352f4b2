// The audio settings' answers to its controls and to the host's UI events.
#include <portaudio.h>

#include <string>

#include "app/framework/qv_zq_dialog.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/yq_tap_tempo_button.h"

namespace {

constexpr const char* kDeviceFailed = "Unable to use selected audio device";
constexpr const char* kRateFailed = "Unable to use selected sample rate";
constexpr const char* kSizeFailed = "Unable to use selected buffer size";

// PortAudio's codes lie between paNotInitialized and paNoError.
bool IsPortAudioCode(int32_t code) { return code >= paNotInitialized && code < paNoError; }

// A missing menu reads like one with nothing chosen, so callers need a single test.
int32_t TagOf(const ZqTextMenuWidget* menu) {
  return menu ? menu->GetValue() : AudioSettingsDialogController::kNoTag;
}

}  // namespace

// Also called on the pool thread at the end of the initialisation, so it must not touch widgets.
// Without a host the event is dropped.
void AudioSettingsDialogController::PostEvent(uint32_t code, const QvVariant& payload) {
  if (host_) host_->PostEvent(QvUIEvent(code, payload), this);
}

void AudioSettingsDialogController::PostError(const char* message, int32_t code) {
  std::string text = message;
  // The library's own words say what the user can change.
  if (IsPortAudioCode(code)) text += std::string(" (") + Pa_GetErrorText(code) + " [code " + std::to_string(code) + "])";
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("msg") = QvVariant::FromCString(text.c_str());
  payload.Member("code") = QvVariant(code);
  PostEvent(kHostEventShowWarning, payload);
}

void AudioSettingsDialogController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                        void* context) {
  const int32_t id = sender ? sender->GetId() : 0;
  if (code == kZqNotifyKeyDown && data) {
    // The key code lies in the low 16 bits and the modifiers above them: 0x00020041 would be key
    // 0x41 with modifiers 2.
    const int32_t packed = *static_cast<const int32_t*>(data);
    const auto key = static_cast<ZqKeyCode>(packed & 0xFFFF);
    const auto modifiers = static_cast<uint32_t>(packed >> 16);
    // The Preferences shortcuts close what they opened.
    if ((key == kZqKeyComma && (modifiers & kZqModWindows)) || (key == kZqKeyEnter && (modifiers & kZqModAlt))) {
      // Not the base's too: its Return would end the dialog a second time.
      Close(2);
      return;
    }
    // Enter sent by the root itself is swallowed here. From another sender it still reaches the
    // base.
    if (key == kZqKeyEnter && sender && sender == sender->GetRoot()) {
      return;
    }
  } else if (code == kZqNotifyLeftPress) {
    // The button only asks. The menu is filled again when the same event comes back through
    // HandleUIEvent.
    if (sender && sender == w_.midiRescan) PostEvent(kHostEventRescanMidi, QvVariant());
    if (sender && sender == w_.audioRestart) {
      if (sender->HasFocus()) sender->SetFocus(false, false);
      // Hidden until the initialisation event shows it again, so a second restart cannot be asked
      // for meanwhile.
      sender->SetVisible(false, true);
      PostEvent(kHostEventRestartAudio, QvVariant());
    }
  } else if (code == kZqNotifyUserValueChange && sender) {
    if (sender == w_.sizes) OnBufferSizeSelected();
    if (sender == w_.devices) OnDeviceSelected();
    // A channel choice only changes the layout; the stream stays open. A blank item's tag is kept
    // out of it.
    if (sender == w_.inputs && TagOf(w_.inputs) != kNoTag) portAudio_.Layout().inputIndex = TagOf(w_.inputs);
    if (sender == w_.outputs && TagOf(w_.outputs) != kNoTag) portAudio_.Layout().outputIndex = TagOf(w_.outputs);
    if (sender == w_.midiDevices) {
      midi_.Choose(TagOf(w_.midiDevices), [this](const char* message, int warned) { PostError(message, warned); });
    }
    if (sender == w_.rates) OnSampleRateSelected();
    if (sender == w_.tempoToggle) OnTempoToggled();
  } else if (code == YqTapTempoButton::kTempoChanged && id == YqTapTempoButton::kId && data) {
    // Only the button's own notice carries a tempo; its timer's carries none.
    if (host_) host_->SetHostTempo(*static_cast<const float*>(data), tempoValid_);
  }
  QvZqDialogController::HandleWidgetMessage(code, sender, data, context);
}

void AudioSettingsDialogController::OnDeviceSelected() {
  // The old stream is closed before the new entry is looked up, so choosing "(none)" also ends the
  // sound.
  if (portAudio_.StreamActive()) {
    StopAndCloseStream();
    if (w_.latency) w_.latency->SetText("", true);
  }
  AudioDeviceEntry* entry = TagOf(w_.devices) == kNoTag ? nullptr : FindEntry(TagOf(w_.devices));
  // This must come before the tags are read: it fills the rate menu for the new device and selects
  // the rate to open with.
  SelectDevice(entry);
  if (!entry) return;
  const int32_t rate = TagOf(w_.rates);
  if (rate == kNoTag) {
    PostError(kDeviceFailed, -1);
    return;
  }
  const int32_t opened = OpenAndStartStream(*entry, rate, TagOf(w_.sizes));
  if (opened != 0) {
    PostError(kDeviceFailed, opened);
  } else {
    UpdateLatencyText();
  }
}

void AudioSettingsDialogController::OnSampleRateSelected() {
  const int32_t rate = TagOf(w_.rates);
  int32_t result = 0;
  // The delegate hears of the new rate only between a clean close and the next open. After a
  // failed close it is not told, and the reopening is still tried.
  if (rate != kNoTag && StopAndCloseStream() == 0 && delegate_) result = delegate_->SampleRateChanged(rate);
  // A negative answer from the delegate leaves the stream closed; zero or more goes on to reopen
  // it.
  if (result < 0) {
    PostError(kRateFailed, result);
  } else if (AudioDeviceEntry* entry = FindEntry(TagOf(w_.devices))) {
    const int32_t opened = rate == kNoTag ? -1 : OpenAndStartStream(*entry, rate, TagOf(w_.sizes));
    if (opened != 0) {
      PostError(kRateFailed, opened);
    } else {
      UpdateLatencyText();
    }
  }
  // Posted after success and failure alike. HandleUIEvent answers it by reading the latency text
  // anew.
  PostEvent(kHostEventSampleRateChanged, QvVariant());
}

void AudioSettingsDialogController::OnBufferSizeSelected() {
  const int32_t size = TagOf(w_.sizes);
  int32_t result = 0;
  // Same order as for a rate: close, tell the delegate, reopen. The device and rate come from
  // their menus, and with no rate chosen the open is not tried and -1 is reported.
  if (size != kNoTag && StopAndCloseStream() == 0 && delegate_) {
    result = delegate_->BufferSizeChanged(static_cast<unsigned>(size));
  }
  if (result < 0) {
    PostError(kSizeFailed, result);
  } else if (AudioDeviceEntry* entry = FindEntry(TagOf(w_.devices))) {
    const int32_t rate = TagOf(w_.rates);
    const int32_t opened = rate == kNoTag ? -1 : OpenAndStartStream(*entry, rate, size);
    if (opened != 0) {
      PostError(kSizeFailed, opened);
    } else {
      UpdateLatencyText();
    }
  }
  PostEvent(kHostEventBufferSizeChanged, QvVariant());
}

void AudioSettingsDialogController::OnTempoToggled() {
  tempoValid_ = w_.tempoToggle->GetValue() == 0;
  if (w_.tap) w_.tap->SetEnabled(tempoValid_, true);
  // Only the flag is passed on, so the host's tempo value is not set here.
  if (host_) host_->SetHostTempoValid(tempoValid_);
}

void AudioSettingsDialogController::HandleUIEvent(const QvUIEvent& event) {
  // Without attached widgets there is nothing to show, but the base still gets the event below.
  if (attached_) {
    switch (event.code) {
      case kHostEventSampleRateChanged:
      case kHostEventBufferSizeChanged:
        UpdateLatencyText();
        break;
      case kHostEventRescanMidi:
        // An open popup is closed before its items are removed and filled again.
        DismissPopups();
        FillMenu(w_.midiDevices);
        MarkOpenMidiDevice();
        break;
      case kHostEventAudioInitialized:
        // The thread posts this event just before it ends. Joining it here makes entries_ ready to
        // be read by the filling below.
        WaitForAudioSystem();
        listsPending_ = false;
        DismissPopups();
        // The MIDI menu is left out, since the audio start does not change its list.
        for (ZqTextMenuWidget* menu : {w_.devices, w_.rates, w_.sizes, w_.inputs, w_.outputs}) FillMenu(menu);
        RefreshControls();
        if (w_.audioRestart) w_.audioRestart->SetVisible(true, true);
        break;
      default:
        break;
    }
  }
  QvZqDialogController::HandleUIEvent(event);
}
