// What a transfer reads from the reply's header lines: whether the final
// (non-1xx) response's header block is complete, and its Content-Length.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest Content-Length text that counts.
constexpr size_t kQvHttpMaxContentLengthText = 255;

// The length a Content-Length value gives: base-10 digits only (blanks
// around them allowed), shorter than 256 characters, above 0 and within 64
// bits. 0 when the value does not qualify.
uint64_t QvParseContentLength(const char* text, size_t length);

class QvHttpReplyHeaders {
 public:
  // One header line as the transfer delivers it, line break included. A
  // status line starts a new response, so an interim response's headers
  // never count for the final one.
  void AddLine(const char* line, size_t length);

  bool IsStarted() const { return started_; }
  // True once the blank line ends a final response's headers.
  bool IsComplete() const { return complete_; }
  // The final response's Content-Length; 0 when it has none that counts.
  uint64_t GetContentLength() const { return contentLength_; }

 private:
  bool started_ = false;
  bool complete_ = false;
  bool interim_ = false;
  uint64_t contentLength_ = 0;
};
