/*
 * Assignment fills or shares a block and passes it to Install, which drops the old one. In-place
 * edits go through Reserve or GetWritableBuffer, which first replace a shared or borrowed block
 * with a private copy, and then Recount, because the searches and cuts rely on the stored counts.
 * New blocks are allocated before the old one is released, so a throw for lack of memory or for an
 * oversized text leaves the string as it was. A null data_ reads as empty text throughout.
 */
#include "foundation/qv_string.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/qv_utf8.h"

namespace {

// Texts longer than this cannot have their lengths stored in the block.
constexpr size_t kMaxTextBytes = 0x7FFFF000u;

// The caller owns the single reference. The text is zeroed, so whatever is copied in is terminated
// as long as it leaves the last byte alone.
QvStringData* NewBlock(uint32_t capacity) {
  QvStringData* block = new (std::nothrow) QvStringData;
  if (block == nullptr) throw kQvExceptionNoMemory;
  block->text = static_cast<char*>(std::calloc(capacity, 1));
  if (block->text == nullptr) {
    delete block;
    throw kQvExceptionNoMemory;
  }
  block->refCount.store(1, std::memory_order_relaxed);
  block->byteLength = 0;
  block->charCount = 0;
  block->capacity = capacity;
  return block;
}

inline void Retain(QvStringData* block) {
  block->refCount.fetch_add(1, std::memory_order_relaxed);
}

inline void Drop(QvStringData* block) {
  // fetch_sub returns the count before the decrement, so 1 means this was the last reference. The
  // acquire-release order makes other threads' use of the block finish before it is freed.
  if (block != nullptr && block->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    if (block->capacity != 0) std::free(block->text);
    delete block;
  }
}

// Measures up to the first NUL, so bytes behind one are not counted. The casts fit because
// CheckSize bounds the block sizes.
inline void Recount(QvStringData* block) {
  block->byteLength = static_cast<int32_t>(std::strlen(block->text));
  block->charCount = static_cast<int32_t>(QvUtf8CharCount(block->text));
}

void CheckSize(size_t bytes) {
  if (bytes > kMaxTextBytes) throw kQvExceptionNoMemory;
}

// The size is rounded up to a step above n: 31 gives 32, but 32 gives 64. From 1024 on there is
// just one spare byte, as a plain assignment is not expected to grow.
uint32_t AllocCapacity(uint32_t n) {
  if (n < 32) return 32;
  if (n < 64) return 64;
  if (n < 128) return 128;
  if (n < 256) return 256;
  if (n < 1024) return 1024;
  return n + 1;
}

// Growth adds more room than AllocCapacity, so that repeated appends do not each reallocate: a
// need of 5000 gives 6024, and 20000 gives 30240. The limit in CheckSize keeps these sums within
// 32 bits.
uint32_t ReserveCapacity(uint32_t need) {
  if (need < 16) return 16;
  if (need < 32) return 32;
  if (need < 64) return 64;
  if (need < 128) return 128;
  if (need < 256) return 256;
  if (need < 1024) return 1024;
  if (need < 10240) return need + 1024;
  return need + 10240;
}

// A fresh block holding a copy of length bytes of text, sized as AllocBuffer
// would size it for length + 1.
QvStringData* CopyBlock(const char* text, size_t length) {
  CheckSize(length + 1);
  QvStringData* block = NewBlock(AllocCapacity(static_cast<uint32_t>(length + 1)));
  std::memcpy(block->text, text, length);
  Recount(block);
  return block;
}

// Holds a second reference to a block for the length of a call, so that a
// caller's pointer into its text stays valid while the string moves on.
class BlockHold {
 public:
  explicit BlockHold(QvStringData* block) : block_(block) {
    if (block_ != nullptr) Retain(block_);
  }
  ~BlockHold() { Drop(block_); }
  BlockHold(const BlockHold&) = delete;
  BlockHold& operator=(const BlockHold&) = delete;

