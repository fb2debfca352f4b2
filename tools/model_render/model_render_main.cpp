// iw_model_render: renders catalogue models through an engine instance made
// on streams over Resources.bin, for checks in python.
//
//   iw_model_render render [--meter] [--tempo BPM] RESOURCES MODEL_ID IN.f32 OUT.wav [INDEX=VALUE...]
//       [--cabinets=PACKAGE] [--ir=N:IR.f32...]
//     places the model where its kind may stand, gives it the values, loads
//     the impulse responses, renders the raw float32 mono input and writes a
//     two-channel float WAV; with --meter it then prints the model's meter
//     reading ("meter VALUE", or "meter none" when the model's place has no
//     reading); --tempo sets the instance's global and preset tempo before
//     the model is placed.
//   iw_model_render batch RESOURCES JOBS
//     the same for each line of the job file (MODEL_ID IN.f32 OUT.wav
//     [INDEX=VALUE...]), all on one engine start.
//   iw_model_render --all RESOURCES [--cabinets=PACKAGE]
//     renders a test signal through every catalogue model and prints, per
//     model, the peak of each channel, the RMS and the count of samples that
//     are not finite.
//
// --cabinets hands every instance the cabinet package of that file, as a
// host does; without it the instances get none. --ir loads the raw float32
// mono response of 1024 or 2048 samples into impulse-response slot N.
//
// Where a model stands: a block in path A's first slot; a cabinet, room or
// impulse-response model in path B's second slot, behind the path B split,
// where it feeds bus 1 and with it the join mixer's channel 1; an input or
// output model, a split or a join in its own place of DSP 0.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <chrono>
#include <vector>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "tools/model_render/resources_file.h"
#include "tools/probe/float_files.h"
#include "tools/probe/probe_main.h"

namespace {

constexpr int32_t kRate = 48000;
constexpr int32_t kBlock = 128;
constexpr int32_t kPathBSplit = 4;  // catalog index of the split that hands path B the whole signal
constexpr int32_t kMixerMute1 = 3;  // the stereo mixer's channel 1 mute
constexpr int32_t kMonoMixer = 3;   // catalog index of the mono mixer
constexpr int32_t kMonoMixerMute1 = 4;
// A block that passes its signal unchanged: the Copper Boost (catalog index
// 27) with its gain at 0 dB, its tilt at the middle and its level knob at the
// middle (0 dB), without latency, and linear below its rails (0.9).
constexpr int32_t kPlainBlock = 27;
constexpr int32_t kPlainGain = 0, kPlainLevel = 2;

int fail(const char* what, int32_t code) {
  std::fprintf(stderr, "iw_model_render: %s: %d\n", what, code);
  return 1;
}

bool readBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "iw_model_render: cannot read %s\n", path.c_str());
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > 0x7fffffff) {
    std::fprintf(stderr, "iw_model_render: %s is too large for a cabinet package\n", path.c_str());
    return false;
  }
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), size);
  if (!in) std::fprintf(stderr, "iw_model_render: cannot read %s\n", path.c_str());
  return static_cast<bool>(in);
}

