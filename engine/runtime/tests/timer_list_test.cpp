/*
 * Drives a timer list by hand through explicit advance calls, with no real clock, and checks which
 * entries fire, when and in what order. Each test attaches Owner records to the fixture's list,
 * arms them and advances the time; noteFiring then appends a letter and the list's current time to
 * a shared log, so one string comparison covers both order and timing. Membership of the armed and
 * idle lists is checked by walking the links. The last two tests need no list: they cover an entry
 * initialised without one and the arithmetic on split 64-bit times.
 */
#include "engine/runtime/nodes/timer_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the low word first, whereas TorsaCore_Time is filled high word first; ms(0, 1) is
// therefore 2^32, not 1.
TorsaCore_Time ms(uint32_t low, uint32_t high = 0) {
  return TorsaCore_Time{high, low};
}

// Each entry notes its firings in a shared log, by letter, with the time.
struct Log {
  std::string text;
};

// Reached from the callback through the timer's user pointer. The list links run through the timer
// member itself, so an Owner must stay at its address while it is attached.
struct Owner {
  TorsaCore_Timer timer;
  Log* log;
  char letter;
  int fired;
  bool stopSelf;
};

// Reads the time from the entry's list, so it can only run for an entry that has one. A firing of
// 'a' at time 10 adds "a10 ". The optional stop comes last and happens while the list is still
// being advanced.
void noteFiring(TorsaCore_Timer* entry) {
  Owner* owner = static_cast<Owner*>(entry->user);
  ++owner->fired;
  owner->log->text += owner->letter;
  owner->log->text += std::to_string(entry->list->now.low);
  owner->log->text += ' ';
  if (owner->stopSelf) etimer_stop(entry);
}

struct TimerListFixture : ::testing::Test {
  TorsaCore_Timer_List list;
  Log log;
  void SetUp() override { ASSERT_EQ(etimer_listInit(&list), TORSACORE_OK); }
  void TearDown() override { etimer_listDestroy(&list); }

  // Also serves to initialise a stopped entry anew, which resets fired and stopSelf but leaves the
  // shared log as it is. A failed ASSERT in this helper or in advanceTo only leaves the helper;
  // the calling test goes on.
  void attach(Owner* owner, char letter) {
    owner->log = &log;
    owner->letter = letter;
    owner->fired = 0;
    owner->stopSelf = false;
    ASSERT_EQ(etimer_init(&owner->timer, &list, noteFiring, owner), TORSACORE_OK);
  }
  void advanceTo(uint32_t now) { ASSERT_EQ(etimer_listAdvance(&list, ms(now)), TORSACORE_OK); }
  // Compares node addresses; the list is circular, so coming back to the sentinel ends the walk,
  // at once if the list is empty.
  bool onList(const TorsaCore_List_Node* sentinel, const Owner& owner) {
    for (const TorsaCore_List_Node* n = sentinel->next; n != sentinel; n = n->next) {
      if (n == &owner.timer.links) return true;
    }
    return false;
  }
};

using EngineTimerList = TimerListFixture;

TEST_F(EngineTimerList, InitLeavesAnEnabledEmptyListAtTimeZero) {
  EXPECT_EQ(list.flags, 1u);
  EXPECT_EQ(etimer_compareTimes(list.now, ms(0)), 0);
  EXPECT_EQ(util_listCount(&list.armed), 0);
  EXPECT_EQ(util_listCount(&list.idle), 0);
}

TEST_F(EngineTimerList, AnInitialisedEntryWaitsIdleAndNeverFires) {
  Owner a;
  attach(&a, 'a');
  EXPECT_EQ(a.timer.flags, uint32_t{TORSACORE_TIMER_ENABLED});
  EXPECT_EQ(a.timer.reserved, 1);
  EXPECT_EQ(a.timer.list, &list);
  EXPECT_TRUE(onList(&list.idle, a));
  advanceTo(1000);
  EXPECT_EQ(a.fired, 0);
}

