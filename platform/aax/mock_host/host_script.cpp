/*
 * Checks and converts the session script in one pass, section by section. Everything goes into a
 * local HostScript that replaces the caller's only at the very end, so a script that fails halfway
 * leaves out unchanged. The first problem found ends the parse, and its message goes to error.
 * Entries keep the script's order and are not sorted by buffer.
 */
#include "platform/aax/mock_host/host_script.h"

#include <json/json.h>

#include <memory>

namespace aaxhost {

namespace {

bool Fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

// A whole number written as 256.0 passes as well as 256; -1, 2.5 and "256" do not.
bool Count(const Json::Value& v, uint32_t& out) {
  if (!v.isUInt()) return false;
  out = v.asUInt();
  return true;
}

// The JSON value must fit the declared type, with no rounding or conversion: "int" with 0.5 is
// refused, and so is "bool" with 1. Without a type the value is taken as a float, so a plain 1
// becomes 1.0.
bool Value(const Json::Value& entry, AAX_StandInValue& out) {
  const std::string type = entry.get("type", "float").asString();
  const Json::Value& v = entry["value"];
  if (type == "float" && v.isNumeric()) {
    out = AAX_StandInValue::Float(v.asFloat());
  } else if (type == "int" && v.isInt()) {
    out = AAX_StandInValue::Int32(v.asInt());
  } else if (type == "bool" && v.isBool()) {
    out = AAX_StandInValue::Bool(v.asBool());
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseHostScript(const std::string& text, HostScript& out, std::string& error) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string why;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &why)) return Fail(error, why);
  if (!root.isObject()) return Fail(error, "the script is not an object");
  HostScript s;
  // Without the key s.rate stays 0, which no script can set itself, so 0 tells the caller that no
  // rate was given.
  if (root.isMember("rate")) {
    if (!root["rate"].isNumeric() || root["rate"].asDouble() <= 0.0) return Fail(error, "bad rate");
    s.rate = root["rate"].asDouble();
  }
  if (root.isMember("input") && !Count(root["input"], s.input)) return Fail(error, "bad input");
  if (root.isMember("output") && !Count(root["output"], s.output)) return Fail(error, "bad output");
  if (root.isMember("buffer")) {
    uint32_t n = 0;
    if (!Count(root["buffer"], n)) return Fail(error, "bad buffer");
    s.buffers = {n};
  }
  // Read after "buffer" so that it wins: 128 there and [256, 4096] here leave 256 and 4096. A bad
  // "buffer" still fails the script, though its value would be replaced.
  if (root.isMember("buffers")) {
    s.buffers.clear();
    for (const Json::Value& b : root["buffers"]) {
      uint32_t n = 0;
      if (!Count(b, n)) return Fail(error, "bad buffers");
      s.buffers.push_back(n);
    }
  }
  if (root.isMember("idleMs") && !Count(root["idleMs"], s.idleMs)) return Fail(error, "bad idleMs");
  // Catches an empty "buffers" list, and also a plain number there, which iterates as nothing.
  if (s.buffers.empty()) return Fail(error, "no buffer sizes");
  for (uint32_t n : s.buffers) {
    if (n == 0) return Fail(error, "a buffer of no frames");
  }
  // A missing key gives a null value, which iterates as empty, so the optional lists need no
  // isMember test.
  for (const Json::Value& a : root["automation"]) {
    HostScript::Automation entry{0, "", {}};
    if (!Count(a["buffer"], entry.buffer) || !a["id"].isString() || !Value(a, entry.value))
      return Fail(error, "bad automation entry");
    entry.id = a["id"].asString();
    s.automation.push_back(entry);
  }
  for (const Json::Value& m : root["midi"]) {
    HostScript::Midi entry{0, 0, {}};
    if (!Count(m["buffer"], entry.buffer) || !Count(m["frame"], entry.frame) || !m["bytes"].isArray())
      return Fail(error, "bad midi entry");
    for (const Json::Value& b : m["bytes"]) {
      uint32_t byte = 0;
      // Checked before the cast, which would otherwise wrap 256 to 0.
      if (!Count(b, byte) || byte > 255) return Fail(error, "bad midi byte");
      entry.bytes.push_back(static_cast<uint8_t>(byte));
    }
    s.midi.push_back(entry);
  }
  for (const Json::Value& t : root["tempo"]) {
    HostScript::Tempo entry{0, 0.0};
    if (!Count(t["buffer"], entry.buffer) || !t["bpm"].isNumeric()) return Fail(error, "bad tempo entry");
    entry.bpm = t["bpm"].asDouble();
    s.tempo.push_back(entry);
  }
  for (const Json::Value& p : root["playing"]) {
    HostScript::Playing entry{0, false};
    if (!Count(p["buffer"], entry.buffer) || !p["on"].isBool()) return Fail(error, "bad playing entry");
    entry.on = p["on"].asBool();
    s.playing.push_back(entry);
  }
  for (const Json::Value& e : root["edits"]) {
    HostScript::Edit entry{0, "", false, 0.0, ""};
    if (!Count(e["buffer"], entry.buffer) || !e["id"].isString()) return Fail(error, "bad edit entry");
    entry.id = e["id"].asString();
    // The normalized value wins when an entry has both; byText then stays false and the text is
    // ignored.
    if (e["normalized"].isNumeric()) {
      entry.normalized = e["normalized"].asDouble();
    } else if (e["text"].isString()) {
      entry.byText = true;
      entry.text = e["text"].asString();
    } else {
      return Fail(error, "an edit without a normalized value or a text");
    }
    s.edits.push_back(entry);
  }
  // Tested ahead of the reads below because asString would turn a number into text, making a path
  // "5" out of 5.
  for (const char* key : {"restoreChunks", "saveChunks", "parameters"}) {
    if (root.isMember(key) && !root[key].isString()) return Fail(error, std::string("bad ") + key);
  }
  s.restoreChunks = root.get("restoreChunks", "").asString();
  s.saveChunks = root.get("saveChunks", "").asString();
  s.parameters = root.get("parameters", "").asString();
  out = std::move(s);
  return true;
}

}  // namespace aaxhost
