/*
 * Pins down how a QvVariant converts, compares, copies and hands out its elements, mostly by
 * tables of values with their expected answers. The conversion rules come first, because
 * comparison and dictionary order build on them: a text key meets an integer key through that
 * integer's view. Later tests cover ownership, where texts are shared but containers are copied,
 * and access to missing members, where reading yields one shared Empty and writing lands either in
 * a new entry or in a scratch value. The last test repeats such access from several threads at
 * once.
 */
#include "foundation/qv_variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// Makes a String variant, even from a null pointer.
QvVariant Text(const char* text) {
  return QvVariant::FromCString(text);
}

// The expected answer of each conversion for one value. Table rows fill it by position, so a
// change in the order of the fields changes the meaning of every row.
struct Views {
  int8_t i8;
  uint8_t u8;
  int16_t i16;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  uint64_t u64;
  bool b;
  const char* text;
};

// The label is added to each failure, since all rows fail on the same lines.
void ExpectViews(const QvVariant& v, const Views& e, const char* what) {
  EXPECT_EQ(v.ToInt8(), e.i8) << what;
  EXPECT_EQ(v.ToUInt8(), e.u8) << what;
  EXPECT_EQ(v.ToInt16(), e.i16) << what;
  EXPECT_EQ(v.ToUInt16(), e.u16) << what;
  EXPECT_EQ(v.ToInt32(), e.i32) << what;
  EXPECT_EQ(v.ToUInt32(), e.u32) << what;
  EXPECT_EQ(v.ToInt64(), e.i64) << what;
  EXPECT_EQ(v.ToUInt64(), e.u64) << what;
  EXPECT_EQ(v.ToBool(), e.b) << what;
  EXPECT_STREQ(v.ToString().CStr(), e.text) << what;
  // A value without a text form, such as an array, must give an allocated empty string and not a
  // null one.
  EXPECT_FALSE(v.ToString().IsNull()) << what;
}