TEST_F(EngineTimerList, PeriodicEntryFiresEachPeriodAndALateAdvanceFiresOnce) {
  Owner a;
  attach(&a, 'a');
  ASSERT_EQ(etimer_startPeriodic(&a.timer, ms(10)), TORSACORE_OK);
  EXPECT_EQ(a.timer.flags,
            uint32_t{TORSACORE_TIMER_ENABLED | TORSACORE_TIMER_ARMED | TORSACORE_TIMER_PERIODIC});
  EXPECT_TRUE(onList(&list.armed, a));
  EXPECT_EQ(etimer_compareTimes(a.timer.due, ms(10)), 0);

  // 5 and 15 fall short of the due times 10 and 20, so they leave no trace in the log.
  for (uint32_t now : {5u, 10u, 15u, 20u, 30u}) advanceTo(now);
  EXPECT_EQ(log.text, "a10 a20 a30 ");

  // From 30 straight to 65: one firing, no catching up, re-armed from 65.
  advanceTo(65);
  EXPECT_EQ(log.text, "a10 a20 a30 a65 ");
  EXPECT_EQ(etimer_compareTimes(a.timer.due, ms(75)), 0);
  EXPECT_TRUE(onList(&list.armed, a));
}

TEST_F(EngineTimerList, AdvanceFromTenStraightToThirtyFiveFiresOnceAndNextIsDueAtFortyFive) {
  Owner a;
  attach(&a, 'a');
  etimer_startPeriodic(&a.timer, ms(10));
  advanceTo(10);
  advanceTo(35);
  EXPECT_EQ(log.text, "a10 a35 ");
  // The next due time counts from the advance, 35 + 10 = 45, and not from the missed one at 20.
  // The step to 44 shows that nothing fires one tick early.
  EXPECT_EQ(etimer_compareTimes(a.timer.due, ms(45)), 0);
  advanceTo(44);
  advanceTo(45);
  EXPECT_EQ(log.text, "a10 a35 a45 ");
}

TEST_F(EngineTimerList, EntriesDueTogetherFireInArmingOrder) {
  Owner a, b, c;
  attach(&a, 'a');
  attach(&b, 'b');
  attach(&c, 'c');
  // Armed c, a, b; c's earlier period puts it back at the tail after its first firing.
  etimer_startPeriodic(&c.timer, ms(10));
  etimer_startPeriodic(&a.timer, ms(20));
  etimer_startPeriodic(&b.timer, ms(20));
  advanceTo(10);
  // All three are due at 20, and their place on the armed list decides: a and b have stood there
  // since time 0, while c was put back behind them at 10.
  advanceTo(20);
  EXPECT_EQ(log.text, "c10 a20 b20 c20 ");
}

TEST_F(EngineTimerList, OneShotFiresOnceAndEndsIdle) {
  Owner a;
  attach(&a, 'a');
  // The tests hold the list lock around etimer_rearmAfter on a listed entry, whereas
  // etimer_startPeriodic and etimer_stop are called without it.
  os_mutexLock(&list.lock);
  etimer_rearmAfter(&a.timer, ms(7));
  os_mutexUnlock(&list.lock);
  EXPECT_EQ(a.timer.flags & TORSACORE_TIMER_PERIODIC, 0u);
  EXPECT_NE(a.timer.flags & TORSACORE_TIMER_ARMED, 0u);
  EXPECT_TRUE(onList(&list.armed, a));

  advanceTo(6);
  advanceTo(7);
  advanceTo(100);
  EXPECT_EQ(log.text, "a7 ");
  EXPECT_EQ(a.timer.flags & TORSACORE_TIMER_ARMED, 0u);
  EXPECT_TRUE(onList(&list.idle, a));
  EXPECT_FALSE(onList(&list.armed, a));
}