 private:
  QvStringData* block_;
};

// Compares addresses as integers, since pointers into unrelated blocks have no defined order. A
// borrowed block has capacity 0, so its extent is its text and terminator.
bool PointsInto(const QvStringData* block, const char* p) {
  if (block == nullptr || p == nullptr) return false;
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  const uintptr_t begin = reinterpret_cast<uintptr_t>(block->text);
  const uintptr_t size =
      block->capacity != 0 ? block->capacity : static_cast<uintptr_t>(block->byteLength) + 1;
  return at >= begin && at - begin < size;
}

// Three-way comparison by decoded units; the first unit 0 ends a side.
int32_t CompareTexts(const char* a, const char* b, bool fold) {
  for (;;) {
    uint32_t lengthA;
    uint32_t lengthB;
    uint16_t unitA = QvUtf8Decode(a, &lengthA);
    uint16_t unitB = QvUtf8Decode(b, &lengthB);
    if (fold) {
      unitA = QvFoldUnit(unitA);
      unitB = QvFoldUnit(unitB);
    }
    // A side that ends first sorts first: "ab" against "abc" meets 0 against "c" and gives -1.
    if (unitA == 0) return unitB == 0 ? 0 : -1;
    if (unitB == 0) return 1;
    if (unitA != unitB) return unitA < unitB ? -1 : 1;
    a += lengthA;
    b += lengthB;
  }
}

// Whether all of pattern's units follow at p.
bool MatchesAt(const char* p, const char* pattern) {
  for (;;) {
    uint32_t patternLength;
    const uint16_t want = QvUtf8Decode(pattern, &patternLength);
    // The pattern's end is tested before the text is read, so a match may finish exactly at the
    // end of the text; a text that ends earlier yields 0, which differs from want.
    if (want == 0) return true;
    uint32_t length;
    if (QvUtf8Decode(p, &length) != want) return false;
    p += length;
    pattern += patternLength;
  }
}

inline bool IsTrimmed(uint16_t unit) {
  return unit == 9 || unit == 10 || unit == 13 || unit == 32;
}

}  // namespace

QvString::QvString(const char* text) {
  Assign(text);
}

QvString::QvString(const QvString& other) {
  AssignString(other);
}

QvString::~QvString() {
  Drop(data_);
}

// Takes over the reference the caller holds without adding one, so a block shared with another
// string must be retained first.
void QvString::Install(QvStringData* block) {
  Drop(data_);
  data_ = block;
}

QvString QvString::ConcatString(const QvString& a, const QvString& b) {
  // The result begins by sharing a's block when that is an owned one; the append then moves it to
  // a block of its own, so a stays unchanged.
  QvString result(a);
  result.AppendString(b);
  return result;
}

QvString QvString::Concat(const QvString& a, const char* text) {
  QvString result(a);
  result.Append(text);
  return result;
}

QvString QvString::FromVersion(QvPackedVersion version) {
  // 0x05321466 splits into 5, 3, 2, 20 and the letter "f", and prints as 5.32.20f. With a letter
  // the build is printed even when it is 0, otherwise a build of 0 is left out.
  const unsigned major = version >> 24;
  const unsigned minor = version >> 20 & 0xF;
  const unsigned patch = version >> 16 & 0xF;
  const unsigned build = version >> 8 & 0xFF;
  const unsigned letter = version & 0xFF;
  char text[64];
  if (letter != 0) {
    std::snprintf(text, sizeof text, "%u.%u%u.%u%c", major, minor, patch, build, static_cast<char>(letter));
  } else if (build != 0) {
    std::snprintf(text, sizeof text, "%u.%u%u.%u", major, minor, patch, build);
  } else {
    std::snprintf(text, sizeof text, "%u.%u%u", major, minor, patch);
  }
  return QvString(text);
}

QvString QvString::FromWide(const char16_t* text) {
  QvString result;
  const uint32_t length = QvUtf8LengthOfUtf16(text);
  CheckSize(static_cast<size_t>(length) + 1);
  result.Install(NewBlock(AllocCapacity(length + 1)));
  QvUtf16ToUtf8(text, result.data_->text, length + 1);
  Recount(result.data_);
  return result;
}

