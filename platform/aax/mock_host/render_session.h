// One instance's life in the mock host, in an AAX host's order: the
// module described once, the process object created through its create
// procedure, initialised with the script's rate and stems, rendered buffer
// by buffer on a render thread while the main thread queues each buffer's
// automation, MIDI, tempo and play state, then uninitialised and deleted.
#pragma once

#include <string>
#include <vector>

#include "platform/aax/mock_host/host_script.h"
#include "platform/aax/mock_host/loaded_effect_module.h"
#include "tools/render/audio_file.h"

namespace aaxhost {

struct SessionReport {
  AAX_Result describe = AAX_ERROR_NULL_OBJECT;
  AAX_Result init = AAX_ERROR_NULL_OBJECT;
  uint32_t buffers = 0;
  int32_t latency = -1;
  uint32_t presetNotifications = 0;
  // The plug-in's own parameter changes the host took, and the edits the
  // effect refused (an unknown id, a text no value has).
  uint32_t parameterNotices = 0;
  uint32_t refusedEdits = 0;
  std::vector<AAX_Result> restored;  // SetChunk's results
  std::string error;  // empty when the session ran
};

// The stem format of a channel count: 1 mono, 2 stereo, any other count
// as itself (no layout).
AAX_EStemFormat StemOf(uint32_t channels);

// in's channels feed the inputs in turn; out gets the script's output
// count at in's rate. -> false, report.error set, when no instance ran.
bool RunSession(const LoadedEffectModule& module, const HostScript& script, const Audio& in, Audio& out,
                SessionReport& report);

}  // namespace aaxhost