TEST_F(EngineTimerList, WithTheListDisabledDueEntriesMoveOnButNoCallbackRuns) {
  Owner periodic, oneShot;
  attach(&periodic, 'p');
  attach(&oneShot, 'o');
  etimer_startPeriodic(&periodic.timer, ms(10));
  os_mutexLock(&list.lock);
  etimer_rearmAfter(&oneShot.timer, ms(5));
  os_mutexUnlock(&list.lock);

  // The advance to 10 uses up the one-shot due at 5 and moves the periodic entry from 10 to 20,
  // both silently. Enabling the list again replays neither; only the firing at 20 is logged.
  list.flags &= ~uint32_t{TORSACORE_TIMER_LIST_ENABLED};
  advanceTo(10);
  EXPECT_EQ(log.text, "");
  EXPECT_EQ(etimer_compareTimes(periodic.timer.due, ms(20)), 0);
  EXPECT_TRUE(onList(&list.armed, periodic));
  EXPECT_TRUE(onList(&list.idle, oneShot));

  list.flags |= TORSACORE_TIMER_LIST_ENABLED;
  advanceTo(20);
  EXPECT_EQ(log.text, "p20 ");
}

TEST_F(EngineTimerList, AStoppedEntryNeverFiresEvenWhenStartedAgain) {
  Owner a;
  attach(&a, 'a');
  etimer_startPeriodic(&a.timer, ms(10));
  etimer_stop(&a.timer);
  EXPECT_EQ(a.timer.flags & (TORSACORE_TIMER_ENABLED | TORSACORE_TIMER_ARMED), 0u);
  EXPECT_FALSE(onList(&list.armed, a));
  EXPECT_FALSE(onList(&list.idle, a));
  advanceTo(50);
  EXPECT_EQ(a.fired, 0);

  // Starting it again arms it, but it stays disabled until it is initialised anew.
  etimer_startPeriodic(&a.timer, ms(10));
  EXPECT_TRUE(onList(&list.armed, a));
  advanceTo(60);
  EXPECT_EQ(a.fired, 0);
  // The entry is armed again at this point, so it has to come off the list before attach rewrites
  // its links. With the time at 60, the new period of 10 makes it due at 70.
  etimer_stop(&a.timer);
  attach(&a, 'a');
  etimer_startPeriodic(&a.timer, ms(10));
  advanceTo(70);
  EXPECT_EQ(log.text, "a70 ");
}

TEST_F(EngineTimerList, ACallbackMayStopItsOwnEntryAndTheWalkGoesOn) {
  Owner a, b, c;
  attach(&a, 'a');
  attach(&b, 'b');
  attach(&c, 'c');
  b.stopSelf = true;
  c.stopSelf = true;  // the last entry of the walk
  etimer_startPeriodic(&a.timer, ms(10));
  etimer_startPeriodic(&b.timer, ms(10));
  etimer_startPeriodic(&c.timer, ms(10));
  // b stops itself in the middle of the walk and c at its end, so the walk cannot rely on the
  // links of an entry whose callback has run. Only a is left for 20, and the lock count must be
  // back at 0.
  advanceTo(10);
  advanceTo(20);
  EXPECT_EQ(log.text, "a10 b10 c10 a20 ");
  EXPECT_EQ(util_listCount(&list.armed), 1);
  EXPECT_EQ(list.lock.count, 0);
}

TEST_F(EngineTimerList, PeriodZeroFiresOncePerAdvanceInsteadOfSpinning) {
  Owner zero, ten;
  attach(&zero, 'z');
  attach(&ten, 't');
  // Period 0 makes the entry due again at the very time it fired, so a walk that met it again
  // after re-arming would never end. At 10, t comes first because z went back to the tail at time
  // 0. The second advance to 10 fires only z, as t now waits for 20.
  etimer_startPeriodic(&zero.timer, ms(0));
  etimer_startPeriodic(&ten.timer, ms(10));
  advanceTo(0);
  EXPECT_EQ(log.text, "z0 ");
  advanceTo(10);
  EXPECT_EQ(log.text, "z0 t10 z10 ");
  advanceTo(10);
  EXPECT_EQ(log.text, "z0 t10 z10 z10 ");
  EXPECT_TRUE(onList(&list.armed, zero));
}

TEST_F(EngineTimerList, AOneShotReArmingItselfWithoutDelayWaitsForTheNextAdvance) {
  Owner a;
  attach(&a, 'a');
  struct Again {
    static void fire(TorsaCore_Timer* entry) {
      noteFiring(entry);
      etimer_rearmAfter(entry, ms(0));
    }
  };
  // Replaced after attach, which installs noteFiring; the user pointer still leads to the Owner,
  // so the new callback can call noteFiring itself.
  a.timer.callback = Again::fire;
  os_mutexLock(&list.lock);
  etimer_rearmAfter(&a.timer, ms(0));
  os_mutexUnlock(&list.lock);
  advanceTo(3);
  advanceTo(4);
  EXPECT_EQ(log.text, "a3 a4 ");
}

