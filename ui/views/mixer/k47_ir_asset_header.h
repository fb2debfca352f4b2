// Whether an impulse-response asset file is a premium one, read from the
// asset container's header alone. The container is one JSON object whose
// keys are written in order, so the Base64 payload ("encoded_data") lies
// between the few keys before it and the meta after it: only the file's
// head and tail are read, and the payload between them is left out. A
// header longer than those reads is not taken as premium.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

// Bytes read from each end of a file too long to read whole.
constexpr uint64_t kK47IrHeaderEdgeBytes = 16 * 1024;

// The container's text up to the payload's opening quote and from its
// closing quote on, read from the whole file when it is at most two edges
// long, else from its head and its tail. False when the payload cannot be
// found that way.
bool K47ReadIrAssetHeader(const QvString& path, QvString* header);
// True when the header reads as an impulse-response asset whose premium
// flag is 1.
bool K47IsPremiumIrAssetFile(const QvString& path);
