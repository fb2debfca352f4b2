// The ALSA route, where the machine has sound devices; skipped here.
#include <gtest/gtest.h>
#include <unistd.h>

#include "standalone/audio/qv_port_audio.h"

// Initialize keeps a null entry where PortAudio gives no device info, so the loop tests each one
// before asking for its host API. One ALSA device is enough to pass.
TEST(AudioAlsa, ListsTheSoundCardsPcmDevices) {
  if (access("/dev/snd", F_OK) != 0) GTEST_SKIP() << "no /dev/snd: ALSA PCM devices cannot be tried here";
  QvPortAudio audio;
  ASSERT_EQ(audio.Initialize("ironwake-test"), 0);
  bool alsa = false;
  for (const PaDeviceInfo* info : audio.Devices()) {
    const PaHostApiInfo* api = info != nullptr ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    if (api != nullptr && api->type == paALSA) alsa = true;
  }
  EXPECT_TRUE(alsa);
  EXPECT_EQ(audio.Terminate(), 0);
}