TEST(EngineTimer, AnEntryWithoutListChangesOnlyItsFlags) {
  TorsaCore_Timer entry;
  int user = 0;
  ASSERT_EQ(etimer_init(&entry, nullptr, noteFiring, &user), TORSACORE_OK);
  EXPECT_EQ(entry.links.next, nullptr);

  // ARMED is set by hand before each call so that its clearing can be seen. Without a list the
  // period and due time stay zero, yet etimer_startPeriodic still sets PERIODIC, and that flag
  // outlasts even etimer_stop.
  entry.flags |= TORSACORE_TIMER_ARMED;
  EXPECT_EQ(etimer_startPeriodic(&entry, ms(10)), TORSACORE_OK);
  EXPECT_EQ(entry.flags, uint32_t{TORSACORE_TIMER_ENABLED | TORSACORE_TIMER_PERIODIC});
  EXPECT_EQ(etimer_compareTimes(entry.period, ms(0)), 0);

  entry.flags |= TORSACORE_TIMER_ARMED;
  etimer_rearmAfter(&entry, ms(5));
  EXPECT_EQ(entry.flags, uint32_t{TORSACORE_TIMER_ENABLED | TORSACORE_TIMER_PERIODIC});
  EXPECT_EQ(etimer_compareTimes(entry.due, ms(0)), 0);

  entry.flags |= TORSACORE_TIMER_ARMED;
  etimer_move(&entry, 1);
  EXPECT_EQ(entry.flags & TORSACORE_TIMER_ARMED, 0u);

  etimer_stop(&entry);
  EXPECT_EQ(entry.flags, uint32_t{TORSACORE_TIMER_PERIODIC});
  EXPECT_EQ(entry.links.next, nullptr);
}

TEST(EngineTimer, TimesAddWithCarryAndCompareHighWordFirst) {
  struct AddCase {
    TorsaCore_Time a, b, sum;
  };
  // In the third row the low words give 0xFFFFFFF0 + 0x20 = 0x100000010, which leaves 0x10 and
  // carries 1, so the high word is 2 + 3 + 1 = 6.
  const AddCase adds[] = {
      {ms(10), ms(25), ms(35)},
      {ms(0xFFFFFFFFu), ms(1), ms(0, 1)},
      {ms(0xFFFFFFF0u, 2), ms(0x20, 3), ms(0x10, 6)},
      {ms(0xFFFFFFFFu, 0xFFFFFFFFu), ms(1), ms(0, 0)},  // wraps like any unsigned 64-bit count
  };
  for (const AddCase& c : adds) {
    TorsaCore_Time sum = etimer_addTimes(c.a, c.b);
    EXPECT_EQ(sum.high, c.sum.high);
    EXPECT_EQ(sum.low, c.sum.low);
  }

  struct CompareCase {
    TorsaCore_Time a, b;
    int32_t result;
  };
  // The results must be exactly 1, 0 or -1; a value with merely the right sign would fail.
  const CompareCase compares[] = {
      {ms(5), ms(5), 0},
      {ms(6), ms(5), 1},
      {ms(5), ms(6), -1},
      {ms(0, 1), ms(0xFFFFFFFFu), 1},  // the high word decides
      {ms(0xFFFFFFFFu), ms(0, 1), -1},
      {ms(0x80000000u), ms(1), 1},  // unsigned, not signed
      {ms(0, 0x80000000u), ms(0, 1), 1},
  };
  for (const CompareCase& c : compares) EXPECT_EQ(etimer_compareTimes(c.a, c.b), c.result);

  TorsaCore_Time t = ms(7, 9);
  etimer_zeroTime(&t);
  EXPECT_EQ(t.high, 0u);
  EXPECT_EQ(t.low, 0u);
}

}  // namespace
