// The host's JSON-lines log on standard output: one object a line, written
// whole under a lock, since edits, replies and the audio thread's notes come
// from different threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace iw_e2e {

class JsonLog {
 public:
  void Line(const std::string& object);

 private:
  std::mutex lock_;
};

// A JSON string literal of `text`, quotes included.
std::string JsonString(const std::string& text);
// Bytes as lower-case hex digits, two a byte.
std::string Hex(const uint8_t* bytes, size_t size);

}  // namespace iw_e2e
