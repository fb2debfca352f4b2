// One try request, "Command_SetParameter", from the editor's bridge to the
// processor component's request handling and back, over the host kit's
// synchronous proxies (target: below 5 us). With messages from a host that
// recycles them, the loop must allocate nothing: the bridge's one token is
// made before it. With the host kit's own messages, which allocate, for
// comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/allocation_counter/allocation_counter.h"
#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/kit_object.h"
#include "plugin/vst3/processor_bridge_vst.h"
#include "plugin/vst3/request_handler.h"
#include "plugin/vst3/shell/param_value_bytes.h"

namespace {

using Steinberg::FIDString;
using Steinberg::int64;
using Steinberg::InterfacePtr;
using Steinberg::tresult;
using Steinberg::uint32;
using Steinberg::Vst::IAttributeList;
using Steinberg::Vst::IConnectionPoint;
using Steinberg::Vst::IMessage;

// An attribute list of a few small blobs in place.
class FixedAttributes : public IAttributeList {
 public:
  tresult queryInterface(const Steinberg::TUID, void**) override { return Steinberg::kNoInterface; }
  // The list is a member of its message and lives as long as it does, so references are not
  // counted: both calls answer one and nothing is ever freed here.
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult setInt(AttrID id, int64 value) override { return setBinary(id, &value, sizeof value); }
  tresult getInt(AttrID, int64&) override { return Steinberg::kResultFalse; }
  tresult setFloat(AttrID, double) override { return Steinberg::kNotImplemented; }
  tresult getFloat(AttrID, double&) override { return Steinberg::kResultFalse; }
  tresult setString(AttrID, const Steinberg::Vst::TChar*) override { return Steinberg::kNotImplemented; }
  tresult getString(AttrID, Steinberg::Vst::TChar*, uint32) override { return Steinberg::kResultFalse; }
  // Checks come before any change, so a refused call leaves the list as it was. An id may have at
  // most 39 characters, since the 40 bytes must also hold the terminator, and a blob at most 64
  // bytes.
  tresult setBinary(AttrID id, const void* data, uint32 size) override {
    if (id == nullptr || size > sizeof(Entry::data) || std::strlen(id) >= sizeof(Entry::id))
      return Steinberg::kOutOfMemory;
    // An id already present is overwritten in place and takes no second entry; only a ninth
    // distinct id finds the list full.
    Entry* entry = Find(id);
    if (entry == nullptr) {
      if (count_ == kEntries) return Steinberg::kOutOfMemory;
      entry = &entries_[count_++];
      std::strcpy(entry->id, id);
    }
    std::memcpy(entry->data, data, size);
    entry->size = size;
    return Steinberg::kResultOk;
  }
  // Hands out a pointer into the entry, not a copy. It holds good until the same id is set again
  // or the list is cleared and refilled, so a reader must finish with it before releasing the
  // message.
  tresult getBinary(AttrID id, const void*& data, uint32& size) override {
    const Entry* entry = Find(id);
    if (entry == nullptr) return Steinberg::kResultFalse;
    data = entry->data;
    size = entry->size;
    return Steinberg::kResultOk;
  }
  // Resetting the count is enough: Find looks only below count_, and setBinary writes id, data and
  // size of an entry before it is read again.
  void Clear() { count_ = 0; }

 private:
  struct Entry {
    char id[40];
    uint8_t data[64];
    uint32 size;
  };
  static constexpr int kEntries = 8;
  Entry* Find(AttrID id) {
    for (int i = 0; i < count_; ++i) {
      if (std::strcmp(entries_[i].id, id) == 0) return &entries_[i];
    }
    return nullptr;
  }
  Entry entries_[kEntries];
  int count_ = 0;
};

// A message that goes back to its pool instead of being freed.
class PooledMessage : public IMessage {
 public:
  tresult queryInterface(const Steinberg::TUID, void**) override { return Steinberg::kNoInterface; }
  uint32 addRef() override { return ++refs_; }
  // The last release empties the attributes, so the next taker starts with no leftovers of the
  // previous request. A count of zero is also what marks the message as free for TakeIfFree.
  uint32 release() override {
    if (--refs_ == 0) attributes_.Clear();
    return refs_;
  }
  FIDString getMessageID() override { return id_; }
  void setMessageID(FIDString id) override { id_ = id; }  // the bridge's ids are constants
  IAttributeList* getAttributes() override { return &attributes_; }
  // Leaves the count at one, the caller's own reference, just as a newly created object would
  // have. The count is a plain integer, so taking and releasing must stay on one thread.
  bool TakeIfFree() {
    if (refs_ != 0) return false;
    refs_ = 1;
    return true;
  }

