/*
 * Turns a stream's unexpected end into one warning: once the stream is given up, the next poll
 * returns false.
 */
#include "standalone/audio/audio_stream_watch.h"

bool CheckAudioStream(QvPortAudio& audio, IAudioSettingsDelegate* delegate, const AudioWarning& warn) {
  if (!audio.StreamEndedByItself()) return false;
  if (delegate != nullptr) {
    delegate->StopProcessing();
    delegate->StreamWillClose();
  }
  audio.GiveUpStream();
  if (warn) warn(kAudioDeviceStopped, paDeviceUnavailable);
  return true;
}
