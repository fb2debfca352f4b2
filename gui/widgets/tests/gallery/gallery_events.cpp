/*
 * Reads a JSON list of input events, injects them into a headless port in order and runs the
 * port's pending work after each one, before the next is injected.
 */
#include "gui/widgets/tests/gallery/gallery_events.h"

#include <json/json.h>

#include <fstream>
#include <sstream>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

ZqPoint PointOf(const Json::Value& event) { return ZqPoint(event["x"].asInt(), event["y"].asInt()); }

}  // namespace

void ZqAdvanceTicks(ZqWindowPortHeadless* port, uint32_t ms) {
  // Rounds up to whole ticks: with 10 ms ticks, 25 becomes three steps, 30 ms in all, and 0 does
  // nothing. Pending work runs after each tick, not once after a long jump.
  for (uint32_t done = 0; done < ms; done += ZqWindowPortBase::kTickMilliseconds) {
    ZqHeadlessAdvanceClock(ZqWindowPortBase::kTickMilliseconds);
    port->RunPending();
  }
}

bool ZqDriveEvents(ZqWindowPortHeadless* port, const std::string& path, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = "cannot read " + path;
    return false;
  }
  Json::Value events;
  Json::CharReaderBuilder builder;
  std::string message;
  if (!Json::parseFromStream(builder, file, &events, &message) || !events.isArray()) {
    *error = path + " is no JSON array of events " + message;
    return false;
  }
  for (const Json::Value& event : events) {
    // A key missing from the object reads as null, giving 0 or an empty text; only button has a
    // default of its own, 1.
    const std::string kind = event["event"].asString();
    const auto state = static_cast<uint32_t>(event["state"].asUInt());
    if (kind == "press" || kind == "release") {
      port->InjectButton(kind == "press", event.get("button", 1).asUInt(), PointOf(event), state);
    } else if (kind == "motion") {
      port->InjectMotion(PointOf(event), state);
    } else if (kind == "key_down" || kind == "key_up") {
      const std::string text = event["text"].asString();
      port->InjectKey(kind == "key_down", event["keysym"].asUInt(), state, text.empty() ? nullptr : text.c_str());
    } else if (kind == "wait") {
      ZqAdvanceTicks(port, event["ms"].asUInt());
      // The ticks have already run the pending work, so the step below is skipped.
      continue;
    } else {
      *error = "unknown event '" + kind + "'";
      return false;
    }
    port->RunPending();
  }
  return true;
}
