// The byte stream a host hands over for state.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg {

class IBStream : public FUnknown {
 public:
  using Super = FUnknown;
  static constexpr int32 kIBSeekSet = 0;
  static constexpr int32 kIBSeekCur = 1;
  static constexpr int32 kIBSeekEnd = 2;

  // The count pointers may be null.
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult tell(int64* pos) = 0;

  static constexpr Uid iid = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};

}  // namespace Steinberg
