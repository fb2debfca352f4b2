/*
 * Implements a value that carries its own type: numbers and raw pointers lie directly in the
 * payload, while text, rectangles, points, sizes, colors and fonts are heap copies the variant
 * owns. type_ says which payload member is in use, so the two must change together. Clear and
 * CopyFrom switch over the same types, and a new heap type needs a case in both. Copying
 * duplicates the heap value; moving hands it over and leaves the source a null pointer variant.
 */
#include "gui/toolkit/core/zq_variant.h"

#include <cstring>

namespace {

// Only the source's own bytes: its length and the NUL.
char* DuplicateText(const char* text) {
  // The text must not be null. "abc" takes 4 bytes, allocated with new[] to match the delete[] in
  // Clear.
  const size_t bytes = std::strlen(text) + 1;
  char* copy = new char[bytes];
  std::memcpy(copy, text, bytes);
  return copy;
}

}  // namespace

ZqVariant::ZqVariant(ZqVariant&& other) noexcept : type_(other.type_), payload_(other.payload_) {
  // The source gives up the payload, so clearing it later does not free what this variant now
  // owns.
  other.type_ = kZqVariantPointer;
  other.payload_.wide = 0;
}

ZqVariant& ZqVariant::operator=(const ZqVariant& other) {
  // On self-assignment Clear would free the very value CopyFrom is about to read.
  if (&other != this) {
    // CopyFrom overwrites the payload without freeing it, so the old value has to go first.
    Clear();
    CopyFrom(other);
  }
  return *this;
}

ZqVariant& ZqVariant::operator=(ZqVariant&& other) noexcept {
  if (&other != this) {
    Clear();
    type_ = other.type_;
    payload_ = other.payload_;
    other.type_ = kZqVariantPointer;
    other.payload_.wide = 0;
  }
  return *this;
}

// Frees an owned value and leaves a null pointer variant, so a second call frees nothing. A raw
// pointer falls to the default case: its target is not owned and stays alive.
void ZqVariant::Clear() {
  switch (type_) {
    case kZqVariantString:
      delete[] payload_.text;
      break;
    case kZqVariantRect:
      delete payload_.rect;
      break;
    case kZqVariantPoint:
    // A size is stored as a point and shares its payload member; the type alone tells them apart.
    case kZqVariantSize:
      delete payload_.point;
      break;
    case kZqVariantColor:
      delete payload_.color;
      break;
    case kZqVariantFont:
      delete payload_.font;
      break;
    default:
      break;
  }
  type_ = kZqVariantPointer;
  payload_.wide = 0;
}

// Expects this variant to own nothing on entry.
void ZqVariant::CopyFrom(const ZqVariant& other) {
  type_ = other.type_;
  switch (other.type_) {
    case kZqVariantString:
      payload_.text = DuplicateText(other.payload_.text);
      break;
    case kZqVariantRect:
      payload_.rect = new ZqRect(*other.payload_.rect);
      break;
    case kZqVariantPoint:
    case kZqVariantSize:
      payload_.point = new ZqPoint(*other.payload_.point);
      break;
    case kZqVariantColor:
      payload_.color = new ZqColor(*other.payload_.color);
      break;
    case kZqVariantFont:
      payload_.font = new ZqFont(*other.payload_.font);
      break;
    default:
      // Numbers and raw pointers are copied as they are; after copying a raw pointer both variants
      // refer to the same object.
      payload_ = other.payload_;
      break;
  }
}

ZqVariant ZqVariant::FromInt8(int8_t value) {
  ZqVariant v;
  v.type_ = kZqVariantInt8;
  // Stored as its bit pattern: -1 becomes 0xFF, and the type records that it was signed.
  v.payload_.byte = static_cast<uint8_t>(value);
  return v;
}

ZqVariant ZqVariant::FromUInt8(uint8_t value) {
  ZqVariant v;
  v.type_ = kZqVariantUInt8;
  v.payload_.byte = value;
  return v;
}

ZqVariant ZqVariant::FromInt32(int32_t value) {
  ZqVariant v;
  v.type_ = kZqVariantInt32;
  // Kept in the unsigned member: -1 becomes 0xFFFFFFFF and converts back to -1.
  v.payload_.word = static_cast<uint32_t>(value);
  return v;
}

ZqVariant ZqVariant::FromUInt32(uint32_t value) {
  ZqVariant v;
  v.type_ = kZqVariantUInt32;
  v.payload_.word = value;
  return v;
}

ZqVariant ZqVariant::FromInt64(int64_t value) {
  ZqVariant v;
  v.type_ = kZqVariantInt64;
  v.payload_.wide = static_cast<uint64_t>(value);
  return v;
}

ZqVariant ZqVariant::FromUInt64(uint64_t value) {
  ZqVariant v;
  v.type_ = kZqVariantUInt64;
  v.payload_.wide = value;
  return v;
}

ZqVariant ZqVariant::FromFloat(float value) {
  ZqVariant v;
  v.type_ = kZqVariantFloat;
  v.payload_.real = value;
  return v;
}

// Sets no type, relying on a new variant already being of the pointer type. The caller keeps
// ownership of the target.
ZqVariant ZqVariant::FromPointer(void* value) {
  ZqVariant v;
  v.payload_.pointer = value;
  return v;
}

ZqVariant ZqVariant::FromString(const char* text) {
  ZqVariant v;
  // Null text gives the default variant, not one of string type, so DuplicateText is not handed a
  // null.
  if (!text) return v;
  v.type_ = kZqVariantString;
  v.payload_.text = DuplicateText(text);
  return v;
}

ZqVariant ZqVariant::FromRect(const ZqRect& value) {
  ZqVariant v;
  v.type_ = kZqVariantRect;
  v.payload_.rect = new ZqRect(value);
  return v;
}

ZqVariant ZqVariant::FromPoint(const ZqPoint& value) {
  ZqVariant v;
  v.type_ = kZqVariantPoint;
  v.payload_.point = new ZqPoint(value);
  return v;
}

ZqVariant ZqVariant::FromSize(const ZqPoint& value) {
  ZqVariant v;
  v.type_ = kZqVariantSize;
  v.payload_.point = new ZqPoint(value);
  return v;
}

ZqVariant ZqVariant::FromColor(const ZqColor& value) {
  ZqVariant v;
  v.type_ = kZqVariantColor;
  v.payload_.color = new ZqColor(value);
  return v;
}

ZqVariant ZqVariant::FromFont(const ZqFont& value) {
  ZqVariant v;
  v.type_ = kZqVariantFont;
  v.payload_.font = new ZqFont(value);
  return v;
}
