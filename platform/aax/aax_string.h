// The text type the AAX interface passes parameter names and value texts
// in: 8-bit text, UTF-8 in practice.
#pragma once

#include <cstdint>
#include <string>

class AAX_CString {
 public:
  AAX_CString() = default;
  AAX_CString(const char* text) : text_(text != nullptr ? text : "") {}  // NOLINT: as the SDK's
  // Built apart and swapped in: assigning C text in place trips a false
  // overlap warning of g++ 12 at -O3.
  void Set(const char* text) { std::string(text != nullptr ? text : "").swap(text_); }
  void Clear() { text_.clear(); }
  void Append(const char* text) {
    if (text != nullptr) text_ += text;
  }
  const char* Get() const { return text_.c_str(); }
  // In bytes.
  uint32_t Length() const { return static_cast<uint32_t>(text_.size()); }
  bool operator==(const AAX_CString& other) const { return text_ == other.text_; }
  bool operator!=(const AAX_CString& other) const { return text_ != other.text_; }

 private:
  std::string text_;
};
