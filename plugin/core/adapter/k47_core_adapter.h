// K47CoreAdapter: the one object through which a plug-in processor talks to
// the engine. It owns the engine instance, binds the engine's three resource
// streams over the variant's Resources.bin, hands the engine the shared
// cabinet package, maps host parameter changes onto engine calls through the
// variant's parameter mapping, builds and loads engine presets, loads impulse
// responses into the engine's IR slots and wraps the tuner, mute and tempo
// calls. Every engine call goes through the installed engine table
// (engine_table.h), and every engine code is mapped with
// QvCoreResult::FromEngine.
//
// All operations run under the processor's lock; HandleYkCreate also takes
// the adapter's own. The audio side: Prepare sets up for a host format, and
// Render turns each host block into a processed one, through the engine at
// 48000 Hz (with rate converters and an output FIFO at other host rates),
// with the input level, both meters, the start-up dip after a start and a
// mono sum for one output; see adapter_render.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/interface/torsacore.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"
#include "plugin/core/adapter/audio_fifo.h"
#include "plugin/core/adapter/meter_levels.h"
#include "plugin/core/adapter/parameter_mapping.h"
#include "plugin/core/adapter/resource_file.h"
#include "plugin/core/adapter/resource_stream.h"
#include "plugin/core/adapter/shared_file_map.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/rate/gain_meter.h"
#include "plugin/core/rate/rate_convert.h"

class K47CoreAdapter {
 public:
  static constexpr int32_t kIrSlots = 128;
  static constexpr uint32_t kStartupFrames = 12000;
  // Codes of this adapter besides the resource codes of resource_file.h.
  static constexpr int32_t kIrFileMissing = -103;
  static constexpr int32_t kTunerOff = -200;
  static constexpr int32_t kNoDataFolder = -400;
  static constexpr int32_t kNoDescriptor = -2;
  static constexpr int32_t kBadIrSize = -2;
  static constexpr int32_t kValueRefused = -1;
  // The engine's rate, and the most host frames one pass of the render path
  // takes: longer blocks go through in pieces.
  static constexpr float kEngineRate = 48000.0f;
  static constexpr uint32_t kMaxPiece = 16384;

  // product: the variant's product name ("Vorn", "Kesh" or "Ulvo"), which
  // names its data folder. mapping: the variant's parameter mapping; it must
  // outlive the adapter.
  K47CoreAdapter(const char* product, const IQvParameterMapping* mapping);
  // Stops the adapter when the processor has not.
  virtual ~K47CoreAdapter();
  K47CoreAdapter(const K47CoreAdapter&) = delete;
  K47CoreAdapter& operator=(const K47CoreAdapter&) = delete;

  // The engine library, once per process: the first processor starts it and
  // the last one shuts it down. The web-service session opens and closes
  // with it (packedVersion: the module's, for the service). -> the engine's
  // code (callers may ignore it).
  static int32_t InitEngineLibrary(const char* product, uint32_t packedVersion = 0);
  static void ExitEngineLibrary();
  static bool IsEngineLibraryUp();
  // The variant's machine data folder, ending in a separator: <machine
  // application data>/Vantrel/<product or "Ironwake">/data/. -> 0 or
  // kNoDataFolder
  static int32_t GetDataFolder(const char* product, QvString& out, bool familyFolder);
  // A data file of product: the module's bundle first, then the machine data
  // folder. A missing file is reported on stderr with the folders searched.
  // -> 0, or kQvModuleDataMissing (-103)
  static int32_t FindDataFile(const char* product, const char* name, QvString& out);

  // Lifecycle. Start answers 0 whatever came of the instance; what
  // HandleYkCreate answered is kept for the processor to report.
  int32_t Start();
  int32_t GetStartResult() const { return startResult_; }
  int32_t Stop();
  int32_t HandleYkCreate();
  bool IsMonoOutput() const { return monoOutput_; }

