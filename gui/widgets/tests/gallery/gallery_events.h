// The input a "drive" run injects into a headless port: a JSON array of
// events, each an object named by "event":
//   {"event": "press"|"release", "button": 1, "x": 10, "y": 20, "state": 0}
//   {"event": "motion", "x": 10, "y": 20, "state": 0}
//   {"event": "key_down"|"key_up", "keysym": 65293, "state": 0, "text": "\r"}
//   {"event": "wait", "ms": 120}   the clock advanced in 10 ms ticks
// Every event is followed by one loop step.
#pragma once

#include <string>

class ZqWindowPortHeadless;

// False, with a message in *error, when the file cannot be read, is not
// such an array, or names an unknown event.
bool ZqDriveEvents(ZqWindowPortHeadless* port, const std::string& path, std::string* error);
// Moves the headless clock on by ms in the port's 10 ms ticks, one loop
// step each.
void ZqAdvanceTicks(ZqWindowPortHeadless* port, uint32_t ms);
