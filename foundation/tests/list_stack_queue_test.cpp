/*
 * Tests the linked list, the stack and the fixed-size ring queue, mainly at their edges: empty,
 * one element, full and destroyed with items inside. List contents are read from both ends, so a
 * broken link in either direction is caught. Queue contents are read by draining, which also
 * compares the reported count with what can be popped. Items that own memory are left in the
 * containers so that a leak checker can see whether the destructors release them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/qv_list.h"
#include "foundation/qv_queue.h"
#include "foundation/qv_stack.h"
#include "foundation/qv_string.h"

namespace {

template <typename T>
std::vector<T> Forward(const QvList<T>& list) {
  std::vector<T> out;
  for (auto* n = list.GetHead(); n != nullptr; n = n->next) out.push_back(n->item);
  return out;
}

// Follows the prev links from the tail. Together with Forward it checks both chains, since a wrong
// prev would not show in a forward walk.
template <typename T>
std::vector<T> Backward(const QvList<T>& list) {
  std::vector<T> out;
  for (auto* n = list.GetTail(); n != nullptr; n = n->prev) out.push_back(n->item);
  return out;
}

TEST(QvList, AddsAtBothEndsAndRemovesTheHead) {
  QvList<int> list;
  list.AddTail(2);
  list.AddTail(3);
  list.AddHead(1);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list.RemoveHead(), 1);
  EXPECT_EQ(list.RemoveHead(), 2);
  // One node is left, so it must be head and tail at once, with no link back to the removed one.
  EXPECT_EQ(list.GetHead(), list.GetTail());
  EXPECT_EQ(list.GetHead()->prev, nullptr);
  EXPECT_EQ(list.RemoveHead(), 3);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetTail(), nullptr);
  try {
    list.RemoveHead();
    // FAIL returns from the test, so a missing exception is reported and the steps below are not
    // run on a list in doubt.
    FAIL() << "no throw";
  } catch (eQvException e) {
    EXPECT_EQ(e, kQvExceptionNoElement);
  }
  list.AddHead(9);  // an emptied list links again from both ends
  EXPECT_EQ(Backward(list), (std::vector<int>{9}));
}

TEST(QvList, RemovesANodeAnywhereKeepingTheLinks) {
  QvList<int> list;
  for (int i = 1; i <= 4; ++i) list.AddTail(i);
  // Middle, tail and head are removed in turn because each repairs different pointers; the last
  // removal below takes a node that is both ends.
  list.Remove(list.GetHead()->next);  // a middle node
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 1}));
  list.Remove(list.GetTail());
  list.Remove(list.GetHead());
  EXPECT_EQ(Forward(list), (std::vector<int>{3}));
  EXPECT_EQ(list.GetHead(), list.GetTail());
  EXPECT_EQ(list.GetHead()->prev, nullptr);
  EXPECT_EQ(list.GetHead()->next, nullptr);
  list.Remove(list.GetHead());
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetTail(), nullptr);
}

TEST(QvList, FreesItsNodesButNotPointees) {
  int pointee = 5;
  {
    QvList<int*> pointers;
    pointers.AddTail(&pointee);
    // The same stack address is stored twice, so a list that deleted its pointees would release
    // memory that never came from the heap.
    pointers.AddTail(&pointee);
  }
  EXPECT_EQ(pointee, 5);
  QvList<QvString> strings;  // nodes and their strings go with the list
  strings.AddTail(QvString("a"));
  strings.AddHead(QvString("b"));
  EXPECT_STREQ(strings.RemoveHead().CStr(), "b");
  strings.AddTail(QvString("c"));
  strings.RemoveAll();
  EXPECT_EQ(strings.GetCount(), 0);
  strings.AddTail(QvString("left for the destructor"));
}

TEST(QvStack, PushesAndPopsLastFirst) {
  QvStack<QvString> stack;
  EXPECT_TRUE(stack.IsEmpty());
  // Reading an empty stack throws for both Pop and Top, so callers have to test IsEmpty first or
  // catch.
  EXPECT_THROW(stack.Pop(), eQvException);
  EXPECT_THROW(stack.Top(), eQvException);
  stack.Push(QvString("one"));
  stack.Push(QvString("two"));
  EXPECT_EQ(stack.GetCount(), 2u);
  EXPECT_STREQ(stack.Top().CStr(), "two");
  EXPECT_STREQ(stack.Pop().CStr(), "two");
  EXPECT_STREQ(stack.Pop().CStr(), "one");
  EXPECT_EQ(stack.GetCount(), 0u);
  stack.Push(QvString("freed by the destructor"));
}

// The shape of the plug-in's notifications: the first member is what they
// are matched by.
struct Notify {
  int32_t what;
  int32_t a;
  int32_t b;
  int32_t c;
};

// Empties the queue and returns its items in the order they were posted.
std::vector<Notify> Drain(QvQueue<Notify>& queue) {
  std::vector<Notify> out;
  // Read once before the loop, because each Pop lowers the count and a live bound would stop
  // halfway.
  const int32_t count = queue.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    Notify n;
    EXPECT_TRUE(queue.Pop(n));
    out.push_back(n);
  }
  Notify n;
  // One more Pop must fail, which shows that the count did not fall short of the real content.
  EXPECT_FALSE(queue.Pop(n));
  return out;
}

TEST(QvQueue, HoldsOneLessThanItsCapacityAndWrapsAround) {
  QvQueue<Notify> queue(4);
  EXPECT_EQ(queue.GetCount(), 0);
  for (int round = 0; round < 3; ++round) {  // the ring wraps in later rounds
    EXPECT_TRUE(queue.Post({1, round, 0, 0}));
    EXPECT_TRUE(queue.Post({2, round, 0, 0}));
    EXPECT_TRUE(queue.Post({3, round, 0, 0}));
    // One slot of the ring stays unused, so four slots take three items. The refused fourth must
    // not disturb them, which the drain below confirms.
    EXPECT_FALSE(queue.Post({4, round, 0, 0}));
    EXPECT_EQ(queue.GetCount(), 3);
    const std::vector<Notify> out = Drain(queue);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(out[i].what, i + 1);
      // The round number is carried in the item so that one left over from an earlier round would
      // be noticed.
      EXPECT_EQ(out[i].a, round);
    }
    EXPECT_TRUE(queue.Post({9, 0, 0, 0}));  // shifts the ring by one
    Drain(queue);
  }
}

TEST(QvQueue, RingsTooSmallHoldNothing) {
  // A ring of one has only the slot that stays unused, and zero or negative capacities must be
  // refused just as quietly, for both ways of posting.
  for (int32_t capacity : {-3, 0, 1}) {
    QvQueue<Notify> queue(capacity);
    EXPECT_FALSE(queue.Post({1, 0, 0, 0})) << capacity;
    EXPECT_FALSE(queue.PostUnique({1, 0, 0, 0}, nullptr, true)) << capacity;
    EXPECT_EQ(queue.GetCount(), 0) << capacity;
  }
  QvQueue<Notify> two(2);
  EXPECT_TRUE(two.Post({1, 0, 0, 0}));
  EXPECT_FALSE(two.Post({2, 0, 0, 0}));
}

// Ignores the first member, so an item can be matched although its what differs.
bool SameA(const Notify& queued, const Notify& item) {
  return queued.a == item.a;
}

TEST(QvQueue, PostUniqueReplacesInPlaceOrPosts) {
  QvQueue<Notify> queue(8);
  ASSERT_TRUE(queue.Post({1, 10, 0, 0}));
  ASSERT_TRUE(queue.Post({2, 20, 0, 0}));
  ASSERT_TRUE(queue.Post({3, 30, 0, 0}));
  // Matched by the first member and replaced where it stood.
  EXPECT_TRUE(queue.PostUnique({2, 21, 7, 0}, nullptr, true));
  // Matched but kept.
  EXPECT_TRUE(queue.PostUnique({3, 31, 0, 0}, nullptr, false));
  // Matched by the caller's function.
  EXPECT_TRUE(queue.PostUnique({9, 10, 5, 0}, SameA, true));
  // No match: posted at the tail.
  EXPECT_TRUE(queue.PostUnique({4, 40, 0, 0}, nullptr, true));
  // The queue now holds 9, 2, 3 and 4 in that order. The first was 1 until SameA matched it on a =
  // 10, the second was overwritten in its place, and the third keeps a = 30 because replacing was
  // turned off, although that call also returned true.
  const std::vector<Notify> out = Drain(queue);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].what, 9);
  EXPECT_EQ(out[0].b, 5);
  EXPECT_EQ(out[1].a, 21);
  EXPECT_EQ(out[1].b, 7);
  EXPECT_EQ(out[2].a, 30);
  EXPECT_EQ(out[3].what, 4);
  // A full ring without a match refuses, as Post does.
  QvQueue<Notify> small(3);
  ASSERT_TRUE(small.Post({1, 0, 0, 0}));
  ASSERT_TRUE(small.Post({2, 0, 0, 0}));
  // The ring is full with two items, but replacing needs no new slot and still succeeds.
  EXPECT_TRUE(small.PostUnique({2, 5, 0, 0}, nullptr, true));
  EXPECT_FALSE(small.PostUnique({3, 0, 0, 0}, nullptr, true));
}

TEST(QvQueue, ReleasesQueuedItems) {
  QvQueue<QvString> queue(4);
  ASSERT_TRUE(queue.Post(QvString("left in the ring")));
  ASSERT_TRUE(queue.Post(QvString("popped")));
  QvString first;
  // Items leave in the order they were posted, so this takes the first string, and the one spelled
  // "popped" is still queued when the test ends.
  ASSERT_TRUE(queue.Pop(first));
  EXPECT_STREQ(first.CStr(), "left in the ring");
  // LeakSanitizer reports "popped" if the destructor left it behind.
}

}  // namespace
