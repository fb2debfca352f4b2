// What the audio settings dialog needs of the standalone's application
// object: posting the host-only UI events, and the hosted processor's tempo.
#pragma once

#include "app/framework/qv_ui_event.h"

class QvZqDialogController;

// The host-only UI event codes, beside the framework's own.
enum HostUIEventCode : uint32_t {
  kHostEventSampleRateChanged = 2,
  kHostEventBufferSizeChanged = 3,
  kHostEventRestartAudio = 4,
  kHostEventRescanMidi = 5,
  kHostEventAudioInitialized = 6,  // Int32 result: 0, or -1000 when the audio library failed
  kHostEventShowWarning = 7,       // {"msg": String, "code": Int32}
  kHostEventAskQuestion = 8,       // {"msg": String, "handler": Int32}
};

class IAudioSettingsHost {
 public:
  // Any thread: appends the event to the application's queue and wakes the
  // UI thread (through source's dialog window when it has one). False when
  // the queue is full.
  virtual bool PostEvent(const QvUIEvent& event, QvZqDialogController* source) = 0;
  // The hosted processor's tempo and its valid flag; the host object is
  // made when missing.
  virtual void SetHostTempo(float bpm, bool valid) = 0;
  virtual void SetHostTempoValid(bool valid) = 0;
  // The tempo the processor has; 120 without a host object.
  virtual float GetHostTempo() const = 0;

 protected:
  ~IAudioSettingsHost() = default;
};