// An integer view gives the value if it fits the type and 0 if not, with no wrapping or clamping:
// 40000 reads as 0 through Int16. Floats give 0 in all integer views, even 2.5, and keep only
// their truth value and text.
TEST(QvVariant, ConversionTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  QvVariant array;
  array.MakeArray();
  QvVariant dictionary;
  dictionary.MakeDictionary();
  // Texts must be numbers as a whole, so "12ab" reads as 0. Their truth value is separate from the
  // signed views: "7" is true, but "-5" is false although its Int32 view is -5. Words count only
  // in certain spellings: "TRUE" is true, "tRUE" is not. The float 3.0e38 would need 39 digits
  // before its point and gives an empty text rather than a cut one.
  struct Case {
    const char* what;
    QvVariant value;
    Views views;
  } const cases[] = {
      {"UInt32 3e9",
       QvVariant(uint32_t{3000000000u}),
       {0, 0, 0, 0, 0, 3000000000u, 3000000000, 3000000000u, true, "3000000000"}},
      {"Int16 -1", QvVariant(int16_t{-1}), {-1, 0, -1, 0, -1, 0, -1, 0, true, "-1"}},
      {"Int8 -128", QvVariant(int8_t{-128}), {-128, 0, -128, 0, -128, 0, -128, 0, true, "-128"}},
      {"UInt8 255", QvVariant(uint8_t{255}), {0, 255, 255, 255, 255, 255, 255, 255, true, "255"}},
      {"UInt16 40000",
       QvVariant(uint16_t{40000}),
       {0, 0, 0, 40000, 40000, 40000, 40000, 40000, true, "40000"}},
      {"Int32 0", QvVariant(int32_t{0}), {0, 0, 0, 0, 0, 0, 0, 0, false, "0"}},
      {"Int64 min",
       QvVariant(std::numeric_limits<int64_t>::min()),
       {0, 0, 0, 0, 0, 0, std::numeric_limits<int64_t>::min(), 0, true, "-9223372036854775808"}},
      {"UInt64 2^63",
       QvVariant(uint64_t{1} << 63),
       {0, 0, 0, 0, 0, 0, 0, uint64_t{1} << 63, true, "9223372036854775808"}},
      {"Float 2.5", QvVariant(2.5f), {0, 0, 0, 0, 0, 0, 0, 0, true, "2.500000"}},
      {"Float 0", QvVariant(0.0f), {0, 0, 0, 0, 0, 0, 0, 0, false, "0.000000"}},
      {"Float NaN", QvVariant(nan), {0, 0, 0, 0, 0, 0, 0, 0, true, "nan"}},
      {"Float too long", QvVariant(3.0e38f), {0, 0, 0, 0, 0, 0, 0, 0, true, ""}},
      {"Bool true", QvVariant(true), {1, 1, 1, 1, 1, 1, 1, 1, true, "true"}},
      {"Bool false", QvVariant(false), {0, 0, 0, 0, 0, 0, 0, 0, false, "false"}},
      {"String 300", Text("300"), {0, 0, 300, 300, 300, 300, 300, 300, true, "300"}},
      {"String -5", Text("-5"), {-5, 0, -5, 0, -5, 0, -5, 0, false, "-5"}},
      {"String 12ab", Text("12ab"), {0, 0, 0, 0, 0, 0, 0, 0, false, "12ab"}},
      {"String 7", Text("7"), {7, 7, 7, 7, 7, 7, 7, 7, true, "7"}},
      {"String Yes", Text("Yes"), {0, 0, 0, 0, 0, 0, 0, 0, true, "Yes"}},
      {"String TRUE", Text("TRUE"), {0, 0, 0, 0, 0, 0, 0, 0, true, "TRUE"}},
      {"String tRUE", Text("tRUE"), {0, 0, 0, 0, 0, 0, 0, 0, false, "tRUE"}},
      {"String 0", Text("0"), {0, 0, 0, 0, 0, 0, 0, 0, false, "0"}},
      {"String no", Text("no"), {0, 0, 0, 0, 0, 0, 0, 0, false, "no"}},
      {"String ' yes'", Text(" yes"), {0, 0, 0, 0, 0, 0, 0, 0, false, " yes"}},
      {"String 2^64-1",
       Text("18446744073709551615"),
       {0, 0, 0, 0, 0, 0, 0, UINT64_MAX, true, "18446744073709551615"}},
      {"String empty", Text(""), {0, 0, 0, 0, 0, 0, 0, 0, false, ""}},
      {"Empty", QvVariant(), {0, 0, 0, 0, 0, 0, 0, 0, false, ""}},
      {"Array", array, {0, 0, 0, 0, 0, 0, 0, 0, false, ""}},
      {"Dictionary", dictionary, {0, 0, 0, 0, 0, 0, 0, 0, false, ""}},
  };
  for (const Case& c : cases) ExpectViews(c.value, c.views, c.what);
  EXPECT_EQ(QvVariant(2.5f).GetFloat(), 2.5f);
  // GetFloat reads a stored float and converts nothing, so an Int32 of 2 gives 0.
  EXPECT_EQ(QvVariant(int32_t{2}).GetFloat(), 0.0f);
}

