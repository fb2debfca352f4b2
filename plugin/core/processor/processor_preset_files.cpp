// Preset images into slots A and B, and plain and market preset files.
#include <cstring>
#include <memory>

#include "foundation/qv_file.h"
#include "foundation/qv_path.h"
#include "plugin/core/assets/tradewell_preset.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image_bytes.h"
#include "plugin/core/presets/preset_image_normalise.h"
#include "plugin/core/presets/state_reader.h"
#include "plugin/core/processor/plugin_processor.h"

namespace L = QvPresetImageLayout;

namespace {

// Turns preset file bytes into a slot's image and back. Loading runs from LoadPresetFile, which
// unwraps a container when it finds one, through LoadPresetFromBuffer, which picks the current
// slot, to LoadPresetImage, which decodes, tries the engine if asked and then overwrites the slot.
// Saving goes from current_ through ImageBuffer to a raw or wrapped file. A successful
// LoadPresetFromBuffer or SavePresetFile marks the slot unmodified.
constexpr int32_t kStoreFileUnreadable = -3;

// Whether file bytes are an asset container rather than a raw image: a JSON
// object with a "schema" member. A raw image begins with its size word.
bool LooksLikeContainer(const uint8_t* data, uint64_t size) {
  uint64_t k = 0;
  while (k < size && (data[k] == ' ' || data[k] == '\t' || data[k] == '\r' || data[k] == '\n')) ++k;
  if (k == size || data[k] != '{') return false;
  static constexpr char kMember[] = "\"schema\"";
  const uint64_t n = sizeof kMember - 1;
  // A plain text search, not a JSON parse. The needle is 8 characters, and adding n to at keeps
  // the unsigned bound from wrapping on short files: with 5 bytes, 0 + 8 <= 5 fails at once.
  for (uint64_t at = k; at + n <= size; ++at) {
    if (std::memcmp(data + at, kMember, n) == 0) return true;
  }
  return false;
}

// The variant's store preset extension ("iwv" for Vorn): the second of its
// extensions; the first is the plain one.
const char* StoreExtension() {
  const auto extensions = QvVariantRecord().presetExtensions;
  return extensions.size() > 1 ? extensions[1] : "";
}

void SetPath(char (&field)[4096], const char* path) {
  QvCopyTextField(field, sizeof field, path, static_cast<uint32_t>(strnlen(path, sizeof field)));
}

QvBuffer ImageBuffer(const QvPresetImage& image) {
  QvBuffer buffer;
  uint8_t bytes[L::kBytes];
  QvWritePresetImage(image, bytes);
  if (!buffer.Append(bytes, sizeof bytes)) throw kQvExceptionNoMemory;
  return buffer;
}

}  // namespace

void QvPluginProcessor2::SetIRRecordStoreInfo(const QvVariant& info, uint32_t channel,
                                              QvPresetImage& image) const {
  // The mask keeps the index within the two records: channel 3 lands on record 1.
  QvSetIRRecordStoreInfo(image.ir[channel & 1], info);
}

// Decodes into a temporary, so bad bytes leave the slot as it was. With apply set, only the
// current slot reaches the engine; the other slot is just stored.
int32_t QvPluginProcessor2::LoadPresetImage(const uint8_t* image, uint64_t size, bool apply, int32_t slot) {
  auto loaded = std::make_unique<QvPresetImage>();
  const int32_t decoded = QvDecodePresetImage(image, size, *loaded);
  if (decoded < 0) return decoded;

  QvPresetImage* destination = SlotImage(slot);
  const bool isCurrent = destination == current_;
  int32_t result = 0;
  if (apply && isCurrent) {
    // The temporary is not current_, so ApplyPreset reads it through its own dictionary. The IR
    // load results it writes there reach the slot with the copy below.
    result = ApplyPreset(loaded.get(), true, false);
    // Codes from -999999 to -1 abandon the load. Codes at or below -1000000 still let the image be
    // stored and are returned to the caller.
    if (result < 0 && result > -1000000) return result;
  }
  *destination = *loaded;
  if (isCurrent) {
    // The dictionary points into this slot's values, whose ids may now sit at other places, so it
    // has to be rebuilt before the host parameters are refreshed.
    RebuildDictionary();
    if (apply && shell_ != nullptr) {
      RefreshHostParameters();
      shell_->PresetContentsChanged();
    }
  }
  return result;
}

int32_t QvPluginProcessor2::LoadPresetFromBuffer(const QvBuffer& data) {
  const int32_t r =
      LoadPresetImage(data.GetBlock(), data.GetLength(), true, static_cast<int32_t>(GetCurrentSlot()));
  if (r >= 0) {
    const uint32_t c = GetCurrentSlot();
    cleanModified_[c] = QvBoolValue(false);
    modified_[c] = 0;
    // The undo entries describe changes to the preset just replaced.
    ClearHistory();
  }
  return r;
}

int32_t QvPluginProcessor2::LoadPresetFile(const char* path) {
  if (path == nullptr || path[0] == 0) return QvCoreResult::kBadArgument;
  const QvString file(path);
  QvString base;
  QvString extension;
  QvPath::SplitExtension(file, base, extension, 6);
  const bool storeExtension = std::strcmp(extension.CStr(), StoreExtension()) == 0;

  QvBuffer bytes;
  QvFile reader(file);
  const eQvFileError read = reader.ReadAll(bytes);
  if (read != kQvFileSuccess) return storeExtension ? kStoreFileUnreadable : read;

  int32_t r;
  // A store preset saved under the plain extension is still a container.
  if (storeExtension || LooksLikeContainer(bytes.GetBlock(), bytes.GetLength())) {
    TradewellPreset preset;
    r = preset.Load(bytes.GetBlock(), bytes.GetLength());
    if (r >= 0) r = LoadPresetFromBuffer(preset.GetPayload());
  } else {
    r = LoadPresetFromBuffer(bytes);
  }
  // The remembered path changes only after a successful load.
  if (r >= 0) SetPath(lastPresetPath_, path);
  return r;
}

int32_t QvPluginProcessor2::SavePresetFile(const char* path, const char* name, uint8_t category) {
  if (path == nullptr || path[0] == 0) return QvCoreResult::kBadArgument;
  current_->category = category;
  if (name != nullptr)
    QvCopyTextField(current_->name, L::kNameBytes, name, static_cast<uint32_t>(std::strlen(name)));

  QvBuffer image = ImageBuffer(*current_);
  QvBuffer out;
  if (current_->premium == 1) {
    TradewellPreset preset(image);
    const int32_t r = preset.Save(out);
    if (r < 0) return r;
  } else {
    out = image;
  }
  QvFile writer{QvString(path)};
  const eQvFileError written = writer.WriteAll(out);
  if (written != kQvFileSuccess) return written;
  SetPath(lastPresetPath_, path);
  const uint32_t c = GetCurrentSlot();
  cleanModified_[c] = QvBoolValue(false);
  modified_[c] = 0;
  // Remembers where in the history the saved contents stand.
  cleanPosition_[c] = undoHistory_.GetPosition();
  return 0;
}

// Wraps the current preset whatever its premium flag says, and touches neither the modified state
// nor the remembered path.
int32_t QvPluginProcessor2::SavePresetToTradewellBuffer(QvBuffer& out) const {
  TradewellPreset preset(ImageBuffer(*current_));
  return preset.Save(out);
}
