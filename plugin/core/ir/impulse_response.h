// QvImpulseResponse: a cabinet impulse response on its way to the engine.
// It takes a WAV or AIFF file image, an impulse-response asset container or
// a stored QvIRBlob, keeps the audio file and the store fields (premium,
// original, pbn), and produces the engine form: exactly 2048 floats, one
// channel, 48000 Hz, tail faded, peak checked, packed as a QvIRBlob or in
// the legacy layout (ir_blob.h).
//
// Offline work on its caller's thread; one thread at a time; no locks.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/qv_buffer.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/audio_files/audio_file.h"

class QvImpulseResponse {
 public:
  // Results besides 0, the audio files' codes and the asset container's.
  static constexpr int32_t kNoAudio = -1;
  static constexpr int32_t kNoMemory = -2;
  static constexpr int32_t kNotSupported = -3;
  static constexpr int32_t kBadArgument = -4;
  static constexpr int32_t kNotContainer = -8300;
  static constexpr int32_t kNotIRAsset = -8313;
  static constexpr int32_t kWrongVersion = -8314;
  static constexpr int32_t kBadMeta = -8315;
  static constexpr int32_t kNotIRBlob = -8316;
  static constexpr int32_t kTooLoud = -8317;
  static constexpr int32_t kUnsupportedAudio = -8403;

  // LoadMemory formats.
  static constexpr int32_t kFormatWAV = 0;
  static constexpr int32_t kFormatAIFF = 1;

  // The engine form.
  static constexpr uint32_t kEngineRate = 48000;
  static constexpr uint32_t kEngineLength = 2048;
  // Samples of the tail that fade out.
  static constexpr uint32_t kFadeLength = 120;
  // Above this, +24 dB, a converted sample is refused.
  static constexpr double kPeakDB = 24.0;

  // Asset form: schema and version.
  static constexpr const char* kSchema = QvAssetContainer::kImpulseResponseSchema;
  static constexpr uint32_t kVersion = 1;

  // No audio, store fields 0.
  QvImpulseResponse() = default;
  QvImpulseResponse(const QvImpulseResponse&) = delete;
  QvImpulseResponse& operator=(const QvImpulseResponse&) = delete;
  virtual ~QvImpulseResponse() = default;

  // ---- The overridable operations, in their slot order. Loads first set
  // the store fields to 0.

  // The IR as a file (info "type" 7: the audio file's own bytes) or, when
  // premium, as an asset container (info "type" 9) in out; info also gets
  // "name" and "tradewell". -1 without audio; else the writer's result.
  virtual int32_t Save(QvBuffer& out, QvVariant& info);
  // An asset container whose payload is a WAV file. -4 for no data; the
  // container reader's codes; -8313 for another schema or no payload,
  // -8314 for another version, -8315 for a meta that is not a Dictionary;
  // else the WAV reader's result.
  virtual int32_t Load(const uint8_t* data, uint64_t size, const QvString& name, bool loadData);
  // Only the container's header: the store fields from its meta, no audio.
  // -4 for no data, -8300 when it is no container, -8313 for another
  // schema or version.
  virtual int32_t ReadInfo(const uint8_t* data, uint64_t size);
  virtual int32_t LoadWAV(const uint8_t* data, uint64_t size, const QvString& name, bool loadData);
  virtual int32_t LoadAIFF(const uint8_t* data, uint64_t size, const QvString& name, bool loadData);
  // Not supported (-3): out becomes an empty Dictionary.
  virtual int32_t ReservedQuery(QvVariant& out);
  // Not supported (-3); clears the reserved flag when clear is set.
  virtual int32_t ReservedSet(const QvVariant& value, bool clear);
  // The legacy layout, or a QvIRBlob, of the converted samples appended to
  // out (unless out is locked). info gets "tradewell" {premium, original,
  // pbn} and, for the legacy layout, "name". -1 without audio; the
  // conversion's failures (including -8317) append nothing.
  virtual int32_t BuildLegacyBlob(QvBuffer& out, QvVariant& info, int32_t mode);
  virtual int32_t BuildBlob(QvBuffer& out, QvVariant& info, int32_t mode);
  // The converted samples as 32-bit words (FloatToInt32) in a malloc'd
  // array the caller frees, also after a failed conversion; byteSize is
  // that array's size. name = the audio file's name cut to 31 bytes, or,
  // without one, sourceName less its last 4 characters, cut alike.
  virtual int32_t GetSamplesInt32(uint64_t& byteSize, int32_t*& samples, const QvString& sourceName,
                                  QvString& name, int32_t mode);
  // A whole QvIRBlob of `size` bytes: 48000 Hz float samples with its name
  // and store fields. -8316 unless it has the magic, one or two channels
  // and all its samples within size.
  virtual int32_t LoadBlob(const uint8_t* blob, uint64_t size);
  // A WAV (kFormatWAV) or AIFF (kFormatAIFF) file image, read through a
  // memory file with its samples. -4 for no data or another format; else
  // the file's own result. The new file object stays even when its read
  // fails (with no data, so a build then fails with -2). The bool is not
  // used: memory loads always take the samples.
  virtual int32_t LoadMemory(const uint8_t* data, uint64_t size, int32_t format, const QvString& name, bool);