TEST(QvVariant, CompareTable) {
  QvVariant array;
  array.MakeArray();
  // Integers compare by value across width and sign: -1 is below 2^63, which a plain cast to
  // unsigned would turn round. Against a text, the integer's own type decides how the text is
  // read. Against a bool, only truth counts, so true equals 7.
  struct Case {
    QvVariant a;
    QvVariant b;
    int32_t expect;    // a.Compare(b)
    // Stored separately because it is not always the negated result. Pairs that differ but have no
    // order, such as true and false or a float and an integer, give -1 both ways; an array gives
    // -1 even against itself.
    int32_t reversed;  // b.Compare(a)
  } const cases[] = {
      {QvVariant(), QvVariant(), 0, 0},
      {QvVariant(), QvVariant(int32_t{0}), -1, 1},
      {QvVariant(), Text(""), -1, 1},  // an allocated empty text is not Empty
      {QvVariant(int8_t{-1}), QvVariant(uint64_t{1} << 63), -1, 1},
      {QvVariant(uint64_t{1} << 63), QvVariant(uint64_t{(uint64_t{1} << 63) + 1}), -1, 1},
      {QvVariant(int64_t{-5}), QvVariant(uint8_t{3}), -1, 1},
      {QvVariant(int32_t{70000}), QvVariant(uint16_t{7}), 1, -1},
      {QvVariant(int16_t{9}), QvVariant(uint32_t{9}), 0, 0},
      {QvVariant(true), QvVariant(int32_t{7}), 0, 0},
      {QvVariant(true), QvVariant(int32_t{0}), -1, -1},
      {QvVariant(false), QvVariant(false), 0, 0},
      {QvVariant(true), QvVariant(false), -1, -1},
      {QvVariant(int32_t{300}), Text("300"), 0, 0},
      {QvVariant(int8_t{44}), Text("300"), 1, -1},  // the Int8 view of "300" is 0
      {QvVariant(int32_t{5}), Text("12"), -1, 1},
      {QvVariant(uint32_t{5}), Text("-1"), 1, -1},  // the UInt32 view of "-1" is 0
      {QvVariant(1.5f), QvVariant(2.5f), -1, 1},
      {QvVariant(1.5f), QvVariant(1.5f), 0, 0},
      {QvVariant(std::numeric_limits<float>::quiet_NaN()), QvVariant(1.0f), 0, 0},
      {QvVariant(1.5f), QvVariant(int32_t{1}), -1, -1},
      {Text("abc"), Text("abd"), -1, 1},
      {Text("abc"), Text("abc"), 0, 0},
      {Text(""), Text("a"), -1, 1},
      {Text("B"), Text("a"), -1, 1},  // no case folding
      {QvVariant(true), Text("1"), -1, -1},
      {array, array, -1, -1},
  };
  // Cases carry no label, so a failure is traced by its row number, counted from 0.
  int row = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Compare(c.b), c.expect) << "row " << row;
    EXPECT_EQ(c.b.Compare(c.a), c.reversed) << "row " << row;
    ++row;
  }
}

TEST(QvVariant, StringCopiesShareTextAndContainersCopyDeeply) {
  QvVariant s = Text("shared");
  QvVariant t(s);
  // Copying a String variant adds a user to the same text block instead of copying the characters.
  EXPECT_TRUE(s.GetString().SharesBlockWith(t.GetString()));

  QvVariant root;
  root.MakeDictionary();
  // Member first inserts an Empty entry, which MakeArray then turns into an array in place.
  root.Member("list").MakeArray();
  root.Member("list").GetArray()->Append(QvVariant(int32_t{1}));
  root.Member("name") = Text("amp");
  QvVariant copy(root);
  // The append reaches only the copy's own list: root stays at one element while copy has two.
  copy.Member("list").GetArray()->Append(QvVariant(int32_t{2}));
  EXPECT_EQ(root.MemberConst("list").GetCount(), 1u);
  EXPECT_EQ(copy.MemberConst("list").GetCount(), 2u);
  EXPECT_STREQ(copy.MemberConst("name").GetString().CStr(), "amp");

  QvBuffer bytes;
  ASSERT_TRUE(bytes.Append("abc", 3));
  QvVariant b(bytes);
  QvVariant bc(b);
  EXPECT_EQ(bc.GetCount(), 3u);
  // The two variants must hold distinct buffers with equal bytes.
  EXPECT_NE(bc.GetBuffer(), b.GetBuffer());
  EXPECT_EQ(std::memcmp(bc.GetBuffer()->GetData(), "abc", 3), 0);
}

