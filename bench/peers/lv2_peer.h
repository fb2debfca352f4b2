// An in-process LV2 host for measuring other projects' plug-ins beside our
// engine: lilv finds and instantiates a plug-in, which runs on the caller's
// thread with fixed-size blocks, every control at its default, empty atom
// sequences and a worker that does its work at once, inside the run that
// asks for it (a benchmark has no second thread to hand it to).
#pragma once

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The lilv world with every installed bundle, and the URID map the
// plug-ins share.
class Lv2World {
 public:
  Lv2World();
  ~Lv2World();
  Lv2World(const Lv2World&) = delete;
  Lv2World& operator=(const Lv2World&) = delete;

  LilvWorld* world() const { return world_; }
  LV2_URID Map(const char* uri);
  const char* Unmap(LV2_URID urid);
  LV2_URID_Map* map() { return &map_; }
  LV2_URID_Unmap* unmap() { return &unmap_; }

 private:
  LilvWorld* world_;
  std::mutex lock_;  // plug-ins may map from any thread
  std::vector<std::unique_ptr<std::string>> uris_;  // URID n is uris_[n - 1]
  LV2_URID_Map map_;
  LV2_URID_Unmap unmap_;
};

class Lv2Peer {
 public:
  // -> the running plug-in, or null with why it cannot run: not installed,
  // a required feature this host lacks, a port kind it cannot feed, or a
  // failed instantiation.
  static std::unique_ptr<Lv2Peer> Open(Lv2World& world, const std::string& uri, double rate, uint32_t block,
                                       std::string& why);
  ~Lv2Peer();
  Lv2Peer(const Lv2Peer&) = delete;
  Lv2Peer& operator=(const Lv2Peer&) = delete;

  size_t audioInputs() const { return audioIn_.size(); }
  size_t audioOutputs() const { return audioOut_.size(); }
  const std::string& name() const { return name_; }

  // Runs one block of at most the block size given to Open; in and out hold
  // one pointer per audio input and output.
  void Run(const float* const* in, float* const* out, uint32_t frames);

 private:
  struct AtomPort {
    uint32_t index;
    bool input;
    std::vector<uint64_t> buffer;  // 8-byte aligned, as atoms must be
  };

  Lv2Peer() = default;
  bool Setup(Lv2World& world, const LilvPlugin* plugin, double rate, uint32_t block, std::string& why);
  static LV2_Worker_Status ScheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data);
  static LV2_Worker_Status Respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data);
  void ResetAtoms();

  std::string name_;
  LilvInstance* instance_ = nullptr;
  const LV2_Worker_Interface* worker_ = nullptr;
  LV2_Worker_Schedule schedule_{};
  int32_t blockLength_ = 0;
  float sampleRate_ = 0.0f;
  LV2_URID atomSequence_ = 0;
  LV2_URID atomChunk_ = 0;
  std::vector<LV2_Options_Option> options_;
  std::vector<LV2_Feature> featureStore_;
  std::vector<const LV2_Feature*> features_;
  std::vector<float> controls_;  // one per port; only control ports read theirs
  std::vector<uint32_t> audioIn_, audioOut_;
  std::vector<AtomPort> atoms_;
  std::vector<std::vector<uint8_t>> responses_;  // the worker's answers for after the run
};
