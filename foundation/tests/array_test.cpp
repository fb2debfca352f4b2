#include "foundation/qv_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/qv_string.h"

namespace {

std::vector<int> Items(const QvArray<int>& a) {
  std::vector<int> out;
  for (uint32_t i = 0; i < a.GetCount(); ++i) out.push_back(a[i]);
  return out;
}

void Fill(QvArray<int>& a, int count) {
  for (int i = 0; i < count; ++i) ASSERT_TRUE(a.Append(i));
}

TEST(QvArray, StartsWithABlockOfEight) {
  QvArray<int> a;
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetCapacity(), 8u);
  EXPECT_EQ(a.GetGrowBy(), 8u);
  Fill(a, 9);
  EXPECT_EQ(a.GetCapacity(), 16u);
  EXPECT_EQ(Items(a), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(QvArray, IndexFaultsThrowIndexRange) {
  QvArray<int> a;
  EXPECT_THROW(a[0], eQvException);
  Fill(a, 3);
  ASSERT_TRUE(a.RemoveAt(0));  // first = 1
  try {
    a[2];
    FAIL() << "no throw";
  } catch (eQvException e) {
    EXPECT_EQ(e, kQvExceptionIndexRange);
  }
  const QvArray<int>& c = a;
  EXPECT_THROW(c.GetAt(UINT32_MAX), eQvException);
  EXPECT_EQ(c[1], 2);
}

// Each case: elements appended, then removals by index, then the live window
// and the elements expected.
TEST(QvArray, WindowCases) {
  struct Case {
    const char* what;
    int fill;
    std::vector<uint32_t> removals;
    int appends;
    uint32_t first;
    uint32_t end;
    std::vector<int> items;
  } const cases[] = {
      {"remove the last", 5, {4}, 0, 0, 4, {0, 1, 2, 3}},
      {"remove the first", 5, {0}, 0, 1, 5, {1, 2, 3, 4}},
      {"front side is shorter", 5, {1}, 0, 1, 5, {0, 2, 3, 4}},
      {"tie moves the front", 5, {2}, 0, 1, 5, {0, 1, 3, 4}},
      {"back side is shorter", 5, {3}, 0, 0, 4, {0, 1, 2, 4}},
      {"full with free front: one slot reclaimed", 8, {0, 0}, 1, 1, 8, {2, 3, 4, 5, 6, 7, 0}},
      {"second append reclaims the last front slot", 8, {0, 0}, 2, 0, 8, {2, 3, 4, 5, 6, 7, 0, 1}},
      {"then it grows", 8, {0, 0}, 3, 0, 9, {2, 3, 4, 5, 6, 7, 0, 1, 2}},
      {"room at the end is used first", 5, {0}, 1, 1, 6, {1, 2, 3, 4, 0}},
  };
  for (const Case& c : cases) {
    QvArray<int> a;
    Fill(a, c.fill);
    for (uint32_t r : c.removals) ASSERT_TRUE(a.RemoveAt(r)) << c.what;
    for (int i = 0; i < c.appends; ++i) ASSERT_TRUE(a.Append(i)) << c.what;
    EXPECT_EQ(a.GetFirstIndex(), c.first) << c.what;
    EXPECT_EQ(a.GetEndIndex(), c.end) << c.what;
    EXPECT_EQ(Items(a), c.items) << c.what;
  }
}

TEST(QvArray, RemoveAtTheCountChangesNothing) {
  QvArray<int> a;
  Fill(a, 3);
  EXPECT_FALSE(a.RemoveAt(3));
  EXPECT_FALSE(a.RemoveAt(UINT32_MAX));
  EXPECT_EQ(Items(a), (std::vector<int>{0, 1, 2}));
  a.RemoveAll();
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetFirstIndex(), 0u);
  EXPECT_EQ(a.GetCapacity(), 8u);
}

TEST(QvArray, StringElementsAreReleasedAndCopiedInTheirSlots) {
  QvString keep("kept text");
  {
    QvArray<QvString> a;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(a.Append(keep));
    ASSERT_TRUE(a.RemoveAt(0));
    ASSERT_TRUE(a.RemoveAt(4));
    QvArray<QvString> b(a);
    EXPECT_EQ(b.GetFirstIndex(), a.GetFirstIndex());
    EXPECT_EQ(b.GetEndIndex(), a.GetEndIndex());
    EXPECT_EQ(b.GetCapacity(), a.GetCapacity());
    for (uint32_t i = 0; i < b.GetCount(); ++i) EXPECT_TRUE(b[i].SharesBlockWith(keep));
    QvArray<QvString> c;
    ASSERT_TRUE(c.Append(QvString("other")));
    c = b;
    EXPECT_EQ(c.GetCount(), 8u);
    c = c;  // NOLINT: self-assignment
    EXPECT_EQ(c.GetCount(), 8u);
  }
  // LeakSanitizer reports any string the arrays failed to release.
  EXPECT_STREQ(keep.CStr(), "kept text");
}

TEST(QvArray, AppendOfItsOwnElementWhileGrowing) {
  QvArray<QvString> a;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(a.Append(QvString(i == 0 ? "first" : "x")));
  ASSERT_TRUE(a.Append(a[0]));  // the block moves under the reference
  EXPECT_STREQ(a[8].CStr(), "first");
  ASSERT_TRUE(a.RemoveAt(1));
  ASSERT_TRUE(a.RemoveAt(0));
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(a.Append(QvString("y")));
  ASSERT_TRUE(a.Append(a[6]));  // full with a free front slot: elements move
  EXPECT_STREQ(a[a.GetCount() - 1].CStr(), "first");
}

int32_t CompareInts(const int& a, const int& b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

int32_t CompareByPointee(int* const& a, int* const& b) {
  return CompareInts(*a, *b);
}

TEST(QvArray, SortsMatchTheStandardSort) {
  std::mt19937 random(7);
  for (int size : {0, 1, 2, 3, 17, 100, 1000}) {
    for (int pattern = 0; pattern < 4; ++pattern) {
      std::vector<int> values(size);
      for (int i = 0; i < size; ++i) {
        values[i] = pattern == 0   ? static_cast<int>(random() % 50)  // many equal
                    : pattern == 1 ? i                                // ascending
                    : pattern == 2 ? size - i                         // descending
                                   : static_cast<int>(random());
      }
      QvArray<int> quick;
      QvArray<int> heap;
      ASSERT_TRUE(quick.Append(-1));  // a floating window: sort from index 1
      for (int v : values) {
        ASSERT_TRUE(quick.Append(v));
        ASSERT_TRUE(heap.Append(v));
      }
      quick.QuickSort(1, quick.GetCount(), CompareInts);
      heap.HeapSort(CompareInts);
      std::vector<int> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> expectQuick{-1};
      expectQuick.insert(expectQuick.end(), sorted.begin(), sorted.end());
      EXPECT_EQ(Items(quick), expectQuick) << size << " " << pattern;
      EXPECT_EQ(Items(heap), sorted) << size << " " << pattern;
    }
  }
}

TEST(QvArray, SortsPointerArraysByTheComparatorAndChecksTheRange) {
  int values[] = {5, 3, 9, 1};
  QvArray<int*> a;
  for (int& v : values) ASSERT_TRUE(a.Append(&v));
  a.QuickSort(0, 4, CompareByPointee);
  EXPECT_EQ(a[0], &values[3]);
  EXPECT_EQ(a[3], &values[2]);
  EXPECT_THROW(a.QuickSort(0, 5, CompareByPointee), eQvException);
  EXPECT_THROW(a.QuickSort(3, 2, CompareByPointee), eQvException);
  a.QuickSort(2, 2, CompareByPointee);  // an empty range
}

}  // namespace