TEST(QvVariant, AssignTakesAValueFromInsideItself) {
  QvVariant root;
  root.MakeDictionary();
  root.Member("inner").MakeDictionary();
  root.Member("inner").Member("x") = QvVariant(int32_t{5});
  // Assign has to secure the inner value before it frees the outer dictionary that owns it.
  // Afterwards x is a direct member of root.
  root.Assign(root.MemberConst("inner"));  // the source lives in the old payload
  EXPECT_EQ(root.GetType(), kQvVariantDictionary);
  EXPECT_EQ(root.MemberConst("x").ToInt32(), 5);
  // Self-assignment must not release the payload first, or the one member would be lost.
  root.Assign(root);
  EXPECT_EQ(root.GetCount(), 1u);
  QvVariant s = Text("text");
  s = QvVariant(int32_t{3});  // a string replaced by a scalar releases it
  EXPECT_EQ(s.ToInt32(), 3);
}

TEST(QvVariant, MemberInsertsButMemberConstNeverDoes) {
  QvVariant d;
  d.MakeDictionary();
  // Reading an absent name gives an Empty without adding an entry, so the count stays 0.
  const QvVariant& missing = d.MemberConst("absent");
  EXPECT_EQ(missing.GetType(), kQvVariantEmpty);
  EXPECT_EQ(d.GetCount(), 0u);
  // The reference leads into the dictionary itself: what is assigned through it below is what
  // later lookups find, at the same address.
  QvVariant& inserted = d.Member("present");
  EXPECT_EQ(inserted.GetType(), kQvVariantEmpty);
  EXPECT_EQ(d.GetCount(), 1u);
  inserted = QvVariant(int32_t{7});
  EXPECT_EQ(&d.Member("present"), &inserted);
  EXPECT_EQ(&d.MemberConst("present"), &inserted);
  EXPECT_EQ(d.MemberConst("present").ToInt32(), 7);
  EXPECT_EQ(d.MemberByKey(Text("present")).ToInt32(), 7);
  // MemberByKey inserts like Member does, which makes this Int32 key the second entry.
  EXPECT_EQ(d.MemberByKey(QvVariant(int32_t{1})).GetType(), kQvVariantEmpty);
  EXPECT_EQ(d.GetCount(), 2u);
  // Lookup is exact and case-sensitive.
  EXPECT_EQ(d.MemberConst("Present").GetType(), kQvVariantEmpty);

  QvVariantArray keys;
  keys.Append(QvVariant(true));  // emptied first
  d.GetKeys(keys);
  // A count of 3 would mean that GetKeys had added to the old contents instead of replacing them.
  ASSERT_EQ(keys.GetCount(), 2u);
  // The string reads as 0 through the Int32 view, so it orders first.
  EXPECT_STREQ(keys[0].GetString().CStr(), "present");
  EXPECT_EQ(keys[1].GetType(), kQvVariantInt32);
}

