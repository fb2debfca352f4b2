// ZqVariant: the tagged value a widget keeps in its property map. Numbers
// and pointers sit in the 8-byte payload; strings, rectangles, points,
// colours and fonts live on the heap, owned by the variant, and are copied
// deeply. Type 7 with a null pointer is the empty value.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

enum ZqVariantType : int32_t {
  kZqVariantInt8 = 0,
  kZqVariantUInt8 = 1,
  kZqVariantInt32 = 2,
  kZqVariantUInt32 = 3,
  kZqVariantInt64 = 4,
  kZqVariantUInt64 = 5,
  kZqVariantFloat = 6,
  kZqVariantPointer = 7,  // not owned; null is the empty value
  kZqVariantString = 8,   // NUL-terminated UTF-8
  kZqVariantRect = 9,
  kZqVariantPoint = 10,
  kZqVariantSize = 11,    // a ZqPoint holding a width and a height
  kZqVariantColor = 12,
  kZqVariantFont = 13,
};

class ZqVariant {
 public:
  ZqVariant() = default;
  ZqVariant(const ZqVariant& other) { CopyFrom(other); }
  ZqVariant(ZqVariant&& other) noexcept;
  ZqVariant& operator=(const ZqVariant& other);
  ZqVariant& operator=(ZqVariant&& other) noexcept;
  ~ZqVariant() { Clear(); }

  static ZqVariant FromInt8(int8_t value);
  static ZqVariant FromUInt8(uint8_t value);
  static ZqVariant FromInt32(int32_t value);
  static ZqVariant FromUInt32(uint32_t value);
  static ZqVariant FromInt64(int64_t value);
  static ZqVariant FromUInt64(uint64_t value);
  static ZqVariant FromFloat(float value);
  static ZqVariant FromPointer(void* value);
  // Null gives the empty value.
  static ZqVariant FromString(const char* text);
  static ZqVariant FromRect(const ZqRect& value);
  static ZqVariant FromPoint(const ZqPoint& value);
  static ZqVariant FromSize(const ZqPoint& value);
  static ZqVariant FromColor(const ZqColor& value);
  static ZqVariant FromFont(const ZqFont& value);

  ZqVariantType Type() const { return type_; }
  bool IsEmpty() const { return type_ == kZqVariantPointer && payload_.pointer == nullptr; }
  // Frees what the variant owns; it becomes the empty value.
  void Clear();

  // Each reads its own type and answers 0 or null for any other.
  int8_t Int8() const { return type_ == kZqVariantInt8 ? static_cast<int8_t>(payload_.byte) : 0; }
  uint8_t UInt8() const { return type_ == kZqVariantUInt8 ? payload_.byte : 0; }
  int32_t Int32() const { return type_ == kZqVariantInt32 ? static_cast<int32_t>(payload_.word) : 0; }
  uint32_t UInt32() const { return type_ == kZqVariantUInt32 ? payload_.word : 0; }
  int64_t Int64() const { return type_ == kZqVariantInt64 ? static_cast<int64_t>(payload_.wide) : 0; }
  uint64_t UInt64() const { return type_ == kZqVariantUInt64 ? payload_.wide : 0; }
  float Float() const { return type_ == kZqVariantFloat ? payload_.real : 0.0f; }
  void* Pointer() const { return type_ == kZqVariantPointer ? payload_.pointer : nullptr; }
  const char* String() const { return type_ == kZqVariantString ? payload_.text : nullptr; }
  const ZqRect* Rect() const { return type_ == kZqVariantRect ? payload_.rect : nullptr; }
  // Types 10 and 11 alike.
  const ZqPoint* Point() const {
    return type_ == kZqVariantPoint || type_ == kZqVariantSize ? payload_.point : nullptr;
  }
  const ZqColor* Color() const { return type_ == kZqVariantColor ? payload_.color : nullptr; }
  const ZqFont* Font() const { return type_ == kZqVariantFont ? payload_.font : nullptr; }

 private:
  union Payload {
    uint8_t byte;
    uint32_t word;
    uint64_t wide;
    float real;
    void* pointer;
    char* text;
    ZqRect* rect;
    ZqPoint* point;
    ZqColor* color;
    ZqFont* font;
  };

  void CopyFrom(const ZqVariant& other);

  ZqVariantType type_ = kZqVariantPointer;
  Payload payload_{.wide = 0};
};
