// The cabinet and microphone tables of the cabinet view and the amp page:
// per cabinet value (parameter 0xB01) its name, pictures, the marker widget
// bounding the left pad's travel and the dustcap's edge; per microphone
// model (0x401, 0x501) its name, thumb images, frames and hot spots. The
// same in every variant.
#pragma once

#include <cstddef>
#include <cstdint>

struct K47CabRecord {
  int32_t value;
  const char* name;  // the cabinet model's display name
  int32_t pictureA;
  int32_t pictureB;
  int32_t ampPagePicture;
  uint32_t marker;  // 'CM00'..'CM11' in the cabinet view's skin
  float dustcap;    // normalised microphone position of the dustcap's edge
};

struct K47Point {
  int32_t x, y;
};

struct K47MicRecord {
  int32_t modelId;
  const char* name;
  int32_t thumbImage;
  int32_t secondThumbImage;
  int32_t straightFrame;
  int32_t angledFrame;
  K47Point straightSpot;
  K47Point angledRightSpot;  // angled, on the right pad
  K47Point angledLeftSpot;   // angled, on the left pad
};

constexpr size_t kK47CabCount = 12;
constexpr size_t kK47MicCount = 10;

extern const K47CabRecord kK47CabTable[kK47CabCount];
extern const K47MicRecord kK47MicTable[kK47MicCount];

// The row of a cabinet value or microphone model, or null.
const K47CabRecord* K47FindCabRecord(int32_t value);
const K47MicRecord* K47FindMicRecord(int32_t modelId);
// The microphone's display name, or "Unknown Mic".
const char* K47GetMicName(int32_t modelId);
