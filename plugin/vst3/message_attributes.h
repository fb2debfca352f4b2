// Reading and writing the bridge's attributes, each a byte blob of an exact
// size. A reader counts a blob of any other size as missing, and reads a
// text only when the blob holds its terminator, so nothing is ever read past
// what the sender gave.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "platform/vst3/connection_point.h"
#include "plugin/core/processor/external_plugin_notify.h"

namespace QvMessageAttr {

using Steinberg::Vst::IAttributeList;

bool SetInt32(IAttributeList* list, const char* id, int32_t value);
bool GetInt32(IAttributeList* list, const char* id, int32_t* value);
bool SetFloat32(IAttributeList* list, const char* id, float value);
bool GetFloat32(IAttributeList* list, const char* id, float* value);
bool SetUInt8(IAttributeList* list, const char* id, uint8_t value);
bool GetUInt8(IAttributeList* list, const char* id, uint8_t* value);
bool SetParamValue(IAttributeList* list, const char* id, const TorsaCore_Param_Value& value);
bool GetParamValue(IAttributeList* list, const char* id, TorsaCore_Param_Value* value);
bool SetNotification(IAttributeList* list, const char* id, const EXTERNAL_PLUGIN_NOTIFY& notification);
bool GetNotification(IAttributeList* list, const char* id, EXTERNAL_PLUGIN_NOTIFY* notification);
bool SetBytes(IAttributeList* list, const char* id, const void* data, uint32_t size);

// The text with its NUL (an empty text is one NUL).
bool SetText(IAttributeList* list, const char* id, const QvString& text);
// The text NUL-padded to size bytes; false, with nothing set, when it does
// not fit with its terminator.
bool SetPaddedText(IAttributeList* list, const char* id, const QvString& text, uint32_t size);
// A blob of 1 to maxSize bytes holding a NUL: the text before its first NUL.
bool GetText(IAttributeList* list, const char* id, uint32_t maxSize, QvString* text);
// A blob of exactly size bytes holding a NUL: the text before its first NUL.
bool GetPaddedText(IAttributeList* list, const char* id, uint32_t size, QvString* text);

}  // namespace QvMessageAttr
