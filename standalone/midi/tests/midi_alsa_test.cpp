// The ALSA sequencer route, where the machine has one; skipped here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "standalone/midi/midi_controller.h"
#include "standalone/midi/midi_input_system.h"

TEST(MidiAlsa, SequencerInputsAreListedFirstAndOpen) {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
    GTEST_SKIP() << "no /dev/snd/seq: the ALSA sequencer cannot be tried here";
  }
  const std::vector<MidiInputSource> inputs = ListMidiInputs(SystemMidiInputs());
  // ListMidiInputs puts ALSA inputs before JACK ones, so another API at position 0 means that ALSA
  // listed nothing.
  if (inputs.empty() || inputs[0].api != RtMidi::LINUX_ALSA) GTEST_SKIP() << "the sequencer has no inputs";
  MidiController controller;
  EXPECT_EQ(controller.Open(inputs[0].name), 0);
  // Open takes the first input containing the name, and entry 0 contains its own, so the index
  // must be 0.
  EXPECT_EQ(controller.Port()->DeviceIndex(), 0);
}