// One engine instance over the container's three streams, and the cabinet
// package the instances are handed, if any.
class Session {
 public:
  bool open(const std::string& resources, const std::string& cabinets) {
    std::string error;
    if (!iw_readResources(resources, entries_, error)) {
      std::fprintf(stderr, "iw_model_render: %s\n", error.c_str());
      return false;
    }
    if (!cabinets.empty() && !readBytes(cabinets, package_)) return false;
    for (int k = 0; k < 3; ++k) streams_[k] = std::make_unique<MemoryStream>(entries_.entries[k]);
    source_.context = this;
    source_.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      auto* s = static_cast<Session*>(context);
      return kind >= 0 && kind <= 2 ? s->streams_[kind]->get() : nullptr;
    };
    source_.getCabinetPackage = [](void* context, void** data, int32_t* size) {
      auto* s = static_cast<Session*>(context);
      *data = s->package_.empty() ? nullptr : s->package_.data();
      *size = static_cast<int32_t>(s->package_.size());
    };
    const int32_t r = yq_init(resources.c_str(), resources.c_str());
    if (r < 0) {
      fail("yq_init", r);
      return false;
    }
    started_ = true;
    return true;
  }

  // A fresh instance: one mono input, two outputs.
  bool create() {
    release();
    for (int k = 0; k < 3; ++k) streams_[k]->position = 0;
    int32_t r = yq_create(&source_, &index_);
    if (r < 0) return fail("yq_create", r) == 0;
    r = yq_setIOmode(index_, 0);
    return r >= 0 || fail("yq_setIOmode", r) == 0;
  }

  void release() {
    if (index_ >= 0) yq_release(index_);
    index_ = -1;
  }

  ~Session() {
    release();
    if (started_) yq_exit(1);
  }

  int32_t index() const { return index_; }

 private:
  IwResourceEntries entries_;
  std::vector<uint8_t> package_;
  std::unique_ptr<MemoryStream> streams_[3];
  TorsaCore_Resource_Source source_{};
  int32_t index_ = -1;
  bool started_ = false;
};

enum class Place { kSlot, kInput, kOutput, kSplit, kJoin };

struct Placed {
  Place place = Place::kSlot;
  int32_t position = 1;
};

TorsaCore_Result setValue(int32_t index, const Placed& at, int32_t param, const TorsaCore_Param_Value& v) {
  TorsaCore_Param_Id id{-2, param, 0};
  switch (at.place) {
    case Place::kSplit: return yq_setSplitParam(index, 0, &id, &v);
    case Place::kJoin: return yq_setJoinParam(index, 0, &id, &v);
    default: return yq_setParameter(index, at.position, &id, &v);
  }
}

TorsaCore_Result getValue(int32_t index, const Placed& at, int32_t param, TorsaCore_Param_Value& v) {
  TorsaCore_Param_Id id{-2, param, 0};
  switch (at.place) {
    case Place::kSplit: return yq_getSplitParam(index, 0, &id, &v);
    case Place::kJoin: return yq_getJoinParam(index, 0, &id, &v);
    default: return yq_getParameter(index, at.position, &id, &v);
  }
}

TorsaCore_Result boolValue(TorsaCore_Param_Value& v, bool b) {
  std::memset(&v, 0, sizeof v);
  v.type = 1;
  v.value.b = b ? 1 : 0;
  return TORSACORE_OK;
}

// The join mixer plays bus 1: its channel 1 mute goes off.
TorsaCore_Result unmuteBus1(int32_t index) {
  int32_t join = -1;
  TorsaCore_Result r = yq_getJoinType(index, 0, &join);
  if (r < 0) return r;
  TorsaCore_Param_Value on;
  boolValue(on, false);
  TorsaCore_Param_Id mute{-2, join == kMonoMixer ? kMonoMixerMute1 : kMixerMute1, 0};
  return yq_setJoinParam(index, 0, &mute, &on);
}

// A path B behind the split that moves the whole signal there, and the join.
TorsaCore_Result openPathB(int32_t index) {
  TorsaCore_Result r = yq_setSplit(index, 1);
  if (r >= 0) r = yq_setSplitType(index, 0, kPathBSplit);
  if (r >= 0) r = yq_setJoin(index, 9);
  return r;
}

// The record of a DSP 0 position in a preset image: the DSP image's
// topology word, then 20 position records.
constexpr size_t kRecordBytes = TORSACORE_MODEL_PARAMS_BYTES;
constexpr size_t recordAt(int32_t position) { return 4 + kRecordBytes * static_cast<size_t>(position); }

void store32(uint8_t* at, int32_t v) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
}

// The plain block in a slot, at unity.
TorsaCore_Result placePlain(int32_t index, int32_t position) {
  TorsaCore_Model_Ref plain{0, kPlainBlock, -1};
  TorsaCore_Result r = yq_setModel(index, position, &plain);
  const std::pair<int32_t, float> unity[] = {{kPlainGain, 0.0f}, {kPlainLevel, 0.5f}};
  for (const auto& [param, value] : unity) {
    const TorsaCore_Param_Id id{-2, param, 0};
    TorsaCore_Param_Value v{};
    v.type = 3;
    v.value.f = value;
    if (r >= 0) r = yq_setParameter(index, position, &id, &v);
  }
  return r;
}

