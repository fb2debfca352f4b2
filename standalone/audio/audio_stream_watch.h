// The UI thread's look at the stream: a stream that ended by itself (its
// JACK server went away) is closed as far as it can be and the user told.
#pragma once

#include <functional>

#include "standalone/audio/audio_link.h"
#include "standalone/audio/qv_port_audio.h"

// Shown to the user as a warning with its code.
using AudioWarning = std::function<void(const char* message, int code)>;

inline constexpr const char* kAudioDeviceStopped = "The audio device stopped";

// UI thread, from the UI timer. When the stream ended by itself: processing
// stopped and the stream's closing announced through delegate (may be
// null), the stream given up, and warn told kAudioDeviceStopped with
// paDeviceUnavailable. True when it had ended.
bool CheckAudioStream(QvPortAudio& audio, IAudioSettingsDelegate* delegate, const AudioWarning& warn);