// Name lookups walk the tree without making a key; they must land where a
// lookup by the String variant of the same name lands, whatever the keys.
TEST(QvVariant, NameLookupsAgreeWithVariantKeys) {
  QvVariant d;
  d.MakeDictionary();
  // Insertion through this reference fills the very dictionary that the name lookups on d walk.
  QvVariantDictionary& dict = *d.GetDictionary();
  dict.Insert(QvVariant(int8_t{44}), QvVariant(int32_t{1}));
  dict.Insert(QvVariant(int32_t{5}), QvVariant(int32_t{2}));
  dict.Insert(QvVariant(uint32_t{7}), QvVariant(int32_t{3}));
  dict.Insert(QvVariant(uint64_t{1} << 63), QvVariant(int32_t{4}));
  dict.Insert(QvVariant(true), QvVariant(int32_t{5}));
  dict.Insert(QvVariant(1.5f), QvVariant(int32_t{6}));
  dict.Insert(QvVariant(), QvVariant(int32_t{7}));
  dict.Insert(Text(""), QvVariant(int32_t{8}));
  dict.Insert(Text("abc"), QvVariant(int32_t{9}));
  dict.Insert(Text("\xC3\xA9t\xC3\xA9"), QvVariant(int32_t{10}));
  // With these mixed keys Compare is no consistent order: true and a text are each below the
  // other. Where a search ends can then depend on the shape of the tree, so the test compares both
  // kinds of lookup with each other and not with a fixed answer.
  for (const char* name : {"5", "7", "44", "300", "-1", "", "abc", "abd", "ab", "\xC3\xA9t\xC3\xA9", "true",
                           "9223372036854775808", "0"}) {
    const QvVariant* byKey = dict.Find(Text(name));
    const QvVariant& byName = d.MemberConst(name);
    if (byKey == nullptr) {
      // The temporary variant has no elements, so its ElementAtConst gives the shared Empty, whose
      // address stays valid after the temporary is gone.
      EXPECT_EQ(&byName, &QvVariant().ElementAtConst(0)) << name;  // the shared Empty
    } else {
      EXPECT_EQ(&byName, byKey) << name;
    }
  }
  // Member on a name already there must not add an entry, while a new name adds exactly one, which
  // a String variant key finds as well.
  const uint32_t count = d.GetCount();
  EXPECT_EQ(d.Member("abc").ToInt32(), 9);
  EXPECT_EQ(d.GetCount(), count);
  d.Member("new");
  EXPECT_EQ(d.GetCount(), count + 1);
  EXPECT_NE(dict.Find(Text("new")), nullptr);
}

TEST(QvVariant, TheSharedEmptyStaysEmpty) {
  QvVariant scalar(int32_t{4});
  QvVariant array;
  array.MakeArray();
  array.GetArray()->Append(QvVariant(int32_t{1}));
  // Writes through the non-const paths of a variant that has no such
  // element or member land in a scratch value...
  scalar.Member("x") = Text("written");
  scalar.MemberByKey(QvVariant(int32_t{1})).MakeDictionary();
  scalar.ElementAt(0) = QvVariant(int32_t{9});
  array.ElementAt(5) = QvVariant(int32_t{9});
  // The write of 9 just before went to the scratch value, so that value must be Empty again each
  // time it is handed out.
  EXPECT_EQ(array.ElementAt(5).GetType(), kQvVariantEmpty);
  // ...and every reader still sees an Empty.
  for (const QvVariant* v : {&scalar.MemberConst("x"), &scalar.ElementAtConst(0), &array.ElementAtConst(5),
                             &array.ElementAtConst(1)}) {
    EXPECT_EQ(v->GetType(), kQvVariantEmpty);
    EXPECT_EQ(v->GetCount(), 0u);
  }
  // One and the same object serves different variants and both kinds of access.
  EXPECT_EQ(&scalar.MemberConst("x"), &array.ElementAtConst(9));
  EXPECT_EQ(array.ElementAt(0).ToInt32(), 1);
  EXPECT_EQ(array.ElementAtConst(0).ToInt32(), 1);
  // None of the writes turned the Int32 into a container or changed its value.
  EXPECT_EQ(scalar.ToInt32(), 4);
}

TEST(QvVariant, ClearContentsKeepsTheType) {
  QvVariant a;
  a.MakeArray();
  a.GetArray()->Append(QvVariant(int32_t{1}));
  a.ClearContents();
  EXPECT_EQ(a.GetType(), kQvVariantArray);
  EXPECT_EQ(a.GetCount(), 0u);

  QvVariant d;
  d.MakeDictionary();
  d.Member("k") = QvVariant(true);
  d.ClearContents();
  EXPECT_EQ(d.GetType(), kQvVariantDictionary);
  EXPECT_EQ(d.GetCount(), 0u);

  QvBuffer bytes;
  ASSERT_TRUE(bytes.Append("abcd", 4));
  QvVariant unlocked(bytes);
  unlocked.ClearContents();
  EXPECT_EQ(unlocked.GetCount(), 0u);
  EXPECT_EQ(unlocked.GetBuffer()->GetCapacity(), 256u);
  QvVariant locked(bytes);
  // The variant has its own copy of bytes, so the lock affects this buffer alone. ClearContents
  // then leaves all four bytes in place.
  locked.GetBuffer()->LockData();
  locked.ClearContents();
  EXPECT_EQ(locked.GetCount(), 4u);

  QvVariant s = Text("kept");
  // A String is not a container, so ClearContents does nothing to it.
  s.ClearContents();
  EXPECT_STREQ(s.GetString().CStr(), "kept");
  s.MakeArray();  // any type becomes an empty container
  EXPECT_EQ(s.GetType(), kQvVariantArray);
  // A new array has room for 8 elements before anything is appended.
  EXPECT_EQ(s.GetArray()->GetCapacity(), 8u);
}