TorsaCore_Result placeByPreset(int32_t index, int32_t position, int32_t catalogIndex, int32_t blockKind) {
  TorsaCore_Model_Ref ref{0, kPlainBlock, -1};
  TorsaCore_Result r = yq_setModel(index, position, &ref);
  if (r < 0) return r;
  std::vector<uint8_t> image(TORSACORE_PRESET_IMAGE_BYTES);
  auto* preset = reinterpret_cast<TorsaCore_Preset_Image*>(image.data());
  r = yq_writePreset(index, preset, image.size());
  if (r < 0) return r;
  uint8_t* record = image.data() + recordAt(position);
  store32(record + 9, catalogIndex);   // primary catalog index
  store32(record + 17, blockKind);
  record[22] = 0;                      // no values: the model's defaults
  record[23] = 0;
  return yq_loadPreset(index, preset, image.size(), 1);
}

bool isBusModel(const TorsaCore_Catalogue_Row& row) {
  return row.kind == 19 || row.kind == 20 || (row.kind == 9 && row.modelId >= 326 && row.modelId <= 355);
}

TorsaCore_Result place(int32_t index, int32_t modelId, Placed& at) {
  const TorsaCore_Catalogue_Row* row = catalog_rowOfId(modelId);
  int32_t catalogIndex = -1;
  if (row == nullptr || catalog_findIndex(modelId, &catalogIndex) < 0) return TORSACORE_E_NOT_FOUND;
  switch (row->kind) {
    case 0:
      at = {Place::kInput, 0};
      return TORSACORE_OK;
    case 1:
      at = {Place::kOutput, 9};
      return TORSACORE_OK;
    case 2: {
      // What the split hands path B comes back through a plain block on
      // bus 1, what it leaves path A through the join.
      at = {Place::kSplit, 10};
      TorsaCore_Result r = yq_setSplit(index, 1);
      if (r >= 0) r = yq_setSplitType(index, 0, catalogIndex);
      if (r >= 0) r = yq_setJoin(index, 9);
      if (r >= 0) r = placePlain(index, 12);
      return r >= 0 ? unmuteBus1(index) : r;
    }
    case 3: {
      // The join mixes bus 1, fed by a plain block behind the path B split.
      at = {Place::kJoin, 19};
      TorsaCore_Result r = openPathB(index);
      if (r >= 0) r = yq_setJoinType(index, 0, catalogIndex);
      if (r >= 0) r = placePlain(index, 12);
      return r >= 0 ? unmuteBus1(index) : r;
    }
    default:
      break;
  }
  TorsaCore_Model_Ref ref{0, catalogIndex, -1};
  if (!isBusModel(*row)) {
    at = {Place::kSlot, 1};
    return yq_setModel(index, at.position, &ref);
  }
  TorsaCore_Result r = openPathB(index);
  if (r < 0) return r;
  at = {Place::kSlot, 12};
  // Cabinets stand in no place a host may name: a preset puts them there,
  // over a block that stood there first.
  const TorsaCore_Group_Row* group = catalog_groupRowOfIndex(catalogIndex);
  if (row->kind != 20 && group != nullptr) {
    r = placeByPreset(index, at.position, catalogIndex, group->blockKind);
  } else {
    r = yq_setModel(index, at.position, &ref);
  }
  return r >= 0 ? unmuteBus1(index) : r;
}