  // The audio side. Prepare, on a host thread: every buffer Render uses, for
  // blocks of up to maxBlock frames at sampleRate, numIn and numOut channels
  // (1 or 2 each). -> 0, or -4 for a rate outside 100..300000 Hz, a maxBlock
  // of 0 or a channel count other than 1 or 2; the adapter is then
  // unprepared.
  int32_t Prepare(float sampleRate, uint32_t maxBlock, uint32_t numIn, uint32_t numOut);
  // On the audio thread; allocates nothing and takes no lock. Null channel
  // pointers are skipped. -> 0, -1000007 without an instance (the dry input
  // comes out), a mapped engine code (silence from the engine), or -4 while
  // unprepared (every output zeroed).
  int32_t Render(const float* const* in, float* const* out, uint32_t frames, uint32_t numIn, uint32_t numOut);
  // Frees the converters, the FIFO and the work buffers: unprepared.
  void FreeRateConverters();
  // One channel through the input or output meter with its level (unity
  // while not running), from src to dst or in place over src; with
  // duplicateToSecond channel 0's readings are copied to channel 1.
  // -> 0, or -4 for a null src, or a null dst when not in place.
  int32_t MeterChannel(const float* src, float* dst, uint32_t channel, uint32_t count, bool input,
                       bool inPlace, bool duplicateToSecond);
  // which 0: the input meter, 1: the output meter; others leave the record.
  void GetMeterLevels(int which, QvMeterLevels* levels);
  // The block the processor puts out when it cannot render: silence, or
  // with fadeDry the dry input falling by 48 dB over the block. -> 0
  int32_t RenderBusyOutput(const float* const* in, float* const* out, uint32_t frames, uint32_t numIn,
                           uint32_t numOut, bool fadeDry);

  // One host parameter change; the dictionary supplies related values.
  int32_t SetParameter(uint32_t id, TorsaCore_Param_Value value, const QvParamRefDictionary& dictionary);
  int32_t LoadPreset(const QvParamRefDictionary& dictionary, bool userIr1, bool userIr2);
  void ComputeModelInfo(const QvParamRefDictionary& dictionary, int32_t out[4]) const;
  int32_t GetModelForPositionCode(uint32_t code) const;

  // Impulse responses: a QvIR or legacy blob into slot, its samples' MD5 into
  // info "uuid"; null data empties the slot.
  int32_t LoadIR(const void* data, uint64_t size, QvVariant& info, uint8_t slot);
  int32_t LoadIRFile(uint8_t slot, const QvString& path, QvVariant& info);
  void ClearIRSlots();
  // 0 for a QvIR blob with one or two channels, else -1.
  static int32_t IsQvIRBlob(const void* blob, uint64_t size);

  // Tuner, mute, tempo, version. Without an instance each gives -1000007
  // (the flags are still stored).
  int32_t SetTuner(bool on);
  int32_t SampleTuner(int32_t* note, int32_t* cents);
  int32_t SetTunerReferenceFrequency(int32_t hz);
  int32_t SetMute(bool on);
  int32_t SetFollowHostTempo(bool on);
  int32_t SetHostTempo(double bpm);
  int32_t SetPresetTempo(double bpm);
  int32_t DisableDspLimits();
  // -> the engine's version number; buffer gets its text.
  static int32_t GetEngineVersion(char buffer[32]);
  int32_t ResetStartupTransition();
  void SetRunning(bool running) { running_ = running; }
  // Whether the render runs the engine's pending control work right after
  // the engine render, instead of leaving it to the engine's worker.
  void SetRunControl(bool on) { runControl_ = on; }
  bool GetRunControl() const { return runControl_; }

  int32_t GetHandle() const { return handle_; }
  int32_t GetCreateState() const { return createState_; }
  bool IsRunning() const { return running_; }
  bool IsTunerOn() const { return tunerOn_; }
  bool IsMuteOn() const { return muteOn_; }
  float GetInputGain() const { return inputGain_; }
  float GetOutputGain() const { return outputGain_; }
  bool HasKeptPreset() const { return keptPresetValid_; }
  const uint32_t* GetStartupCounters() const { return startup_; }
  // Host frames at the host rate from input to output, as the last Render
  // found it.
  int32_t GetLatency() const { return latency_; }
  bool IsPrepared() const { return prepared_; }
  bool HasRateConverters() const { return inputConverter_ != nullptr; }
  // Frames of each 48 kHz work buffer; 0 while unprepared.
  uint32_t GetWorkLength() const { return workLength_; }
  // Null without converters.
  const QvAudioFifo* GetFifo() const { return fifo_.get(); }
  // The resource stream of kind 0..2, for benchmarks and tests.
  const QvResourceStream& GetResourceStream(uint32_t kind) const { return streams_[kind % 3]; }
  Nvkp_GainMeter& InputMeter() { return inputMeter_; }
  Nvkp_GainMeter& OutputMeter() { return outputMeter_; }

