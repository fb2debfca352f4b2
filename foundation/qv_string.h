// QvString: copy-on-write UTF-8 text that keeps its byte length and its
// character count beside the text. Copies share one reference-counted block;
// a string makes its own block only when it is about to change shared text.
// Positions and lengths in characters count UTF-8 sequences, not bytes.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "foundation/qv_exception.h"

// Packed version number: major in bits 31-24, the minor and patch digits in
// 23-20 and 19-16, build in 15-8 and a lower-case letter (its character
// code, 0 for none) in 7-0.
typedef uint32_t QvPackedVersion;

// A letter "A" to "Z" is packed in lower case; any other character than "a"
// to "z" packs as no letter.
constexpr QvPackedVersion QvPackVersion(uint32_t major, uint32_t minor, uint32_t patch, uint32_t build,
                                        uint32_t letter) {
  const uint32_t folded = letter >= 'A' && letter <= 'Z' ? letter + ('a' - 'A') : letter;
  const uint32_t kept = folded >= 'a' && folded <= 'z' ? folded : 0;
  return (major & 0xFF) << 24 | (minor & 0xF) << 20 | (patch & 0xF) << 16 | (build & 0xFF) << 8 | kept;
}

// The shared text block. capacity 0 marks a block that borrows its text: it
// never writes it and never frees it.
struct QvStringData {
  std::atomic<int32_t> refCount;
  int32_t byteLength;
  int32_t charCount;
  uint32_t capacity;
  char* text;
};

class QvString {
 public:
  QvString() = default;
  QvString(const char* text);  // NOLINT: implicit, as C text is the common source
  QvString(const QvString& other);
  QvString& operator=(const QvString& other) {
    AssignString(other);
    return *this;
  }
  QvString& operator=(const char* text) {
    Assign(text);
    return *this;
  }
  virtual ~QvString();

  static QvString ConcatString(const QvString& a, const QvString& b);
  static QvString Concat(const QvString& a, const char* text);
  static QvString FromVersion(QvPackedVersion version);
  // The UTF-8 form of a NUL-terminated UTF-16 text; null gives the empty string.
  static QvString FromWide(const char16_t* text);
  // A string that borrows constant text (a literal) until it is first
  // written; the text must outlive every copy.
  static QvString Borrow(const char* literal);

  void Assign(const char* text);
  void AssignString(const QvString& other);
  void Release();

  const char* CStr() const { return data_ != nullptr ? data_->text : ""; }
  bool IsEmpty() const { return data_ == nullptr || data_->text[0] == 0; }
  uint32_t GetByteLength() const { return data_ != nullptr ? static_cast<uint32_t>(data_->byteLength) : 0; }
  uint32_t GetCharCount() const { return data_ != nullptr ? static_cast<uint32_t>(data_->charCount) : 0; }
  // Block facts, for callers that tune growth and for tests of sharing.
  uint32_t GetCapacity() const { return data_ != nullptr ? data_->capacity : 0; }
  bool IsNull() const { return data_ == nullptr; }
  bool SharesBlockWith(const QvString& other) const { return data_ != nullptr && data_ == other.data_; }

  bool Equals(const QvString& other) const;
  bool NotEquals(const QvString& other) const { return !Equals(other); }
  // -1, 0 or 1 by decoded characters; ignoreCase folds through the case table.
  int32_t Compare(const QvString& other, bool ignoreCase) const;
  // The key order of string-keyed dictionaries: Compare without folding.
  bool LessThan(const QvString& other) const;
  int32_t FindFirstDot() const;
  int32_t ReverseFindChar(uint16_t unit) const;
  int32_t Find(const QvString& pattern) const;
  int32_t ReverseFind(const QvString& pattern) const;
  QvString Left(uint32_t count) const;

  void Append(const char* text);
  void AppendString(const QvString& other);
  void AppendPathSeparator();
  void Truncate(uint32_t count);
  // Cuts the text to at most 31 bytes of whole sequences.
  void TruncateBytes();
  void Trim();
  bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  bool AllocBuffer(uint32_t size);
  bool Reserve(uint32_t size);
  char* GetWritableBuffer();
  void UpdateLengths();

  // A new UTF-16 copy (character count + 1 units) from malloc; the caller
  // frees it with free().
  char16_t* ToWide() const;

 private:
  void Install(QvStringData* block);

  QvStringData* data_ = nullptr;
};

// The same as QvString::ToWide, for callers that name it so.
inline char16_t* QvMakeWideString(const QvString& text) {
  return text.ToWide();
}
