// The parameter values a host hands to the next render call: the main
// thread queues them, the render thread takes them in the order queued.
// One writer and one reader; fixed storage, so the render side never
// allocates or waits.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/aax/aax_host_objects.h"

// One typed value as a synchronised parameter holds it.
class AAX_StandInValue final : public AAX_IParameterValue {
 public:
  enum class Type : uint8_t { kBool, kInt32, kFloat };
  AAX_StandInValue() = default;
  static AAX_StandInValue Bool(bool v);
  static AAX_StandInValue Int32(int32_t v);
  static AAX_StandInValue Float(float v);

  bool GetValueAsBool(bool* out) const override;
  bool GetValueAsInt32(int32_t* out) const override;
  bool GetValueAsFloat(float* out) const override;
  Type GetType() const { return type_; }

 private:
  Type type_ = Type::kFloat;
  bool b_ = false;
  int32_t i_ = 0;
  float f_ = 0.0f;
};

class AAX_SynchronizedValues {
 public:
  static constexpr uint32_t kCapacity = 1024;
  // Ids longer than this are cut.
  static constexpr uint32_t kIdBytes = 32;
  // The most values one render call receives; the rest wait for the next.
  static constexpr uint32_t kPerRender = 256;

  // Main thread. -> false when the queue is full (nothing queued)
  bool Push(AAX_CParamID id, const AAX_StandInValue& value);
  // Render thread: up to kPerRender values, oldest first, into Taken(),
  // which stays valid until the next Take. -> their count
  int32_t Take();
  const TParamValPair** Taken() { return pointers_; }
  // With the render thread stopped: drops every queued value.
  void Clear();

 private:
  struct Slot {
    char id[kIdBytes];
    AAX_StandInValue value;
  };
  Slot slots_[kCapacity];
  std::atomic<uint32_t> head_{0};  // next to take
  std::atomic<uint32_t> tail_{0};  // next to fill
  // What the last Take handed out.
  char takenIds_[kPerRender][kIdBytes];
  AAX_StandInValue takenValues_[kPerRender];
  TParamValPair pairs_[kPerRender];
  const TParamValPair* pointers_[kPerRender];
};
