// The host's record of one saved chunk: a fixed header, then the data.
// The host allocates the header and as many data bytes as the chunk's
// size query answered.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/aax/aax_types.h"

struct AAX_SPlugInChunk {
  int32_t fSize;  // data bytes
  int32_t fVersion;
  AAX_CTypeID fManufacturerID;
  AAX_CTypeID fProductID;
  AAX_CTypeID fPlugInID;
  AAX_CTypeID fChunkID;
  unsigned char fName[32];
  char fData[1];  // fSize bytes, however many the host allocated
};

static_assert(offsetof(AAX_SPlugInChunk, fSize) == 0);
static_assert(offsetof(AAX_SPlugInChunk, fVersion) == 4);
static_assert(offsetof(AAX_SPlugInChunk, fManufacturerID) == 8);
static_assert(offsetof(AAX_SPlugInChunk, fProductID) == 12);
static_assert(offsetof(AAX_SPlugInChunk, fPlugInID) == 16);
static_assert(offsetof(AAX_SPlugInChunk, fChunkID) == 20);
static_assert(offsetof(AAX_SPlugInChunk, fName) == 24);
static_assert(offsetof(AAX_SPlugInChunk, fData) == 56);

constexpr size_t kAAX_PlugInChunkHeaderBytes = offsetof(AAX_SPlugInChunk, fData);
