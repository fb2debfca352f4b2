// Timer entries of timer-driven nodes.
#include <cstring>

#include "engine/runtime/nodes/node_types.h"
#include "engine/runtime/nodes/timer_list.h"

namespace {

TorsaCore_Time millis(int32_t ms) {
  // The floor is applied before the cast, so -5 becomes 1 instead of a huge unsigned count.
  return {0, static_cast<uint32_t>(ms < 1 ? 1 : ms)};
}

}  // namespace

int32_t node_tickMs(const TorsaCore_Node* node) {
  int32_t tick = node->env != nullptr ? node->env->tickMs : 0;
  return tick < 1 ? 1 : tick;
}

void node_startTimer(TorsaCore_Node* node, TorsaCore_Timer* timer, TorsaCore_Timer_Callback callback,
                     int32_t periodMs) {
  TorsaCore_Timer_List* list = node->env != nullptr ? node->env->timers : nullptr;
  // Zeroing leaves the entry's list pointer null, which node_restartTimer and node_stopTimer test
  // before they touch the entry.
  if (list == nullptr) {
    std::memset(timer, 0, sizeof *timer);
    timer->callback = callback;
    timer->user = node;
    return;
  }
  // This must come first: it sets the list pointer and parks the entry as idle, and
  // etimer_startPeriodic then moves it to the armed list.
  etimer_init(timer, list, callback, node);
  etimer_startPeriodic(timer, millis(periodMs));
}

void node_restartTimer(TorsaCore_Timer* timer, int32_t periodMs) {
  if (timer->list == nullptr) return;
  etimer_startPeriodic(timer, millis(periodMs));
}

void node_stopTimer(TorsaCore_Timer* timer) {
  if (timer->list == nullptr) return;
  etimer_stop(timer);
}
