// The adapter's lifecycle: the engine library, the data folder, the engine
// instance over its resource streams, and the engine's resource callbacks.
#include "plugin/core/adapter/k47_core_adapter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/qv_file_system.h"
#include "plugin/core/adapter/engine_table.h"
#include "plugin/core/adapter/k47_web_session.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/module_data/module_data.h"

namespace {

// Touched only from processor construction and destruction.
bool g_engineLibraryUp = false;

}  // namespace

K47CoreAdapter::K47CoreAdapter(const char* product, const IQvParameterMapping* mapping)
    : product_(product), mapping_(mapping) {}

K47CoreAdapter::~K47CoreAdapter() {
  // The processor stops the adapter first; an instance left behind would
  // read streams that are about to go, so it goes with them.
  if (handle_ != -1) Stop();
  CloseResources();
  dataBlob_.Release();
}

int32_t K47CoreAdapter::GetDataFolder(const char* product, QvString& out, bool familyFolder) {
  return QvMachineDataFolder(product, familyFolder, out) ? 0 : kNoDataFolder;
}

int32_t K47CoreAdapter::FindDataFile(const char* product, const char* name, QvString& out) {
  QvString searched;
  const int32_t r = QvFindModuleDataFile(product, name, out, searched);
  // The one line a user who copied a bundle without its data gets told.
  if (r < 0) std::fprintf(stderr, "Ironwake: %s: \"%s\" not found in %s\n", product, name, searched.CStr());
  return r;
}

int32_t K47CoreAdapter::InitEngineLibrary(const char* product, uint32_t packedVersion) {
  QvString path;
  QvString searched;
  QvFindModuleDataFile(product, "Resources.bin", path, searched);
  // The engine refuses paths of 256 bytes or more; the adapter hands it
  // streams anyway, so an empty path keeps a long data folder from failing
  // the start.
  const char* both = path.GetByteLength() < TORSACORE_PATH_BYTES ? path.CStr() : "";
  const int32_t r = QvEngine().init(both, both);
  if (r >= 0) g_engineLibraryUp = true;
  // Update checks do not need the engine: the session opens either way.
  K47OpenWebSession(product, packedVersion);
  return r;
}

void K47CoreAdapter::ExitEngineLibrary() {
  K47CloseWebSession();
  if (!g_engineLibraryUp) return;
  QvEngine().exit(0);
  g_engineLibraryUp = false;
}

bool K47CoreAdapter::IsEngineLibraryUp() { return g_engineLibraryUp; }

int32_t K47CoreAdapter::Start() {
  // A second start would otherwise leave the running instance behind, its
  // streams closed under it.
  if (handle_ != -1) Stop();
  createState_ = -1;
  keptPresetValid_ = false;
  std::memset(&keptPreset_, 0, sizeof keptPreset_);
  for (int32_t& m : pendingModelInfo_) m = -1;
  keptInputLevel_ = TorsaCore_Param_Value{};
  startResult_ = HandleYkCreate();
  running_ = startResult_ >= 0;
  return 0;
}

int32_t K47CoreAdapter::Stop() {
  const QvEngineTable& engine = QvEngine();
  tunerOn_ = false;
  if (handle_ != -1) engine.setTuner(handle_, 0, nullptr);
  muteOn_ = false;
  if (handle_ != -1) {
    engine.mute(handle_, 0);
    engine.release(handle_);
  }
  handle_ = -1;
  FreeRateConverters();
  CloseResources();
  // The engine copies what it needs of the package while it creates an
  // instance; with the instance gone the mapping may go too.
  dataBlob_.Release();
  return 0;
}

void K47CoreAdapter::CloseResources() {
  for (QvResourceStream& s : streams_) s.Close();
  container_.Close();
}

int32_t K47CoreAdapter::BindResources(const QvString& path) {
  // Streams never outlive the entries they read.
  CloseResources();
  int32_t r = container_.Open(path);
  if (r < 0) return r;
  if (container_.GetCount() != 3) return kQvResourceBadCount;
  bool bound[3] = {false, false, false};
  for (uint32_t i = 0; i < 3; ++i) {
    const QvResourceEntry* entry = container_.GetEntry(i);
    if (entry == nullptr) return kQvResourceBadEntry;
    if (entry->kind > 2) return kQvResourceUnknownKind;
    // Each kind once: a kind given twice leaves another without a stream.
    if (bound[entry->kind]) return kQvResourceBadEntry;
    bound[entry->kind] = true;
    r = streams_[entry->kind].Open(entry);
    if (r < 0) return r;
  }
  return 0;
}

int32_t K47CoreAdapter::HandleYkCreate() {
  QvLockHold hold(lock_);
  if (createState_ == 0) return QvCoreResult::kAcceptedNothingDone;
  const QvEngineTable& engine = QvEngine();

  QvString package;
  QvString resources;
  int32_t r = FindDataFile(product_.CStr(), "cupboard.bin", package);
  if (r < 0) return r;
  r = FindDataFile(product_.CStr(), "Resources.bin", resources);
  if (r < 0) return r;
  if (!dataBlob_.IsHeld()) {
    r = dataBlob_.Acquire(package);
    if (r < 0) return r;
  }
  r = BindResources(resources);
  if (r < 0) return r;
  if (engine.getStatus() != TORSACORE_STATUS_READY) return kQvResourceEngineNotReady;

  TorsaCore_Resource_Source source;
  source.context = this;
  source.getStream = OnGetResourceStream;
  source.getCabinetPackage = OnGetDataBlob;
  int32_t index = -1;
  r = engine.create(&source, &index);
  if (r < 0) {
    if (r == TORSACORE_E_NO_ROOM) createState_ = -3;
    handle_ = -1;
    return QvCoreResult::FromEngine(r);
  }
  if (index == -1) {
    createState_ = -1;
    handle_ = -1;
    return QvCoreResult::kEngineFault;
  }
  handle_ = index;
  engine.disableDspLimits(handle_, 1);
  ClearIRSlots();
  SetTuner(false);
  SetMute(false);
  createState_ = 0;

  SetFollowHostTempo(true);
  if (keptPresetValid_) {
    if (QvCoreResult::FromEngine(engine.loadPreset(handle_, &keptPreset_, sizeof keptPreset_, 1)) >= 0) {
      std::memcpy(modelInfo_, pendingModelInfo_, sizeof modelInfo_);
    }
    const float dB = keptInputLevel_.type == 3 ? keptInputLevel_.value.f : 0.0f;
    if (std::isfinite(dB)) inputGain_ = std::pow(10.0f, dB / 20.0f);
  }
  return 0;
}

TorsaCore_Stream* K47CoreAdapter::OnGetResourceStream(void* context, int32_t kind) {
  if (context == nullptr || kind < 0 || kind > 2) return nullptr;
  QvResourceStream& s = static_cast<K47CoreAdapter*>(context)->streams_[kind];
  return s.IsOpen() ? s.GetStream() : nullptr;
}

void K47CoreAdapter::OnGetDataBlob(void* context, void** data, int32_t* size) {
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (context == nullptr || data == nullptr || size == nullptr) return;
  const QvSharedFileMap& blob = static_cast<K47CoreAdapter*>(context)->dataBlob_;
  if (blob.GetSize() == 0) return;
  // The engine only reads the package; the mapping is read-only.
  *data = const_cast<uint8_t*>(blob.GetData());
  *size = static_cast<int32_t>(blob.GetSize());
}

int32_t K47CoreAdapter::ResetStartupTransition() {
  for (uint32_t& c : startup_) c = kStartupFrames;
  return 0;
}