QvString QvString::Borrow(const char* literal) {
  QvString result;
  if (literal == nullptr) return result;
  const size_t length = std::strlen(literal);
  CheckSize(length + 1);
  QvStringData* block = new (std::nothrow) QvStringData;
  if (block == nullptr) throw kQvExceptionNoMemory;
  block->refCount.store(1, std::memory_order_relaxed);
  block->capacity = 0;
  block->text = const_cast<char*>(literal);  // never written: capacity 0 forces a copy first
  Recount(block);
  result.data_ = block;
  return result;
}

// Null and empty text both leave an allocated empty block, so IsNull is false afterwards, unlike
// after Release.
void QvString::Assign(const char* text) {
  if (text == nullptr || text[0] == 0) {
    AllocBuffer(1);
    return;
  }
  if (data_ != nullptr && text == data_->text) return;
  // The new block is filled before the old one goes, so text may point
  // into this string's own text.
  Install(CopyBlock(text, std::strlen(text)));
}

void QvString::AssignString(const QvString& other) {
  if (&other == this) return;
  if (other.data_ == nullptr) {
    Release();
    return;
  }
  // A borrowed block is copied, not shared, so a copy does not depend on the literal's lifetime.
  if (other.data_->capacity == 0) {
    Install(CopyBlock(other.data_->text, static_cast<size_t>(other.data_->byteLength)));
    return;
  }
  if (other.data_ == data_) return;
  Retain(other.data_);
  Install(other.data_);
}

void QvString::Release() {
  Install(nullptr);
}

bool QvString::Equals(const QvString& other) const {
  // Null and allocated empty strings compare equal, since both have length 0.
  const uint32_t length = GetByteLength();
  return length == other.GetByteLength() && std::memcmp(CStr(), other.CStr(), length) == 0;
}

int32_t QvString::Compare(const QvString& other, bool ignoreCase) const {
  return CompareTexts(CStr(), other.CStr(), ignoreCase);
}

bool QvString::LessThan(const QvString& other) const {
  return CompareTexts(CStr(), other.CStr(), false) < 0;
}

int32_t QvString::FindFirstDot() const {
  int32_t index = 0;
  for (const char* p = CStr(); *p != 0; ++index) {
    uint32_t length;
    const uint16_t unit = QvUtf8Decode(p, &length);
    // A length of 0 means the bytes cannot be decoded; stopping here also keeps the loop from
    // standing still.
    if (length == 0) return -1;
    if (unit == '.') return index;
    p += length;
  }
  return -1;
}

int32_t QvString::ReverseFindChar(uint16_t unit) const {
  if (IsEmpty()) return -1;
  const char* start = data_->text;
  // From the end of the counted characters, so indices match the count even
  // when a stray byte cut the count short.
  const char* p = QvUtf8CharAt(start, GetCharCount());
  // The index starts one past the last character and drops with each step back: in "a.b" it goes
  // from 3 to 2 for "b", then to 1 for the dot.
  for (int32_t index = static_cast<int32_t>(GetCharCount()); p != nullptr;) {
    p = QvUtf8Prev(p, start);
    if (p == nullptr) return -1;
    --index;
    if (QvUtf8Decode(p, nullptr) == unit) return index;
  }
  return -1;
}

int32_t QvString::Find(const QvString& pattern) const {
  const uint32_t count = GetCharCount();
  const uint32_t patternCount = pattern.GetCharCount();
  // Refusing a pattern longer than the text also keeps the unsigned count - patternCount below
  // from wrapping.
  if (IsEmpty() || pattern.IsEmpty() || count == 0 || patternCount == 0 || patternCount > count) return -1;
  const char* p = data_->text;
  for (uint32_t index = 0; index <= count - patternCount; ++index) {
    if (MatchesAt(p, pattern.data_->text)) return static_cast<int32_t>(index);
    const int32_t length = QvUtf8SequenceLength(p);
    if (length == 0 || *p == 0) return -1;
    p += length;
  }
  return -1;
}