 private:
  FIDString id_ = nullptr;
  FixedAttributes attributes_;
  uint32 refs_ = 0;
};

// Four messages held in place, the first free one handed out. When all four are still referenced
// Take gives null, and the pool must outlive every message taken from it.
class MessagePool {
 public:
  IMessage* Take() {
    for (PooledMessage& message : messages_) {
      if (message.TakeIfFree()) return &message;
    }
    return nullptr;
  }

 private:
  PooledMessage messages_[4];
};

// What the component's processor does for a parameter change, and nothing
// else.
class LeanProcessor : public IQvRequestProcessor {
 public:
  // The locks can be empty because requests arrive synchronously on the benchmark's own thread,
  // and nothing else touches the stored value.
  void LockForRequest() override {}
  void UnlockAfterRequest() override {}
  bool GetHostParamRow(int32_t, QvHostParamRow*) override { return false; }
  float ParamValueToHostValue(const QvHostParamRow&, const TorsaCore_Param_Value&) override { return 0; }
  int32_t HostToPluginParam(int32_t, float, int32_t*, TorsaCore_Param_Value*) override { return -4; }
  int32_t PluginToHostParam(int32_t, const TorsaCore_Param_Value&, int32_t*, float*) override { return -4; }
  // Keeps the value so that RoundTrip can check, after the loop, that the last change really
  // arrived.
  int32_t SetParameter(int32_t, const TorsaCore_Param_Value& value, int32_t) override {
    last = value;
    return 0;
  }
  int32_t GetParameter(int32_t, TorsaCore_Param_Value*) override { return -4; }
  int32_t GetParamGroupLastId(int32_t, int32_t) override { return -1; }
  void GetMidiAssigns(QvMidiAssignList* list) override { list->count = 0; }
  void StoreMidiAssigns(const QvMidiAssignList&) override {}
  void RebuildMidiMap() override {}
  int8_t GetLastControllerValue(uint8_t) override { return -1; }
  void HandleMidiCC(uint8_t, uint8_t) override {}
  int32_t LoadPresetFile(const QvString&) override { return -4; }
  int32_t SavePresetFile(const QvString&, const QvString&, int32_t) override { return -4; }
  void GetCurrentPreset(QvPresetInfo*, QvIRInfo*) override {}
  int32_t LoadUserIR(int32_t, const QvString&, const QvString&, bool) override { return -4; }
  int32_t GetRealTimeStatus(QvRealTimeStatus*) override { return 0; }
  void BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY&) override {}
  void PopExternalNotifications(QvExternalNotifications* out) override { out->count = 0; }

  TorsaCore_Param_Value last{};
};

// What both ends of the connection share: the peer they send to and the source of their messages.
// A null pool selects the host's own messages.
class Half : public Steinberg::Hosting::KitObject<IConnectionPoint>, public IQvMessageEndpoint {
 public:
  Half(Steinberg::Hosting::HostApplication* host, MessagePool* pool) : host_(host), pool_(pool) {}
  // The peer is stored as a bare pointer without a reference, so the two ends must be disconnected
  // before either is released.
  tresult connect(IConnectionPoint* other) override {
    peer_ = other;
    return Steinberg::kResultOk;
  }
  tresult disconnect(IConnectionPoint*) override {
    peer_ = nullptr;
    return Steinberg::kResultOk;
  }
  // Either source may fail and then gives null. A message from the pool carries one reference,
  // which its user gives back with release; that is what returns it to the pool.
  IMessage* AllocateMessage() override {
    if (pool_ != nullptr) return pool_->Take();
    void* made = nullptr;
    Steinberg::TUID cid;
    // createInstance takes the ids as plain byte arrays, and for a message the interface id serves
    // as class id too.
    std::memcpy(cid, IMessage::iid.data(), sizeof cid);
    return host_->createInstance(cid, cid, &made) == Steinberg::kResultOk ? static_cast<IMessage*>(made)
                                                                          : nullptr;
  }
  IConnectionPoint* GetPeer() override { return peer_; }

