#include "plugin/core/audio_files/audio_deferred_data.h"

bool QvAudioDeferredData::LoadInto(QvBuffer& data) {
  IQvFile* const from = file;
  const uint64_t at = offset;
  const uint64_t count = length;
  Drop();
  if (from == nullptr || data.GetLength() != 0 || count == 0) return false;
  if (at > static_cast<uint64_t>(INT64_MAX) || !data.SetLength(count)) return false;
  bool ok = from->Open(true, kQvFileOpenExisting, false) == kQvFileSuccess;
  if (ok) {
    from->Seek(static_cast<int64_t>(at), kQvSeekFromStart);
    // A seek is limited to the file's size rather than failing, so a file
    // that shrank shows as a position short of the data.
    ok = from->GetLastError() >= 0 && from->GetPosition() == static_cast<int64_t>(at) &&
         from->Read(data.GetData(), count) == count;
    from->Close();
  }
  if (!ok) data.SetLength(0);
  return ok;
}
