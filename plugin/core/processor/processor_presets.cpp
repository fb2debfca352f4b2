// The current preset and its dictionary: applying a preset to the engine,
// the A/B switch and copy.
#include <cstring>
#include <memory>

#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

void QvPluginProcessor2::BuildDictionary(QvPresetImage& image, QvParamRefDictionary& out) {
  out.RemoveAll();
  const uint32_t count =
      image.valueCount < QvPresetImageLayout::kMaxValues ? image.valueCount : QvPresetImageLayout::kMaxValues;
  // The first entry of an id is the one that counts.
  for (uint32_t k = 0; k < count; ++k) out.FindOrAdd(image.values[k].id, &image.values[k].value);
}

void QvPluginProcessor2::RebuildDictionary() {
  BuildDictionary(*current_, dictionary_);
  mapping_.Prepare(dictionary_);
  FindStatusValues();
}

TorsaCore_Param_Value* QvPluginProcessor2::FindValue(uint32_t id) const {
  TorsaCore_Param_Value* const* found = dictionary_.Find(id);
  return found != nullptr ? *found : nullptr;
}

int32_t QvPluginProcessor2::ApplyPreset(const QvPresetImage* image, bool loadIRs, bool notify) {
  if (image == nullptr) return QvCoreResult::kBadArgument;
  const bool isCurrent = image == current_;
  // A preset that is not current is read through a dictionary of its own;
  // the image itself is not changed, but for its IR records' load facts.
  QvPresetImage* target = const_cast<QvPresetImage*>(image);
  QvParamRefDictionary own;
  if (!isCurrent) BuildDictionary(*target, own);
  const QvParamRefDictionary& dictionary = isCurrent ? dictionary_ : own;

  const int32_t result =
      adapter_.LoadPreset(dictionary, target->ir[0].path[0] != 0, target->ir[1].path[0] != 0);
  if (result >= 0 && loadIRs) {
    // Read the folder again: the preferences may name another by now.
    userIRFolder_.Assign("");
    for (uint32_t k = 0; k < 2; ++k) {
      QvIRRecord& record = target->ir[k];
      const QvString path = QvIRRecordPath(record);
      if (path.IsEmpty()) continue;
      const uint8_t slot = static_cast<uint8_t>(k + 1);
      QvString file;
      QvVariant info;
      int32_t r = QvCoreResult::kBadArgument;
      if (MakeUserIRPath(&file, path)) r = adapter_.LoadIRFile(slot, file, info);
      if (r < 0) {
        adapter_.LoadIR(nullptr, 0, info, slot);
        adapter_.SetParameter(k == 0 ? 0x600 : 0x700, QvIntValue(1), dictionary);
      } else {
        QvSetIRRecordStoreInfo(record, info);
      }
      record.loadResult = r;
    }
  }
  if (result >= 0 && notify && isCurrent && shell_ != nullptr) {
    RefreshHostParameters();
    shell_->PresetContentsChanged();
  }
  return result;
}

int32_t QvPluginProcessor2::SwitchPreset(const TorsaCore_Param_Value& value, int32_t kind) {
  QvPresetImage* target = value.value.i == 1 ? &presetB_ : &presetA_;
  if (target == current_) return 0;
  QvPresetImage* previous = current_;
  const TorsaCore_Param_Value oldSelection = abSelection_;
  current_ = target;
  RebuildDictionary();
  const int32_t r = ApplyPreset(current_, true, true);
  if (r < 0) {
    current_ = previous;
    RebuildDictionary();
    return r;
  }
  abSelection_ = QvIntValue(current_ == &presetB_ ? 1 : 0);
  if (kind != kQvChangeNoHistory) {
    QvLinkedChanges none;
    history_->PushParameterChange(kQvIdAbSelection, abSelection_, oldSelection, none);
  }
  return r;
}

int32_t QvPluginProcessor2::CopyPresetSlot(const TorsaCore_Param_Value& value, int32_t kind) {
  if (value.value.i != 0 && value.value.i != 1) return QvCoreResult::kBadArgument;
  QvPresetImage& from = value.value.i == 0 ? presetA_ : presetB_;
  QvPresetImage& to = value.value.i == 0 ? presetB_ : presetA_;
  if (&to == current_) return QvCoreResult::kBadArgument;
  if (kind == kQvChangeNoHistory) {
    to = from;
    return 0;
  }
  // The history is told after the copy, with the destination as it was.
  const auto before = std::make_unique<QvPresetImage>(to);
  to = from;
  history_->PushPresetSnapshot(kQvIdCopyPreset, value, *before);
  return 0;
}