 private:
  Steinberg::Hosting::HostApplication* host_;
  MessagePool* pool_;
  IConnectionPoint* peer_ = nullptr;
};

// Receives the processor's answers and passes them to the bridge. The bridge is built with this
// object and so can only be set afterwards; it must be set before the first message, as notify
// does not test it.
class Controller : public Half {
 public:
  using Half::Half;
  tresult notify(IMessage* message) override {
    bridge->HandleMessageResponse(message);
    return Steinberg::kResultOk;
  }
  QvVarnholtPluginProcessorBridgeVST* bridge = nullptr;
};

// The processor is declared before the handler that points to it, so it is built first and
// destroyed last.
class Component : public Half {
 public:
  Component(Steinberg::Hosting::HostApplication* host, MessagePool* pool)
      : Half(host, pool), handler(this, 118) {
    handler.SetProcessor(&processor);
  }
  tresult notify(IMessage* message) override {
    // Stays the answer if the handler does not write one, so an unhandled message is not reported
    // as accepted.
    tresult answer = Steinberg::kResultFalse;
    handler.Notify(message, &answer);
    return answer;
  }
  LeanProcessor processor;
  QvVarnholtRequestHandler handler;
};

void RoundTrip(benchmark::State& state, bool recycledMessages) {
  auto host =
      InterfacePtr<Steinberg::Hosting::HostApplication>::adopt(new Steinberg::Hosting::HostApplication);
  // Declared before the two ends and the bridge, so it is destroyed after them and no message can
  // outlast its pool.
  MessagePool pool;
  MessagePool* messages = recycledMessages ? &pool : nullptr;
  auto controller = InterfacePtr<Controller>::adopt(new Controller(host.get(), messages));
  auto component = InterfacePtr<Component>::adopt(new Component(host.get(), messages));
  QvVarnholtPluginProcessorBridgeVST bridge(controller.get());
  controller->bridge = &bridge;
  Steinberg::Hosting::HostConnection connection(component.get(), controller.get());
  connection.connect();

  TorsaCore_Param_Value value = QvParamFloat(0.5f);
  // Sent before the count is taken: whatever the first request sets up, the bridge's token
  // included, stays out of the figures.
  if (bridge.SetParameter(0x1003, &value, 0) != 0) state.SkipWithError("the first request failed");
  const uint64_t before = CountedAllocations();
  for (auto _ : state) {
    // A new value for every trip, 0.5 then 1.5 then 2.5, so a stale value in the processor cannot
    // pass for the newest.
    value.value.f += 1.0f;
    benchmark::DoNotOptimize(bridge.SetParameter(0x1003, &value, 0));
  }
  // Averaged over the loop alone: 20 allocations in 10 trips would show as 2.
  state.counters["allocations_per_trip"] = benchmark::Counter(
      static_cast<double>(CountedAllocations() - before) / static_cast<double>(state.iterations()));
  state.counters["tokens"] = bridge.GetTokenCount();
  // An exact comparison is right here, since the value is carried across and not computed anew.
  if (component->processor.last.value.f != value.value.f) state.SkipWithError("a change was lost");
  // Must come before the smart pointers release the two ends, which hold bare pointers to their
  // peers.
  connection.disconnect();
}

void BM_TrySetParameterRoundTrip(benchmark::State& state) {
  RoundTrip(state, true);
}
BENCHMARK(BM_TrySetParameterRoundTrip);

void BM_TrySetParameterRoundTripHostKitMessages(benchmark::State& state) {
  RoundTrip(state, false);
}
BENCHMARK(BM_TrySetParameterRoundTripHostKitMessages);

}  // namespace
