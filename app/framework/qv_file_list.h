// A picker's answer on its way through the queue: packed into the payload
// of event 0x10002 on the completing side, and unpacked into C strings for
// the receiver's call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/rw_dialog.h"
#include "foundation/qv_variant.h"

// What a controller's FileDialogCompleted gets, valid during the call only.
// After a cancelled or failed picker the paths and folder are null and the
// count is 0.
struct QvFileList {
  const char** paths = nullptr;
  uint32_t count = 0;
  const char* folder = nullptr;
};

class QvFileListCopy {
 public:
  // {receiverKey: receiver as a pointer, "dlgID", "files" (Empty until
  // filled), "result"; when ok also "files" as strings and "dir"}.
  static QvVariant MakePayload(const char* receiverKey, const void* receiver, int32_t dlgID, bool ok,
                               const RwDialog::FileDlgResult* result);

  // Copies "files" and "dir" when "result" is true; entries that are not
  // strings are skipped.
  explicit QvFileListCopy(const QvVariant& payload);
  QvFileListCopy(const QvFileListCopy&) = delete;
  QvFileListCopy& operator=(const QvFileListCopy&) = delete;

  const QvFileList& Get() const { return list_; }
  int32_t GetDialogId() const { return dlgID_; }

 private:
  std::vector<std::string> files_;
  std::vector<const char*> pointers_;
  std::string folder_;
  QvFileList list_;
  int32_t dlgID_ = 0;
};