int32_t QvString::ReverseFind(const QvString& pattern) const {
  const uint32_t count = GetCharCount();
  const uint32_t patternCount = pattern.GetCharCount();
  if (IsEmpty() || pattern.IsEmpty() || count == 0 || patternCount == 0 || patternCount > count) return -1;
  const char* start = data_->text;
  // The last place where the pattern still fits: for "ab" in "abcab" this is 5 - 2 = 3, which
  // matches at once.
  int32_t index = static_cast<int32_t>(count - patternCount);
  for (const char* p = QvUtf8CharAt(start, static_cast<uint32_t>(index)); p != nullptr; --index) {
    if (MatchesAt(p, pattern.data_->text)) return index;
    p = QvUtf8Prev(p, start);
  }
  return -1;
}

QvString QvString::Left(uint32_t count) const {
  const char* text = CStr();
  const uint32_t keep = count < GetCharCount() ? count : GetCharCount();
  const size_t bytes = static_cast<size_t>(QvUtf8CharAt(text, keep) - text);
  QvString result;
  result.Install(CopyBlock(text, bytes));
  return result;
}

void QvString::Append(const char* text) {
  if (text == nullptr || text[0] == 0) return;
  const size_t length = std::strlen(text);
  const uint32_t old = GetByteLength();
  // Checked in size_t before the casts below; the 2 covers the terminator and the extra byte
  // Reserve adds.
  CheckSize(old + length + 2);
  // text may lie in this string's own block, which Reserve may replace.
  BlockHold hold(PointsInto(data_, text) ? data_ : nullptr);
  // If the hold took a reference, the count is above 1, so Reserve must move to a new block and
  // the source bytes stay intact while they are copied.
  Reserve(static_cast<uint32_t>(old + length + 1));
  std::memcpy(data_->text + old, text, length);
  data_->text[old + length] = 0;
  Recount(data_);
}

void QvString::AppendString(const QvString& other) {
  if (other.IsEmpty()) return;
  Append(other.data_->text);
}

void QvString::AppendPathSeparator() {
  Append("/");
}

// A count beyond the text's characters cuts nothing, though a shared or borrowed block is still
// replaced by a private one.
void QvString::Truncate(uint32_t count) {
  char* text = GetWritableBuffer();
  if (count <= GetCharCount()) {
    char* cut = const_cast<char*>(QvUtf8CharAt(text, count));
    *cut = 0;
  }
  Recount(data_);
}

// With 30 bytes kept and a two-byte sequence next, 32 exceeds the limit, so the cut falls at 30
// and the sequence is not split.
void QvString::TruncateBytes() {
  char* text = GetWritableBuffer();
  constexpr int32_t kLimit = 31;
  int32_t offset = 0;
  while (text[offset] != 0) {
    const int32_t length = QvUtf8SequenceLength(text + offset);
    // A stray byte ends the scan there too, so the limit always holds.
    if (length == 0 || offset + length > kLimit) {
      text[offset] = 0;
      break;
    }
    offset += length;
  }
  Recount(data_);
}

void QvString::Trim() {
  const char* text = CStr();
  int32_t first = -1;
  int32_t last = -1;
  int32_t index = 0;
  for (const char* p = text; *p != 0; ++index) {
    uint32_t length;
    const uint16_t unit = QvUtf8Decode(p, &length);
    if (length == 0) break;
    if (!IsTrimmed(unit)) {
      if (first < 0) first = index;
      last = index;
    }
    p += length;
  }
  if (first < 0) {
    Assign("");
    return;
  }
  // For " ab " first is 1 and last is 2: the copy starts as "ab " and is cut to 2 characters.
  // Working on a copy keeps text valid until the final assignment.
  QvString kept(QvUtf8CharAt(text, static_cast<uint32_t>(first)));
  kept.Truncate(static_cast<uint32_t>(last - first + 1));
  AssignString(kept);
}

