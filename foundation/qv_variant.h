// QvVariant: the tagged value that carries settings, preferences, JSON
// documents, queued-call arguments and UI event payloads. It holds a scalar
// inline or owns a string, an array of variants, a dictionary from variants
// to variants, or a byte buffer. Reading it as another type never fails: a
// value that does not fit gives 0, text that is no number gives 0, and a
// missing element or member gives an Empty value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_string.h"

enum eQvVariantType : uint32_t {
  kQvVariantInt8 = 0,
  kQvVariantUInt8 = 1,
  kQvVariantInt16 = 2,
  kQvVariantUInt16 = 3,
  kQvVariantInt32 = 4,
  kQvVariantUInt32 = 5,
  kQvVariantInt64 = 6,
  kQvVariantUInt64 = 7,
  kQvVariantFloat = 8,
  kQvVariantEmpty = 9,
  kQvVariantString = 10,
  kQvVariantBool = 11,
  kQvVariantArray = 12,
  kQvVariantDictionary = 13,
  kQvVariantBuffer = 14,
};

class QvVariant;
typedef QvArray<QvVariant> QvVariantArray;
typedef QvDictionary<QvVariant, QvVariant> QvVariantDictionary;

class QvVariant {
 public:
  QvVariant() = default;  // Empty
  explicit QvVariant(int8_t value) : type_(kQvVariantInt8) { payload_.i8 = value; }
  explicit QvVariant(uint8_t value) : type_(kQvVariantUInt8) { payload_.u8 = value; }
  explicit QvVariant(int16_t value) : type_(kQvVariantInt16) { payload_.i16 = value; }
  explicit QvVariant(uint16_t value) : type_(kQvVariantUInt16) { payload_.u16 = value; }
  explicit QvVariant(int32_t value) : type_(kQvVariantInt32) { payload_.i32 = value; }
  explicit QvVariant(uint32_t value) : type_(kQvVariantUInt32) { payload_.u32 = value; }
  explicit QvVariant(int64_t value) : type_(kQvVariantInt64) { payload_.i64 = value; }
  explicit QvVariant(uint64_t value) : type_(kQvVariantUInt64) { payload_.u64 = value; }
  explicit QvVariant(float value) : type_(kQvVariantFloat) { payload_.f = value; }
  explicit QvVariant(bool value) : type_(kQvVariantBool) { payload_.b = value; }
  // A Buffer variant owning a copy of buffer; kQvExceptionNoMemory when the
  // copy cannot be made.
  explicit QvVariant(const QvBuffer& buffer);
  // Text goes through FromCString, never through the bool constructor.
  template <typename P>
  QvVariant(P*) = delete;
  QvVariant(std::nullptr_t) = delete;

  // A String variant with a new string copied from text (an allocated empty
  // string for null or empty text).
  static QvVariant FromCString(const char* text);
  // An Empty variant whose payload word carries a pointer for whoever set
  // it; copies keep it. It still orders as Empty.
  static QvVariant FromPointer(void* pointer);

  // Scalars are copied, owned payloads deeply (a String shares its text);
  // kQvExceptionNoMemory when a container cannot be copied.
  QvVariant(const QvVariant& other);
  QvVariant& operator=(const QvVariant& other) {
    Assign(other);
    return *this;
  }
  ~QvVariant();

  // Becomes a copy of other. The copy is made first, so other may live
  // inside this variant, and a throw leaves this variant unchanged.
  void Assign(const QvVariant& other);
  // Drop the payload and become an empty Array (growBy 8, capacity 8) or
  // an empty Dictionary.
  void MakeArray();
  void MakeDictionary();
  // Keeps the type: an Array loses its elements, a Dictionary its entries,
  // an unlocked Buffer is reset; everything else is left alone.
  void ClearContents();

  eQvVariantType GetType() const { return type_; }
  // Empty, or a String without text block; the two order alike.
  bool IsEmpty() const;

  bool ToBool() const;
  int8_t ToInt8() const;
  uint8_t ToUInt8() const;
  int16_t ToInt16() const;
  uint16_t ToUInt16() const;
  int32_t ToInt32() const;
  uint32_t ToUInt32() const;
  int64_t ToInt64() const;
  uint64_t ToUInt64() const;
  // The value of a Float variant, 0 for every other type (integers are not
  // converted to floats either way).
  float GetFloat() const { return type_ == kQvVariantFloat ? payload_.f : 0.0f; }
  // The pointer carried by FromPointer; null for every other type.
  void* GetPointer() const { return type_ == kQvVariantEmpty ? payload_.pointer : nullptr; }

  // A copy of a String's string; an allocated empty string otherwise.
  QvString GetString() const;
  // The text of a scalar; an allocated empty string for containers, Empty,
  // and texts that would not fit in 30 characters.
  QvString ToString() const;
  QvVariantArray* GetArray() const { return type_ == kQvVariantArray ? payload_.array : nullptr; }
  QvVariantDictionary* GetDictionary() const {
    return type_ == kQvVariantDictionary ? payload_.dictionary : nullptr;
  }
  QvBuffer* GetBuffer() const { return type_ == kQvVariantBuffer ? payload_.buffer : nullptr; }
  // Elements of an Array, entries of a Dictionary (by a walk), bytes of a
  // Buffer; 0 otherwise.
  uint32_t GetCount() const;
  // Empties out, then appends copies of a Dictionary's keys in key order.
  void GetKeys(QvVariantArray& out) const;

  // -1, 0 or 1: the order of variant dictionary keys.
  int32_t Compare(const QvVariant& other) const;

  // Element i of an Array. Out of range or not an Array: the const form
  // gives a shared Empty, which nobody can change; the other form gives a
  // scratch Empty of the calling thread, so a write through it is lost
  // rather than changing what every reader sees.
  QvVariant& ElementAt(uint32_t index);
  const QvVariant& ElementAtConst(uint32_t index) const;
  // The member under a String key made from name. A Dictionary inserts a
  // missing one as Empty; not a Dictionary: the scratch Empty as above.
  QvVariant& Member(const char* name);
  // The member, or the shared Empty; never inserts, so readers that share a
  // variant under a reader lock leave it unchanged. Allocates nothing.
  const QvVariant& MemberConst(const char* name) const;
  QvVariant& MemberByKey(const QvVariant& key);

 private:
  void Release();
  static QvVariant& Scratch();
  static const QvVariant& SharedEmpty();
  template <typename T>
  T IntegerView() const;
  // The value of an integer type, exactly.
  __int128 ExactValue() const;
  // Compare of a String variant holding text with other, without making
  // one: name lookups then allocate nothing.
  static int32_t CompareText(const char* text, const QvVariant& other);
  // (A template only so that this class can name the node type before the
  // dictionary of variants can be complete.)
  template <typename Dictionary>
  static typename Dictionary::Node* FindByName(const Dictionary& dictionary, const char* name);

  eQvVariantType type_ = kQvVariantEmpty;
  union Payload {
    int8_t i8;
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    float f;
    bool b;
    void* pointer;
    QvString* string;
    QvVariantArray* array;
    QvVariantDictionary* dictionary;
    QvBuffer* buffer;
  } payload_ = {.u64 = 0};
};

template <>
struct QvKeyOrder<QvVariant> {
  static bool Less(const QvVariant& a, const QvVariant& b) { return a.Compare(b) < 0; }
  static bool Equal(const QvVariant& a, const QvVariant& b) { return a.Compare(b) == 0; }
};
