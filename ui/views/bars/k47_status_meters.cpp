/*
 * Decodes one meter entry from the raw bytes of the status record and passes it to a meter widget,
 * which may be null.
 */
#include "ui/views/bars/k47_status_meters.h"

#include "plugin/vst3/shell/le_fields.h"
#include "ui/widgets/k47_meter_widget.h"

K47MeterEntry K47ReadMeterEntry(const QvRealTimeStatus& status, uint32_t entryAt) {
  K47MeterEntry entry;
  // The last byte read lies at entryAt + 13, so the entry at 20 needs a record of 34 bytes; one
  // that does not fit returns the defaults, no channels and -120 dB.
  if (entryAt + kK47MeterEntryClipsAt + kK47MeterEntrySlots > kQvRealTimeStatusBytes) return entry;
  const uint8_t* at = status.bytes + entryAt;
  const int32_t channels = QvLe::GetI32(at);
  entry.channels = channels > 0 ? static_cast<uint32_t>(channels) : 0;
  for (uint32_t c = 0; c < kK47MeterEntrySlots; ++c) {
    entry.levelDb[c] = QvLe::GetF32(at + kK47MeterEntryLevelsAt + 4 * c);
    entry.clip[c] = at[kK47MeterEntryClipsAt + c] != 0;
  }
  return entry;
}

void K47FeedMeter(K47MeterWidget* meter, const K47MeterEntry& entry) {
  if (!meter) return;
  meter->SetChannelCount(entry.channels);
  // A third channel has no slot of its own: its level would be read from
  // the clip bytes.
  for (uint32_t c = 0; c < entry.channels && c < kK47MeterEntrySlots && c < meter->GetChannelCount(); ++c) {
    meter->SetChannelLevel(c, entry.levelDb[c], entry.clip[c]);
  }
}