bool QvString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = FormatV(format, args);
  va_end(args);
  return ok;
}

bool QvString::FormatV(const char* format, va_list args) {
  if (format == nullptr) return false;
  size_t size = 4096;
  char* buffer = static_cast<char*>(std::malloc(size));
  if (buffer == nullptr) return false;
  // Each pass formats from its own copy of the arguments.
  va_list pass;
  va_copy(pass, args);
  int needed = std::vsnprintf(buffer, size, format, pass);
  va_end(pass);
  // vsnprintf returns the full length without the terminator, so a result of 4096 or more did not
  // fit and is formatted again into needed + 1 bytes.
  if (needed >= 0 && static_cast<size_t>(needed) >= size) {
    std::free(buffer);
    size = static_cast<size_t>(needed) + 1;
    buffer = static_cast<char*>(std::malloc(size));
    if (buffer == nullptr) return false;
    va_copy(pass, args);
    needed = std::vsnprintf(buffer, size, format, pass);
    va_end(pass);
  }
  bool ok = needed >= 0 && static_cast<size_t>(needed) < size;
  if (ok) {
    // The exception is caught so that buffer is freed and failure is reported as false, with the
    // old text kept.
    try {
      Assign(buffer);
    } catch (eQvException) {
      ok = false;
    }
  }
  std::free(buffer);
  return ok;
}

// Discards the present text; Reserve is the call that keeps it. Failure throws, so the result is
// true whenever it returns.
bool QvString::AllocBuffer(uint32_t size) {
  CheckSize(size);
  Install(NewBlock(AllocCapacity(size)));
  return true;
}

bool QvString::Reserve(uint32_t size) {
  if (data_ == nullptr) return AllocBuffer(size);
  const uint32_t length = GetByteLength();
  const uint32_t need = (size > length ? size : length) + 1;
  CheckSize(need);
  // Writing in place needs an owned block, enough room and no other holder; failing one of these,
  // the text moves to a new block.
  if (data_->capacity != 0 && data_->capacity >= need &&
      data_->refCount.load(std::memory_order_acquire) == 1) {
    return true;
  }
  QvStringData* block = NewBlock(ReserveCapacity(need));
  std::memcpy(block->text, data_->text, length);
  block->byteLength = data_->byteLength;
  block->charCount = data_->charCount;
  Install(block);
  return true;
}

// After writing through the pointer the caller must call UpdateLengths, and must not copy the
// string in between, as the copy would share the block being written.
char* QvString::GetWritableBuffer() {
  if (data_ == nullptr) {
    Install(NewBlock(32));
    return data_->text;
  }
  if (data_->capacity != 0 && data_->refCount.load(std::memory_order_acquire) <= 1) return data_->text;
  const uint32_t capacity =
      data_->capacity != 0 ? data_->capacity : static_cast<uint32_t>(data_->byteLength) + 1;
  QvStringData* block = NewBlock(capacity);
  // Copies the whole capacity, not just the text, so bytes already placed behind the terminator
  // survive.
  std::memcpy(block->text, data_->text, capacity);
  block->byteLength = data_->byteLength;
  block->charCount = data_->charCount;
  Install(block);
  return data_->text;
}

void QvString::UpdateLengths() {
  if (data_ == nullptr) return;
  if (data_->capacity != 0) {
    // A writer that filled the whole block without a terminator gets one at
    // its last byte rather than a length that runs past it.
    if (std::memchr(data_->text, 0, data_->capacity) == nullptr) data_->text[data_->capacity - 1] = 0;
  }
  Recount(data_);
}

char16_t* QvString::ToWide() const {
  // Room for one 16-bit unit per counted character and the terminator: three characters take 4
  // units.
  const uint32_t units = GetCharCount() + 1;
  char16_t* wide = static_cast<char16_t*>(std::malloc(units * sizeof(char16_t)));
  if (wide == nullptr) throw kQvExceptionNoMemory;
  QvUtf8ToUtf16(CStr(), wide, units);
  return wide;
}