// "INDEX=VALUE", the value read as the parameter's own kind.
bool applyValue(int32_t index, const Placed& at, const char* text) {
  const char* eq = std::strchr(text, '=');
  if (eq == nullptr) {
    std::fprintf(stderr, "iw_model_render: %s is not INDEX=VALUE\n", text);
    return false;
  }
  const int32_t param = std::atoi(text);
  TorsaCore_Param_Value v{};
  TorsaCore_Result r = getValue(index, at, param, v);
  if (r < 0) return fail("reading the parameter", r) == 0;
  const std::string value = eq + 1;
  switch (v.type) {
    case 1: v.value.b = (value == "true" || value == "1") ? 1 : 0; break;
    case 2: v.value.i = std::atoi(value.c_str()); break;
    case 3: v.value.f = std::strtof(value.c_str(), nullptr); break;
    default:
      std::fprintf(stderr, "iw_model_render: parameter %d takes no plain value\n", param);
      return false;
  }
  r = setValue(index, at, param, v);
  return r >= 0 || fail("writing the parameter", r) == 0;
}

bool render(int32_t index, const std::vector<float>& in, std::vector<float>& left, std::vector<float>& right) {
  left.assign(in.size(), 0.0f);
  right.assign(in.size(), 0.0f);
  for (size_t at = 0; at < in.size(); at += kBlock) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(kBlock, in.size() - at));
    const float* ins[1] = {in.data() + at};
    float* outs[2] = {left.data() + at, right.data() + at};
    const TorsaCore_Result r = yq_render(index, ins, outs, n, 1);
    if (r < 0) return fail("yq_render", r) == 0;
  }
  return true;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool writeWav(const char* path, const std::vector<float>& left, const std::vector<float>& right) {
  std::vector<uint8_t> b;
  const uint32_t data = static_cast<uint32_t>(left.size() * 8);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put32(b, 3 | 2u << 16);  // IEEE float, two channels
  put32(b, kRate);
  put32(b, kRate * 8);
  put32(b, 8 | 32u << 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, data);
  for (size_t i = 0; i < left.size(); ++i) {
    for (float x : {left[i], right[i]}) {
      uint32_t w = 0;
      std::memcpy(&w, &x, 4);
      put32(b, w);
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

// The options among the trailing words; the rest are left in `rest`.
struct Options {
  std::string cabinets;
  std::vector<std::pair<int32_t, std::string>> irs;
  std::vector<const char*> rest;
};

bool readOptions(int first, int argc, char** argv, Options& out) {
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--cabinets=", 0) == 0) {
      out.cabinets = a.substr(11);
    } else if (a.rfind("--ir=", 0) == 0) {
      const size_t colon = a.find(':');
      if (colon == std::string::npos || colon == 5) {
        std::fprintf(stderr, "iw_model_render: %s is not --ir=N:FILE\n", argv[i]);
        return false;
      }
      out.irs.push_back({std::atoi(a.substr(5, colon - 5).c_str()), a.substr(colon + 1)});
    } else {
      out.rest.push_back(argv[i]);
    }
  }
  return true;
}

// The block meter record of a position in the meter area: its kind, then at
// 24 and 28 the sum of the readings since the last read and their count.
constexpr size_t kMeterRecordBytes = 56;
constexpr int32_t kMeterBlockKind = 5;

// The readings reach the meter area from the instance's message thread, a
// little after the render that made them.
void printMeter(int32_t index, int32_t position) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<uint8_t> area(TORSACORE_METER_READINGS_BYTES);
  const TorsaCore_Result r = yq_getYQGPMeterReadings(index, area.data(), area.size());
  const uint8_t* record = area.data() + kMeterRecordBytes * static_cast<size_t>(position);
  auto load32 = [record](size_t at) {
    uint32_t w = 0;
    for (int b = 0; b < 4; ++b) w |= static_cast<uint32_t>(record[at + b]) << (8 * b);
    return w;
  };
  const uint32_t count = load32(28);
  if (r < 0 || static_cast<int32_t>(load32(0)) != kMeterBlockKind || count == 0) {
    std::printf("meter none\n");
    return;
  }
  const uint32_t sum = load32(24);
  float f = 0;
  std::memcpy(&f, &sum, 4);
  std::printf("meter %.4f\n", static_cast<double>(f) / count);
}