TEST(QvVariant, EmptyCarriesItsPointerThroughCopies) {
  int object = 0;
  // The variant has type Empty but still carries an address, which copying and assignment must
  // bring along.
  QvVariant v = QvVariant::FromPointer(&object);
  QvVariant copy(v);
  QvVariant assigned;
  assigned = copy;
  EXPECT_EQ(assigned.GetType(), kQvVariantEmpty);
  EXPECT_EQ(assigned.GetPointer(), &object);
  // Compare ignores the pointer, so this value equals a plain Empty.
  EXPECT_EQ(assigned.Compare(QvVariant()), 0);
  EXPECT_EQ(QvVariant().GetPointer(), nullptr);
}

TEST(QvVariant, StringAccessorsGiveAllocatedEmptyText) {
  // GetString does not convert: the Int32 of 1 gives an empty text here, where ToString would give
  // "1".
  for (const QvVariant& v : {QvVariant(), QvVariant(int32_t{1}), Text(nullptr), Text("")}) {
    EXPECT_FALSE(v.GetString().IsNull());
    EXPECT_STREQ(v.GetString().CStr(), "");
  }
  EXPECT_EQ(Text(nullptr).GetType(), kQvVariantString);
}

TEST(QvVariant, VariantKeyedDictionaryOrdersByCompare) {
  QvVariantDictionary d;
  d.FindOrAdd(Text("b"), QvVariant(int32_t{2}));
  d.FindOrAdd(Text("a"), QvVariant(int32_t{1}));
  d.FindOrAdd(Text("c"), QvVariant(int32_t{3}));
  // The key exists, so the stored 1 comes back and the offered 9 is dropped.
  EXPECT_EQ(d.FindOrAdd(Text("a"), QvVariant(int32_t{9})).ToInt32(), 1);
  // A missing key gets an Empty value, and asking again must return that entry and not a second
  // one.
  QvVariant& inserted = d.GetOrInsert(Text("d"));
  EXPECT_EQ(inserted.GetType(), kQvVariantEmpty);
  EXPECT_EQ(&d.GetOrInsert(Text("d")), &inserted);
  std::string order;
  // The walk follows key order and not insertion order: b, a, c, d went in and "abcd" comes out.
  for (auto* n = d.First(); n != nullptr; n = d.Next(n)) order += n->key.GetString().CStr();
  EXPECT_EQ(order, "abcd");
}

// Readers on several threads reach the shared Empty and their own scratch
// values at once.
TEST(QvVariantThreads, SharedEmptyAndScratchUnderConcurrentReaders) {
  QvVariant d;
  d.MakeDictionary();
  d.Member("k") = QvVariant(int32_t{1});
  QvVariant scalar(int32_t{0});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&d, &scalar] {
      for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(d.MemberConst("missing").GetType(), kQvVariantEmpty);
        EXPECT_EQ(d.MemberConst("k").ToInt32(), 1);
        // This non-const call on a variant shared by four threads works only because scalar is no
        // dictionary: the text goes to the calling thread's scratch value. The same call on d
        // would insert into a tree that the others are reading.
        scalar.Member("x") = QvVariant::FromCString("scratch");
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Thousands of lookups of "missing" must not have added an entry.
  EXPECT_EQ(d.GetCount(), 1u);
}

}  // namespace