  // The engine's callbacks of the resource source handed to the engine.
  static TorsaCore_Stream* OnGetResourceStream(void* context, int32_t kind);
  static void OnGetDataBlob(void* context, void** data, int32_t* size);

 private:
  // Lets the render tests reach the FIFO the way no host can: to show what a
  // short one gives.
  friend class K47CoreAdapterTestPeer;

  int32_t DefaultResult(const TorsaCore_Param_Value& value) const;
  int32_t BindResources(const QvString& path);
  void CloseResources();
  int32_t SetEnableParameter(uint32_t id, const TorsaCore_Param_Value& value,
                             const QvParamRefDictionary& dictionary);
  int32_t SetModelParameter(uint32_t id, TorsaCore_Param_Value value, const QvParamRefDictionary& dictionary);
  // Sends one engine parameter at a position code: join, branch input or
  // output, or slot. -> the engine's code
  int32_t SendAt(int32_t position, bool mixer, const TorsaCore_Param_Id& selector,
                 const TorsaCore_Param_Value& value) const;
  // One piece of a host block, frames [offset, offset + n).
  int32_t RenderPiece(const float* const* in, float* const* out, uint32_t offset, uint32_t n, uint32_t numIn,
                      uint32_t numOut);
  // n host frames in, the 48 kHz frames for the engine out. -> their count
  uint32_t InputStage(const float* left, const float* right, bool monoIn, uint32_t n);
  // -> the result code; engineLatency gets the engine's latency, 0 when it
  // did not render.
  int32_t EngineStage(uint32_t frames, int32_t& engineLatency);
  void StartupTransition(uint32_t frames);
  void OutputStage(float* const* out, uint32_t offset, uint32_t n, uint32_t frames, uint32_t numOut);

  QvString product_;
  const IQvParameterMapping* mapping_;

  int32_t handle_ = -1;
  int32_t createState_ = -1;
  int32_t startResult_ = QvCoreResult::kNoEngineInstance;
  QvLock lock_;
  bool running_ = false;
  bool runControl_ = false;
  bool monoOutput_ = false;
  float inputGain_ = 1.0f;
  float outputGain_ = 1.0f;
  Nvkp_GainMeter inputMeter_;
  Nvkp_GainMeter outputMeter_;
  int32_t latency_ = 0;
  bool tunerOn_ = false;
  bool muteOn_ = false;
  QvResourceStream streams_[3];
  ResourceFile container_;
  int32_t modelInfo_[4] = {-1, -1, -1, -1};
  bool keptPresetValid_ = false;
  TorsaCore_Preset_Image keptPreset_{};
  int32_t pendingModelInfo_[4] = {-1, -1, -1, -1};
  TorsaCore_Param_Value keptInputLevel_{};
  QvSharedFileMap dataBlob_;
  uint32_t startup_[4] = {kStartupFrames, kStartupFrames, kStartupFrames, kStartupFrames};

  // The render path, all made by Prepare. The converters are both there
  // (host rate other than 48000) or both absent.
  bool prepared_ = false;
  float sampleRate_ = kEngineRate;
  uint32_t piece_ = 0;
  uint32_t inChannels_ = 0;
  uint32_t outChannels_ = 0;
  uint32_t workLength_ = 0;
  std::unique_ptr<QvSPB_RateConvert> inputConverter_;
  std::unique_ptr<QvSPB_RateConvert> outputConverter_;
  std::unique_ptr<QvAudioFifo> fifo_;
  // The four 48 kHz work buffers and a piece of host-rate silence for
  // missing input channels, in one block.
  std::unique_ptr<float[]> work_;
  float* engineIn_[2] = {nullptr, nullptr};
  float* engineOut_[2] = {nullptr, nullptr};
  const float* silence_ = nullptr;

  // The expansions of SetParameter in progress, and the group switch value
  // that the on/off ids of an expanding group take.
  bool mixerExpanding_ = false;
  bool groupExpanding_ = false;
  bool groupOff_ = false;
};