// Both tempo values, so that the one in use has it.
bool setTempo(int32_t index, float bpm) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = bpm;
  for (int32_t id : {15, 16}) {
    const TorsaCore_Result r = yq_setGlobalParameter(index, id, &v);
    if (r < 0) return fail("setting the tempo", r) == 0;
  }
  return true;
}

bool loadIr(int32_t index, int32_t slot, const std::string& path) {
  std::vector<float> taps;
  if (!iw_readFloats(path.c_str(), &taps)) return false;
  if (slot < 0 || slot > 127) {
    std::fprintf(stderr, "iw_model_render: impulse-response slot %d is not 0..127\n", slot);
    return false;
  }
  const TorsaCore_Result r = yq_loadIR(index, static_cast<uint8_t>(slot), 1, static_cast<int32_t>(taps.size()),
                                       taps.data(), taps.size() * sizeof(float));
  return r >= 0 || fail("yq_loadIR", r) == 0;
}

// One model on a fresh instance of the session: args are MODEL_ID IN.f32
// OUT.wav [INDEX=VALUE...].
int renderJob(Session& s, const std::vector<std::string>& args) {
  std::vector<float> in;
  if (!iw_readFloats(args[1].c_str(), &in) || !s.create()) return 1;
  Placed at;
  const int32_t modelId = std::atoi(args[0].c_str());
  const TorsaCore_Result r = place(s.index(), modelId, at);
  if (r < 0) return fail("placing the model", r);
  for (size_t i = 3; i < args.size(); ++i) {
    if (!applyValue(s.index(), at, args[i].c_str())) return 1;
  }
  std::vector<float> left, right;
  if (!render(s.index(), in, left, right)) return 1;
  if (!writeWav(args[2].c_str(), left, right)) {
    std::fprintf(stderr, "iw_model_render: cannot write %s\n", args[2].c_str());
    return 1;
  }
  return 0;
}

// Many renders on one engine start: each line of the job file is one render's
// arguments, MODEL_ID IN.f32 OUT.wav [INDEX=VALUE...], separated by blanks,
// and each runs on an instance of its own.
int runBatch(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: batch RESOURCES JOBS\n");
    return 2;
  }
  std::ifstream jobs(argv[2]);
  if (!jobs) {
    std::fprintf(stderr, "iw_model_render: cannot read %s\n", argv[2]);
    return 1;
  }
  catalog_buildIdMap();
  Session s;
  if (!s.open(argv[1], "")) return 1;
  std::string line;
  int32_t n = 0;
  while (std::getline(jobs, line)) {
    std::vector<std::string> args;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
      const size_t end = line.find_first_of(" \t", at);
      args.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
    ++n;
    if (args.empty()) continue;
    if (args.size() < 3) {
      std::fprintf(stderr, "iw_model_render: job %d: MODEL_ID IN.f32 OUT.wav [INDEX=VALUE...]\n", n);
      return 2;
    }
    if (renderJob(s, args) != 0) {
      std::fprintf(stderr, "iw_model_render: job %d failed\n", n);
      return 1;
    }
  }
  return 0;
}