  // ---- Conversion to the engine form.

  // The audio as 2048 malloc'd floats (the caller frees them), one channel
  // at 48000 Hz: samples converted, two channels mixed by mode (1 right,
  // 2 their mean, else left), resampled, cut or zero-padded to 2048, tail
  // faded, peak checked. 0, or -8317 with the samples delivered all the
  // same; other failures deliver nothing (samples null, count and channels 0).
  int32_t ConvertToEngineFormat(float*& samples, uint64_t& count, uint64_t& channels, int32_t mode);
  // count samples at `rate` to 48000 Hz in a new malloc'd buffer -> how many
  // (0, out null, for a rate outside 100..300000 Hz or no memory).
  uint32_t Resample(uint32_t rate, const float* samples, uint64_t count, float*& out);
  // In place: frame i of count samples (samples 2i, 2i + 1) to sample i.
  void MixToMono(float* samples, uint64_t count, int32_t mode);
  // Fades the last 120 samples down to an exact 0 at the end, with the
  // rising half of a 240-point Hann window backwards; a tail already at
  // exactly 0 is left alone.
  void FadeTail(float* samples, uint64_t count);
  // 0, or -8317 when any sample's magnitude exceeds 10^(dB / 20) or is NaN.
  int32_t CheckPeak(const float* samples, uint64_t count, double dB);

  // ---- Store fields.

  // premium kept only as 1 with pbn in 64000..73999, else all three 0;
  // original kept only as 1.
  static void NormaliseStoreFields(uint32_t& pbn, uint32_t& premium, uint32_t& original);
  int32_t ClearStoreFields();
  uint32_t GetPremium() const { return premium_; }
  uint32_t GetOriginal() const { return original_; }
  uint32_t GetPbn() const { return pbn_; }

  // A copy of the audio file's name; empty without audio.
  QvString GetName() const;
  QvAudioFile* GetAudioFile() const { return audioFile_.get(); }
  uint32_t GetVersion() const { return version_; }
  // schema, version and meta of a container without its payload: 0, or
  // -8300 when it is none (meta neither absent nor a Dictionary included).
  static int32_t ReadContainerHeader(const uint8_t* data, uint64_t size, QvString& schema, uint32_t& version,
                                     QvVariant& meta);
  // 0 or -8316: the magic and one or two channels, within size bytes.
  static int32_t ValidateBlob(const uint8_t* blob, uint64_t size);

 private:
  int32_t Build(QvBuffer& out, QvVariant& info, int32_t mode, bool legacy);
  void SetTradewell(QvVariant& info) const;
  // The store fields from a container's meta: Empty leaves them 0, a
  // Dictionary gives them by the store rule; false for anything else.
  bool TakeStoreFields(const QvVariant& meta);
  // The samples that reach the 2048 outputs of a file at `rate`: converting
  // more would change nothing in them.
  static uint64_t FramesNeeded(uint32_t rate);

  uint32_t version_ = kVersion;
  uint8_t reservedFlag_ = 0;
  std::unique_ptr<QvAudioFile> audioFile_;
  uint32_t premium_ = 0;
  uint32_t original_ = 0;
  uint32_t pbn_ = 0;
};
