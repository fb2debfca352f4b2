// The timer list of an engine context: control nodes that act over time own
// one entry each; the control step advances the list to the engine time and
// the list calls every entry that has come due. Timers are periodic: an entry
// that fires is re-armed one period after the advance that fired it.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/memory/list.h"
#include "engine/runtime/os/os_mutex.h"

// Milliseconds of rendered audio, an unsigned 64-bit count kept as two words.
struct TorsaCore_Time {
  uint32_t high;
  uint32_t low;
};

enum {
  TORSACORE_TIMER_LIST_ENABLED = 1u << 0,  // callbacks run only while set

  TORSACORE_TIMER_ENABLED = 1u << 0,  // the callback may run
  TORSACORE_TIMER_ARMED = 1u << 1,    // on the armed list
  TORSACORE_TIMER_PERIODIC = 1u << 2,
};

struct TorsaCore_Timer_List {
  TorsaCore_List_Node armed;  // waiting for their due time, in arming order
  TorsaCore_List_Node idle;   // attached but not armed
  TorsaCore_Time now;         // engine time of the last advance
  uint32_t flags;
  TorsaCore_Mutex lock;  // guards both lists and now
};

struct TorsaCore_Timer;
typedef void (*TorsaCore_Timer_Callback)(TorsaCore_Timer* entry);

// Lives inside its owner's state.
struct TorsaCore_Timer {
  TorsaCore_List_Node links;
  TorsaCore_Timer_List* list;  // null: never attached; operations then change flags only
  TorsaCore_Time due;
  TorsaCore_Time period;
  uint32_t flags;
  int32_t reserved;  // 1 after initialisation
  TorsaCore_Timer_Callback callback;
  void* user;  // the owning control node
};

TorsaCore_Result etimer_listInit(TorsaCore_Timer_List* list);
void etimer_listDestroy(TorsaCore_Timer_List* list);
// Stores the time as now and fires what is due, under the list lock.
TorsaCore_Result etimer_listAdvance(TorsaCore_Timer_List* list, TorsaCore_Time time);
// The walk alone, with now already stored; the caller holds the list lock.
void etimer_advance(TorsaCore_Timer_List* list);

// Enabled, unarmed, on the list's idle list (takes the list lock).
TorsaCore_Result etimer_init(TorsaCore_Timer* entry, TorsaCore_Timer_List* list,
                             TorsaCore_Timer_Callback callback, void* user);
// Periodic, due one period from now, at the tail of the armed list (takes the lock).
TorsaCore_Result etimer_startPeriodic(TorsaCore_Timer* entry, TorsaCore_Time period);
// Due after the delay from now, at the tail of the armed list; leaves the
// periodic bit alone. The caller holds the list lock.
void etimer_rearmAfter(TorsaCore_Timer* entry, TorsaCore_Time delay);
// Disabled and off both lists (takes the lock); only etimer_init enables it again.
void etimer_stop(TorsaCore_Timer* entry);
// To the tail of the armed list (armed non-zero) or of the idle list.
void etimer_move(TorsaCore_Timer* entry, int32_t armed);

TorsaCore_Time etimer_addTimes(TorsaCore_Time a, TorsaCore_Time b);
// -> 1 when a is later than b, 0 when equal, -1 when earlier.
int32_t etimer_compareTimes(TorsaCore_Time a, TorsaCore_Time b);
void etimer_zeroTime(TorsaCore_Time* time);
