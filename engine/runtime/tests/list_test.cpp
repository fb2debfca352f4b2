/*
 * Checks a circular doubly linked list whose head is a plain node linked to itself when empty, and
 * a singly linked free list. Both are intrusive: the links live in the caller's items, so nothing
 * is allocated and items must outlive their membership.
 */
#include "engine/runtime/memory/list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Item {
  // Must stay the first member: the pop loop casts a node pointer straight back to its Item.
  TorsaCore_List_Node link;
  char name;
};

TEST(EngineList, AppendKeepsArrivalOrderAndPopsFromTheFront) {
  TorsaCore_List_Node list;
  util_listInit(&list);
  EXPECT_EQ(util_listPopFront(&list), nullptr);
  EXPECT_EQ(util_listCount(&list), 0);

  Item a{{}, 'A'}, b{{}, 'B'}, c{{}, 'C'};
  for (Item* item : {&a, &b, &c}) util_listAppend(&list, &item->link);
  EXPECT_EQ(util_listCount(&list), 3);

  std::string popped;
  while (TorsaCore_List_Node* n = util_listPopFront(&list)) {
    popped += reinterpret_cast<Item*>(n)->name;
    EXPECT_EQ(n->next, nullptr);
    EXPECT_EQ(n->prev, nullptr);
  }
  EXPECT_EQ(popped, "ABC");
  EXPECT_EQ(list.next, &list);
  EXPECT_EQ(list.prev, &list);
}

TEST(EngineList, UnlinkFromTheMiddleAndTwiceIsHarmless) {
  TorsaCore_List_Node list;
  util_listInit(&list);
  Item a{{}, 'A'}, b{{}, 'B'}, c{{}, 'C'};
  for (Item* item : {&a, &b, &c}) util_listAppend(&list, &item->link);

  TorsaCore_List_Node* next = nullptr;
  EXPECT_EQ(util_listUnlinkNext(&b.link, &next), 0);
  EXPECT_EQ(next, &c.link);
  // The second unlink of the same node must leave its former neighbours joined and the count at 2.
  EXPECT_EQ(util_listUnlink(&b.link), 0);
  EXPECT_EQ(util_listCount(&list), 2);
  EXPECT_EQ(a.link.next, &c.link);
  EXPECT_EQ(c.link.prev, &a.link);
}

TEST(EngineList, FreePushLinksThroughTheFirstWord) {
  TorsaCore_Free_List free{0, nullptr};
  void* blocks[2][2] = {};
  util_freePush(&free, blocks[0]);
  util_freePush(&free, blocks[1]);
  EXPECT_EQ(free.count, 2);
  EXPECT_EQ(free.head, blocks[1]);
  // The newest block is the head, and its first word points to the one pushed before it.
  EXPECT_EQ(blocks[1][0], static_cast<void*>(blocks[0]));
  EXPECT_EQ(blocks[0][0], nullptr);
}

}  // namespace
