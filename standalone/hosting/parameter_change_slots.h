// Parameter changes on their way between threads, the latest value of each
// parameter kept: one slot per parameter, found by id through a map built at
// set-up, and a queue of the slots that hold a value not taken yet, each slot
// at most once, so the queue never overflows and a burst of edits never
// loses its newest value. One writer at a time (callers with several
// writers serialise them); one reader, which takes no lock. Nothing
// allocates after set-up.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class ParameterChangeSlots {
 public:
  struct Change {
    uint32_t id;
    double value;
  };

  // One slot per id (repeated ids share one); forgets every waiting change.
  // Not while a writer or the reader runs.
  void Setup(const std::vector<uint32_t>& ids);
  // Drops every waiting change. Not while a writer or the reader runs.
  void Clear();

  // Writer: keeps value as id's latest. False for an id without a slot.
  bool Write(uint32_t id, double value);
  // Reader: the oldest waiting change, with the latest value of its
  // parameter; false when none waits.
  bool Take(Change& change);

  size_t Capacity() const { return ids_.size(); }

 private:
  int32_t SlotOf(uint32_t id) const;

  std::vector<uint32_t> ids_;  // sorted; slot n holds ids_[n]
  std::unique_ptr<std::atomic<double>[]> values_;
  std::unique_ptr<std::atomic<bool>[]> waiting_;
  std::unique_ptr<std::atomic<uint32_t>[]> order_;  // ring of waiting slots
  std::atomic<uint64_t> written_{0};   // slots put in the ring
  std::atomic<uint64_t> taken_{0};     // slots taken from it
};
