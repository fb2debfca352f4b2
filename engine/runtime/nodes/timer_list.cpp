/*
 * Keeps timer entries on an armed or an idle list and fires the callbacks of due entries when the
 * clock is advanced. An entry starts out idle, is armed with a due time counted from the list's
 * current time, and is re-armed or parked by the walk before its callback runs. The list's lock
 * guards both lists and the time; etimer_advance, etimer_move and etimer_rearmAfter do not take it
 * and leave that to their caller.
 */
#include "engine/runtime/nodes/timer_list.h"

TorsaCore_Result etimer_listInit(TorsaCore_Timer_List* list) {
  util_listInit(&list->armed);
  util_listInit(&list->idle);
  etimer_zeroTime(&list->now);
  list->flags = TORSACORE_TIMER_LIST_ENABLED;
  return os_mutexInit(&list->lock);
}

void etimer_listDestroy(TorsaCore_Timer_List* list) {
  os_mutexDestroy(&list->lock);
  list->flags &= ~TORSACORE_TIMER_LIST_ENABLED;
}

TorsaCore_Result etimer_listAdvance(TorsaCore_Timer_List* list, TorsaCore_Time time) {
  TorsaCore_Result rc = os_mutexLock(&list->lock);
  if (rc != TORSACORE_OK) return rc;
  list->now = time;
  // Callbacks run inside this call, with the list's lock still held.
  etimer_advance(list);
  os_mutexUnlock(&list->lock);
  return TORSACORE_OK;
}

void etimer_advance(TorsaCore_Timer_List* list) {
  TorsaCore_List_Node* sentinel = &list->armed;
  // The walk ends with the entry that was last when it began. Entries re-armed
  // on the way go behind that one and wait for the next advance, so an entry
  // with period 0 (due again at once) fires once per advance instead of
  // keeping the walk going for ever.
  TorsaCore_List_Node* last = sentinel->prev;
  TorsaCore_List_Node* node = sentinel->next;
  while (node != sentinel) {
    // Read before etimer_move relinks the node, since afterwards its next pointer belongs to
    // another place or list.
    TorsaCore_List_Node* next = node->next;
    bool wasLast = node == last;
    // The cast holds only while links is the first member of TorsaCore_Timer.
    TorsaCore_Timer* entry = reinterpret_cast<TorsaCore_Timer*>(node);
    if (etimer_compareTimes(entry->due, list->now) <= 0) {
      if (entry->flags & TORSACORE_TIMER_PERIODIC) {
        // Counted from now, not from the old due time, so missed periods are dropped: with period
        // 10, due 100 and now 135, the entry fires once and is next due at 145.
        entry->due = etimer_addTimes(list->now, entry->period);
        etimer_move(entry, 1);
      } else {
        etimer_move(entry, 0);
      }
      // A disabled entry is still moved, only its callback is skipped. Because the move comes
      // first, an etimer_rearmAfter made by the callback is not overwritten.
      if ((list->flags & TORSACORE_TIMER_LIST_ENABLED) && (entry->flags & TORSACORE_TIMER_ENABLED)) {
        entry->callback(entry);
      }
    }
    if (wasLast) break;
    node = next;
  }
}

TorsaCore_Result etimer_init(TorsaCore_Timer* entry, TorsaCore_Timer_List* list,
                             TorsaCore_Timer_Callback callback, void* user) {
  entry->flags = TORSACORE_TIMER_ENABLED;
  util_nodeClear(&entry->links);
  entry->list = list;
  etimer_zeroTime(&entry->due);
  etimer_zeroTime(&entry->period);
  entry->reserved = 1;
  entry->callback = callback;
  entry->user = user;
  if (list != nullptr) {
    os_mutexLock(&list->lock);
    util_listAppend(&list->idle, &entry->links);
    os_mutexUnlock(&list->lock);
  }
  return TORSACORE_OK;
}

TorsaCore_Result etimer_startPeriodic(TorsaCore_Timer* entry, TorsaCore_Time period) {
  TorsaCore_Timer_List* list = entry->list;
  if (list == nullptr) {
    entry->flags = (entry->flags | TORSACORE_TIMER_PERIODIC) & ~TORSACORE_TIMER_ARMED;
    return TORSACORE_OK;
  }
  os_mutexLock(&list->lock);
  entry->flags |= TORSACORE_TIMER_PERIODIC;
  entry->period = period;
  // The first firing comes one full period after the list's current time, not at once.
  entry->due = etimer_addTimes(list->now, period);
  etimer_move(entry, 1);
  os_mutexUnlock(&list->lock);
  return TORSACORE_OK;
}

// Sets a single due time and leaves the period and the periodic flag alone, so a periodic entry
// returns to its usual period after that firing.
void etimer_rearmAfter(TorsaCore_Timer* entry, TorsaCore_Time delay) {
  if (entry->list == nullptr) {
    entry->flags &= ~TORSACORE_TIMER_ARMED;
    return;
  }
  entry->due = etimer_addTimes(entry->list->now, delay);
  etimer_move(entry, 1);
}

void etimer_stop(TorsaCore_Timer* entry) {
  const uint32_t cleared = ~static_cast<uint32_t>(TORSACORE_TIMER_ENABLED | TORSACORE_TIMER_ARMED);
  TorsaCore_Timer_List* list = entry->list;
  if (list == nullptr) {
    entry->flags &= cleared;
    return;
  }
  os_mutexLock(&list->lock);
  entry->flags &= cleared;
  // The entry ends up on neither list, so no later walk reaches it unless it is armed again.
  util_listUnlink(&entry->links);
  os_mutexUnlock(&list->lock);
}

void etimer_move(TorsaCore_Timer* entry, int32_t armed) {
  TorsaCore_Timer_List* list = entry->list;
  if (list == nullptr) {
    entry->flags &= ~TORSACORE_TIMER_ARMED;
    return;
  }
  util_listUnlink(&entry->links);
  if (armed != 0) {
    // Appending at the tail is what lets etimer_advance stop at the old last entry; the list is
    // therefore not sorted by due time.
    util_listAppend(&list->armed, &entry->links);
    entry->flags |= TORSACORE_TIMER_ARMED;
  } else {
    util_listAppend(&list->idle, &entry->links);
    entry->flags &= ~TORSACORE_TIMER_ARMED;
  }
}

TorsaCore_Time etimer_addTimes(TorsaCore_Time a, TorsaCore_Time b) {
  TorsaCore_Time sum;
  sum.low = a.low + b.low;
  // The low word wraps on overflow, and a sum smaller than a.low reveals the carry: 0xFFFFFFFF + 2
  // gives low 1 and adds 1 to high.
  sum.high = a.high + b.high + (sum.low < a.low ? 1u : 0u);
  return sum;
}

int32_t etimer_compareTimes(TorsaCore_Time a, TorsaCore_Time b) {
  if (a.high != b.high) return a.high > b.high ? 1 : -1;
  if (a.low != b.low) return a.low > b.low ? 1 : -1;
  return 0;
}

void etimer_zeroTime(TorsaCore_Time* time) {
  time->high = 0;
  time->low = 0;
}