int runRender(int argc, char** argv) {
  bool meter = false;
  float tempo = 0.0f;
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    if (std::strcmp(argv[1], "--meter") == 0) {
      meter = true;
      --argc;
      ++argv;
    } else if (std::strcmp(argv[1], "--tempo") == 0 && argc > 2) {
      tempo = std::strtof(argv[2], nullptr);
      if (!(tempo >= 1.0f)) {
        std::fprintf(stderr, "iw_model_render: --tempo takes beats per minute, at least 1\n");
        return 2;
      }
      argc -= 2;
      argv += 2;
    } else {
      break;
    }
  }
  Options options;
  if (argc < 5 || !readOptions(5, argc, argv, options)) {
    std::fprintf(stderr, "usage: render [--meter] [--tempo BPM] RESOURCES MODEL_ID IN.f32 OUT.wav [INDEX=VALUE...] "
                         "[--cabinets=PACKAGE] [--ir=N:IR.f32...]\n");
    return 2;
  }
  std::vector<float> in;
  if (!iw_readFloats(argv[3], &in)) return 1;
  catalog_buildIdMap();
  Session s;
  if (!s.open(argv[1], options.cabinets) || !s.create()) return 1;
  if (tempo > 0.0f && !setTempo(s.index(), tempo)) return 1;
  Placed at;
  const int32_t modelId = std::atoi(argv[2]);
  const TorsaCore_Result r = place(s.index(), modelId, at);
  if (r < 0) return fail("placing the model", r);
  for (const char* value : options.rest) {
    if (!applyValue(s.index(), at, value)) return 1;
  }
  for (const auto& [slot, path] : options.irs) {
    if (!loadIr(s.index(), slot, path)) return 1;
  }
  std::vector<float> left, right;
  if (!render(s.index(), in, left, right)) return 1;
  if (!writeWav(argv[4], left, right)) {
    std::fprintf(stderr, "iw_model_render: cannot write %s\n", argv[4]);
    return 1;
  }
  if (meter && at.place == Place::kSlot) {
    printMeter(s.index(), at.position);
  } else if (meter) {
    std::printf("meter none\n");
  }
  return 0;
}

// A second of a 110 Hz tone with a little noise on it.
std::vector<float> testSignal() {
  std::vector<float> x(kRate);
  uint32_t seed = 1;
  for (size_t i = 0; i < x.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.2f;
    x[i] = 0.4f * static_cast<float>(std::sin(2.0 * M_PI * 110.0 * static_cast<double>(i) / kRate)) + noise;
  }
  return x;
}

int runAll(int argc, char** argv) {
  Options options;
  if (argc < 2 || !readOptions(2, argc, argv, options) || !options.rest.empty() || !options.irs.empty()) {
    std::fprintf(stderr, "usage: --all RESOURCES [--cabinets=PACKAGE]\n");
    return 2;
  }
  catalog_buildIdMap();
  Session s;
  if (!s.open(argv[1], options.cabinets)) return 1;
  const std::vector<float> in = testSignal();
  int32_t count = 0;
  const TorsaCore_Catalogue_Row* rows = catalog_catalogueRows(&count);
  int failures = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = rows[i].modelId;
    int32_t catalogIndex = -1;
    if (catalog_findIndex(id, &catalogIndex) < 0) {
      std::printf("model %d: no catalog index, not placeable\n", id);
      continue;
    }
    if (!s.create()) return 1;
    Placed at;
    const TorsaCore_Result r = place(s.index(), id, at);
    if (r < 0) {
      std::printf("model %d: placing it gave %d\n", id, r);
      ++failures;
      continue;
    }
    std::vector<float> left, right;
    if (!render(s.index(), in, left, right)) return 1;
    float peak[2] = {0, 0};
    double sum = 0;
    int32_t nans = 0;
    const std::vector<float>* channels[2] = {&left, &right};
    for (int c = 0; c < 2; ++c) {
      for (float v : *channels[c]) {
        if (!std::isfinite(v)) {
          ++nans;
          continue;
        }
        peak[c] = std::max(peak[c], std::fabs(v));
        sum += static_cast<double>(v) * v;
      }
    }
    const double rms = std::sqrt(sum / static_cast<double>(2 * left.size()));
    std::printf("model %d: peak %.6f %.6f rms %.6f nan %d\n", id, peak[0], peak[1], rms, nans);
  }
  return failures == 0 ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"render",
     "render [--meter] [--tempo BPM] RESOURCES MODEL_ID IN.f32 OUT.wav [INDEX=VALUE...] [--cabinets=PACKAGE] "
     "[--ir=N:IR.f32...]: one model to a stereo float WAV",
     runRender},
    {"batch", "batch RESOURCES JOBS: one render per line of JOBS (MODEL_ID IN.f32 OUT.wav [INDEX=VALUE...])",
     runBatch},
    {"--all", "--all RESOURCES [--cabinets=PACKAGE]: every catalogue model, its peaks, RMS and non-finite samples",
     runAll},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_model_render", kCommands, argc, argv); }
