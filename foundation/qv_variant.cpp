/*
 * Implements a tagged value whose type tag decides which union member is live and whether the
 * variant owns a heap object. Copying clones that object and Release deletes it, so the tag and
 * the pointer have to change together. Integer reads widen the stored number to 128 bits, then
 * check it against the wanted type and give 0 when it does not fit. Compare supplies the key order
 * of variant dictionaries, and name lookups walk the same tree through CompareText, so the two
 * must agree. Lookups that miss end in a shared constant or a per-thread scratch value.
 */
#include "foundation/qv_variant.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "foundation/qv_decimal.h"
#include "foundation/qv_utf8.h"

namespace {

// Relies on the enum numbering: the integer types hold 0 to 7 and the other types larger values,
// so a type that is not an integer must not be given a number below 8.
inline bool IsInteger(eQvVariantType type) {
  return type <= kQvVariantUInt64;
}

inline bool IsUnsigned(eQvVariantType type) {
  return type == kQvVariantUInt8 || type == kQvVariantUInt16 || type == kQvVariantUInt32 ||
         type == kQvVariantUInt64;
}

// The nothrow form reports a failed allocation as null, which becomes kQvExceptionNoMemory here.
// An exception from T's own copy constructor passes through unchanged, and the language then frees
// the block.
template <typename T>
T* NewOrThrow(const T& source) {
  T* copy = new (std::nothrow) T(source);
  if (copy == nullptr) throw kQvExceptionNoMemory;
  return copy;
}

template <typename T>
T* NewOrThrow() {
  T* made = new (std::nothrow) T();
  if (made == nullptr) throw kQvExceptionNoMemory;
  return made;
}

// The exact value of an integer type's payload, wide enough for every one.
typedef __int128 Wide;

int32_t Order(Wide a, Wide b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// Comparing in Wide keeps both limits exact: -1 is below the uint64_t minimum of 0 and 300 is
// above the uint8_t maximum of 255, with no sign conversion in between.
template <typename T>
bool InRange(Wide value) {
  return value >= static_cast<Wide>(std::numeric_limits<T>::min()) &&
         value <= static_cast<Wide>(std::numeric_limits<T>::max());
}

// Text read as an integer type: UInt64 parses unsigned, every other view
// signed, and a value outside the type gives 0.
template <typename T>
T TextView(const char* text) {
  Wide value;
  if constexpr (std::is_same_v<T, uint64_t>) {
    value = QvStringToUInt64(text);
  } else {
    value = QvStringToInt64(text);
  }
  return InRange<T>(value) ? static_cast<T>(value) : 0;
}

// Two texts unit by unit without folding, as QvString::Compare does it; an
// empty text is smaller than any other.
int32_t CompareUnits(const char* a, const char* b) {
  // A zero unit marks the end of a text, so a prefix sorts first: for "ab" and "abc" the third
  // round finds 0 against 'c' and returns -1.
  for (;;) {
    uint32_t lengthA;
    uint32_t lengthB;
    const uint16_t unitA = QvUtf8Decode(a, &lengthA);
    const uint16_t unitB = QvUtf8Decode(b, &lengthB);
    if (unitA == 0) return unitB == 0 ? 0 : -1;
    if (unitB == 0) return 1;
    if (unitA != unitB) return unitA < unitB ? -1 : 1;
    a += lengthA;
    b += lengthB;
  }
}

}  // namespace

// Callers pass variants by value in 16-byte slots.
static_assert(sizeof(QvVariant) == 16);

QvVariant::QvVariant(const QvBuffer& buffer) : type_(kQvVariantBuffer) {
  payload_.buffer = NewOrThrow(buffer);
}

QvVariant QvVariant::FromCString(const char* text) {
  QvVariant result;
  QvString* string = NewOrThrow<QvString>();
  // The result stays Empty until the text is in place, so its destructor would not free the string
  // when Assign throws; it has to be deleted here.
  try {
    string->Assign(text);
  } catch (...) {
    delete string;
    throw;
  }
  result.type_ = kQvVariantString;
  result.payload_.string = string;
  return result;
}

QvVariant QvVariant::FromPointer(void* pointer) {
  // The type stays Empty, so Release leaves the pointer alone and the lifetime of what it points
  // to remains with whoever set it.
  QvVariant result;
  result.payload_.pointer = pointer;
  return result;
}

// The initialiser list copies the raw payload word, which is all a scalar or a carried pointer
// needs; owning types then replace the borrowed pointer with an object of their own. If that
// allocation throws, the destructor does not run for the unfinished variant, so the object of
// other is not deleted through the borrowed pointer. A null payload in other becomes a fresh empty
// object here.
QvVariant::QvVariant(const QvVariant& other) : type_(other.type_), payload_(other.payload_) {
  switch (type_) {
    case kQvVariantString:
      payload_.string =
          other.payload_.string != nullptr ? NewOrThrow(*other.payload_.string) : NewOrThrow<QvString>();
      break;
    case kQvVariantArray:
      payload_.array =
          other.payload_.array != nullptr ? NewOrThrow(*other.payload_.array) : NewOrThrow<QvVariantArray>();
      break;
    case kQvVariantDictionary:
      payload_.dictionary = other.payload_.dictionary != nullptr ? NewOrThrow(*other.payload_.dictionary)
                                                                 : NewOrThrow<QvVariantDictionary>();
      break;
    case kQvVariantBuffer:
      payload_.buffer =
          other.payload_.buffer != nullptr ? NewOrThrow(*other.payload_.buffer) : NewOrThrow<QvBuffer>();
      break;
    default:
      break;  // scalars, and Empty with whatever its payload word carries
  }
}

QvVariant::~QvVariant() {
  Release();
}

// Deletes the owned object and nulls the pointer but leaves type_ as it is, so a second call
// deletes nothing. A caller that goes on using the variant as another type must set type_ and
// payload_ itself.
void QvVariant::Release() {
  switch (type_) {
    case kQvVariantString:
      delete payload_.string;
      payload_.string = nullptr;
      break;
    case kQvVariantArray:
      delete payload_.array;
      payload_.array = nullptr;
      break;
    case kQvVariantDictionary:
      delete payload_.dictionary;
      payload_.dictionary = nullptr;
      break;
    case kQvVariantBuffer:
      delete payload_.buffer;
      payload_.buffer = nullptr;
      break;
    default:
      break;
  }
}

void QvVariant::Assign(const QvVariant& other) {
  if (&other == this) return;
  QvVariant copy(other);
  // Nothing after this call may read other, which is destroyed here when it is an element of this
  // variant's own array.
  Release();
  type_ = copy.type_;
  payload_ = copy.payload_;
  copy.type_ = kQvVariantEmpty;  // the payload now belongs to this variant
}

void QvVariant::MakeArray() {
  // Allocated before Release, so a throw leaves the old contents in place; MakeDictionary keeps
  // the same order.
  QvVariantArray* array = NewOrThrow<QvVariantArray>();
  Release();
  type_ = kQvVariantArray;
  payload_.array = array;
}

void QvVariant::MakeDictionary() {
  QvVariantDictionary* dictionary = NewOrThrow<QvVariantDictionary>();
  Release();
  type_ = kQvVariantDictionary;
  payload_.dictionary = dictionary;
}

void QvVariant::ClearContents() {
  if (type_ == kQvVariantArray && payload_.array != nullptr) {
    payload_.array->RemoveAll();
  } else if (type_ == kQvVariantDictionary && payload_.dictionary != nullptr) {
    payload_.dictionary->RemoveAll();
  } else if (type_ == kQvVariantBuffer && payload_.buffer != nullptr && !payload_.buffer->IsLocked()) {
    payload_.buffer->Reset();
  }
}

bool QvVariant::IsEmpty() const {
  // A copy of a String without string holds a null string; both forms must
  // order alike, or a copied key would sort elsewhere than its original.
  return type_ == kQvVariantEmpty ||
         (type_ == kQvVariantString && (payload_.string == nullptr || payload_.string->IsNull()));
}

// The live union member is widened without loss, then checked against the range of T. An Int32 of
// -1 read as uint32_t therefore gives 0, not 4294967295, and a UInt8 of 200 read as int8_t gives 0
// as well. Text is handed to TextView with T, because uint64_t needs a different parser from the
// rest.
template <typename T>
T QvVariant::IntegerView() const {
  Wide value;
  switch (type_) {
    case kQvVariantInt8:
      value = payload_.i8;
      break;
    case kQvVariantUInt8:
      value = payload_.u8;
      break;
    case kQvVariantInt16:
      value = payload_.i16;
      break;
    case kQvVariantUInt16:
      value = payload_.u16;
      break;
    case kQvVariantInt32:
      value = payload_.i32;
      break;
    case kQvVariantUInt32:
      value = payload_.u32;
      break;
    case kQvVariantInt64:
      value = payload_.i64;
      break;
    case kQvVariantUInt64:
      value = payload_.u64;
      break;
    case kQvVariantBool:
      value = payload_.b ? 1 : 0;
      break;
    case kQvVariantString:
      return TextView<T>(payload_.string != nullptr ? payload_.string->CStr() : "");
    default:
      return 0;  // Float, Empty and containers have no integer view
  }
  return InRange<T>(value) ? static_cast<T>(value) : 0;
}

// Meant for integer types. The view chosen covers the whole range of the stored type, so the 0 for
// values that do not fit cannot occur: a UInt64 of 2^63 goes through uint64_t, an Int8 of -1
// through int64_t.
__int128 QvVariant::ExactValue() const {
  return IsUnsigned(type_) ? Wide(IntegerView<uint64_t>()) : Wide(IntegerView<int64_t>());
}

template <typename Dictionary>
typename Dictionary::Node* QvVariant::FindByName(const Dictionary& dictionary, const char* name) {
  // A null name searches for the empty text, the same key FromCString makes from null, so Member
  // looks for the key it would insert.
  if (name == nullptr) name = "";
  for (typename Dictionary::Node* node = dictionary.GetRoot(); node != nullptr;) {
    // The walk works only while CompareText orders a name just as Compare orders the String key
    // made from it; a change to one rule has to reach the other.
    const int32_t order = CompareText(name, node->key);
    if (order == 0) return node;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

int8_t QvVariant::ToInt8() const {
  return IntegerView<int8_t>();
}
uint8_t QvVariant::ToUInt8() const {
  return IntegerView<uint8_t>();
}
int16_t QvVariant::ToInt16() const {
  return IntegerView<int16_t>();
}
uint16_t QvVariant::ToUInt16() const {
  return IntegerView<uint16_t>();
}
int32_t QvVariant::ToInt32() const {
  return IntegerView<int32_t>();
}
uint32_t QvVariant::ToUInt32() const {
  return IntegerView<uint32_t>();
}
int64_t QvVariant::ToInt64() const {
  return IntegerView<int64_t>();
}
uint64_t QvVariant::ToUInt64() const {
  return IntegerView<uint64_t>();
}

bool QvVariant::ToBool() const {
  // Neither view alone covers every integer: -5 reads as 0 through uint64_t, and a UInt64 of 2^63
  // reads as 0 through int64_t. A value is zero only when both views say so.
  if (IsInteger(type_)) return IntegerView<int64_t>() != 0 || IntegerView<uint64_t>() != 0;
  switch (type_) {
    case kQvVariantFloat:
      return !(payload_.f == 0.0f);  // NaN is true
    case kQvVariantBool:
      return payload_.b;
    case kQvVariantString: {
      const char* text = payload_.string != nullptr ? payload_.string->CStr() : "";
      if (QvStringToUInt64(text) != 0) return true;
      // Reached only when the text gave no number other than 0. The match is exact, so "tRue" or
      // "yes " with a trailing space is false.
      for (const char* word : {"true", "True", "TRUE", "yes", "Yes", "YES"}) {
        if (std::strcmp(text, word) == 0) return true;
      }
      return false;
    }
    default:
      return false;
  }
}

QvString QvVariant::GetString() const {
  if (type_ == kQvVariantString && payload_.string != nullptr && !payload_.string->IsNull()) {
    return *payload_.string;
  }
  return QvString("");
}

QvString QvVariant::ToString() const {
  // Room for 30 characters and the terminator. The longest integers take 20, so only a Float can
  // exceed it: 1e25f needs 26 digits before the point and 7 characters after them, 33 in all, and
  // snprintf's return value exposes that below. A Float of 1.5 gives "1.500000".
  char text[31];
  int length;
  switch (type_) {
    case kQvVariantInt8:
      length = std::snprintf(text, sizeof text, "%d", payload_.i8);
      break;
    case kQvVariantInt16:
      length = std::snprintf(text, sizeof text, "%d", payload_.i16);
      break;
    case kQvVariantInt32:
      length = std::snprintf(text, sizeof text, "%d", payload_.i32);
      break;
    case kQvVariantUInt8:
      length = std::snprintf(text, sizeof text, "%u", payload_.u8);
      break;
    case kQvVariantUInt16:
      length = std::snprintf(text, sizeof text, "%u", payload_.u16);
      break;
    case kQvVariantUInt32:
      length = std::snprintf(text, sizeof text, "%u", payload_.u32);
      break;
    case kQvVariantInt64:
      length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(payload_.i64));
      break;
    case kQvVariantUInt64:
      length = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(payload_.u64));
      break;
    case kQvVariantFloat:
      length = std::snprintf(text, sizeof text, "%f", static_cast<double>(payload_.f));
      break;
    case kQvVariantBool:
      return QvString(payload_.b ? "true" : "false");
    case kQvVariantString:
      return GetString();
    default:
      return QvString("");
  }
  if (length < 0 || length > 30) return QvString("");
  return QvString(text);
}

uint32_t QvVariant::GetCount() const {
  if (type_ == kQvVariantArray && payload_.array != nullptr) return payload_.array->GetCount();
  if (type_ == kQvVariantDictionary && payload_.dictionary != nullptr) return payload_.dictionary->GetCount();
  if (type_ == kQvVariantBuffer && payload_.buffer != nullptr) {
    return static_cast<uint32_t>(payload_.buffer->GetLength());
  }
  return 0;
}

void QvVariant::GetKeys(QvVariantArray& out) const {
  // Cleared before the type test, so a variant that is not a Dictionary yields an empty list
  // rather than the caller's old keys.
  out.RemoveAll();
  const QvVariantDictionary* dictionary = GetDictionary();
  if (dictionary == nullptr) return;
  for (QvVariantDictionary::Node* node = dictionary->First(); node != nullptr;
       node = QvVariantDictionary::Next(node)) {
    out.Append(node->key);  // a key that cannot be appended is skipped
  }
}

int32_t QvVariant::Compare(const QvVariant& other) const {
  const bool empty = IsEmpty();
  const bool otherEmpty = other.IsEmpty();
  // Settles every case with an empty side. Past this line a String on either side has a non-null
  // string, which is why the code below reads payload_.string without a test.
  if (empty || otherEmpty) return empty && otherEmpty ? 0 : empty ? -1 : 1;

  const eQvVariantType a = type_;
  const eQvVariantType b = other.type_;
  if (a == kQvVariantString) return CompareText(payload_.string->CStr(), other);
  // Integers compare by value across widths, so an Int32 of 5 and a UInt8 of 5 count as the same
  // dictionary key.
  if (IsInteger(a) && IsInteger(b)) {
    // Exact comparison of the two values. It gives what the stepwise rule
    // gives: unsigned between two UInt64, a UInt64 above INT64_MAX larger
    // than any other code, and otherwise the int64 views.
    return Order(ExactValue(), other.ExactValue());
  }
  if ((a == kQvVariantBool && (b == kQvVariantBool || IsInteger(b))) ||
      (b == kQvVariantBool && IsInteger(a))) {
    return ToBool() == other.ToBool() ? 0 : -1;
  }
  // The sides are swapped and the sign turned back: for the integer 5 against the text "7",
  // CompareText sees 7 against 5 and gives 1, so the result is -1.
  if (IsInteger(a) && b == kQvVariantString) return -CompareText(other.payload_.string->CStr(), *this);
  if (a == kQvVariantFloat && b == kQvVariantFloat) {
    return payload_.f < other.payload_.f ? -1 : payload_.f > other.payload_.f ? 1 : 0;
  }
  return -1;
}

int32_t QvVariant::CompareText(const char* text, const QvVariant& other) {
  // Even the empty text sorts after Empty, because text stands for a String that has a text block,
  // and IsEmpty does not count such a String as empty.
  if (other.IsEmpty()) return 1;
  if (other.type_ == kQvVariantString) return CompareUnits(text, other.payload_.string->CStr());
  if (!IsInteger(other.type_)) return -1;
  // The text is read through the integer side's own view; differing values
  // order by number, so the order stays antisymmetric.
  Wide t;
  // The integer's type picks the parser and the range. The text "12" against an Int8 of 12 gives
  // 0, so FindByName treats that integer key as a match for the name "12".
  switch (other.type_) {
    case kQvVariantInt8:
      t = TextView<int8_t>(text);
      break;
    case kQvVariantUInt8:
      t = TextView<uint8_t>(text);
      break;
    case kQvVariantInt16:
      t = TextView<int16_t>(text);
      break;
    case kQvVariantUInt16:
      t = TextView<uint16_t>(text);
      break;
    case kQvVariantInt32:
      t = TextView<int32_t>(text);
      break;
    case kQvVariantUInt32:
      t = TextView<uint32_t>(text);
      break;
    case kQvVariantInt64:
      t = TextView<int64_t>(text);
      break;
    default:
      t = TextView<uint64_t>(text);
      break;
  }
  return Order(t, other.ExactValue());
}

const QvVariant& QvVariant::SharedEmpty() {
  // A local static is initialised once even when several threads arrive together, so concurrent
  // readers need no lock of their own to obtain it.
  static const QvVariant empty;
  return empty;
}

// Each call wipes the one value of this thread, so a reference from an earlier miss sees its
// contents vanish at the next. Release keeps the type and does not touch a carried pointer, hence
// the two resets after it.
QvVariant& QvVariant::Scratch() {
  static thread_local QvVariant scratch;
  scratch.Release();
  scratch.type_ = kQvVariantEmpty;
  scratch.payload_.u64 = 0;
  return scratch;
}

QvVariant& QvVariant::ElementAt(uint32_t index) {
  QvVariantArray* array = GetArray();
  // The array is not grown: with 3 elements, index 3 already gives the scratch value.
  if (array == nullptr || index >= array->GetCount()) return Scratch();
  return (*array)[index];
}

const QvVariant& QvVariant::ElementAtConst(uint32_t index) const {
  const QvVariantArray* array = GetArray();
  if (array == nullptr || index >= array->GetCount()) return SharedEmpty();
  return (*array)[index];
}

QvVariant& QvVariant::Member(const char* name) {
  QvVariantDictionary* dictionary = GetDictionary();
  if (dictionary == nullptr) return Scratch();
  QvVariantDictionary::Node* node = FindByName(*dictionary, name);
  // The key variant is built only on a miss, so finding an existing member allocates nothing.
  if (node == nullptr) node = dictionary->Insert(FromCString(name), QvVariant());
  return node->value;
}

const QvVariant& QvVariant::MemberConst(const char* name) const {
  const QvVariantDictionary* dictionary = GetDictionary();
  if (dictionary == nullptr) return SharedEmpty();
  const QvVariantDictionary::Node* node = FindByName(*dictionary, name);
  // Both arms are lvalues, so the conditional yields a reference to the stored value or the shared
  // one, not to a temporary.
  return node != nullptr ? node->value : SharedEmpty();
}

// The key goes to the dictionary as a variant, so it can be an integer, where Member always makes
// a String key.
QvVariant& QvVariant::MemberByKey(const QvVariant& key) {
  QvVariantDictionary* dictionary = GetDictionary();
  if (dictionary == nullptr) return Scratch();
  return dictionary->GetOrInsert(key);
}
